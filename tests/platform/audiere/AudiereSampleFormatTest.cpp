// Every PCM width and float WAV plays through the mixer at the same loudness,
// heard through SDL's disk audio driver.
#include "platform/audiere/Audiere.h"
#include "tests/platform/audiere/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace audiere;
using namespace audiotest;

namespace {

struct WavKind {
    const char* name;
    int bits;
    bool isFloat;
    SampleFormat format;
};

const WavKind kKinds[] = {
    {"Pcm8", 8, false, SF_U8},   {"Pcm16", 16, false, SF_S16}, {"Pcm24", 24, false, SF_S24},
    {"Pcm32", 32, false, SF_S32}, {"Float", 32, true, SF_F32},
};

// A mono WAV of a sine tone at amplitude (of full scale) in the kind's samples.
std::string ToneWav(const WavKind& kind, double seconds, int rate, double amplitude)
{
    const int frames = int(seconds * rate);
    std::string data;
    for (int i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2.0 * M_PI * 440.0 * i / rate);
        if (kind.isFloat) {
            const float f = float(v);
            uint32_t bits;
            memcpy(&bits, &f, 4);
            PutLE(data, bits, 4);
        } else if (kind.bits == 8) {
            data.push_back(char(uint8_t(std::lround(v * 127.0) + 128)));
        } else {
            const double scale = std::ldexp(1.0, kind.bits - 1) - 1.0;
            PutLE(data, uint32_t(int64_t(std::llround(v * scale))), kind.bits / 8);
        }
    }
    const int block = kind.bits / 8;
    std::string out = "RIFF";
    PutLE(out, uint32_t(4 + 8 + 16 + 8 + data.size()), 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);
    PutLE(out, kind.isFloat ? 3 : 1, 2);
    PutLE(out, 1, 2);
    PutLE(out, uint32_t(rate), 4);
    PutLE(out, uint32_t(rate * block), 4);
    PutLE(out, uint32_t(block), 2);
    PutLE(out, uint32_t(kind.bits), 2);
    out += "data";
    PutLE(out, uint32_t(data.size()), 4);
    return out + data;
}

struct Heard {
    double seconds = 0;
    double rms = 0; // of the louder channel over the audible span, in 16-bit steps
};

// Plays the file fully loaded (or streamed) once and measures what came out.
Heard PlayOnce(const WavKind& kind, int rate, bool streaming)
{
    ScratchFolder dir;
    DiskOutput output;
    WriteFile("tone.wav", ToneWav(kind, 0.4, rate, 0.5));
    {
        AudioDevicePtr device(AdrOpenDevice());
        EXPECT_TRUE(device);
        if (!device)
            return {};
        SampleSourcePtr source(AdrOpenSampleSource("tone.wav"));
        EXPECT_TRUE(source) << kind.name;
        if (!source)
            return {};
        int channels = 0, sourceRate = 0;
        SampleFormat format = SF_S16;
        source->getFormat(channels, sourceRate, format);
        EXPECT_EQ(format, kind.format);
        OutputStreamPtr sound(AdrOpenSound(device.get(), source.get(), streaming));
        EXPECT_TRUE(sound);
        if (!sound)
            return {};
        sound->play();
        DiskOutput::Run(0.7);
    }
    const std::vector<int> frames = output.Frames();
    const Span span = Audible(frames);
    Heard heard;
    heard.seconds = span.Seconds();
    double sum = 0;
    for (long i = span.first; i >= 0 && i <= span.last; ++i)
        sum += double(frames[size_t(i)]) * frames[size_t(i)];
    if (span.first >= 0)
        heard.rms = std::sqrt(sum / double(span.last - span.first + 1));
    return heard;
}

TEST(AudiereSampleFormats, EveryWidthPlaysAtTheSameLoudness)
{
    // 44100 Hz needs no resampling, 22050 Hz goes through the converter's filter too.
    for (int rate : {44100, 22050}) {
        for (bool streaming : {false, true}) {
            const Heard reference = PlayOnce(kKinds[1], rate, streaming);
            // A sine at half scale: an RMS of 0.5 / sqrt(2) of full scale.
            EXPECT_NEAR(reference.rms, 0.5 * 32767 / std::sqrt(2.0), 300) << rate;
            for (const WavKind& kind : kKinds) {
                SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(rate) +
                             (streaming ? " streamed" : " loaded"));
                const Heard heard = PlayOnce(kind, rate, streaming);
                EXPECT_NEAR(heard.seconds, 0.4, 0.02);
                // Within 1 %: the 8-bit tone differs only by its coarser steps.
                EXPECT_NEAR(heard.rms / reference.rms, 1.0, 0.01);
            }
        }
    }
}

TEST(AudiereSampleFormats, FloatBeyondFullScaleOrNotANumberStaysBounded)
{
    ScratchFolder dir;
    DiskOutput output;
    std::string data;
    const float values[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 0.25f};
    for (int i = 0; i < 4410; ++i) {
        uint32_t bits;
        memcpy(&bits, &values[i % 6], 4);
        PutLE(data, bits, 4);
    }
    std::string wav = ToneWav({"Float", 32, true, SF_F32}, 0.0, 44100, 0.0);
    wav.replace(4, 4, std::string(4, '\0'));
    std::string size;
    PutLE(size, uint32_t(36 + data.size()), 4);
    wav.replace(4, 4, size);
    size.clear();
    PutLE(size, uint32_t(data.size()), 4);
    wav.replace(40, 4, size);
    WriteFile("wild.wav", wav + data);
    {
        AudioDevicePtr device(AdrOpenDevice());
        ASSERT_TRUE(device);
        OutputStreamPtr sound(AdrOpenSound(device.get(), AdrOpenSampleSource("wild.wav"), false));
        ASSERT_TRUE(sound);
        sound->play();
        DiskOutput::Run(0.3);
    }
    // Values beyond full scale play at full scale, the others as silence or themselves.
    const std::vector<int> frames = output.Frames();
    EXPECT_GT(Peak(frames), 30000);
    EXPECT_NEAR(Audible(frames).Seconds(), 0.1, 0.01);
}

} // namespace
