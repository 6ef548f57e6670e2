// The device and output streams, heard through SDL's disk audio driver.
#include "platform/audiere/Audiere.h"
#include "platform/audiere/TestHooks.h"
#include "tests/platform/audiere/AudioTestSupport.h"

#include <gtest/gtest.h>

using namespace audiere;
using namespace audiotest;

namespace {

// A loaded sound of a WAV tone written for the test.
OutputStream* OpenTone(AudioDevice* device, const char* name, double seconds, double amplitude,
                       bool streaming = false, int rate = 22050)
{
    // If the WAV fails to open, AdrOpenSound gets a null source and returns null, as the next test
    // checks.
    WriteWav(name, Tone(seconds, rate, 1, 440, amplitude), 1, rate);
    return AdrOpenSound(device, AdrOpenSampleSource(name), streaming);
}

TEST(AudiereDevice, NoDeviceWhenNoOutputExists)
{
    {
        // The variable is restored when this block ends, so later devices use the driver set by
        // the output helpers.
        ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
        EXPECT_FALSE(AudioDevicePtr(AdrOpenDevice()));
    }
    // The hook forces the open to fail. It is switched off again so that later opens succeed.
    AudiereHook_FailOpenDevice(true);
    EXPECT_FALSE(AudioDevicePtr(AdrOpenDevice()));
    AudiereHook_FailOpenDevice(false);

    // Only the default device exists.
    DummyOutput output;
    EXPECT_FALSE(AudioDevicePtr(AdrOpenDevice("speakers")));
    // An empty name and empty parameters pick the default device, which carries SDL's driver name.
    AudioDevicePtr device(AdrOpenDevice("", ""));
    ASSERT_TRUE(device);
    EXPECT_STREQ(device->getName(), "dummy");
}

TEST(AudiereDevice, SoundNeedsADeviceAndASource)
{
    ScratchFolder dir;
    DummyOutput output;
    AudioDevicePtr device(AdrOpenDevice());
    ASSERT_TRUE(device);
    WriteWav("a.wav", Tone(0.1, 22050, 1, 440, 0.5), 1, 22050);
    EXPECT_FALSE(OutputStreamPtr(AdrOpenSound(nullptr, AdrOpenSampleSource("a.wav"), false)));
    EXPECT_FALSE(OutputStreamPtr(AdrOpenSound(device.get(), nullptr, true)));
}

TEST(AudiereStream, LoadedSoundPlaysOnceAtItsLength)
{
    ScratchFolder dir;
    DiskOutput output;
    {
        AudioDevicePtr device(AdrOpenDevice());
        ASSERT_TRUE(device);
        EXPECT_STREQ(device->getName(), "disk");
        OutputStreamPtr sound(OpenTone(device.get(), "a.wav", 0.3, 0.5));
        ASSERT_TRUE(sound);
        EXPECT_FALSE(sound->isPlaying()); // nothing plays before play()
        sound->play();
        EXPECT_TRUE(sound->isPlaying());
        // Running twice the tone's length lets it end on its own, and then isPlaying turns false.
        DiskOutput::Run(0.6);
        EXPECT_FALSE(sound->isPlaying());
    }
    std::vector<int> frames = output.Frames();
    Span heard = Audible(frames);
    EXPECT_NEAR(heard.Seconds(), 0.3, 0.02);
    // Half of full scale: 0.5 * 32767 ≈ 16384.
    EXPECT_NEAR(Peak(frames), 16384, 800);
}

TEST(AudiereStream, VolumeScalesTheOutput)
{
    ScratchFolder dir;
    DiskOutput output;
    {
        AudioDevicePtr device(AdrOpenDevice());
        ASSERT_TRUE(device);
        OutputStreamPtr sound(OpenTone(device.get(), "a.wav", 0.2, 0.8));
        ASSERT_TRUE(sound);
        sound->play();
        DiskOutput::Run(0.4);
        sound->setVolume(0.25f);
        sound->play(); // it ended, so it starts again from its beginning
        DiskOutput::Run(0.4);
        sound->setVolume(-3.0f); // clamped to silence
        sound->play();
        DiskOutput::Run(0.4);
    }
    std::vector<int> frames = output.Frames();
    Span whole = Audible(frames);
    // The output holds a full-volume play, silence, a quarter-volume play, then silence. The gap
    // is the silence between the two plays, so frames before it are the first play and frames
    // after it the second.
    Span gap = LongestGap(frames);
    ASSERT_GT(gap.Seconds(), 0.1);
    int full = Peak(frames, whole.first, gap.first);
    int quarter = Peak(frames, gap.last + 1);
    EXPECT_NEAR(full, 0.8 * 32767, 1000);
    EXPECT_NEAR(double(quarter) / full, 0.25, 0.02);
    // The sound ends 0.2 s after the gap, so the third play at a clamped volume added nothing.
    EXPECT_NEAR(double(whole.last - gap.last) / kOutputRate, 0.2, 0.02); // and nothing after it
}

TEST(AudiereStream, StopPausesAndPlayContinuesWhereItWas)
{
    ScratchFolder dir;
    DiskOutput output;
    {
        AudioDevicePtr device(AdrOpenDevice());
        ASSERT_TRUE(device);
        // A ramp lasting 2 s, opened as a stream.
        WriteWav("ramp.wav", Ramp(2.0, 22050, 440), 1, 22050);
        OutputStreamPtr music(AdrOpenSound(device.get(), AdrOpenSampleSource("ramp.wav"), true));
        ASSERT_TRUE(music);
        music->play();
        DiskOutput::Run(0.8);
        music->stop();
        EXPECT_FALSE(music->isPlaying());
        DiskOutput::Run(0.4);
        music->play();
        DiskOutput::Run(0.3);
    }
    std::vector<int> frames = output.Frames();
    Span gap = LongestGap(frames);
    ASSERT_GT(gap.Seconds(), 0.3);
    // The ramp grows louder with time, so the loudness on both sides of the
    // pause shows that nothing was skipped or rewound.
    const long window = kOutputRate / 50;
    int before = Peak(frames, gap.first - window, gap.first);
    int after = Peak(frames, gap.last + 1, gap.last + 1 + window);
    // After 0.8 s of a 2 s ramp the loudness is about 0.4 of full, above the 0.3 bound.
    EXPECT_GT(before, 0.3 * 32767);
    // Equal loudness on both sides means play resumed at the frame where stop left it.
    EXPECT_NEAR(double(after) / before, 1.0, 0.06);
}

TEST(AudiereStream, RepeatLoopsWithoutASeam)
{
    ScratchFolder dir;
    DiskOutput output;
    {
        AudioDevicePtr device(AdrOpenDevice());
        ASSERT_TRUE(device);
        OutputStreamPtr music(AdrOpenSound(device.get(),
                                           AdrOpenSampleSource(SourceData("tests/data/sounds/tone.ogg").c_str()), true));
        ASSERT_TRUE(music);
        music->setRepeat(true);
        music->play();
        // 1.4 s of output is more than two rounds of the 0.5 s tone.
        DiskOutput::Run(1.4);
        EXPECT_TRUE(music->isPlaying());
        music->stop();
    }
    std::vector<int> frames = output.Frames();
    EXPECT_GT(Audible(frames).Seconds(), 1.3); // the 0.5 s tone went round more than twice
    // 0.002 s is 88 frames. The dips of the sine near its zero crossings stay shorter than that,
    // and a longer gap fails the check.
    EXPECT_LT(LongestGap(frames).Seconds(), 0.002);
}

TEST(AudiereStream, SetPositionRewindsAndHooksSeeTheState)
{
    ScratchFolder dir;
    // Nothing is written, but mixing is still metered, so DiskOutput::Run moves the sound on by
    // exact amounts.
    DummyOutput output;
    AudioDevicePtr device(AdrOpenDevice());
    ASSERT_TRUE(device);
    OutputStreamPtr sound(OpenTone(device.get(), "a.wav", 2.0, 0.5));
    ASSERT_TRUE(sound);
    sound->setVolume(0.5f);
    sound->setRepeat(true);
    sound->play();
    DiskOutput::Run(0.3);
    sound->stop();

    std::vector<AudiereHookStream> streams = AudiereHook_Streams();
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].fileName, "a.wav");
    EXPECT_FALSE(streams[0].streaming);
    EXPECT_FALSE(streams[0].playing);
    EXPECT_TRUE(streams[0].repeat);
    EXPECT_FLOAT_EQ(streams[0].volume, 0.5f);
    // The length is in source frames: 2 s at 22050 Hz gives 44100.
    EXPECT_EQ(streams[0].length, 44100);
    // Position is in source frames too: 0.3 s of output moves it well past 2205 but short of the
    // end.
    EXPECT_GT(streams[0].position, 22050 / 10);
    EXPECT_LT(streams[0].position, 44100);

    sound->setPosition(0);
    EXPECT_EQ(AudiereHook_Streams()[0].position, 0);
    // Releasing the last pointer destroys the stream, which drops it from the hooks' list.
    sound = nullptr;
    EXPECT_TRUE(AudiereHook_Streams().empty());
}

TEST(AudiereStream, EightBitAndStereoSourcesPlay)
{
    ScratchFolder dir;
    DiskOutput output;
    {
        AudioDevicePtr device(AdrOpenDevice());
        ASSERT_TRUE(device);
        WriteWav("u8.wav", Tone(0.2, 11025, 1, 440, 0.5), 1, 11025, 8);
        // Both sources differ from the 44100 Hz output: one is 8-bit at 11025 Hz, the other stereo
        // at 48000 Hz with the 18-byte format chunk.
        WriteWav("st.wav", Tone(0.2, 48000, 2, 440, 0.5), 2, 48000, 16, 18);
        OutputStreamPtr a(AdrOpenSound(device.get(), AdrOpenSampleSource("u8.wav"), false));
        OutputStreamPtr b(AdrOpenSound(device.get(), AdrOpenSampleSource("st.wav"), false));
        ASSERT_TRUE(a && b);
        a->play();
        DiskOutput::Run(0.4);
        b->play();
        DiskOutput::Run(0.4);
    }
    std::vector<int> frames = output.Frames();
    Span whole = Audible(frames);
    Span gap = LongestGap(frames);
    // The first sound fills the 0.2 s before the gap, and the second the 0.2 s after it.
    EXPECT_NEAR(double(gap.first - whole.first) / kOutputRate, 0.2, 0.02);
    EXPECT_NEAR(double(whole.last - gap.last) / kOutputRate, 0.2, 0.02);
    EXPECT_NEAR(Peak(frames, whole.first, gap.first), 16384, 1000);
    EXPECT_NEAR(Peak(frames, gap.last), 16384, 800);
}

} // namespace
