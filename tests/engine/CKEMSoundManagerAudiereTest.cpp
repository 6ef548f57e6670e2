// The sound manager's rules, seen through the state of its streams (SDL's
// dummy audio: the device mixes, nothing is written).
#include "engine/CKEMSoundManagerAudiere.h"
#include "tests/engine/CKEMSoundManagerTestFixture.h"

#include <gtest/gtest.h>

using namespace audiotest;

namespace {

// The game passes paths with backslashes. An effect's stream is found under its ".WAV" cache name
// beside the source, while music keeps its source name, which is why the checks below look up
// kClickCache for the effect and kMenu or kWorld for music.
const char* kClick = "media\\sounds\\click.ogg";
const char* kClickCache = "media\\sounds\\click.WAV";
const char* kMenu = "media\\sounds\\menu.ogg";
const char* kWorld = "media\\sounds\\mus_w1.ogg";

class CKEMSoundManagerAudiereTest : public SoundManagerTest {
protected:
    // The one tone fixture is copied under three names, so every test starts with an effect and
    // two pieces of music on disk.
    CKEMSoundManagerAudiereTest()
    {
        CopyFixture("tone.ogg", "media/sounds/click.ogg");
        CopyFixture("tone.ogg", "media/sounds/menu.ogg");
        CopyFixture("tone.ogg", "media/sounds/mus_w1.ogg");
    }
    DummyOutput m_output;
};

TEST_F(CKEMSoundManagerAudiereTest, EffectsLoadOnceAndPlayByName)
{
    SoundManagerPtr manager = StartManager();
    ASSERT_EQ(manager->LoadSound(kClick, "click", 0), 0);
    // The stream is copied by value into a snapshot. Later checks call StreamOf again to see state
    // that has changed since.
    AudiereHookStream click = StreamOf(kClickCache);
    EXPECT_FALSE(click.streaming);
    EXPECT_FALSE(click.repeat);
    EXPECT_FALSE(click.playing);
    EXPECT_FLOAT_EQ(click.volume, 1.0f); // 100 until the application sets a volume

    // A name already loaded keeps its sound; the file is not looked at.
    EXPECT_EQ(manager->LoadSound("media\\sounds\\missing.ogg", "click", 0), 0);
    // A new name whose file is missing fails. Neither missing-file load opens a stream, so the
    // count stays at one.
    EXPECT_EQ(manager->LoadSound("media\\sounds\\missing.ogg", "other", 0), E_FAIL);
    EXPECT_EQ(AudiereHook_Streams().size(), 1u);

    // An unknown name and a name in the wrong case are both ignored without error, and the effect
    // stays stopped.
    manager->PlaySound("nothing loaded under this name");
    manager->PlaySound("Click"); // names are case-sensitive
    EXPECT_FALSE(StreamOf(kClickCache).playing);

    manager->PlaySound("click");
    EXPECT_TRUE(StreamOf(kClickCache).playing);
}

TEST_F(CKEMSoundManagerAudiereTest, PlayingAnEffectAgainRestartsIt)
{
    SoundManagerPtr manager = StartManager();
    ASSERT_EQ(manager->LoadSound(kClick, "click", 0), 0);
    manager->SetSoundVolume(1.0f);
    manager->PlaySound("click");
    // A quarter second at 22050 frames a second is about 5512 frames. Passing 2205, a tenth of a
    // second, shows playback really advanced.
    DiskOutput::Run(0.25);
    const int along = StreamOf(kClickCache).position;
    EXPECT_GT(along, 22050 / 10);
    manager->PlaySound("click");
    AudiereHookStream again = StreamOf(kClickCache);
    EXPECT_TRUE(again.playing);
    // Playing the effect again brings its position back below half of where it was, so it
    // restarted rather than carried on.
    EXPECT_LT(again.position, along / 2);
}

TEST_F(CKEMSoundManagerAudiereTest, EffectVolumeOfAThousandthOrLessPlaysNothing)
{
    SoundManagerPtr manager = StartManager();
    ASSERT_EQ(manager->LoadSound(kClick, "click", 0), 0);
    struct Case {
        float volume;
        bool plays;
    };
    // Every volume at or below 0.001, negative ones included, leaves the effect stopped. A started
    // stream stays playing, so the one case that plays is placed last; anywhere earlier, it would
    // make the cases after it fail.
    for (Case c : {Case{0.0f, false}, Case{0.001f, false}, Case{-1.0f, false}, Case{0.0011f, true}}) {
        manager->SetSoundVolume(c.volume);
        manager->PlaySound("click");
        EXPECT_EQ(StreamOf(kClickCache).playing, c.plays) << c.volume;
    }
}

TEST_F(CKEMSoundManagerAudiereTest, VolumesReachEveryStreamOfTheirKind)
{
    CopyFixture("tone.ogg", "media/sounds/other.ogg");
    SoundManagerPtr manager = StartManager();
    ASSERT_EQ(manager->LoadSound(kClick, "click", 0), 0);
    ASSERT_EQ(manager->LoadSound("media\\sounds\\other.ogg", "other", 0), 0);
    ASSERT_EQ(manager->LoadMusic(kMenu, "intro_music", 1), 0);

    manager->SetSoundVolume(0.3f);
    EXPECT_FLOAT_EQ(manager->GetSoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(StreamOf(kClickCache).volume, 0.3f);
    EXPECT_FLOAT_EQ(StreamOf("media\\sounds\\other.WAV").volume, 0.3f);
    // The sound volume reaches every effect stream but leaves music at its default of 1.0.
    EXPECT_FLOAT_EQ(StreamOf(kMenu).volume, 1.0f);

    manager->SetMusicVolume(0.6f);
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.6f);
    EXPECT_FLOAT_EQ(StreamOf(kMenu).volume, 0.6f);
    // Likewise, the music volume leaves effects where they were.
    EXPECT_FLOAT_EQ(StreamOf(kClickCache).volume, 0.3f);

    // A sound loaded later starts at the volume in force.
    CopyFixture("tone.ogg", "media/sounds/late.ogg");
    ASSERT_EQ(manager->LoadSound("media\\sounds\\late.ogg", "late", 0), 0);
    EXPECT_FLOAT_EQ(StreamOf("media\\sounds\\late.WAV").volume, 0.3f);
}

TEST_F(CKEMSoundManagerAudiereTest, MusicStreamsRepeatingAndIsNeverConverted)
{
    SoundManagerPtr manager = StartManager();
    ASSERT_EQ(manager->LoadMusic(kMenu, "intro_music", 1), 0);
    ASSERT_EQ(manager->LoadMusic(kWorld, "mus_w1", 1), 0);
    // Loading the same music name again succeeds. A missing music file fails.
    EXPECT_EQ(manager->LoadMusic(kMenu, "intro_music", 1), 0);
    EXPECT_EQ(manager->LoadMusic("media\\sounds\\missing.ogg", "mus_w2", 1), E_FAIL);
    // No cache file and no "Converting" log line: music is opened straight from its source.
    EXPECT_FALSE(Exists("media/sounds/menu.WAV"));
    EXPECT_EQ(LogText().find("Converting"), std::string::npos);

    AudiereHookStream menu = StreamOf(kMenu);
    EXPECT_TRUE(menu.streaming);
    EXPECT_FALSE(menu.playing);
    EXPECT_EQ(manager->IsMusicPlaying(), 0);

    manager->SetMusicVolume(0.4f);
    manager->PlayMusic("intro_music", 0);
    menu = StreamOf(kMenu);
    EXPECT_TRUE(menu.playing);
    EXPECT_TRUE(menu.repeat);
    EXPECT_FLOAT_EQ(menu.volume, 0.4f);
    EXPECT_EQ(manager->IsMusicPlaying(), 1);

    // Starting other music leaves the first playing.
    manager->PlayMusic("mus_w1", 0);
    EXPECT_TRUE(StreamOf(kMenu).playing);
    EXPECT_TRUE(StreamOf(kWorld).playing);
    // An unknown music name is ignored.
    manager->PlayMusic("mus_w9", 0);

    DiskOutput::Run(0.2);
    manager->StopMusic();
    EXPECT_EQ(manager->IsMusicPlaying(), 0);
    // StopMusic stops and rewinds every music stream, not only the last one started.
    for (const char* file : {kMenu, kWorld}) {
        EXPECT_FALSE(StreamOf(file).playing);
        EXPECT_EQ(StreamOf(file).position, 0); // rewound
    }
}

TEST_F(CKEMSoundManagerAudiereTest, PauseKeepsPlaceAndResumeStartsTheMarkedMusic)
{
    SoundManagerPtr manager = StartManager();
    ASSERT_EQ(manager->LoadMusic(kMenu, "intro_music", 1), 0);
    ASSERT_EQ(manager->LoadMusic(kWorld, "mus_w1", 1), 0);
    manager->SetMusicVolume(0.5f);
    manager->PlayMusic("intro_music", 0);
    DiskOutput::Run(0.2);

    manager->PauseMusic();
    const int pausedAt = StreamOf(kMenu).position;
    EXPECT_GT(pausedAt, 0);
    EXPECT_FALSE(StreamOf(kMenu).playing);
    EXPECT_EQ(manager->IsMusicPlaying(), 0);
    DiskOutput::Run(0.1);
    // While paused, further mixing leaves the position exactly where it was.
    EXPECT_EQ(StreamOf(kMenu).position, pausedAt);

    // Music started while paused is only marked; a volume change meanwhile applies on resume.
    manager->PlayMusic("mus_w1", 0);
    EXPECT_FALSE(StreamOf(kWorld).playing);
    manager->SetMusicVolume(0.8f);

    manager->ResumeMusic();
    EXPECT_TRUE(StreamOf(kMenu).playing);
    EXPECT_TRUE(StreamOf(kWorld).playing);
    EXPECT_TRUE(StreamOf(kWorld).repeat);
    EXPECT_FLOAT_EQ(StreamOf(kWorld).volume, 0.8f);
    // Greater or equal because resuming continues from the paused place, and any mixing since then
    // only moves the position forward.
    EXPECT_GE(StreamOf(kMenu).position, pausedAt);
    EXPECT_EQ(manager->IsMusicPlaying(), 1);

    // Stopped music is no longer marked, so a pause and resume leaves it silent.
    manager->StopMusic();
    manager->PauseMusic();
    manager->ResumeMusic();
    EXPECT_EQ(manager->IsMusicPlaying(), 0);
}

// No output at all: hooked failure, or an audio driver that does not exist.
class CKEMSoundManagerNoDevice : public SoundManagerTest, public testing::WithParamInterface<bool> {};

TEST_P(CKEMSoundManagerNoDevice, GameRunsSilentAndSaysSoOnce)
{
    CopyFixture("tone.ogg", "media/sounds/click.ogg");
    CopyFixture("tone.ogg", "media/sounds/menu.ogg");
    // The true case fails the device open through the hook under the dummy driver. The false case
    // names an SDL driver that does not exist.
    const bool hooked = GetParam();
    ScopedEnv driver("SDL_AUDIODRIVER", hooked ? "dummy" : "no_such_driver");
    AudiereHook_FailOpenDevice(hooked);

    SoundManagerPtr manager(CreateSoundManager("AUDIERE"));
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->Init(nullptr, nullptr), E_FAIL);
    // The forced failure is cleared as soon as Init has run, so only this manager's start is
    // affected.
    AudiereHook_FailOpenDevice(false);

    // After the failed Init, every call still returns or does nothing, and no stream is ever
    // created.
    manager->SetSoundVolume(0.7f);
    manager->SetMusicVolume(0.5f);
    EXPECT_EQ(manager->LoadSound(kClick, "click", 0), E_FAIL);
    EXPECT_EQ(manager->LoadMusic(kMenu, "intro_music", 1), E_FAIL);
    manager->PlaySound("click");
    manager->PlayMusic("intro_music", 0);
    manager->PauseMusic();
    manager->ResumeMusic();
    manager->StopMusic();
    EXPECT_EQ(manager->IsMusicPlaying(), 0);
    EXPECT_TRUE(AudiereHook_Streams().empty());
    // The manager is destroyed before the log is read, so anything written at shutdown is counted
    // too.
    manager.reset();

    EXPECT_EQ(Count(LogText(), "[SOUND] No audio device: the game runs without sound"), 1u);
    // Across all these calls, exactly one warning is logged.
    EXPECT_EQ(Count(LogText(), "[WARNING]"), 1u);
}

// The names given here read "Hooked" and "NoSuchDriver" in the test list.
INSTANTIATE_TEST_SUITE_P(Ways, CKEMSoundManagerNoDevice, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Hooked" : "NoSuchDriver"; });

} // namespace
