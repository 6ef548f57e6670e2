// What the running level and its boards get from the application: the
// settings of "config.ini", the profile's arrow heights, the pause, the
// danger notice and highlight, the hints and the frame's cube counters; and
// the fixed step that drives the level only while the application is active.
#include "tests/game/LevelTestSupport.h"
#include "tests/support/ScratchFolder.h"

#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FBackgroundHost.h"
#include "game/FProfile.h"
#include "game/FQuest.h"
#include "tests/platform/audiere/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

struct BrevantHostTest : LevelTest {
    ScratchFolder scratch;
    // Declared after scratch because members are built in declaration order and this path comes
    // from the scratch folder; it points the application's data folder into it.
    audiotest::ScopedEnv dataHome{"XDG_DATA_HOME", (scratch.Path() / "xdg").c_str()};
    std::unique_ptr<Brevant> app;

    BrevantHostTest()
    {
        // Written before LoadConfig reads it; the booleans "true" and "false" come back as 1 and
        // 0, and the key xcombo_drop_dawn fills the field xcomboDropDown, as the first test
        // checks.
        ScratchFolder::Write("config.ini", "[params]\nmisses_per_line=6\nlines_per_misses=2\ndisable_misses=true\n"
                                           "right_hint=4\nclick_fall=false\nsmooth_on=false\nbrevant_modif=1.5\n"
                                           "xcombo_drop_dawn=0.25\nxcombo_dec_speed=0.5\n");
        // Gives level 3 of world 2 a height of 120; the test expects both arrow heights to take
        // it, while level 4, with no key, gives 200.
        ScratchFolder::Write("arrow_pos.ini", "[World2]\n3-a1=120\n");
        app = std::make_unique<Brevant>(nullptr);
        app->LoadConfig();
        app->LoadArrowPositions();
        // Both ini files are read before the working directory moves to the bundled data; the
        // destructor moves it back to the scratch folder.
        fs::current_path(fs::path(QUILLMERE_SOURCE_DIR) / "data");
        app->LoadGameData();
        app->SetGameMode(Brevant::MODE_QUEST);
        FProfile* profile = app->CreateProfile("Player");
        // The profile needs a record of level 2-3 and a position on it, or StartQuestLevel finds
        // no level; delta 0 keeps task 0.
        profile->AddLevelRecord(2, 3);
        profile->SetPosition(2, 3, 0);
        app->StartQuestLevel(0);
    }
    ~BrevantHostTest() override
    {
        // The application is destroyed before the directory returns and before dataHome and
        // scratch, which as members are destroyed after the destructor body in reverse order.
        app.reset();
        fs::current_path(scratch.Path());
    }
    FLevelHost& Host() { return app->GetLevel()->GetHost(); }
};

TEST_F(BrevantHostTest, LevelReadsTheSettingsOfConfigIni)
{
    ASSERT_NE(app->GetLevel(), nullptr);
    FLevelHost& host = Host();
    EXPECT_EQ(host.GetGameMode(), Brevant::MODE_QUEST);
    // The application's own record, as read.
    const FGameSettings& settings = host.GetGameSettings();
    // Compared by address: the host hands out the application's own settings, not a copy.
    EXPECT_EQ(&settings, &app->GetGameSettings());
    EXPECT_EQ(settings.missesPerLine, 6);
    EXPECT_EQ(settings.linesPerMisses, 2);
    EXPECT_EQ(settings.disableMisses, 1);
    EXPECT_EQ(settings.rightHint, 4);
    EXPECT_EQ(settings.clickFall, 0);
    EXPECT_EQ(settings.smoothOn, 0);
    EXPECT_FLOAT_EQ(settings.brevantModif, 1.5f);
    EXPECT_FLOAT_EQ(settings.xcomboDropDown, 0.25f);
    EXPECT_FLOAT_EQ(settings.xcomboDecSpeed, 0.5f);
    int32_t world = 0, level = 0;
    EXPECT_TRUE(host.GetProfilePosition(&world, &level));
    EXPECT_EQ(world, 2);
    EXPECT_EQ(level, 3);
}

TEST_F(BrevantHostTest, BackgroundsAskTheSameApplicationAndStandAloneWithoutOne)
{
    FBackgroundHost& backgrounds = FBackgroundHost::Get();
    EXPECT_EQ(backgrounds.GetGameMode(), Brevant::MODE_QUEST);
    EXPECT_EQ(&backgrounds.GetGameSettings(), &app->GetGameSettings());
    int32_t level = 0;
    EXPECT_TRUE(backgrounds.GetQuestLevel(&level));
    EXPECT_EQ(level, 3);
    EXPECT_FALSE(backgrounds.IsLevelEnded());
    // A level end set through the level host shows through the background host, so both ask the
    // same application.
    app->GetLevel()->GetHost().SetLevelEnded(1);
    EXPECT_TRUE(backgrounds.IsLevelEnded());

    // Once the application is gone, the background host answers defaults: mode 0, default
    // settings, no level, nothing ended.
    app.reset();
    EXPECT_EQ(backgrounds.GetGameMode(), 0);
    EXPECT_TRUE(backgrounds.GetGameSettings() == FGameSettings());
    EXPECT_FALSE(backgrounds.GetQuestLevel(&level));
    EXPECT_FALSE(backgrounds.IsLevelEnded());
    EXPECT_FALSE(backgrounds.IsQuestComplete());
}

TEST_F(BrevantHostTest, ArrowHeightsFollowTheProfilesLevel)
{
    ASSERT_NE(app->GetLevel(), nullptr);
    int32_t a1 = 0, a2 = 0;
    Host().GetArrowHeights(&a1, &a2);
    EXPECT_EQ(a1, 120);
    EXPECT_EQ(a2, 120);
    // Only the profile moves; the level is not restarted, so the heights are looked up again on
    // each call.
    app->GetProfile()->SetPosition(2, 4, 0);
    Host().GetArrowHeights(&a1, &a2);
    EXPECT_EQ(a1, 200);
    EXPECT_EQ(a2, 200);
}

TEST_F(BrevantHostTest, PauseDangerHighlightAndHintsAreTheApplications)
{
    ASSERT_NE(app->GetLevel(), nullptr);
    FLevelHost& host = Host();
    EXPECT_FALSE(host.IsGamePaused());
    host.PauseGame();
    EXPECT_EQ(app->IsPaused(), 1);
    EXPECT_TRUE(host.IsGamePaused());

    // -1 stands for no danger notice shown.
    EXPECT_FLOAT_EQ(host.GetDangerCountdown(), -1.0f);
    app->GetShared().dangerCountdown = 5.0f;
    EXPECT_FLOAT_EQ(host.GetDangerCountdown(), 5.0f);
    EXPECT_FALSE(host.IsBoardHighlighted());
    app->GetShared().boardHighlight = 1;
    EXPECT_TRUE(host.IsBoardHighlighted());

    host.SetLastHint(21);
    EXPECT_EQ(app->GetShared().lastHint, 21);
    host.SetLevelEnded(1);
    EXPECT_EQ(app->GetShared().levelEnded, 1);
    // Starting a level again clears the ended flag.
    app->StartQuestLevel(0);
    EXPECT_EQ(app->GetShared().levelEnded, 0);
}

TEST_F(BrevantHostTest, CubeCountersGatherOverAFrameAndStartAgainWithTheNext)
{
    ASSERT_NE(app->GetLevel(), nullptr);
    FLevelHost& host = Host();
    host.CountDrawnCubes(10);
    host.CountParticleCubes(3, 2);
    int32_t total = 0, drawn = 0;
    host.GetCubeCounts(&total, &drawn);
    // Worked: 10 drawn plus 3 and 2 from the particle call gives a total of 15, while drawn stays
    // 10, so particle cubes count in the total only.
    EXPECT_EQ(total, 15);
    EXPECT_EQ(drawn, 10);
    // Each drawn frame counts its own cubes only.
    app->Render(kStep, 0.0f);
    int32_t firstTotal = 0, firstDrawn = 0;
    host.GetCubeCounts(&firstTotal, &firstDrawn);
    // Two equal frames reading equal counts shows the counters restart with each frame instead of
    // adding up.
    app->Render(kStep, 0.0f);
    host.GetCubeCounts(&total, &drawn);
    EXPECT_EQ(drawn, firstDrawn);
    EXPECT_EQ(total, firstTotal);
    EXPECT_GE(firstTotal, firstDrawn);
}

TEST_F(BrevantHostTest, FixedStepDrivesTheLevelOnlyWhileActiveAndNotPaused)
{
    ASSERT_NE(app->GetLevel(), nullptr);
    // The board is in no danger: an active step ends the notice.
    float& countdown = app->GetShared().dangerCountdown;
    countdown = 5.0f;
    app->UpdateScene(kStep);
    // Until WM_ACTIVATEAPP arrives the application is inactive and UpdateScene leaves the level
    // alone.
    EXPECT_FLOAT_EQ(countdown, 5.0f); // inactive: nothing runs
    // A wParam of 1 marks the application active.
    app->WndProc(nullptr, WM_ACTIVATEAPP, 1, 0);
    app->SetPaused(1);
    app->UpdateScene(kStep);
    EXPECT_FLOAT_EQ(countdown, 5.0f);
    app->SetPaused(0);
    app->UpdateScene(kStep);
    // Active and not paused, the step runs the level, which finds the board out of danger and
    // resets the countdown to -1.
    EXPECT_FLOAT_EQ(countdown, -1.0f);
}

} // namespace
