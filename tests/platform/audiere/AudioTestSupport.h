// Helpers of the sound tests (each runs in a ScratchFolder): WAV files
// written on the spot, and SDL's disk audio driver, whose output file holds exactly what the
// mixer produced (signed 16-bit stereo at 44100 Hz).
#pragma once

#include "platform/audiere/TestHooks.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace audiotest {

constexpr int kOutputRate = 44100;

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = getenv(name))
            m_old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// A sine tone of 16-bit samples, interleaved over channels.
inline std::vector<int16_t> Tone(double seconds, int rate, int channels, double frequency, double amplitude)
{
    const int frames = int(seconds * rate);
    std::vector<int16_t> samples;
    samples.reserve(size_t(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        int16_t v = int16_t(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * i / rate)));
        for (int c = 0; c < channels; ++c)
            samples.push_back(v);
    }
    return samples;
}

// A tone whose loudness rises evenly from silence to full over its length,
// so the loudness heard tells where in the sound the player was.
inline std::vector<int16_t> Ramp(double seconds, int rate, double frequency)
{
    std::vector<int16_t> samples = Tone(seconds, rate, 1, frequency, 1.0);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(samples[i] * double(i) / double(samples.size()));
    return samples;
}

inline void PutLE(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// A PCM WAV file of the given samples (16-bit, or 8-bit when bits is 8);
// fmtSize 18 adds the two extra-format bytes, as the decoded sound cache does.
inline std::string WavBytes(const std::vector<int16_t>& samples, int channels, int rate, int bits = 16,
                            int fmtSize = 16)
{
    const int sampleBytes = bits / 8;
    const uint32_t dataSize = uint32_t(samples.size() * sampleBytes);
    std::string out = "RIFF";
    PutLE(out, 4 + 8 + fmtSize + 8 + dataSize, 4);
    out += "WAVEfmt ";
    PutLE(out, fmtSize, 4);
    PutLE(out, 1, 2);
    PutLE(out, channels, 2);
    PutLE(out, rate, 4);
    PutLE(out, rate * channels * sampleBytes, 4);
    PutLE(out, channels * sampleBytes, 2);
    PutLE(out, bits, 2);
    if (fmtSize > 16)
        out.append(size_t(fmtSize - 16), '\0');
    out += "data";
    PutLE(out, dataSize, 4);
    for (int16_t s : samples) {
        if (bits == 8)
            out.push_back(char(uint8_t((s >> 8) + 128)));
        else
            PutLE(out, uint16_t(s), 2);
    }
    return out;
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWav(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
                     int bits = 16, int fmtSize = 16)
{
    WriteFile(path, WavBytes(samples, channels, rate, bits, fmtSize));
}

// A file of the repository; the root is found from this header's own place
// when the test runs without QUILLMERE_SOURCE_DIR.
inline std::string SourceData(const std::string& relative)
{
    const char* root = getenv("QUILLMERE_SOURCE_DIR");
    if (root && *root)
        return std::string(root) + "/" + relative;
    return (std::filesystem::path(__FILE__).parent_path() / "../../.." / relative).lexically_normal().string();
}

// Holds the mixers to the frames the test lets them mix (AudiereHook_MeterMixing) for the life of
// the object: what the test does between two runs of the output lands at an exact frame of it,
// however late a busy machine runs the test's own thread.
class MeteredMixing {
public:
    MeteredMixing() : m_was(AudiereHook_MeterMixing(true)) {}
    ~MeteredMixing() { AudiereHook_MeterMixing(m_was); }
    MeteredMixing(const MeteredMixing&) = delete;
    MeteredMixing& operator=(const MeteredMixing&) = delete;

private:
    bool m_was;
};

// SDL's dummy audio: a device that opens and writes nothing; it mixes only while
// DiskOutput::Run lets it, so a sound moves on only as far as the test says.
class DummyOutput {
public:
    DummyOutput() : m_driver("SDL_AUDIODRIVER", "dummy") {}

private:
    ScopedEnv m_driver;
    MeteredMixing m_metered;
};

// Points SDL's audio at "output.raw" in the working folder: every device
// opened while it lives writes what it mixes there, and mixes only while Run
// lets it (the device may write a little silence of its own before the first
// frame mixed, and ends in silence when it closes).
class DiskOutput {
public:
    DiskOutput()
        : m_file((std::filesystem::current_path() / "output.raw").string()), m_driver("SDL_AUDIODRIVER", "disk"),
          m_target("SDL_DISKAUDIOFILE", m_file.c_str())
    {
    }

    // Lets the mixers mix `seconds` of output (rounded to whole frames) and waits until they
    // have: of output, not of the clock. The bound is only for a mixer that never runs.
    static void Run(double seconds)
    {
        ASSERT_TRUE(AudiereHook_WaitMixed(int(std::lround(seconds * kOutputRate)), int(seconds * 1000) + 60000));
    }

    // The mixed output as mono peaks per frame (the louder channel); read it
    // after the device is closed, when the file is complete.
    std::vector<int> Frames() const
    {
        std::string bytes = ReadFile(m_file);
        std::vector<int> frames(bytes.size() / 4);
        for (size_t i = 0; i < frames.size(); ++i) {
            auto at = [&](size_t k) {
                return std::abs(int(int16_t(uint8_t(bytes[k]) | (uint8_t(bytes[k + 1]) << 8))));
            };
            frames[i] = std::max(at(4 * i), at(4 * i + 2));
        }
        return frames;
    }

private:
    std::string m_file;
    ScopedEnv m_driver;
    ScopedEnv m_target;
    MeteredMixing m_metered;
};

// Where sound is heard in the output: first and last frame above a threshold.
struct Span {
    long first = -1;
    long last = -1;
    double Seconds() const { return first < 0 ? 0.0 : double(last - first + 1) / kOutputRate; }
};

inline Span Audible(const std::vector<int>& frames, int threshold = 300)
{
    Span span;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] > threshold) {
            if (span.first < 0)
                span.first = long(i);
            span.last = long(i);
        }
    }
    return span;
}

inline int Peak(const std::vector<int>& frames, long from = 0, long to = -1)
{
    if (to < 0 || to > long(frames.size()))
        to = long(frames.size());
    int peak = 0;
    for (long i = std::max(from, 0L); i < to; ++i)
        peak = std::max(peak, frames[size_t(i)]);
    return peak;
}

// The longest run of silent frames between the first and the last sound.
inline Span LongestGap(const std::vector<int>& frames, int threshold = 300)
{
    Span whole = Audible(frames, threshold), gap;
    long start = -1;
    for (long i = whole.first; i >= 0 && i <= whole.last; ++i) {
        if (frames[size_t(i)] <= threshold) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            if (i - start > gap.last - gap.first + 1 || gap.first < 0)
                gap = {start, i - 1};
            start = -1;
        }
    }
    return gap;
}

} // namespace audiotest
