// Ogg Vorbis files through libvorbisfile, decoded to signed 16-bit frames
// as they are read.
#include "AudiereInternal.h"

#include "platform/win32/RegularFile.h"

#include <vorbis/vorbisfile.h>

#include <sys/types.h>

#include <climits>
#include <cstdio>

namespace audiere {
namespace {

// Music streams from the file as it plays; the cap only keeps out what no sound of the game could be.
constexpr uint64_t kMaxOggBytes = uint64_t(1) << 32;

size_t ReadFile(void* buffer, size_t size, size_t count, void* file)
{
    return fread(buffer, size, count, static_cast<FILE*>(file));
}

int SeekFile(void* file, ogg_int64_t offset, int whence)
{
    return fseeko(static_cast<FILE*>(file), off_t(offset), whence);
}

int CloseFile(void* file) { return fclose(static_cast<FILE*>(file)); }

long TellFile(void* file) { return long(ftello(static_cast<FILE*>(file))); }

class OggSource final : public SourceBase {
public:
    OggSource(std::string fileName, OggVorbis_File* vorbis) : SourceBase(std::move(fileName)), m_vorbis(vorbis)
    {
        vorbis_info* info = ov_info(m_vorbis, -1);
        m_channels = info->channels;
        m_rate = int(info->rate);
        ogg_int64_t total = ov_pcm_total(m_vorbis, -1);
        m_length = total < 0 ? 0 : (total > INT_MAX ? INT_MAX : int(total));
    }
    ~OggSource() override
    {
        ov_clear(m_vorbis);
        delete m_vorbis;
    }

    void getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) override
    {
        channelCount = m_channels;
        sampleRate = m_rate;
        sampleFormat = SF_S16;
    }

    int read(int frameCount, void* buffer) override
    {
        if (m_ended || frameCount <= 0)
            return 0;
        char* out = static_cast<char*>(buffer);
        const int frameBytes = m_channels * 2;
        int frames = 0;
        int holes = 0;
        while (frames < frameCount) {
            int section = 0;
            long bytes = ov_read(m_vorbis, out + frames * frameBytes, (frameCount - frames) * frameBytes,
                                 0 /* little-endian */, 2, 1 /* signed */, &section);
            if (bytes == OV_HOLE && ++holes < 16)
                continue; // a gap in the data; decoding goes on after it
            if (bytes <= 0 || ov_info(m_vorbis, section)->channels != m_channels) {
                // End of file, damaged data, or a chained part this stream cannot mix.
                m_ended = true;
                break;
            }
            frames += int(bytes / frameBytes);
        }
        return frames;
    }

    int getLength() override { return m_length; }

    void setPosition(int frame) override
    {
        m_ended = ov_pcm_seek(m_vorbis, frame < 0 ? 0 : frame) != 0;
    }

    int getPosition() override
    {
        ogg_int64_t position = ov_pcm_tell(m_vorbis);
        return position < 0 ? 0 : (position > INT_MAX ? INT_MAX : int(position));
    }

private:
    OggVorbis_File* m_vorbis;
    int m_channels = 0;
    int m_rate = 0;
    int m_length = 0;
    bool m_ended = false;
};

} // namespace

SourceBase* OpenOggSource(const char* fileName)
{
    FILE* file = OpenRegularFile(fileName, kMaxOggBytes);
    if (!file)
        return nullptr;
    const ov_callbacks callbacks = {ReadFile, SeekFile, CloseFile, TellFile};
    auto* vorbis = new OggVorbis_File;
    // On failure the library leaves the file to us.
    if (ov_open_callbacks(file, vorbis, nullptr, 0, callbacks) != 0) {
        fclose(file);
        delete vorbis;
        return nullptr;
    }
    vorbis_info* info = ov_info(vorbis, -1);
    if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1000 || info->rate > 384000 ||
        !ov_seekable(vorbis)) {
        ov_clear(vorbis);
        delete vorbis;
        return nullptr;
    }
    return new OggSource(fileName, vorbis);
}

} // namespace audiere
