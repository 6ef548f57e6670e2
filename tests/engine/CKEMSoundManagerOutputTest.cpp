// What the player hears: the manager's effects and music as they reach the
// output, through SDL's disk audio driver.
#include "engine/CKEMSoundManagerAudiere.h"
#include "tests/engine/CKEMSoundManagerTestFixture.h"

#include <gtest/gtest.h>

using namespace audiotest;

namespace {

const char* kClick = "media\\sounds\\click.ogg";

class CKEMSoundManagerOutputTest : public SoundManagerTest {
protected:
    CKEMSoundManagerOutputTest() { CopyFixture("tone.ogg", "media/sounds/click.ogg"); }

    // The output of one manager's life; play runs between its start and its end.
    template <typename Play>
    std::vector<int> Hear(Play play)
    {
        DiskOutput output;
        {
            SoundManagerPtr manager = StartManager();
            if (manager)
                play(*manager);
        }
        return output.Frames();
    }
};

TEST_F(CKEMSoundManagerOutputTest, NamedEffectIsHeardForItsLength)
{
    std::vector<int> frames = Hear([](CKEMSoundManagerBase& m) {
        ASSERT_EQ(m.LoadSound(kClick, "click", 0), 0);
        m.SetSoundVolume(1.0f);
        m.PlaySound("click");
        DiskOutput::Run(0.8);
    });
    EXPECT_NEAR(Audible(frames).Seconds(), 0.5, 0.02); // the fixture is a 0.5 s tone at half volume
    EXPECT_NEAR(Peak(frames), 16384, 1200);
}

TEST_F(CKEMSoundManagerOutputTest, EffectVolumeScalesWhatIsHeard)
{
    std::vector<int> frames = Hear([](CKEMSoundManagerBase& m) {
        ASSERT_EQ(m.LoadSound(kClick, "click", 0), 0);
        m.SetSoundVolume(1.0f);
        m.PlaySound("click");
        DiskOutput::Run(0.8);
        m.SetSoundVolume(0.3f);
        m.PlaySound("click");
        DiskOutput::Run(0.8);
    });
    Span whole = Audible(frames);
    Span gap = LongestGap(frames);
    ASSERT_GT(gap.Seconds(), 0.2);
    const double ratio = double(Peak(frames, gap.last + 1)) / Peak(frames, whole.first, gap.first);
    EXPECT_NEAR(ratio, 0.3, 0.02);
}

TEST_F(CKEMSoundManagerOutputTest, EffectVolumeOfAThousandthIsSilence)
{
    std::vector<int> frames = Hear([](CKEMSoundManagerBase& m) {
        ASSERT_EQ(m.LoadSound(kClick, "click", 0), 0);
        m.SetSoundVolume(0.001f);
        m.PlaySound("click");
        DiskOutput::Run(0.3);
        m.SetSoundVolume(1.0f); // too late: the effect never started
        DiskOutput::Run(0.5);
    });
    EXPECT_GT(frames.size(), size_t(0.7 * kOutputRate));
    EXPECT_EQ(Peak(frames), 0);
}

TEST_F(CKEMSoundManagerOutputTest, MusicStreamsAndRepeats)
{
    CopyFixture("tone.ogg", "media/sounds/menu.ogg");
    std::vector<int> frames = Hear([](CKEMSoundManagerBase& m) {
        ASSERT_EQ(m.LoadMusic("media\\sounds\\menu.ogg", "intro_music", 1), 0);
        m.SetMusicVolume(1.0f);
        m.PlayMusic("intro_music", 0);
        DiskOutput::Run(1.4);
        EXPECT_EQ(m.IsMusicPlaying(), 1);
        m.StopMusic();
        DiskOutput::Run(0.2);
    });
    Span heard = Audible(frames);
    EXPECT_NEAR(heard.Seconds(), 1.4, 0.005); // the 0.5 s tone went round almost three times, to the stop
    EXPECT_LT(LongestGap(frames).Seconds(), 0.002);
    EXPECT_EQ(Peak(frames, heard.last + 1), 0); // and stopped
}

TEST_F(CKEMSoundManagerOutputTest, PausedMusicResumesWhereItStopped)
{
    // Louder as it goes: the level on either side of the pause tells where the music was.
    WriteWav("media/sounds/ramp.wav", Ramp(2.0, 22050, 440), 1, 22050);
    std::vector<int> frames = Hear([](CKEMSoundManagerBase& m) {
        ASSERT_EQ(m.LoadMusic("media\\sounds\\ramp.wav", "ramp", 1), 0);
        m.SetMusicVolume(1.0f);
        m.PlayMusic("ramp", 0);
        DiskOutput::Run(0.8);
        m.PauseMusic();
        DiskOutput::Run(0.4);
        m.ResumeMusic();
        DiskOutput::Run(0.3);
    });
    Span gap = LongestGap(frames);
    ASSERT_GT(gap.Seconds(), 0.35);
    const long window = kOutputRate / 50;
    const int before = Peak(frames, gap.first - window, gap.first);
    const int after = Peak(frames, gap.last + 1, gap.last + 1 + window);
    EXPECT_GT(before, 0.3 * 32767);
    EXPECT_NEAR(double(after) / before, 1.0, 0.06);
}

} // namespace
