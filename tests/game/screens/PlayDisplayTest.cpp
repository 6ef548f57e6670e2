// The arcade set-up from the main menu, a level played with the mouse, and the
// options, in the game's real window under Xvfb with real clicks (xdotool).
// Screenshots of the set-up and of the level being played go to the build
// folder's screenshots/.
#include "tests/game/screens/PlayWindowKit.h"

#include "engine/CKEMSoundManagerBase.h"
#include "engine/FIniFile.h"
#include "engine/ui/CKEMUIScrollBar.h"
#include "game/FLevel.h"
#include "game/FModelBase.h"
#include "game/FModelParams.h"
#include "game/FLevelSettings.h"
#include "game/FProfile.h"
#include "game/FShapeTable.h"
#include "game/FStatistics.h"
#include "game/FTaskBase.h"
#include "game/screens/FArcadeDlg.h"
#include "platform/win32/NativePath.h"
#include "platform/win32/TestHooks.h"

#include <fstream>
#include <iterator>

namespace {

struct PlayDisplay : ::testing::Test {
    CKEMUIControl* Control(CKEMUIControl* dlg, const char* name)
    {
        CKEMUIControl* c = dlg ? dlg->FindChild(name) : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

// The cube colour of a one-colour board: bright green, in light or shade.
bool IsGreen(uint32_t p)
{
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return g > 90 && g > r + 40 && g > b + 40;
}

bool IsRed(uint32_t p)
{
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r > 150 && g < 90 && b < 90;
}

TEST_F(PlayDisplay, ArcadeSetUpToALevelPlayedWithTheMouseAndBackToTheLastScore)
{
    PlayWindow game;
    ASSERT_TRUE(game.loadedOk);
    ASSERT_FALSE(game.XWindow().empty());
    ASSERT_EQ(game.TopName(), "MainDlg");
    game.ClickControl(Control(game.Top(), "arcade"));
    game.Settle();
    EXPECT_EQ(game.GetGameMode(), Brevant::MODE_ARCADE);
    FArcadeDlg* setup = dynamic_cast<FArcadeDlg*>(game.Top());
    ASSERT_NE(setup, nullptr);
    FLevelSettings* s = game.GetLevelSettings();
    FModelParams* first = s->GetModel(0);

    // "prev_shape" on the rectangle wraps to the last shape; "next_shape" comes back.
    game.ClickControl(Control(setup, "prev_shape"));
    EXPECT_EQ(first->shapeIndex, FShapeTable::GetCount() - 1);
    game.ClickControl(Control(setup, "next_shape"));
    EXPECT_EQ(first->shapeIndex, 0);
    // The shapes fit the board to themselves; the rectangle takes the sizes asked for.
    while (first->width < 5)
        game.ClickControl(Control(setup, "inc_width"));
    while (first->depth < 4)
        game.ClickControl(Control(setup, "inc_depth"));
    // The last task kind, then "next_task" on it: kind 0 with its rows.
    game.ClickControl(Control(setup, "prev_task"));
    ASSERT_EQ(s->GetTasks()[0]->GetType(), 9);
    game.ClickControl(Control(setup, "next_task"));
    EXPECT_EQ(s->GetTasks()[0]->GetType(), 0);
    EXPECT_EQ(setup->GetRowCount(), s->GetTasks()[0]->GetParamCount());
    // One colour, a few rows to start with, no growth by time, two boards.
    for (int i = 0; i < 2; ++i)
        game.ClickControl(Control(setup, "dec_colors"));
    for (int i = 0; i < 3; ++i)
        game.ClickControl(Control(setup, "inc_startheight"));
    while (first->minSpeed > 0) {
        const int32_t before = first->minSpeed;
        game.ClickControl(Control(setup, "dec_speed"));
        ASSERT_LT(first->minSpeed, before);
    }
    game.ClickControl(Control(setup, "inc_fig_count"));
    first = s->GetModel(0); // the board list grew
    EXPECT_EQ(first->colors, 1);
    EXPECT_EQ(first->startHeight, 4);
    ASSERT_EQ(s->GetModelCount(), 2);
    game.Steps(5);
    game.SavePng("arcade_setup");

    game.ClickControl(Control(setup, "start"));
    ASSERT_NE(game.GetLevel(), nullptr);
    EXPECT_EQ(game.TopName(), "GameDlg");
    // The second board started as a copy of the first.
    EXPECT_EQ(s->GetModel(1)->colors, 1);
    EXPECT_EQ(s->GetModel(1)->startHeight, 4);
    EXPECT_EQ(s->GetModel(1)->width, first->width);
    for (int32_t i = 0; i < 300 && !game.GetLevel()->IsIdle(); ++i)
        game.Step(1.0f / 30.0f);
    ASSERT_TRUE(game.GetLevel()->IsIdle());
    game.Steps(10);
    game.SavePng("arcade_level_playing");

    // Find the cubes by their colour, away from the head-up display and the buttons.
    long sx = 0, sy = 0, n = 0;
    for (int y = 80; y < 520; y += 2)
        for (int x = 0; x < game.FrameWidth(); x += 2)
            if (IsGreen(game.Pixel(x, y))) {
                sx += x;
                sy += y;
                ++n;
            }
    ASSERT_GT(n, 100) << "no cubes seen";
    // The left board: the green pixels left of the middle.
    long lx = 0, ly = 0, ln = 0;
    for (int y = 80; y < 520; y += 2)
        for (int x = 0; x < 400; x += 2)
            if (IsGreen(game.Pixel(x, y))) {
                lx += x;
                ly += y;
                ++ln;
            }
    ASSERT_GT(ln, 50);
    const int cx = int(lx / ln), cy = int(ly / ln);
    const int32_t score = game.GetLevel()->GetStatistics()->GetScore();
    long greenBefore = 0;
    for (int y = cy - 20; y <= cy + 20; ++y)
        for (int x = cx - 20; x <= cx + 20; ++x)
            greenBefore += IsGreen(game.Pixel(x, y));
    game.MovePointer(cx, cy);
    game.Steps(5);
    EXPECT_TRUE(game.GetLevel()->GetModel()->IsCursorOnCube());
    game.ClickPointer(cx, cy);
    game.Steps(30);
    game.SavePng("arcade_level_after_click");
    EXPECT_GT(game.GetLevel()->GetStatistics()->GetScore(), score);
    long greenAfter = 0;
    for (int y = cy - 20; y <= cy + 20; ++y)
        for (int x = cx - 20; x <= cx + 20; ++x)
            greenAfter += IsGreen(game.Pixel(x, y));
    EXPECT_LT(greenAfter, greenBefore / 2) << "the group under the pointer is still drawn";

    // New rows, asked for with the button, until the boards overflow: the level ends and says so.
    const int32_t depth = game.GetUI().GetStackSize();
    CKEMUIControl* line = Control(game.Top(), "create_line");
    for (int32_t i = 0; i < 60 && !game.IsPaused(); ++i) {
        if (line->IsEnabled())
            game.ClickControl(line);
        else
            game.Steps(5);
    }
    ASSERT_TRUE(game.IsPaused());
    ASSERT_TRUE(game.GetLevel()->IsFinished());
    game.Steps(30);
    EXPECT_EQ(game.GetUI().GetStackSize(), depth + 1);
    ASSERT_EQ(game.TopName(), "SummaryDlg");
    const int32_t finalScore = game.GetLevel()->GetStatistics()->GetScore();
    game.SavePng("arcade_level_over");

    // Its OK leaves the level and uncovers the set-up, which shows the last score in red.
    game.ClickControl(Control(game.Top(), "summary_end"));
    game.Steps(20);
    EXPECT_EQ(game.Top(), setup);
    EXPECT_EQ(game.GetLevel(), nullptr);
    EXPECT_EQ(game.GetShared().lastScore, finalScore);
    long red = 0;
    for (int y = 378; y < 405; ++y)
        for (int x = 250; x < 480; ++x)
            red += IsRed(game.Pixel(x, y));
    EXPECT_GT(red, 20) << "no last score drawn";
    game.SavePng("arcade_setup_last_score");
}

TEST_F(PlayDisplay, AnArcadeLevelWaitsWhileTheWindowIsAwayAndGoesOnWhenItReturns)
{
    PlayWindow game;
    ASSERT_TRUE(game.loadedOk);
    game.ClickControl(Control(game.Top(), "arcade"));
    game.Settle();
    ASSERT_NE(dynamic_cast<FArcadeDlg*>(game.Top()), nullptr);
    game.ClickControl(Control(game.Top(), "start"));
    ASSERT_NE(game.GetLevel(), nullptr);
    for (int32_t i = 0; i < 300 && !game.GetLevel()->IsIdle(); ++i)
        game.Step(1.0f / 30.0f);
    game.Steps(10);
    const float before = game.GetLevel()->GetElapsed();
    ASSERT_GT(before, 0.0f);

    Win32Hook_Activate(game.GetWindow(), false);
    game.Steps(30);
    EXPECT_TRUE(game.IsPaused());
    EXPECT_EQ(game.TopName(), "GameDlg");
    EXPECT_EQ(game.GetLevel()->GetElapsed(), before);
    std::ifstream file(game.Work() / "gamelog.log");
    const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("[GAME] Log started"), std::string::npos) << "the log is written";
    EXPECT_EQ(log.find("FGameDlg::GoToOptions"), std::string::npos) << log;

    Win32Hook_Activate(game.GetWindow(), true);
    game.Steps(3);
    EXPECT_FALSE(game.IsPaused());
    for (int32_t i = 0; i < 300 && !game.GetLevel()->IsIdle(); ++i)
        game.Step(1.0f / 30.0f);
    game.Steps(10);
    EXPECT_GT(game.GetLevel()->GetElapsed(), before) << "the timer moves on";
}

TEST_F(PlayDisplay, OptionsFromTheMenuSwitchToFullScreenAndSetTheVolumes)
{
    PlayWindow game;
    ASSERT_TRUE(game.loadedOk);
    FProfile* profile = game.GetProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(game.TopName(), "MainDlg");
    game.ClickControl(Control(game.Top(), "options"));
    game.Settle();
    CKEMUIDialog* options = game.Top();
    ASSERT_STREQ(options->GetRuntimeClass()->name, "FOptionsDlg");
    ASSERT_EQ(game.DeviceFullScreen(), 0);

    game.ClickControl(Control(options, "fullscreen"));
    game.Steps(5);
    EXPECT_EQ(game.DeviceFullScreen(), 1);
    FIniFile ini;
    ASSERT_TRUE(ini.Load("config.ini"));
    EXPECT_STREQ(ini.GetString("params", "full_screen", ""), "true");
    // Back to a window for the rest, as Alt+Enter would.
    ASSERT_EQ(game.SetFullScreen(0), 1);
    game.Steps(5);
    ASSERT_EQ(game.DeviceFullScreen(), 0);

    // The sound bar dragged to about 35: profile and mixer in the same frame; the file when the screen closes.
    std::filesystem::remove(NativePath(profile->GetPath()));
    auto* bar = dynamic_cast<CKEMUIHScrollBar*>(Control(options, "hsound"));
    ASSERT_NE(bar, nullptr);
    CKEMRect r;
    bar->GetScreenRect(r);
    const int y = int((r.top + r.bottom) / 2);
    // The thumb's value runs over the track less half a thumb: aim at 35.
    const int x = int(r.left + (35.0f + 6.0f) * 199.5f / 100.0f + 0.5f);
    game.ClickPointer(x, y);
    EXPECT_NEAR(bar->GetValue(), 35.0f, 1.0f);
    EXPECT_FLOAT_EQ(profile->GetSoundVolume(), bar->GetValue() / 100.0f);
    CKEMSoundManagerBase* mixer = CKEMSoundManagerBase::GetSingletonPtr();
    ASSERT_NE(mixer, nullptr);
    EXPECT_FLOAT_EQ(mixer->GetSoundVolume(), profile->GetSoundVolume());
    EXPECT_FALSE(std::filesystem::exists(NativePath(profile->GetPath())));
    game.ClickControl(Control(options, "back"));
    game.Settle();
    EXPECT_EQ(game.TopName(), "MainDlg");
    EXPECT_TRUE(std::filesystem::exists(NativePath(profile->GetPath())));
}

TEST_F(PlayDisplay, InGameOptionsContinueInOnePressAndLosingTheFocusOpensThem)
{
    PlayWindow game;
    ASSERT_TRUE(game.loadedOk);
    FProfile* profile = game.GetProfile();
    ASSERT_NE(profile, nullptr);
    for (int32_t flag = 0; flag < 32; ++flag)
        profile->SetFlag(flag, 0);
    game.SetGameMode(Brevant::MODE_QUEST);
    game.StartQuestLevel(0);
    ASSERT_NE(game.GetLevel(), nullptr);
    game.Show("game_dialog.xml");
    for (int32_t i = 0; i < 300 && !game.GetLevel()->IsIdle(); ++i)
        game.Step(1.0f / 30.0f);
    ASSERT_TRUE(game.GetLevel()->IsIdle());

    game.ClickControl(Control(game.Top(), "show_options"));
    game.Steps(10);
    ASSERT_EQ(game.TopName(), "GameOptionsDlg");
    EXPECT_TRUE(game.IsPaused());
    game.SavePng("quest_level_options");
    game.ClickControl(Control(game.Top(), "continue"));
    EXPECT_FALSE(game.IsPaused());
    game.Steps(10);
    EXPECT_EQ(game.TopName(), "GameDlg");

    // Restart through its question.
    game.ClickControl(Control(game.Top(), "show_options"));
    game.Steps(10);
    game.ClickControl(Control(game.Top(), "restart"));
    game.Steps(10);
    ASSERT_STREQ(game.Top()->GetRuntimeClass()->name, "FConfirmDlg");
    game.ClickControl(Control(game.Top(), "yes"));
    game.Steps(10);
    EXPECT_EQ(game.TopName(), "GameDlg");
    EXPECT_FALSE(game.IsPaused());
    EXPECT_TRUE(game.GetLevel()->IsReadyActive());

    // Away from the window: the level pauses and its options open by force.
    Win32Hook_Activate(game.GetWindow(), false);
    game.Steps(5);
    EXPECT_TRUE(game.IsPaused());
    EXPECT_EQ(game.TopName(), "GameOptionsDlg");
    Win32Hook_Activate(game.GetWindow(), true);
    game.Steps(5);
}

} // namespace
