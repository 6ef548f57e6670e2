// The output device, its mixer and the output streams, over SDL2 audio.
//
// Sections: output device and mixer | output streams | memory sources |
// library functions | test hooks.
//
// SDL calls the device's mixer on its own audio thread. The mixer and every
// stream operation take the device's mutex, so a stream's state never
// changes halfway through a mix. A test may meter the mixing (TestHooks.h):
// the mixer then waits for the frames it is allowed outside that mutex, so
// the test's stream operations go on meanwhile. Each stream converts its
// source (any rate, 1 to 8 channels, any sample format of the library) into
// the device's format through an SDL_AudioStream; repeating feeds the
// source's start into the same converter, so a loop has no seam.
#include "AudiereInternal.h"
#include "TestHooks.h"

#include "platform/win32/FrameTrace.h"
#include "platform/host/HostProcessors.h"
#include "platform/win32/Win32Internal.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

namespace audiere {
namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kOutputFrames = 1024; // per call of the mixer: about 23 ms
// Source frames per read while mixing. SDL 2.26's converter drops frames
// when one put is large against a high rate ratio; 256 is safe for every
// rate from 1000 to 384000 Hz.
constexpr int kReadFrames = 256;
// A fully loaded source keeps at most this much: a minute and a half of
// 44100 Hz stereo at 32 bits, far beyond any effect. Longer ones are cut.
constexpr size_t kMaxLoadedBytes = 32u << 20;

std::atomic<bool> g_failOpenDevice{false};
std::atomic<long long> g_mixedFrames{0};

// Metered mixing (test hooks): while on, the mixers mix only the frames a test has allowed.
std::mutex g_meterMutex;
std::condition_variable g_meterChanged;
std::atomic<bool> g_metered{false};
long long g_allowedFrames = 0; // guarded by g_meterMutex

class Stream;

// Every live stream, for the test hooks.
std::mutex g_registryMutex;
std::set<Stream*> g_registry;

// ---------------------------------------------------------------------------
// Output device and mixer

class Device final : public RefImpl<AudioDevice> {
public:
    static Device* Open();
    ~Device() override;

    const char* getName() override { return m_name.c_str(); }

    std::mutex& Mutex() { return m_mutex; }
    void Attach(Stream* stream);
    void Detach(Stream* stream);

private:
    Device() = default;
    static Device* OpenQuietly(std::string* why);
    static void SDLCALL Callback(void* user, Uint8* out, int length);
    int MayMix(int wanted);
    void Mix(int16_t* out, int frames);

    SDL_AudioDeviceID m_id = 0;
    std::string m_name;
    bool m_closing = false; // guarded by g_meterMutex
    std::mutex m_mutex;
    std::vector<Stream*> m_streams;
    std::vector<float> m_mix;
};

// ---------------------------------------------------------------------------
// Output streams

class Stream final : public RefImpl<OutputStream> {
public:
    static Stream* Open(Device* device, SampleSource* source, bool streaming);
    ~Stream() override;

    void play() override
    {
        Locked([&] { m_playing = true; });
        // End-to-end tests see what the program asked to hear, frame by frame.
        if (Win32_FrameTraceOn())
            Win32_NotePathNamed(("sound:" + m_fileName).c_str());
    }
    void stop() override { Locked([&] { m_playing = false; }); }
    bool isPlaying() override
    {
        bool playing = false;
        Locked([&] { playing = m_playing; });
        return playing;
    }
    void setRepeat(bool repeat) override { Locked([&] { m_repeat = repeat; }); }
    void setVolume(float volume) override
    {
        volume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f; // NaN is silent too
        Locked([&] { m_volume = volume; });
    }
    void setPosition(int frame) override { Locked([&] { Seek(frame); }); }

    // Called by the mixer with the device's mutex held.
    void MixInto(float* out, int frames);
    // Called by the test hooks.
    AudiereHookStream State();

private:
    Stream() = default;
    template <typename F>
    void Locked(F f)
    {
        std::lock_guard<std::mutex> lock(m_device->Mutex());
        f();
    }
    void Seek(int frame);
    void Fill(int bytes);
    void Put(int frames);

    RefPtr<Device> m_device;
    SampleSourcePtr m_source;
    std::string m_fileName;
    bool m_streaming = false;
    SDL_AudioStream* m_convert = nullptr;
    int m_rate = 0;
    int m_frameBytes = 0;
    SampleFormat m_format = SF_S16;
    std::vector<uint8_t> m_read;
    std::vector<int16_t> m_widened;
    std::vector<int32_t> m_widened32;
    std::vector<float> m_floats;
    std::vector<float> m_pull;

    bool m_playing = false;
    bool m_repeat = false;
    float m_volume = 1.0f;
    bool m_drained = false;         // the converter holds the source's last frames
    bool m_readSinceRewind = false; // an empty source must not loop forever
};

// The sound libraries under SDL write their own complaints to stderr while they look for a device (ALSA
// alone writes eight lines when there is no card). Those lines are no use to a player: they go nowhere
// while the device opens, and one line says what it means.
class QuietStderr {
public:
    QuietStderr()
    {
        fflush(stderr);
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        m_saved = nowhere >= 0 ? fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
        if (m_saved >= 0)
            dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0)
            close(nowhere);
    }
    ~QuietStderr()
    {
        if (m_saved < 0)
            return;
        fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

Device* Device::Open()
{
    if (g_failOpenDevice)
        return nullptr;
    std::string why;
    Device* device = OpenQuietly(&why);
    if (!device && !win32::Headless()) {
        fprintf(stderr, "No sound device (%s): the game runs without sound.\n", why.c_str());
        fflush(stderr);
    }
    return device;
}

Device* Device::OpenQuietly(std::string* why)
{
    QuietStderr quiet;
    // The device's mixing thread may run on any processor, beside a main loop pinned to one.
    HostProcessors::DriverScope mixerThread;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *why = SDL_GetError();
        return nullptr;
    }
    Device* device = new Device;
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = kOutputChannels;
    want.samples = kOutputFrames;
    want.callback = Callback;
    want.userdata = device;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts for hardware that differs, so the mixer has one format.
    device->m_id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->m_id == 0) {
        *why = SDL_GetError();
        delete device;
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    device->m_name = driver ? driver : "";
    SDL_PauseAudioDevice(device->m_id, 0);
    return device;
}

Device::~Device()
{
    {
        // A metered mixer waiting for frames would hold the close up for ever.
        std::lock_guard<std::mutex> lock(g_meterMutex);
        m_closing = true;
    }
    g_meterChanged.notify_all();
    if (m_id != 0)
        SDL_CloseAudioDevice(m_id); // waits for the audio thread to end
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Device::Attach(Stream* stream)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_streams.push_back(stream);
}

void Device::Detach(Stream* stream)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_streams.erase(std::remove(m_streams.begin(), m_streams.end(), stream), m_streams.end());
}

void SDLCALL Device::Callback(void* user, Uint8* out, int length)
{
    auto* device = static_cast<Device*>(user);
    auto* samples = reinterpret_cast<int16_t*>(out);
    int frames = length / int(sizeof(int16_t) * kOutputChannels);
    while (frames > 0) {
        const int now = device->MayMix(frames);
        if (now == 0) {
            memset(samples, 0, size_t(frames) * kOutputChannels * sizeof(int16_t));
            return;
        }
        device->Mix(samples, now);
        g_mixedFrames.fetch_add(now);
        samples += size_t(now) * kOutputChannels;
        frames -= now;
    }
}

// How many of the wanted frames the mixer mixes now: all of them, unless a test meters the
// mixing; then as many as it has allowed, after a wait for some, and none once the device closes.
int Device::MayMix(int wanted)
{
    if (!g_metered)
        return wanted;
    std::unique_lock<std::mutex> lock(g_meterMutex);
    g_meterChanged.wait(lock, [&] { return !g_metered || m_closing || g_allowedFrames > 0; });
    if (!g_metered)
        return wanted;
    if (m_closing)
        return 0;
    const int now = int(std::min<long long>(wanted, g_allowedFrames));
    g_allowedFrames -= now;
    return now;
}

void Device::Mix(int16_t* out, int frames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mix.assign(size_t(frames) * kOutputChannels, 0.0f);
    for (Stream* stream : m_streams)
        stream->MixInto(m_mix.data(), frames);
    for (size_t i = 0; i < m_mix.size(); ++i) {
        float v = std::clamp(m_mix[i], -1.0f, 1.0f);
        out[i] = int16_t(v * 32767.0f);
    }
}

Stream* Stream::Open(Device* device, SampleSource* source, bool streaming)
{
    int channels = 0, rate = 0;
    SampleFormat format = SF_S16;
    source->getFormat(channels, rate, format);
    const int sampleSize = AdrGetSampleSize(format);
    if (channels < 1 || channels > 8 || rate < 1 || sampleSize == 0)
        return nullptr;
    auto* base = dynamic_cast<SourceBase*>(source);
    std::string fileName = base ? base->FileName() : std::string();

    // Handed over with no reference, as every new object of the library.
    Stream* stream = new Stream;
    stream->m_device = device;
    stream->m_source = streaming ? source : new MemorySource(source, fileName);
    stream->m_fileName = fileName;
    stream->m_streaming = streaming;
    stream->m_rate = rate;
    stream->m_frameBytes = channels * sampleSize;
    stream->m_read.resize(size_t(kReadFrames) * stream->m_frameBytes);
    stream->m_format = format;
    // 8-bit samples reach the converter as 16-bit ones and 24-bit as 32-bit (see Put).
    const SDL_AudioFormat input = format == SF_F32 ? AUDIO_F32LSB
                                  : (format == SF_S24 || format == SF_S32) ? AUDIO_S32LSB
                                                                            : AUDIO_S16LSB;
    stream->m_convert = SDL_NewAudioStream(input, Uint8(channels), rate, AUDIO_F32SYS, kOutputChannels,
                                           kOutputRate);
    if (!stream->m_convert) {
        delete stream;
        return nullptr;
    }
    device->Attach(stream);
    std::lock_guard<std::mutex> lock(g_registryMutex);
    g_registry.insert(stream);
    return stream;
}

Stream::~Stream()
{
    {
        std::lock_guard<std::mutex> lock(g_registryMutex);
        g_registry.erase(this);
    }
    if (m_device)
        m_device->Detach(this);
    if (m_convert)
        SDL_FreeAudioStream(m_convert);
}

void Stream::Seek(int frame)
{
    m_source->setPosition(frame);
    SDL_AudioStreamClear(m_convert);
    m_drained = false;
    m_readSinceRewind = frame > 0;
}

void Stream::Fill(int bytes)
{
    while (!m_drained && SDL_AudioStreamAvailable(m_convert) < bytes) {
        int frames = m_source->read(kReadFrames, m_read.data());
        if (frames > 0) {
            Put(frames);
            m_readSinceRewind = true;
        } else if (m_repeat && m_readSinceRewind) {
            m_source->setPosition(0);
            m_readSinceRewind = false;
        } else {
            SDL_AudioStreamFlush(m_convert);
            m_drained = true;
        }
    }
}

void Stream::Put(int frames)
{
    const int samples = frames * m_frameBytes / AdrGetSampleSize(m_format);
    switch (m_format) {
    case SF_U8:
        // Widened here: SDL pads the end of a stream with zero bytes, which in
        // unsigned 8-bit is the loudest negative sample, not silence.
        m_widened.resize(size_t(samples));
        for (int i = 0; i < samples; ++i)
            m_widened[size_t(i)] = int16_t((int(m_read[size_t(i)]) - 128) << 8);
        SDL_AudioStreamPut(m_convert, m_widened.data(), samples * int(sizeof(int16_t)));
        return;
    case SF_S24:
        // SDL has no packed 24-bit format: each sample goes into the top of a 32-bit one.
        m_widened32.resize(size_t(samples));
        for (int i = 0; i < samples; ++i) {
            const uint8_t* p = &m_read[size_t(i) * 3];
            m_widened32[size_t(i)] = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24);
        }
        SDL_AudioStreamPut(m_convert, m_widened32.data(), samples * int(sizeof(int32_t)));
        return;
    case SF_F32:
        // Kept within full scale, and NaN or infinity made silent: the converter's
        // filter would spread them, and the mixer cannot turn them into samples.
        m_floats.resize(size_t(samples));
        for (int i = 0; i < samples; ++i) {
            float v;
            memcpy(&v, &m_read[size_t(i) * 4], 4);
            m_floats[size_t(i)] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        }
        SDL_AudioStreamPut(m_convert, m_floats.data(), samples * int(sizeof(float)));
        return;
    case SF_S16:
    case SF_S32:
        break;
    }
    SDL_AudioStreamPut(m_convert, m_read.data(), frames * m_frameBytes);
}

void Stream::MixInto(float* out, int frames)
{
    if (!m_playing)
        return;
    const int samples = frames * kOutputChannels;
    const int wanted = samples * int(sizeof(float));
    Fill(wanted);
    m_pull.resize(size_t(samples));
    int got = SDL_AudioStreamGet(m_convert, m_pull.data(), wanted);
    if (got < 0)
        got = 0;
    const int gotSamples = got / int(sizeof(float));
    for (int i = 0; i < gotSamples; ++i)
        out[i] += m_pull[size_t(i)] * m_volume;
    if (got < wanted && m_drained) {
        // Played to its end: it stops, and the next play starts it again.
        m_playing = false;
        Seek(0);
    }
}

AudiereHookStream Stream::State()
{
    AudiereHookStream state;
    std::lock_guard<std::mutex> lock(m_device->Mutex());
    state.fileName = m_fileName;
    state.streaming = m_streaming;
    state.playing = m_playing;
    state.repeat = m_repeat;
    state.volume = m_volume;
    // Frames waiting in the converter have not been heard yet.
    const int buffered = SDL_AudioStreamAvailable(m_convert) / int(sizeof(float) * kOutputChannels);
    const int position = m_source->getPosition() - int(int64_t(buffered) * m_rate / kOutputRate);
    state.position = std::max(position, 0);
    state.length = m_source->getLength();
    return state;
}

} // namespace

// ---------------------------------------------------------------------------
// Memory sources

MemorySource::MemorySource(SampleSource* source, std::string fileName) : SourceBase(std::move(fileName))
{
    source->getFormat(m_channels, m_rate, m_format);
    m_frameBytes = m_channels * AdrGetSampleSize(m_format);
    if (m_frameBytes <= 0)
        return;
    std::vector<uint8_t> block(size_t(kReadFrames) * m_frameBytes);
    for (;;) {
        int frames = source->read(kReadFrames, block.data());
        if (frames <= 0 || m_frames > INT32_MAX - frames ||
            m_data.size() + size_t(frames) * m_frameBytes > kMaxLoadedBytes)
            break;
        m_data.insert(m_data.end(), block.begin(), block.begin() + ptrdiff_t(frames) * m_frameBytes);
        m_frames += frames;
    }
}

void MemorySource::getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat)
{
    channelCount = m_channels;
    sampleRate = m_rate;
    sampleFormat = m_format;
}

int MemorySource::read(int frameCount, void* buffer)
{
    int frames = std::clamp(frameCount, 0, m_frames - m_position);
    if (frames > 0)
        memcpy(buffer, m_data.data() + size_t(m_position) * m_frameBytes, size_t(frames) * m_frameBytes);
    m_position += frames;
    return frames;
}

void MemorySource::setPosition(int frame) { m_position = std::clamp(frame, 0, m_frames); }

// ---------------------------------------------------------------------------
// Library functions

AudioDevice* AdrOpenDevice(const char* name, const char* parameters)
{
    // Only the default device exists here.
    if ((name && *name) || (parameters && *parameters))
        return nullptr;
    return Device::Open();
}

SampleSource* AdrOpenSampleSource(const char* fileName, FileFormat format)
{
    if (!fileName)
        return nullptr;
    switch (format) {
    case FF_WAV:
        return OpenWavSource(fileName);
    case FF_OGG:
        return OpenOggSource(fileName);
    case FF_AUTODETECT:
        break;
    }
    // Each reader checks the file's own signature, so the name's extension plays no part.
    if (SampleSource* source = OpenWavSource(fileName))
        return source;
    return OpenOggSource(fileName);
}

OutputStream* AdrOpenSound(AudioDevice* device, SampleSource* source, bool streaming)
{
    SampleSourcePtr hold(source); // a source handed over with no reference dies with a failure
    auto* ours = dynamic_cast<Device*>(device);
    if (!ours || !source)
        return nullptr;
    return Stream::Open(ours, source, streaming);
}

int AdrGetSampleSize(SampleFormat format)
{
    switch (format) {
    case SF_U8:
        return 1;
    case SF_S16:
        return 2;
    case SF_S24:
        return 3;
    case SF_S32:
    case SF_F32:
        return 4;
    }
    return 0;
}

} // namespace audiere

// ---------------------------------------------------------------------------
// Test hooks

void AudiereHook_FailOpenDevice(bool fail) { audiere::g_failOpenDevice = fail; }

std::vector<AudiereHookStream> AudiereHook_Streams()
{
    std::vector<AudiereHookStream> states;
    std::lock_guard<std::mutex> lock(audiere::g_registryMutex);
    for (audiere::Stream* stream : audiere::g_registry)
        states.push_back(stream->State());
    return states;
}

bool AudiereHook_MeterMixing(bool on)
{
    bool was;
    {
        std::lock_guard<std::mutex> lock(audiere::g_meterMutex);
        was = audiere::g_metered.exchange(on);
        audiere::g_allowedFrames = 0;
    }
    audiere::g_meterChanged.notify_all();
    return was;
}

bool AudiereHook_WaitMixed(int frames, int timeoutMs)
{
    const long long target = audiere::g_mixedFrames.load() + frames;
    {
        std::lock_guard<std::mutex> lock(audiere::g_meterMutex);
        if (audiere::g_metered)
            audiere::g_allowedFrames += frames;
    }
    audiere::g_meterChanged.notify_all();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (audiere::g_mixedFrames.load() < target) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
