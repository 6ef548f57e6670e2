// The decoded sound cache: each effect decoded once into a 16-bit PCM ".WAV"
// beside its source; damaged sources fail cleanly; an unwritable cache falls
// back to the source.
#include "engine/CKEMSoundManagerAudiere.h"
#include "tests/engine/CKEMSoundManagerTestFixture.h"

#include <gtest/gtest.h>

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace audiere;
using namespace audiotest;

namespace {

const char* kClick = "media\\sounds\\click.ogg";
const char* kClickCache = "media\\sounds\\click.WAV";

// Reads a little-endian unsigned value of size bytes at offset at. Going through uint8_t keeps a
// byte at or above 0x80 from sign-extending. For example, the bytes 0x22 0x56 give 0x5622, which
// is 22050.
uint32_t LE(const std::string& bytes, size_t at, int size)
{
    uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v |= uint32_t(uint8_t(bytes[at + size_t(i)])) << (8 * i);
    return v;
}

// Every field of the cache header, against the format it should declare.
void ExpectCacheHeader(const std::string& wav, int channels, int rate, uint32_t dataSize)
{
    // The header is 46 bytes: 12 for RIFF and WAVE, 26 for an 18-byte fmt chunk, and 8 for the
    // data chunk's header.
    ASSERT_GE(wav.size(), 46u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size counts everything after its own 8-byte header: 46 − 8 = 38, plus the data.
    EXPECT_EQ(LE(wav, 4, 4), dataSize + 38);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(LE(wav, 16, 4), 18u);
    // Format tag 1 is integer PCM. A 16-bit sample is 2 bytes, so a mono 22050 Hz cache declares
    // 44100 bytes a second and a block of 2.
    EXPECT_EQ(LE(wav, 20, 2), 1u);
    EXPECT_EQ(LE(wav, 22, 2), uint32_t(channels));
    EXPECT_EQ(LE(wav, 24, 4), uint32_t(rate));
    EXPECT_EQ(LE(wav, 28, 4), uint32_t(rate * channels * 2));
    EXPECT_EQ(LE(wav, 32, 2), uint32_t(channels * 2));
    EXPECT_EQ(LE(wav, 34, 2), 16u);
    // The 18-byte fmt chunk ends with an extra-size field, and here it must be zero.
    EXPECT_EQ(LE(wav, 36, 2), 0u);
    EXPECT_EQ(wav.substr(38, 4), "data");
    EXPECT_EQ(LE(wav, 42, 4), dataSize);
    // No chunk may follow the data.
    EXPECT_EQ(wav.size(), 46u + dataSize);
}

// The samples a file decodes to, as bytes.
std::string Decoded(const std::string& file)
{
    // Decodes through audiere's own sample source, independent of the manager.
    SampleSourcePtr source(AdrOpenSampleSource(file.c_str()));
    EXPECT_TRUE(source);
    std::string out;
    if (!source)
        return out;
    std::vector<char> block(4096);
    // Each read fills up to 1024 frames, and two bytes are appended per frame. That matches only
    // one 16-bit channel, such as the mono tone fixture.
    while (int frames = source->read(1024, block.data()))
        out.append(block.data(), size_t(frames) * 2);
    return out;
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted, so comparisons with expected lists do not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
}

class CKEMSoundManagerCacheTest : public SoundManagerTest {
protected:
    DummyOutput m_output;
};

TEST_F(CKEMSoundManagerCacheTest, FirstLoadWritesTheCacheAndTheNextStartReadsIt)
{
    CopyFixture("tone.ogg", "media/sounds/click.ogg");
    {
        SoundManagerPtr manager = StartManager();
        ASSERT_EQ(manager->LoadSound(kClick, "click", 0), 0);
        // 11025 frames is the fixture's 0.5 s at 22050 Hz, which gives the 22050 data bytes
        // checked next.
        EXPECT_EQ(StreamOf(kClickCache).length, 11025);
    }
    const std::string cache = ScratchFolder::Read("media/sounds/click.WAV");
    ExpectCacheHeader(cache, 1, 22050, 11025 * 2);
    EXPECT_TRUE(cache.substr(46) == Decoded("media/sounds/click.ogg"));
    // The log line is matched exactly, including its spacing and the CRLF ending.
    EXPECT_EQ(Count(LogText(), "[LOG]      Converting... media\\sounds\\click.ogg\r\n"), 1u);

    const auto written = std::filesystem::last_write_time("media/sounds/click.WAV");
    // The log is cleared so that the check below sees only the second start.
    RestartLog();
    {
        SoundManagerPtr manager = StartManager();
        ASSERT_EQ(manager->LoadSound(kClick, "click", 0), 0);
        EXPECT_EQ(StreamOf(kClickCache).length, 11025);
    }
    EXPECT_EQ(LogText(), "");
    // An unchanged write time and unchanged bytes show the second start read the cache without
    // rewriting it.
    EXPECT_EQ(std::filesystem::last_write_time("media/sounds/click.WAV"), written);
    EXPECT_EQ(ScratchFolder::Read("media/sounds/click.WAV"), cache);
}

TEST_F(CKEMSoundManagerCacheTest, StereoSourceKeepsItsFormat)
{
    WriteWav("media/sounds/wide.raw", Tone(0.1, 44100, 2, 300, 0.5), 2, 44100);
    SoundManagerPtr manager = StartManager();
    ASSERT_EQ(manager->LoadSound("media\\sounds\\wide.raw", "wide", 0), 0);
    const std::string cache = ScratchFolder::Read("media/sounds/wide.WAV");
    // 0.1 s at 44100 Hz is 4410 frames. Two channels of two bytes each give 17640 bytes.
    ExpectCacheHeader(cache, 2, 44100, 4410 * 2 * 2);
    // The source WAV has a 44-byte header. Its samples reach the cache unchanged, after the
    // cache's 46-byte header.
    EXPECT_EQ(cache.substr(46), ScratchFolder::Read("media/sounds/wide.raw").substr(44));
}

TEST_F(CKEMSoundManagerCacheTest, EightBitSourceIsWidenedToTheSixteenBitsTheHeaderDeclares)
{
    std::vector<int16_t> tone = Tone(0.1, 11025, 1, 300, 0.5);
    WriteWav("media/sounds/old.raw", tone, 1, 11025, 8);
    SoundManagerPtr manager = StartManager();
    ASSERT_EQ(manager->LoadSound("media\\sounds\\old.raw", "old", 0), 0);
    const std::string cache = ScratchFolder::Read("media/sounds/old.WAV");
    // Each 8-bit source sample becomes one 16-bit cache sample.
    ExpectCacheHeader(cache, 1, 11025, uint32_t(tone.size() * 2));
    // The source kept only each sample's top byte, so the expected value is the original with its
    // low byte cleared; 0x1234, for example, comes back as 0x1200. The bound stops the loop at a
    // short cache instead of reading past its end.
    for (size_t i = 0; i < tone.size() && 46 + 2 * i + 1 < cache.size(); ++i)
        ASSERT_EQ(int16_t(LE(cache, 46 + 2 * i, 2)), int16_t((tone[i] >> 8) << 8)) << i;
}

TEST_F(CKEMSoundManagerCacheTest, AWavEffectIsItsOwnCache)
{
    // File names ignore case, as on the game's own platform: "Beep.wav" is "beep.WAV".
    WriteWav("media/sounds/Beep.wav", Tone(0.1, 22050, 1, 300, 0.5), 1, 22050);
    SoundManagerPtr manager = StartManager();
    ASSERT_EQ(manager->LoadSound("media\\sounds\\beep.wav", "beep", 0), 0);
    // 0.1 s at 22050 Hz is 2205 frames. The stream is keyed by the ".WAV" name, no new file
    // appears, and nothing is converted.
    EXPECT_EQ(StreamOf("media\\sounds\\beep.WAV").length, 2205);
    EXPECT_EQ(FilesIn("media/sounds"), std::vector<std::string>{"Beep.wav"});
    EXPECT_EQ(LogText(), "");
}

TEST_F(CKEMSoundManagerCacheTest, NameWithoutAThreeLetterExtensionLoadsItsSource)
{
    // Cutting four characters off these would name some other file.
    WriteWav("media/sounds/beep", Tone(0.1, 22050, 1, 300, 0.5), 1, 22050);
    WriteWav("media/sounds/b.x", Tone(0.1, 22050, 1, 300, 0.5), 1, 22050);
    SoundManagerPtr manager = StartManager();
    ASSERT_EQ(manager->LoadSound("media\\sounds\\beep", "beep", 0), 0);
    ASSERT_EQ(manager->LoadSound("media\\sounds\\b.x", "bx", 0), 0);
    // No "b.x" exists in the working folder itself, so this load fails.
    ASSERT_EQ(manager->LoadSound("b.x", "short", 0), E_FAIL); // no such file here
    EXPECT_EQ(StreamOf("media\\sounds\\beep").length, 2205);
    // Both sources are played as they are, and no cache file is made for either.
    EXPECT_EQ(FilesIn("media/sounds"), (std::vector<std::string>{"b.x", "beep"}));
}

// Ways to make the cache file impossible to create, though the folder reads
// fine. The tests run as root, for whom permission bits stop nothing.
enum class Unwritable { PathUnderAFile, ImmutableFolder };

const char* NameOf(Unwritable way) { return way == Unwritable::PathUnderAFile ? "PathUnderAFile" : "ImmutableFolder"; }
// Lets gtest print the parameter by name.
void PrintTo(Unwritable way, std::ostream* os) { *os << NameOf(way); }

class CKEMSoundManagerUnwritableCache : public SoundManagerTest, public testing::WithParamInterface<Unwritable> {
protected:
    // An immutable folder cannot have entries added or removed, so the attribute is cleared when
    // the fixture goes.
    ~CKEMSoundManagerUnwritableCache() override { SetImmutable(false); }

    // Sets or clears the folder's immutable attribute; false where the file system has none.
    bool SetImmutable(bool on)
    {
        // Clearing is a no-op when this fixture never set the attribute.
        if (!on && !m_immutable)
            return true;
        int fd = open("media/sounds", O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        // The flags are read, the one bit is changed, and they are written back. Either ioctl
        // failing makes the result false.
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        // Only a successful set is recorded, so the destructor clears only what this fixture
        // changed.
        m_immutable = on && ok;
        return ok;
    }

    bool m_immutable = false;
};

TEST_P(CKEMSoundManagerUnwritableCache, EffectPlaysFromItsSource)
{
    CopyFixture("tone.ogg", "media/sounds/click.ogg");
    if (GetParam() == Unwritable::PathUnderAFile) {
        ScratchFolder::Write("media/sounds/plain_file", "x");
        // The link points beneath a regular file, so creating click.WAV fails while the folder
        // itself stays writable.
        std::filesystem::create_symlink("plain_file/click.WAV", "media/sounds/click.WAV");
    } else if (!SetImmutable(true)) {
        GTEST_SKIP() << "this file system has no immutable folders";
    }
    const std::vector<std::string> before = FilesIn("media/sounds");

    DiskOutput output;
    {
        SoundManagerPtr manager = StartManager();
        ASSERT_EQ(manager->LoadSound(kClick, "click", 0), 0);
        // With no cache, the stream is the source itself, under the source's name.
        EXPECT_EQ(StreamOf(kClick).length, 11025); // the source itself
        manager->SetSoundVolume(1.0f);
        manager->PlaySound("click");
        DiskOutput::Run(0.8);
    }
    SetImmutable(false);
    EXPECT_NEAR(Audible(output.Frames()).Seconds(), 0.5, 0.03);
    // The listing is unchanged: no cache and no partial file is left, and the link is untouched.
    EXPECT_EQ(FilesIn("media/sounds"), before);
    // Conversion was still attempted, once.
    EXPECT_EQ(Count(LogText(), "Converting... media\\sounds\\click.ogg"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, CKEMSoundManagerUnwritableCache,
                         testing::Values(Unwritable::PathUnderAFile, Unwritable::ImmutableFolder),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

TEST_F(CKEMSoundManagerCacheTest, ShortWriteDeletesThePartialCache)
{
    CopyFixture("tone.ogg", "media/sounds/click.ogg");
    SoundManagerPtr manager = StartManager();

    // A file size limit makes the writes fall short, as a full disk would.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // 1000 bytes is far below the 22096-byte cache: a 46-byte header plus 22050 bytes of data.
    small.rlim_cur = 1000;
    // With SIGXFSZ ignored, a write past the limit fails instead of ending the process. The limit
    // and the handler are both restored right after the load, so no other write meets them.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32_t result = manager->LoadSound(kClick, "click", 0);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, 0);
    // The load still succeeds, the partial cache is deleted, and the effect plays from its source.
    EXPECT_FALSE(Exists("media/sounds/click.WAV"));
    EXPECT_EQ(StreamOf(kClick).length, 11025);
    manager->SetSoundVolume(1.0f);
    manager->PlaySound("click");
    EXPECT_TRUE(StreamOf(kClick).playing);
}

// Damaged and foreign effect files: the load fails, nothing is registered,
// no cache is left behind, and a repaired file loads under the same name.
struct Damaged {
    const char* label;
    std::string bytes; // the effect file's content; empty with missing: no file at all
    bool missing;
};

void PrintTo(const Damaged& d, std::ostream* os) { *os << d.label; }

std::string FloatWav()
{
    std::string wav = WavBytes(Tone(0.1, 22050, 1, 300, 0.5), 1, 22050);
    wav[20] = 3; // IEEE float samples
    return wav;
}

class CKEMSoundManagerDamagedEffect : public SoundManagerTest, public testing::WithParamInterface<Damaged> {
protected:
    DummyOutput m_output;
};

TEST_P(CKEMSoundManagerDamagedEffect, FailsAndCanBeLoadedAgainOnceRepaired)
{
    const Damaged& d = GetParam();
    if (!d.missing)
        ScratchFolder::Write("media/sounds/click.ogg", d.bytes);
    SoundManagerPtr manager = StartManager();
    EXPECT_EQ(manager->LoadSound(kClick, "click", 0), int32_t(0x80004005));
    EXPECT_TRUE(AudiereHook_Streams().empty());
    EXPECT_FALSE(Exists("media/sounds/click.WAV"));
    manager->SetSoundVolume(1.0f);
    // Playing a name that never loaded is ignored.
    manager->PlaySound("click");

    CopyFixture("tone.ogg", "media/sounds/click.ogg");
    // Loading under the same name after the repair succeeds. A loaded name keeps its sound and
    // ignores the file, so this shows the failed load registered nothing under "click".
    EXPECT_EQ(manager->LoadSound(kClick, "click", 0), 0);
    EXPECT_EQ(StreamOf(kClickCache).length, 11025);
}

// The cases are: no file, an empty file, an Ogg with only its header, the Ogg signature followed
// by filler, plain text, a WAV declaring float samples, and a WAV cut off before its data chunk.
INSTANTIATE_TEST_SUITE_P(
    Files, CKEMSoundManagerDamagedEffect,
    testing::Values(Damaged{"Missing", "", true}, Damaged{"Empty", "", false},
                    Damaged{"OggHeaderOnly", ScratchFolder::Read(SourceData("tests/data/sounds/cut_header.ogg")), false},
                    Damaged{"OggGarbage", "OggS" + std::string(5000, '\x11'), false},
                    Damaged{"Text", "these are not the sounds you are looking for", false},
                    Damaged{"WavOfFloats", FloatWav(), false},
                    Damaged{"WavWithoutData", WavBytes({}, 1, 22050).substr(0, 36), false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CKEMSoundManagerCacheTest, DamagedCacheFileFailsTheLoad)
{
    // The cache is trusted once it opens: a damaged one is not decoded again.
    CopyFixture("tone.ogg", "media/sounds/click.ogg");
    ScratchFolder::Write("media/sounds/click.WAV", "RIFF but nothing more");
    SoundManagerPtr manager = StartManager();
    // The damaged cache fails the load, and the empty log shows the source was not converted
    // again.
    EXPECT_EQ(manager->LoadSound(kClick, "click", 0), E_FAIL);
    EXPECT_EQ(LogText(), "");
}

TEST_F(CKEMSoundManagerCacheTest, OggCutShortGetsAHeaderThatMatchesItsData)
{
    CopyFixture("cut_half.ogg", "media/sounds/cut.ogg");
    SoundManagerPtr manager = StartManager();
    const int32_t result = manager->LoadSound("media\\sounds\\cut.ogg", "cut", 0);
    // A cut-short Ogg may fail to decode at all. In that case the load must fail and leave no
    // cache behind.
    if (!Exists("media/sounds/cut.WAV")) {
        EXPECT_EQ(result, E_FAIL);
        return;
    }
    EXPECT_EQ(result, 0);
    const std::string cache = ScratchFolder::Read("media/sounds/cut.WAV");
    ASSERT_GT(cache.size(), 46u);
    // Otherwise the header's sizes must match the data actually written, which is less than a full
    // 0.5 s, or 22050 bytes.
    ExpectCacheHeader(cache, 1, 22050, uint32_t(cache.size() - 46));
    EXPECT_LT(cache.size() - 46, 11025u * 2);
}

} // namespace
