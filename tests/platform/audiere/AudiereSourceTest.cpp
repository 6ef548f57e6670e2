// Sample sources: WAV and Ogg files read by their content, damaged files refused.
#include "platform/audiere/Audiere.h"
#include "tests/platform/audiere/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace audiere;
using namespace audiotest;

namespace {

struct Format {
    int channels = 0;
    int rate = 0;
    SampleFormat format = SF_S16;
};

Format FormatOf(SampleSource* source)
{
    Format f;
    source->getFormat(f.channels, f.rate, f.format);
    return f;
}

// Reads 100 frames at a time until read returns 0. Only frames * frameBytes bytes of each block
// are kept, so a short last read adds no stale bytes. frameBytes must be channels times the bytes
// of a sample, for example 4 for stereo 16-bit.
std::vector<uint8_t> ReadAll(SampleSource* source, int frameBytes)
{
    std::vector<uint8_t> out, block(size_t(frameBytes) * 100);
    while (int frames = source->read(100, block.data()))
        out.insert(out.end(), block.begin(), block.begin() + frames * frameBytes);
    return out;
}

struct WavCase {
    const char* label;
    int channels;
    int rate;
    int bits;
    // 16 is the plain format chunk; 18 adds the two extra-format bytes.
    int fmtSize;
};

// Lets gtest print a case by its label.
void PrintTo(const WavCase& c, std::ostream* os) { *os << c.label; }

class AudiereWavFormats : public testing::TestWithParam<WavCase> {};

TEST_P(AudiereWavFormats, ReportsFormatLengthAndSamples)
{
    const WavCase& c = GetParam();
    ScratchFolder dir;
    std::vector<int16_t> samples = Tone(0.1, c.rate, c.channels, 300, 0.5);
    WriteWav("a.wav", samples, c.channels, c.rate, c.bits, c.fmtSize);

    SampleSourcePtr source(AdrOpenSampleSource("a.wav"));
    ASSERT_TRUE(source);
    Format f = FormatOf(source.get());
    EXPECT_EQ(f.channels, c.channels);
    EXPECT_EQ(f.rate, c.rate);
    EXPECT_EQ(f.format, c.bits == 8 ? SF_U8 : SF_S16);
    // The length counts frames, not samples. A stereo tone of 0.1 s at 44100 Hz has 8820 samples
    // and 4410 frames.
    EXPECT_EQ(source->getLength(), int(samples.size()) / c.channels);

    std::vector<uint8_t> data = ReadAll(source.get(), c.channels * c.bits / 8);
    // The expected bytes skip the header: 12 bytes of RIFF and WAVE, 8 of the format chunk's
    // header, fmtSize bytes of format, and 8 of the data chunk's header, which makes 44 bytes when
    // fmtSize is 16. So read hands back the file's own samples, 8-bit ones still as unsigned
    // bytes.
    std::string expected = WavBytes(samples, c.channels, c.rate, c.bits, c.fmtSize).substr(20 + c.fmtSize + 8);
    EXPECT_EQ(std::string(data.begin(), data.end()), expected);

    // Rewinding reads the same frames again.
    source->setPosition(0);
    EXPECT_EQ(ReadAll(source.get(), c.channels * c.bits / 8), data);
}

INSTANTIATE_TEST_SUITE_P(Formats, AudiereWavFormats,
                         testing::Values(WavCase{"Mono16", 1, 22050, 16, 16}, WavCase{"Stereo16", 2, 44100, 16, 16},
                                         WavCase{"CacheLayout18", 2, 22050, 16, 18},
                                         WavCase{"Mono8", 1, 11025, 8, 16}, WavCase{"Stereo8", 2, 8000, 8, 18}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AudiereSource, SkipsOtherChunksIncludingOddSizedOnes)
{
    ScratchFolder dir;
    std::string wav = WavBytes(Tone(0.05, 22050, 1, 300, 0.5), 1, 22050);
    // A "LIST" chunk of 3 bytes (padded to 4) between the format and the data.
    std::string list = std::string("LIST") + std::string("\x03\0\0\0", 4) + "abc" + std::string(1, '\0');
    // Offset 36 is just past the 16-byte format chunk (12 + 8 + 16), right before "data". The
    // chunk claims 3 bytes but takes 4 with its pad byte. The reader has to skip the pad to find
    // "data", and the length stays int(1102.5) = 1102 frames.
    wav.insert(36, list);
    WriteFile("a.wav", wav);
    SampleSourcePtr source(AdrOpenSampleSource("a.wav"));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->getLength(), int(0.05 * 22050));
}

TEST(AudiereSource, DataCutShortPlaysWhatIsThere)
{
    ScratchFolder dir;
    std::string wav = WavBytes(Tone(0.1, 22050, 1, 300, 0.5), 1, 22050);
    // Past the 44-byte header, 1001 bytes remain. The data size still claims the whole tone, yet
    // the length follows the bytes present, and the stray byte is dropped.
    wav.resize(44 + 1001); // 500 whole frames and a stray byte
    WriteFile("a.wav", wav);
    SampleSourcePtr source(AdrOpenSampleSource("a.wav"));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->getLength(), 500);
    EXPECT_EQ(ReadAll(source.get(), 2).size(), 1000u);
}

// Damaged or foreign WAV files: a byte edit of a good file, each refused.
struct DamageCase {
    const char* label;
    size_t offset;
    std::string bytes; // written over the good file at offset; empty with cut: the file ends at offset
    bool cut;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }

class AudiereDamagedWav : public testing::TestWithParam<DamageCase> {};

TEST_P(AudiereDamagedWav, IsRefused)
{
    const DamageCase& c = GetParam();
    ScratchFolder dir;
    std::string wav = WavBytes(Tone(0.05, 22050, 1, 300, 0.5), 1, 22050);
    // A cut ends the file at offset. Otherwise the bytes overwrite the same number of bytes there,
    // and the file keeps its length.
    if (c.cut)
        wav.resize(c.offset);
    else
        wav.replace(c.offset, c.bytes.size(), c.bytes);
    WriteFile("a.wav", wav);
    SampleSourcePtr source(AdrOpenSampleSource("a.wav"));
    EXPECT_FALSE(source);
}

// Little-endian byte strings for overwriting header fields.
std::string LE16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
std::string LE32(uint32_t v) { return LE16(uint16_t(v)) + LE16(uint16_t(v >> 16)); }

// Offsets into the 44-byte header: 0 "RIFF", 8 "WAVE", 12 the format chunk's id, 16 its size, 20
// the format tag, 22 channels, 24 rate, 32 block align (2 is right for mono 16-bit), 34 bits.
// TwentyFourBits leaves block align at 2, and FloatSamples keeps 16 bits. DataBeforeFormat renames
// the format chunk, and 100000 runs past the end.
INSTANTIATE_TEST_SUITE_P(
    Damage, AudiereDamagedWav,
    testing::Values(DamageCase{"Empty", 0, "", true}, DamageCase{"OnlyRiffHeader", 12, "", true},
                    DamageCase{"NotRiff", 0, "RIFX", false}, DamageCase{"NotWave", 8, "AVI ", false},
                    DamageCase{"FloatSamples", 20, LE16(3), false}, DamageCase{"NoChannels", 22, LE16(0), false},
                    DamageCase{"TwelveChannels", 22, LE16(12), false}, DamageCase{"ZeroRate", 24, LE32(0), false},
                    DamageCase{"BlockAlignWrong", 32, LE16(4), false},
                    DamageCase{"TwentyFourBits", 34, LE16(24), false},
                    DamageCase{"FormatTooShort", 16, LE32(12), false},
                    DamageCase{"DataBeforeFormat", 12, "data", false},
                    DamageCase{"FormatChunkRunsPastEnd", 16, LE32(100000), false},
                    DamageCase{"CutInsideFormat", 30, "", true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AudiereSource, ReadsOggVorbis)
{
    // The fixture is mono at 22050 Hz with 11025 frames, half a second.
    SampleSourcePtr source(AdrOpenSampleSource(SourceData("tests/data/sounds/tone.ogg").c_str()));
    ASSERT_TRUE(source);
    Format f = FormatOf(source.get());
    EXPECT_EQ(f.channels, 1);
    EXPECT_EQ(f.rate, 22050);
    EXPECT_EQ(f.format, SF_S16);
    EXPECT_EQ(source->getLength(), 11025);

    std::vector<uint8_t> data = ReadAll(source.get(), 2);
    EXPECT_EQ(data.size(), 11025u * 2);
    int peak = 0;
    for (size_t i = 0; i + 1 < data.size(); i += 2)
        peak = std::max(peak, std::abs(int(int16_t(data[i] | (data[i + 1] << 8)))));
    EXPECT_NEAR(peak, 16384, 1500); // the fixture is a sine at half volume

    // Positions are in frames: after seeking to 5000, 11025 - 5000 = 6025 frames are left to read.
    source->setPosition(5000);
    EXPECT_EQ(source->getPosition(), 5000);
    EXPECT_EQ(ReadAll(source.get(), 2).size(), 6025u * 2);
}

TEST(AudiereSource, FormatComesFromContentNotName)
{
    ScratchFolder dir;
    std::filesystem::copy_file(SourceData("tests/data/sounds/tone.ogg"), "looks_like.wav");
    WriteWav("looks_like.ogg", Tone(0.05, 22050, 1, 300, 0.5), 1, 22050);

    SampleSourcePtr ogg(AdrOpenSampleSource("looks_like.wav"));
    ASSERT_TRUE(ogg);
    EXPECT_EQ(ogg->getLength(), 11025);
    SampleSourcePtr wav(AdrOpenSampleSource("looks_like.ogg"));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->getLength(), int(0.05 * 22050));

    // A format named outright must match the content.
    EXPECT_FALSE(SampleSourcePtr(AdrOpenSampleSource("looks_like.wav", FF_WAV)));
    EXPECT_TRUE(SampleSourcePtr(AdrOpenSampleSource("looks_like.wav", FF_OGG)));
}

TEST(AudiereSource, WindowsPathsFindTheFile)
{
    ScratchFolder dir;
    std::filesystem::create_directory("Sounds");
    WriteWav("Sounds/Click.wav", Tone(0.05, 22050, 1, 300, 0.5), 1, 22050);
    // Neither the backslash nor the case differs from "Sounds/Click.wav" enough to stop the
    // lookup.
    EXPECT_TRUE(SampleSourcePtr(AdrOpenSampleSource("sounds\\CLICK.WAV")));
}

TEST(AudiereSource, RefusesWhatIsNoSound)
{
    ScratchFolder dir;
    // The Ogg capture pattern followed by junk: it looks like Ogg at first but does not decode.
    WriteFile("garbage.ogg", std::string("OggS") + std::string(3000, '\x5a'));
    WriteFile("text.wav", "this is not a sound at all");
    const std::string cases[] = {
        "missing.ogg",
        "garbage.ogg",
        "text.wav",
        ".", // a folder
        SourceData("tests/data/sounds/cut_header.ogg"),
    };
    for (const std::string& path : cases)
        EXPECT_FALSE(SampleSourcePtr(AdrOpenSampleSource(path.c_str()))) << path;
    EXPECT_FALSE(SampleSourcePtr(AdrOpenSampleSource(nullptr)));
}

TEST(AudiereSource, OggCutShortReadsNoFurtherThanItsData)
{
    SampleSourcePtr source(AdrOpenSampleSource(SourceData("tests/data/sounds/cut_half.ogg").c_str()));
    // The test accepts either outcome, so a refusal ends it.
    if (!source)
        return; // refusing it is as good as reading what is there
    std::vector<uint8_t> data = ReadAll(source.get(), 2);
    // Strictly fewer bytes than the whole 11025 frames.
    EXPECT_LT(data.size(), 11025u * 2);
}

TEST(AudiereSource, SampleSizes)
{
    EXPECT_EQ(AdrGetSampleSize(SF_U8), 1);
    EXPECT_EQ(AdrGetSampleSize(SF_S16), 2);
}

} // namespace
