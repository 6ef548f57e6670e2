// RIFF WAV files with 8-, 16-, 24- or 32-bit PCM or 32-bit float samples
// (also in the extensible format chunk sound editors write for them), read
// from the file as they are needed. The format chunk may be longer than its 16 basic bytes (the
// decoded sound cache writes 18). A data chunk that claims more bytes than
// the file holds is cut to what is there, so a file that was cut short still
// plays what it has; anything else out of order is refused.
#include "AudiereInternal.h"

#include "platform/win32/RegularFile.h"

#include <sys/types.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace audiere {
namespace {

class WavSource final : public SourceBase {
public:
    WavSource(std::string fileName, FILE* file, int channels, int rate, SampleFormat format,
              off_t dataStart, int frames)
        : SourceBase(std::move(fileName)), m_file(file), m_channels(channels), m_rate(rate),
          m_format(format), m_frameBytes(channels * AdrGetSampleSize(format)), m_dataStart(dataStart),
          m_frames(frames)
    {
    }
    ~WavSource() override { fclose(m_file); }

    void getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) override
    {
        channelCount = m_channels;
        sampleRate = m_rate;
        sampleFormat = m_format;
    }

    int read(int frameCount, void* buffer) override
    {
        int wanted = frameCount < m_frames - m_position ? frameCount : m_frames - m_position;
        if (wanted <= 0)
            return 0;
        if (fseeko(m_file, m_dataStart + off_t(m_position) * m_frameBytes, SEEK_SET) != 0)
            return 0;
        int got = int(fread(buffer, size_t(m_frameBytes), size_t(wanted), m_file));
        m_position += got;
        return got;
    }

    int getLength() override { return m_frames; }
    void setPosition(int frame) override { m_position = frame < 0 ? 0 : (frame > m_frames ? m_frames : frame); }
    int getPosition() override { return m_position; }

private:
    FILE* m_file;
    int m_channels;
    int m_rate;
    SampleFormat m_format;
    int m_frameBytes;
    off_t m_dataStart;
    int m_frames;
    int m_position = 0;
};

struct WavFormat {
    bool found = false;
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
// The extensible chunk names its sample kind by a GUID: the format tag, then these bytes.
const uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Samples are read from the file as they play, so the cap is only the most a RIFF size can describe.
constexpr uint64_t kMaxWavBytes = uint64_t(UINT32_MAX) + 8;

bool Plausible(const WavFormat& f, SampleFormat* sampleFormat)
{
    if (!f.found || f.channels < 1 || f.channels > 8 || f.rate < 1000 || f.rate > 384000 ||
        f.blockAlign != f.channels * f.bits / 8)
        return false;
    if (f.tag == kTagFloat && f.bits == 32)
        *sampleFormat = SF_F32;
    else if (f.tag != kTagPcm)
        return false;
    else if (f.bits == 8)
        *sampleFormat = SF_U8;
    else if (f.bits == 16)
        *sampleFormat = SF_S16;
    else if (f.bits == 24)
        *sampleFormat = SF_S24;
    else if (f.bits == 32)
        *sampleFormat = SF_S32;
    else
        return false;
    return true;
}

} // namespace

SourceBase* OpenWavSource(const char* fileName)
{
    FILE* file = OpenRegularFile(fileName, kMaxWavBytes);
    if (!file)
        return nullptr;
    auto fail = [file]() -> SourceBase* { fclose(file); return nullptr; };

    if (fseeko(file, 0, SEEK_END) != 0)
        return fail();
    const off_t fileSize = ftello(file);
    rewind(file);

    uint8_t riff[12];
    if (fread(riff, 1, 12, file) != 12 || memcmp(riff, "RIFF", 4) != 0 || memcmp(riff + 8, "WAVE", 4) != 0)
        return fail();

    // Walk the chunks up to "data"; the format must come before it.
    WavFormat format;
    for (;;) {
        uint8_t header[8];
        if (fread(header, 1, 8, file) != 8)
            return fail();
        const uint32_t size = ReadLE32(header + 4);
        const off_t bodyStart = ftello(file);
        if (memcmp(header, "fmt ", 4) == 0) {
            uint8_t body[16];
            if (size < 16 || fread(body, 1, 16, file) != 16)
                return fail();
            format.found = true;
            format.tag = ReadLE16(body);
            format.channels = ReadLE16(body + 2);
            format.rate = ReadLE32(body + 4);
            format.blockAlign = ReadLE16(body + 12);
            format.bits = ReadLE16(body + 14);
            uint8_t extension[24];
            if (format.tag == kTagExtensible) {
                if (size < 40 || fread(extension, 1, 24, file) != 24 ||
                    memcmp(extension + 10, kSubFormatTail, sizeof kSubFormatTail) != 0)
                    return fail();
                format.tag = ReadLE16(extension + 8);
            }
        } else if (memcmp(header, "data", 4) == 0) {
            SampleFormat sampleFormat = SF_S16;
            if (!Plausible(format, &sampleFormat))
                return fail();
            off_t available = fileSize - bodyStart;
            off_t bytes = off_t(size) < available ? off_t(size) : available;
            off_t frames = bytes / format.blockAlign;
            if (frames > INT_MAX)
                frames = INT_MAX;
            return new WavSource(fileName, file, format.channels, int(format.rate), sampleFormat, bodyStart,
                                 int(frames));
        }
        // Chunks are padded to an even size.
        off_t next = bodyStart + off_t(size) + off_t(size & 1);
        if (next > fileSize || fseeko(file, next, SEEK_SET) != 0)
            return fail();
    }
}

} // namespace audiere
