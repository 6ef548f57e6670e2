// The application object without a window: the settings of "config.ini" and
// the switches written back, the arrow heights, the preload list and the
// task help table, the start-up queue driven by the frame update, and the
// music as it reaches the output.
#include "tests/support/ScratchFolder.h"
#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"
#include "engine/CKEMInput.h"
#include "engine/CKEMSoundManagerAudiere.h"
#include "game/Brevant.h"
#include "tests/support/TestBrevant.h"
#include "game/FAchievements.h"
#include "game/FProfile.h"
#include "game/FQuest.h"
#include "tests/engine/CKEMSoundManagerTestFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace audiotest;

namespace {

struct BrevantTest : ::testing::Test {
    ScratchFolder scratch;
    ScopedEnv dataHome{"XDG_DATA_HOME", (scratch.Path() / "xdg").c_str()};
    std::unique_ptr<TestBrevant> app = std::make_unique<TestBrevant>();

    // The destructor body runs before any member is destroyed. The application therefore goes
    // while XDG_DATA_HOME and the scratch folder still exist.
    ~BrevantTest() override { app.reset(); }
    // Puts the given lines under the section the settings are read from: Config("a=1\n") gives
    // "[params]\na=1\n".
    static std::string Config(const std::string& lines) { return "[params]\n" + lines; }
};

// ---- config.ini ----

// Each key and its values are FGameSettingsTest's; here, the record they fill is the one the application answers from.
TEST_F(BrevantTest, ConfigFillsTheApplicationsSettingsThatItsAccessorsAnswer)
{
    // sound_on and music_on are written off here, yet the expected record leaves them at their
    // defaults and the accessors below expect 1 for both. The other keys are what change the
    // settings.
    ScratchFolder::Write("config.ini", Config("smooth_on=false\nanim_on=0\nxcombo_dec_speed=0.25\nbrevant_modif=2\n"
                                              "xcombo_drop_dawn=0.5\nmisses_per_line=5\nlines_per_misses=4\n"
                                              "disable_misses=true\nright_hint=6\nsound_on=false\nmusic_on=0\n"));
    ASSERT_TRUE(app->LoadConfig());
    // Starts from the default record and sets only the fields the keys name. The == below then
    // also checks that nothing else moved.
    FGameSettings expected;
    expected.smoothOn = expected.animOn = 0;
    expected.xcomboDecSpeed = 0.25f;
    expected.brevantModif = 2.0f;
    expected.xcomboDropDown = 0.5f;
    expected.missesPerLine = 5;
    expected.linesPerMisses = 4;
    expected.disableMisses = 1;
    expected.rightHint = 6;
    EXPECT_TRUE(app->GetGameSettings() == expected);

    // Every value apart, so an accessor that reads another field shows.
    const struct {
        const char* name;
        // Every value is widened to float so flags, counts and rates fit one table. Small whole
        // numbers convert to float exactly, so EXPECT_FLOAT_EQ compares them without error.
        float value, expected;
    } accessors[] = {
        {"IsSoundOn", float(app->IsSoundOn()), 1.0f},
        {"IsMusicOn", float(app->IsMusicOn()), 1.0f},
        {"IsSmoothOn", float(app->IsSmoothOn()), 0.0f},
        {"IsAnimOn", float(app->IsAnimOn()), 0.0f},
        {"GetXComboDecSpeed", app->GetXComboDecSpeed(), 0.25f},
        {"GetBrevantModif", app->GetBrevantModif(), 2.0f},
        {"GetXComboDropDown", app->GetXComboDropDown(), 0.5f},
        {"GetMissesPerLine", float(app->GetMissesPerLine()), 5.0f},
        {"GetLinesPerMisses", float(app->GetLinesPerMisses()), 4.0f},
        {"IsMissesDisabled", float(app->IsMissesDisabled()), 1.0f},
        {"GetRightHint", float(app->GetRightHint()), 6.0f},
    };
    for (const auto& a : accessors)
        EXPECT_FLOAT_EQ(a.value, a.expected) << a.name;
}

// lines_per_misses above 50 is cut to 50 and logged. Values of 50 and below, negative ones
// included, are kept with no log line.
TEST_F(BrevantTest, RowsForMissesAreHeldToTheTallestBoardWithALineInTheLog)
{
    const struct {
        const char* value;
        int32_t rows;
        bool logged;
    } cases[] = {
        {"2147483647", 50, true},
        {"51", 50, true},
        {"50", 50, false},
        {"2", 2, false},
        {"-4", -4, false}, // below 0 grows nothing, as before
    };
    // Each case builds its own TestBrevant from a newly written file, so no value or log line
    // carries over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ScratchFolder::Write("config.ini", Config(std::string("lines_per_misses=") + c.value + "\n"));
        TestBrevant fresh;
        ASSERT_TRUE(fresh.LoadConfig());
        // Both 2147483647 and 51 come back as 50, while "-4" stays -4.
        EXPECT_EQ(fresh.GetLinesPerMisses(), c.rows);
        // Read before the log opens: the line waits for it.
        fresh.InitLog();
        const std::string log = ScratchFolder::Read("gamelog.log");
        // The line quotes the raw text of the key, e.g. "config.ini lines_per_misses: 51 rows for
        // misses". It must appear exactly in the cases marked logged.
        EXPECT_EQ(log.find(std::string("config.ini lines_per_misses: ") + c.value + " rows for misses") !=
                      std::string::npos,
                  c.logged)
            << log;
    }
}

// With no file, LoadConfig fails, the record stays equal to a default FGameSettings and the misses
// per line stay 3. None of the setters below may create config.ini.
TEST_F(BrevantTest, MissingConfigKeepsTheDefaultsAndIsNeverCreated)
{
    EXPECT_FALSE(app->LoadConfig());
    EXPECT_EQ(app->GetMissesPerLine(), 3);
    EXPECT_TRUE(app->GetGameSettings() == FGameSettings());
    app->SetSoundOn(0);
    app->SetMusicOn(0);
    app->SetSmoothOn(0);
    app->SetAnimOn(0);
    app->SetFullScreen(1);
    EXPECT_FALSE(std::filesystem::exists("config.ini"));
    // The switch still takes effect in memory even though no file is written.
    EXPECT_EQ(app->IsSmoothOn(), 0);
}

// The file is rewritten at the top of each pass, so every switch starts from the same text. That
// text has a second key in [params] and a separate [other] section, both of which must survive the
// rewrite.
TEST_F(BrevantTest, EachSwitchWritesItsKeyAndKeepsTheOthers)
{
    struct Switch {
        // A pointer to a member setter, called through app.get()->*s.set with 0 and then 1.
        void (Brevant::*set)(int32_t);
        const char* key;
    };
    const Switch switches[] = {{&Brevant::SetSoundOn, "sound_on"},
                               {&Brevant::SetMusicOn, "music_on"},
                               {&Brevant::SetSmoothOn, "smooth_on"},
                               {&Brevant::SetAnimOn, "anim_on"}};
    for (const Switch& s : switches) {
        ScratchFolder::Write("config.ini", Config("misses_per_line=4\n") + "[other]\nkept=1\n");
        (app.get()->*s.set)(0);
        std::string text = ScratchFolder::Read("config.ini");
        // Off is written as the word "false" and on as "true", not as 0 or 1.
        EXPECT_NE(text.find(std::string(s.key) + "=false"), std::string::npos) << text;
        EXPECT_NE(text.find("misses_per_line=4"), std::string::npos) << text;
        EXPECT_NE(text.find("kept=1"), std::string::npos) << text;
        (app.get()->*s.set)(1);
        text = ScratchFolder::Read("config.ini");
        EXPECT_NE(text.find(std::string(s.key) + "=true"), std::string::npos) << text;
    }
}

// The sound manager's volume drops to 0 when sound is switched off, and sound_on=false reaches the
// file. Yet a new application reading that file still answers sound on.
TEST_F(BrevantTest, SoundSwitchedOffIsSilentAndWrittenButTheNextStartHasSoundOn)
{
    DummyOutput output;
    ScratchFolder::Write("config.ini", Config("sound_on=true\n"));
    // The application is given an Audiere-backed manager and initialised with null arguments
    // before any volume is set.
    app->UseSoundManager(CreateSoundManager("AUDIERE"));
    app->GetSoundManager()->Init(nullptr, nullptr);
    app->SetSoundVolume(0.7f);
    app->SetSoundOn(0);
    EXPECT_EQ(app->IsSoundOn(), 0);
    // The 0.7 set just before is not kept as the manager's volume while sound is off.
    EXPECT_FLOAT_EQ(app->GetSoundManager()->GetSoundVolume(), 0.0f);
    EXPECT_NE(ScratchFolder::Read("config.ini").find("sound_on=false"), std::string::npos);

    // Resetting first destroys the old application before the new one reads the same config.ini.
    app.reset();
    app = std::make_unique<TestBrevant>();
    ASSERT_TRUE(app->LoadConfig());
    EXPECT_EQ(app->IsSoundOn(), 1);
}

// ---- arrow_pos.ini ----

TEST_F(BrevantTest, ArrowPositionsOfOneLevelLeaveEveryOtherAtTheDefault)
{
    // Only a1 of level 3 in World2 is given. The loop below expects that level's a2 to be 120 as
    // well, and every other level to be 200.
    ScratchFolder::Write("arrow_pos.ini", "[World2]\n3-a1=120\n");
    app->LoadArrowPositions();
    // Worlds and levels are counted from 1 up to and including kWorlds and kLevels.
    for (int32_t w = 1; w <= Brevant::kWorlds; ++w)
        for (int32_t l = 1; l <= Brevant::kLevels; ++l) {
            int32_t a1 = 0, a2 = 0;
            app->GetArrowPosition(w, l, &a1, &a2);
            const int32_t expected = (w == 2 && l == 3) ? 120 : 200;
            EXPECT_EQ(a1, expected) << w << "-" << l;
            EXPECT_EQ(a2, expected) << w << "-" << l;
        }
}

TEST_F(BrevantTest, ArrowPositionsReadBothValuesAndAnswerDefaultsOutside)
{
    ScratchFolder::Write("arrow_pos.ini", "[World8]\n9-a1=150\n9-a2=260\n");
    app->LoadArrowPositions();
    int32_t a1 = 0, a2 = 0;
    app->GetArrowPosition(8, 9, &a1, &a2);
    EXPECT_EQ(a1, 150);
    EXPECT_EQ(a2, 260);
    // World 0, world 9, level 10 and world 100 must all answer 200 for both values, even though
    // (8, 9) held set values.
    for (auto [w, l] : {std::pair{0, 1}, std::pair{9, 1}, std::pair{1, 10}, std::pair{100, 1}}) {
        app->GetArrowPosition(w, l, &a1, &a2);
        EXPECT_EQ(a1, 200);
        EXPECT_EQ(a2, 200);
    }
}

// ---- preload list ----

TEST_F(BrevantTest, PreloadListQueuesTheDataStepThenTheInitGroupOnly)
{
    struct Case {
        const char* name;
        const char* xml;
        // The loader's count is always one more than this, because the data step is queued first.
        int32_t items; // beyond the data step
    };
    // One resource each of texture, model, dialog and sound; the sound carries an id.
    const char* const kFour = "<resource type=\"texture\" name=\"a\"/><resource type=\"model\" name=\"b.x\"/>"
                              "<resource type=\"dialog\" name=\"c.xml\"/>"
                              "<resource type=\"sound\" name=\"d.ogg\" id=\"d\"/>";
    const std::string withFour = std::string("<preload><group name=\"init\">") + kFour + "</group></preload>";
    // Group and root tags match in any case, but the group name "init", the tag "resource" and the
    // type must match exactly. Only the first init group is read. In the case "unknown and missing
    // attributes", only one of the five resources in the init group is expected to count.
    const Case cases[] = {
        {"four kinds", withFour.c_str(), 4},
        {"another group first",
         "<preload><group name=\"menu\"><resource type=\"texture\" name=\"x\"/></group>"
         "<group name=\"init\"><resource type=\"texture\" name=\"a\"/></group></preload>",
         1},
        {"only the first init group",
         "<preload><group name=\"init\"><resource type=\"texture\" name=\"a\"/></group>"
         "<group name=\"init\"><resource type=\"texture\" name=\"b\"/></group></preload>",
         1},
        {"root and group names in any case",
         "<PRELOAD><Group name=\"init\"><resource type=\"texture\" name=\"a\"/></Group></PRELOAD>", 1},
        {"Init is no init group", "<preload><group name=\"Init\"><resource type=\"texture\" name=\"a\"/></group></preload>",
         0},
        {"Resource is no item", "<preload><group name=\"init\"><Resource type=\"texture\" name=\"a\"/></group></preload>",
         0},
        {"unknown and missing attributes",
         "<preload><group><resource type=\"texture\" name=\"z\"/></group><group name=\"init\">"
         "<resource type=\"Texture\" name=\"a\"/><resource type=\"font\" name=\"a\"/>"
         "<resource type=\"texture\"/><resource type=\"sound\" name=\"s.ogg\"/>"
         "<resource type=\"music\" name=\"m.ogg\" id=\"m\"/></group></preload>",
         1},
        {"no init group", "<preload><group name=\"menu\"/></preload>", 0},
        {"not XML", "<preload><group", 0},
    };
    for (const Case& c : cases) {
        ScratchFolder::Write("preload.xml", c.xml);
        TestBrevant fresh;
        fresh.GeneratePreload("preload.xml");
        // Even text that is not XML still leaves the data step alone in the queue.
        EXPECT_EQ(fresh.GetLoader().GetCount(), 1 + c.items) << c.name;
    }
    // A missing file is treated like an empty list: the data step alone is queued.
    TestBrevant missing;
    missing.GeneratePreload("no_such_file.xml");
    EXPECT_EQ(missing.GetLoader().GetCount(), 1);
}

TEST_F(BrevantTest, SoundItemIsPlayedByItsId)
{
    DummyOutput output;
    std::filesystem::create_directories("media/sounds");
    std::filesystem::copy_file(SourceData("tests/data/sounds/tone.ogg"), "media/sounds/long_file_name.ogg");
    // The name in the XML uses backslashes, yet the sound must play from the file copied to
    // media/sounds with forward slashes.
    ScratchFolder::Write("preload.xml", "<preload><group name=\"init\"><resource type=\"sound\" "
                                        "name=\"media\\sounds\\long_file_name.ogg\" id=\"beep\"/></group></preload>");
    app->UseSoundManager(CreateSoundManager("AUDIERE"));
    ASSERT_EQ(app->GetSoundManager()->Init(nullptr, nullptr), 0);
    app->SetSoundVolume(1.0f);
    app->GeneratePreload("preload.xml");
    app->SetLogosCompleted(1);
    // Each frame loads one item once the logos are done, so this loop ends after the data step and
    // the sound.
    while (!app->IsLoaded())
        app->Update(0.02f);

    app->GetSoundManager()->PlaySound("beep");
    bool playing = false;
    // Passes if any Audiere stream of that file is playing after PlaySound("beep").
    for (const AudiereHookStream& s : AudiereHook_Streams())
        playing |= s.playing && s.fileName.find("long_file_name") != std::string::npos;
    EXPECT_TRUE(playing);
}

// ---- task_dialogs.ini ----

TEST_F(BrevantTest, TaskDialogOfARepeatedTypeIsTheFirstAndAMissingSectionIsTypeMinusOne)
{
    // The table says four dialogs but has only three sections. Type 3 appears twice and the first
    // entry is the one kept.
    ScratchFolder::Write("task_dialogs.ini", "[params]\ndialogs=4\n"
                                             "[dialog0]\ntask_type=3\ndialog=first.xml\n"
                                             "[dialog1]\ntask_type=3\ndialog=second.xml\n"
                                             "[dialog2]\ntask_type=5\n");
    app->LoadTaskDialogs();
    ASSERT_NE(app->GetTaskDialog(3), nullptr);
    EXPECT_STREQ(app->GetTaskDialog(3), "first.xml");
    // A missing "dialog" key is an empty text, a missing section an entry of type -1.
    ASSERT_NE(app->GetTaskDialog(5), nullptr);
    EXPECT_STREQ(app->GetTaskDialog(5), "");
    ASSERT_NE(app->GetTaskDialog(-1), nullptr);
    EXPECT_STREQ(app->GetTaskDialog(-1), "");
    // No section has type 0, so there is no entry for it.
    EXPECT_EQ(app->GetTaskDialog(0), nullptr);
}

TEST_F(BrevantTest, MissingTaskDialogTableLeavesNoEntries)
{
    app->LoadTaskDialogs();
    // Without the file there is not even a -1 entry.
    EXPECT_EQ(app->GetTaskDialog(-1), nullptr);
    EXPECT_EQ(app->GetTaskDialog(0), nullptr);
}

// ---- start-up queue ----

TEST_F(BrevantTest, NothingLoadsBeforeTheLogosEndThenOneItemPerFrame)
{
    ScratchFolder::Write("preload.xml", "<preload><group name=\"init\"><resource type=\"texture\" name=\"a\"/>"
                                        "<resource type=\"dialog\" name=\"b.xml\"/></group></preload>");
    app->GeneratePreload("preload.xml");
    // Until SetLogosCompleted, frames load nothing, so the progress stays 0 and no quest exists.
    for (int frame = 0; frame < 5; ++frame)
        app->Update(0.02f);
    EXPECT_FLOAT_EQ(app->GetLoadingProgress(), 0.0f);
    EXPECT_EQ(app->GetQuest(), nullptr);

    app->SetLogosCompleted(1);
    // Three steps in all, the data step plus two items. The progress is steps done over steps:
    // 1/3, 2/3, then 1.
    const float expected[] = {1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    for (float progress : expected) {
        EXPECT_FALSE(app->IsLoaded());
        app->Update(0.02f);
        EXPECT_FLOAT_EQ(app->GetLoadingProgress(), progress);
    }
    EXPECT_TRUE(app->IsLoaded());
    // The data step ran first: an empty quest in this empty folder.
    EXPECT_NE(app->GetQuest(), nullptr);
    EXPECT_NE(app->GetArcadeList(), nullptr);
}

TEST_F(BrevantTest, DataStepLoadsTheBundledQuestWithTheColourGroups)
{
    // The bundled data is read from the source tree's data folder. The working folder goes back
    // before the first ASSERT, so a failure cannot leave the rest of the run in the source tree.
    const std::filesystem::path data = std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data";
    std::filesystem::current_path(data);
    app->LoadColorGroups();
    app->LoadGameData();
    std::filesystem::current_path(scratch.Path());
    ASSERT_NE(app->GetQuest(), nullptr);
    // Level 9 of world 8 must exist in the bundled quest. Loading the bundled data must also fill
    // the achievements and a task dialog of type 0.
    EXPECT_NE(app->GetQuest()->FindLevel(8, 9), nullptr);
    EXPECT_GT(FAchievements::GetAchievementCount(), 0);
    EXPECT_NE(app->GetTaskDialog(0), nullptr);
}

TEST_F(BrevantTest, OptionsGuardIsClearedByEveryLoadedUpdate)
{
    // The guard survives a frame while loading, and the frame that runs the data step. Only a
    // frame of the loaded game clears it.
    app->GetShared().optionsGuard = 1;
    app->Update(0.02f);
    EXPECT_EQ(app->GetShared().optionsGuard, 1); // still loading: the frame does nothing else
    app->SetLogosCompleted(1);
    app->Update(0.02f); // the data step alone
    ASSERT_TRUE(app->IsLoaded());
    app->Update(0.02f);
    EXPECT_EQ(app->GetShared().optionsGuard, 0);
}

TEST_F(BrevantTest, ReleaseBuildHasNoDeveloperKeys)
{
    ScriptedInputDevice input;
    // The application reads input through this global. It is cleared before any assert can return,
    // so no later test meets a device that is already gone.
    g_pInputDevice = &input;
    std::filesystem::current_path(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data");
    app->LoadGameData();
    app->SetGameMode(Brevant::MODE_QUEST);
    FProfile* profile = app->CreateProfile("Player");
    app->SetLogosCompleted(1);
    for (int code : {0x3E, 0x24, 0x1E}) // F4, J, A
        input.TapKey(code, [&] {
            input.Update();
            app->Update(0.02f);
        });
    g_pInputDevice = nullptr;
    std::filesystem::current_path(scratch.Path());
    ASSERT_GT(FAchievements::GetAchievementCount(), 0);
    int32_t world, level, task;
    profile->GetPosition(&world, &level, &task);
    // Nothing moved: position 1-1, no world opened and no achievement granted.
    EXPECT_EQ(world, 1);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(app->IsWorldOpened(), 0);
    EXPECT_EQ(profile->GetAchievementCount(), 0);
}

// ---- music ----

struct BrevantMusicTest : SoundManagerTest {
    // Base classes are constructed before members, so current_path() here is the folder the
    // SoundManagerTest base has already set.
    ScopedEnv dataHome{"XDG_DATA_HOME", (std::filesystem::current_path() / "xdg").c_str()};
};

TEST_F(BrevantMusicTest, SameMusicGoesOnAndStartsAgainAfterAStop)
{
    // Louder as it goes: the level just after each call tells where the music was. Its first
    // frames are too quiet to count as heard.
    const std::vector<int16_t> ramp = Ramp(2.0, 22050, 440);
    WriteWav("media/sounds/ramp.wav", ramp, 1, 22050);
    // Counts the leading samples whose level is 300 or less; dividing by 22050 turns that count
    // into seconds. For example, 441 quiet samples give 0.02 s.
    size_t quiet = 0;
    while (quiet < ramp.size() && std::abs(ramp[quiet]) <= 300)
        ++quiet;
    const double quietSeconds = double(quiet) / 22050;
    // The mixer mixes only what each Run allows, so every call lands at an exact place of the output.
    std::vector<int> frames;
    {
        DiskOutput output;
        {
            // The application lives in an inner scope so it is destroyed before output.Frames() is
            // read.
            TestBrevant app;
            app.UseSoundManager(CreateSoundManager("AUDIERE"));
            ASSERT_EQ(app.GetSoundManager()->Init(nullptr, nullptr), 0);
            app.SetMusicVolume(1.0f);
            ASSERT_EQ(app.GetSoundManager()->LoadMusic("media\\sounds\\ramp.wav", "ramp", 1), 0);
            app.PlayMusic("ramp");
            // Timeline: 0.8 s of play, a second play, 0.4 s more (1.2 s in all), the stop, 0.4 s
            // of silence, then 0.3 s after the new play.
            DiskOutput::Run(0.8);
            app.PlayMusic("ramp"); // already playing: goes on
            DiskOutput::Run(0.4);
            app.GetSoundManager()->StopMusic();
            DiskOutput::Run(0.4);
            app.PlayMusic("ramp"); // stopped: from the start
            DiskOutput::Run(0.3);
        }
        frames = output.Frames();
    }
    const Span heard = Audible(frames);
    const Span gap = LongestGap(frames);
    // Longer than 0.35 s, so the gap found is the 0.4 s stop and not the ramp's quiet opening.
    ASSERT_GT(gap.Seconds(), 0.35);
    // The stop came after 1.2 s of music, the music's 1.2 s: the second play went on.
    EXPECT_NEAR(double(gap.first - heard.first) / kOutputRate + quietSeconds, 1.2, 0.005);
    // Frames in 1/50 s of output, the window the peaks are taken over on each side of the gap.
    const long window = kOutputRate / 50;
    const int beforeStop = Peak(frames, gap.first - window, gap.first);
    const int afterRestart = Peak(frames, gap.last + 1, gap.last + 1 + window);
    // 1.2 s of the 2 s ramp puts the level at about 0.6 of full scale. Had the second PlayMusic
    // restarted the ramp, the music would have been only 0.4 s in at the stop, and the level
    // lower.
    EXPECT_NEAR(beforeStop / 32767.0, 0.6, 0.03) << "the ramp's level 1.2 s in";
    // Started again 0.4 s after the stop, from the quiet start of the ramp.
    EXPECT_NEAR(double(gap.last + 1 - gap.first) / kOutputRate, 0.4 + quietSeconds, 0.005);
    // Just after the restart the level is far below the level before the stop, which shows the
    // ramp began again from its start.
    EXPECT_LT(afterRestart, 0.2 * beforeStop);
    EXPECT_GT(afterRestart, 0);
}

} // namespace
