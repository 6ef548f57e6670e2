#include "engine/CKEMSoundManagerAudiere.h"

#include "core/CKEMLog.h"
#include "platform/win32/RegularFile.h"
#include "platform/win32/Win32.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace audiere;

namespace {

constexpr size_t kCacheHeaderSize = 46;
constexpr size_t kConvertBlockBytes = 4096;
// The most an effect may hold decoded: a minute and a half of 44100 Hz stereo,
// where the game's effects last a second or two. A longer one (or a small
// file that decodes to a huge one) is refused rather than held in memory.
constexpr uint64_t kMaxEffectBytes = 16u << 20;

// The cache file of an effect: its name without the last four characters (the
// dot and a three-letter extension) followed by ".WAV". A name without such
// an extension gets no cache: cutting four characters off it could name some
// other file.
bool CachePathOf(const char* file, std::string* cachePath)
{
    const size_t length = strlen(file);
    if (length < 5 || file[length - 4] != '.' || strpbrk(file + length - 3, "/\\"))
        return false;
    *cachePath = std::string(file, length - 4) + ".WAV";
    return true;
}

// Something other than a regular file under the cache's name (a folder, a
// pipe) is left alone: writing into a pipe would block until it is read.
bool IsTakenByOther(const std::string& path)
{
    struct stat st;
    return stat(NativePath(path).c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

void PutLE(uint8_t* at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

// The cache file's header: 16-bit PCM with a format chunk of 18 bytes.
void MakeCacheHeader(uint8_t* h, int channels, int rate, uint32_t dataSize)
{
    memcpy(h, "RIFF", 4);
    PutLE(h + 4, dataSize + 38, 4);
    memcpy(h + 8, "WAVEfmt ", 8);
    PutLE(h + 16, 18, 4);
    PutLE(h + 20, 1, 2);
    PutLE(h + 22, uint32_t(channels), 2);
    PutLE(h + 24, uint32_t(rate), 4);
    PutLE(h + 28, uint32_t(rate) * uint32_t(channels) * 2, 4);
    PutLE(h + 32, uint32_t(channels) * 2, 2);
    PutLE(h + 34, 16, 2);
    PutLE(h + 36, 0, 2);
    memcpy(h + 38, "data", 4);
    PutLE(h + 42, dataSize, 4);
}

} // namespace

CKEMSoundManagerAudiere::~CKEMSoundManagerAudiere()
{
    m_sounds.clear();
    m_music.clear();
    m_device = nullptr;
}

int32_t CKEMSoundManagerAudiere::Init(HINSTANCE instance, HWND window)
{
    (void)instance;
    (void)window;
    m_device = AdrOpenDevice();
    if (!m_device) {
        if (CKEMLog* log = GetLog())
            log->PrintWarning("[SOUND] No audio device: the game runs without sound");
        return E_FAIL;
    }
    return S_OK;
}

int32_t CKEMSoundManagerAudiere::LoadSound(const char* file, const char* name, int32_t flag)
{
    (void)flag;
    if (!file || !name)
        return E_INVALIDARG;
    if (m_sounds.count(name))
        return S_OK;

    std::string chosen = file;
    std::string cachePath;
    bool tooLong = false;
    if (CachePathOf(file, &cachePath) && (IsReadableRegularFile(cachePath.c_str()) || ConvertToCache(file, cachePath, &tooLong)))
        chosen = cachePath;

    SampleSourcePtr source(tooLong ? nullptr : AdrOpenSampleSource(chosen.c_str()));
    if (source) {
        int channels = 0, rate = 0;
        SampleFormat format = SF_S16;
        source->getFormat(channels, rate, format);
        tooLong = uint64_t(source->getLength()) * uint64_t(channels) * uint64_t(AdrGetSampleSize(format)) >
                  kMaxEffectBytes;
    }
    if (tooLong) {
        if (CKEMLog* log = GetLog())
            log->PrintError("[SOUND] %s decodes to more than %u MB, too long for an effect; not loaded", file,
                            unsigned(kMaxEffectBytes >> 20));
        return E_FAIL;
    }
    OutputStreamPtr stream(source ? AdrOpenSound(m_device.get(), source.get(), false) : nullptr);
    if (!stream)
        return E_FAIL;
    stream->setRepeat(false);
    stream->setVolume(m_soundVolume);
    m_sounds[name] = stream;
    return S_OK;
}

bool CKEMSoundManagerAudiere::ConvertToCache(const char* file, const std::string& cachePath, bool* tooLong)
{
    if (IsTakenByOther(cachePath))
        return false;
    SampleSourcePtr source(AdrOpenSampleSource(file));
    if (!source)
        return false;
    int channels = 0, rate = 0;
    SampleFormat format = SF_S16;
    source->getFormat(channels, rate, format);
    // Only 8- and 16-bit sources are cached; wider WAV samples play from their own file.
    if (format != SF_U8 && format != SF_S16)
        return false;
    if (CKEMLog* log = GetLog())
        log->PrintLog("Converting... %s", file);
    FILE* out = fopen(NativePath(cachePath).c_str(), "wb");
    if (!out)
        return false;

    const int sampleSize = AdrGetSampleSize(format);
    // The cache always holds 16-bit samples: 8-bit ones are widened on the way.
    const uint64_t declared = uint64_t(source->getLength()) * uint64_t(channels) * 2;
    const uint32_t kMaxData = uint32_t(kMaxEffectBytes);
    uint8_t header[kCacheHeaderSize];
    MakeCacheHeader(header, channels, rate, uint32_t(declared > kMaxData ? kMaxData : declared));

    bool ok = channels >= 1 && sampleSize > 0 && declared <= kMaxData &&
              fwrite(header, 1, kCacheHeaderSize, out) == kCacheHeaderSize;
    const int framesPerRead = ok ? int(kConvertBlockBytes) / sampleSize / channels : 0;
    std::vector<uint8_t> block(kConvertBlockBytes);
    std::vector<int16_t> widened(kConvertBlockBytes);
    uint64_t written = 0;
    while (ok) {
        const int frames = source->read(framesPerRead, block.data());
        if (frames <= 0)
            break;
        const size_t samples = size_t(frames) * size_t(channels);
        const void* data = block.data();
        if (format == SF_U8) {
            for (size_t i = 0; i < samples; ++i)
                widened[i] = int16_t((int(block[i]) - 128) << 8);
            data = widened.data();
        }
        ok = fwrite(data, 2, samples, out) == samples;
        written += samples * 2;
        ok = ok && written <= kMaxData;
        *tooLong = written > kMaxData;
    }
    *tooLong = *tooLong || declared > kMaxData;
    // A source that decodes to another length than it announced (a damaged
    // Ogg) gets the sizes it really has, so the header never lies.
    if (ok && written != declared) {
        MakeCacheHeader(header, channels, rate, uint32_t(written));
        ok = fseek(out, 0, SEEK_SET) == 0 && fwrite(header, 1, kCacheHeaderSize, out) == kCacheHeaderSize;
    }
    // Buffered writes may fail only when the file is closed.
    ok = (fclose(out) == 0) && ok;
    if (!ok)
        DeleteFileA(cachePath.c_str());
    return ok;
}

int32_t CKEMSoundManagerAudiere::LoadMusic(const char* file, const char* name, int32_t flag)
{
    if (!file || !name)
        return E_INVALIDARG;
    if (m_music.count(name))
        return S_OK;
    SampleSourcePtr source(AdrOpenSampleSource(file));
    OutputStreamPtr stream(source ? AdrOpenSound(m_device.get(), source.get(), true) : nullptr);
    if (!stream)
        return E_FAIL;
    m_music[name] = Music{stream, flag, 0};
    return S_OK;
}

void CKEMSoundManagerAudiere::PlaySound(const char* name)
{
    // Compared as floats, so a volume set to 0.001 counts as 0.001 or less.
    if (!name || !(m_soundVolume > 0.001f))
        return;
    auto it = m_sounds.find(name);
    if (it == m_sounds.end())
        return;
    it->second->stop();
    it->second->setPosition(0);
    it->second->play();
}

void CKEMSoundManagerAudiere::PlayMusic(const char* name, int32_t unused)
{
    (void)unused;
    if (!name)
        return;
    auto it = m_music.find(name);
    if (it == m_music.end())
        return;
    it->second.playing = 1;
    if (m_paused)
        return;
    it->second.stream->setRepeat(true);
    it->second.stream->setVolume(m_musicVolume);
    it->second.stream->play();
}

void CKEMSoundManagerAudiere::StopMusic()
{
    for (auto& [name, music] : m_music) {
        music.stream->stop();
        music.stream->setPosition(0);
        music.playing = 0;
    }
}

void CKEMSoundManagerAudiere::SetMusicVolume(float volume)
{
    m_musicVolume = volume;
    for (auto& [name, music] : m_music)
        music.stream->setVolume(volume);
}

void CKEMSoundManagerAudiere::SetSoundVolume(float volume)
{
    m_soundVolume = volume;
    for (auto& [name, stream] : m_sounds)
        stream->setVolume(volume);
}

int32_t CKEMSoundManagerAudiere::IsMusicPlaying()
{
    for (auto& [name, music] : m_music)
        if (music.stream->isPlaying())
            return 1;
    return 0;
}

void CKEMSoundManagerAudiere::PauseMusic()
{
    m_paused = 1;
    for (auto& [name, music] : m_music)
        music.stream->stop();
}

void CKEMSoundManagerAudiere::ResumeMusic()
{
    m_paused = 0;
    for (auto& [name, music] : m_music) {
        if (!music.playing)
            continue;
        music.stream->setRepeat(true);
        music.stream->setVolume(m_musicVolume);
        music.stream->play();
    }
}

CKEMSoundManagerBase* CreateSoundManager(const char* name)
{
    if (name && strcmp(name, "AUDIERE") == 0)
        return new CKEMSoundManagerAudiere;
    return nullptr;
}

void DestroySoundManager(CKEMSoundManagerBase* manager) { delete manager; }
