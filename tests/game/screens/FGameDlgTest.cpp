// The game dialog over a running level, in the play harness with scripted
// board states: the panic button and the danger hints, the options request,
// the end of a level by game mode, clicks the interface took, and losing the
// focus. Screens of other branches are stood in for by plain dialogs.
#include "tests/game/screens/PlayTestSupport.h"

#include "engine/ui/CKEMUIStatic.h"
#include "game/FBackground.h"
#include "game/FColors.h"
#include "game/FBackgroundCache.h"
#include "game/FModelBase.h"
#include "game/FStatistics.h"
#include "game/FTaskBase.h"
#include "game/screens/FGameDlg.h"

namespace {

constexpr int kSpace = 0x39;

struct GameDialog : PlayTest {
    FGameDlg* Start(int32_t world, int32_t levelId, bool fixed = false)
    {
        FProfile* p = Player(world, levelId);
        (void)p;
        QuietLevel(5, 10, 5, fixed);
        auto* dlg = dynamic_cast<FGameDlg*>(StartUnderGameDialog());
        EXPECT_NE(dlg, nullptr);
        return dlg;
    }
    FProfile* Profile() { return app->GetProfile(); }
};

TEST_F(GameDialog, InTheFirstWorldThePanicIsHiddenAndSpaceUsesNone)
{
    FGameDlg* dlg = Start(1, 1);
    ASSERT_NE(dlg, nullptr);
    // The first-danger hint is still to come, which would otherwise wait for a panic.
    Profile()->SetFlag(5, 1);
    PlayUntilIdle();
    EXPECT_FALSE(dlg->FindChild("use_panic")->IsVisible());
    FillRows(9);
    ASSERT_TRUE(BoardOf()->CanPanic());
    input.SetKey(kSpace, true);
    Steps(3);
    input.SetKey(kSpace, false);
    Step();
    EXPECT_EQ(Level()->GetPanicCount(), 1);
    EXPECT_FALSE(OnStack("danger_dialog"));
    EXPECT_EQ(Profile()->GetFlag(5), 1);
}

TEST_F(GameDialog, TheFirstDangerHintComesOnlyAfterTheSecondWasShown)
{
    FGameDlg* dlg = Start(2, 1);
    Profile()->SetFlag(5, 1);
    Profile()->SetFlag(23, 1);
    PlayUntilIdle();
    FillRows(9);
    Steps(2);
    EXPECT_TRUE(OnStack("danger2_dialog"));
    EXPECT_FALSE(OnStack("danger_dialog"));
    EXPECT_EQ(Profile()->GetFlag(23), 0);
    EXPECT_EQ(Profile()->GetFlag(5), 1);
    EXPECT_EQ(app->GetShared().lastHint, 23);
    EXPECT_TRUE(BoardOf()->IsPaused());
    EXPECT_FALSE(app->IsPaused()); // the game itself runs on
    EXPECT_EQ(app->GetShared().boardHighlight, 1);
    EXPECT_FLOAT_EQ(app->GetShared().dangerCountdown, 5.0f);

    // "OK" gives the board back; the board is still in danger, but the hint stays shown.
    Press(Top(), "ok");
    Steps(3);
    EXPECT_EQ(TopName(), "GameDlg");
    EXPECT_FALSE(BoardOf()->IsPaused());
    EXPECT_EQ(app->GetShared().boardHighlight, 0);
    EXPECT_FALSE(OnStack("danger_dialog"));
    EXPECT_EQ(dlg, Top());

    // The next time the board is in danger, the first hint comes.
    UI().CloseTo("");
    Steps(2);
    ASSERT_EQ(Level(), nullptr);
    StartUnderGameDialog();
    PlayUntilIdle();
    FillRows(9);
    Steps(2);
    EXPECT_TRUE(OnStack("danger_dialog"));
    EXPECT_EQ(Profile()->GetFlag(5), 0);
    EXPECT_EQ(app->GetShared().lastHint, 5);
    EXPECT_TRUE(app->IsPaused());
}

TEST_F(GameDialog, WithNoPanicLeftTheDangerHintGivesOneAndPanicDuringItAddsAnother)
{
    FGameDlg* dlg = Start(2, 1);
    Profile()->SetFlag(5, 1);
    PlayUntilIdle();
    Level()->SetPanicCount(0);
    FillRows(9);
    Steps(2);
    ASSERT_TRUE(OnStack("danger_dialog"));
    EXPECT_TRUE(dlg->IsDangerWaitingForPanic());
    EXPECT_EQ(Level()->GetPanicCount(), 1);
    EXPECT_TRUE(app->IsPaused());

    Press(dlg, "use_panic");
    // One added, one used; the game runs again and the hint goes.
    EXPECT_EQ(Level()->GetPanicCount(), 1);
    EXPECT_EQ(Level()->GetStatistics()->GetPanics(), 1);
    EXPECT_FALSE(dlg->IsDangerWaitingForPanic());
    EXPECT_FALSE(app->IsPaused());
    Steps(2);
    EXPECT_EQ(TopName(), "GameDlg");
}

TEST_F(GameDialog, SpaceAnswersTheDangerHintWithAPanicAfterTheFirstWorld)
{
    FGameDlg* dlg = Start(2, 1);
    Profile()->SetFlag(5, 1);
    PlayUntilIdle();
    FillRows(9);
    Steps(2);
    ASSERT_TRUE(dlg->IsDangerWaitingForPanic());
    input.SetKey(kSpace, true);
    Step();
    input.SetKey(kSpace, false);
    Steps(2);
    EXPECT_EQ(Level()->GetPanicCount(), 0);
    EXPECT_FALSE(app->IsPaused());
    EXPECT_EQ(TopName(), "GameDlg");
}

// The danger hints answered with the mouse, through the interface's own routing as the player
// answers them: the first-danger hint by a click on the panic button it points at, or on its own
// OK; the second hint by its OK. Each answer closes the hint and lets the level go on; no press is
// left for the board, and the game dialog's buttons take the mouse again afterwards.
struct MouseAnswer {
    const char* what;
    int32_t secondHintToCome; // profile flag 23: 1 shows the second hint, 0 the first
    const char* hint;
    bool onPanic; // the click lands on the game dialog's panic button, else on the hint's OK
    int32_t panicsUsed;
};
class DangerHintByMouse : public GameDialog, public ::testing::WithParamInterface<MouseAnswer> {
protected:
    DangerHintByMouse() { input.SetListener(&UI()); }
    ~DangerHintByMouse() override { input.SetListener(nullptr); }
    // The pointer onto the control's centre, then a press and a release, each in a frame of its own.
    void ClickOn(CKEMUIControl* control)
    {
        ASSERT_NE(control, nullptr);
        CKEMRect r;
        control->GetScreenRect(r);
        input.SetMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Step();
        input.TapButton(0, [this] { Step(); });
    }
};

TEST_P(DangerHintByMouse, ClosesTheHintAndLetsTheLevelGoOnWithoutTouchingTheBoard)
{
    const MouseAnswer& c = GetParam();
    FGameDlg* dlg = Start(2, 1);
    ASSERT_NE(dlg, nullptr);
    Profile()->SetFlag(5, 1);
    Profile()->SetFlag(23, c.secondHintToCome);
    PlayUntilIdle();
    FillRows(9);
    Steps(2);
    ASSERT_EQ(TopName(), c.hint);
    const FStatistics& stats = *Level()->GetStatistics();
    const int32_t removed = stats.GetCubes(FCOLOR_ANY), misses = stats.GetMisses();
    const long refusals = Mixer().Count("invalid_click");

    ClickOn(c.onPanic ? dlg->FindChild("use_panic") : Top()->FindChild("ok"));
    Steps(2);
    EXPECT_EQ(TopName(), "GameDlg");
    EXPECT_FALSE(app->IsPaused());
    EXPECT_FALSE(BoardOf()->IsPaused());
    EXPECT_EQ(stats.GetPanics(), c.panicsUsed);
    EXPECT_FALSE(dlg->IsDangerWaitingForPanic());
    EXPECT_EQ(CKEMUIControl::GetCaptureControl(), nullptr) << "the panic button gave the mouse back";
    EXPECT_EQ(stats.GetClicks(), 0) << "the board never took the press";
    EXPECT_EQ(stats.GetCubes(FCOLOR_ANY), removed);
    EXPECT_EQ(stats.GetMisses(), misses);
    EXPECT_EQ(Mixer().Count("invalid_click"), refusals);

    // The level's clock moves again (after the "3, 2, 1" a panic starts).
    PlayUntilIdle();
    const float elapsed = Level()->GetElapsed();
    Steps(10);
    EXPECT_GT(Level()->GetElapsed(), elapsed);
    // The game dialog's own buttons answer the mouse again.
    ClickOn(dlg->FindChild("show_options"));
    Steps(2);
    EXPECT_EQ(TopName(), "GameOptionsDlg");
}

INSTANTIATE_TEST_SUITE_P(Answers, DangerHintByMouse,
                         ::testing::Values(MouseAnswer{"FirstHintPanicButton", 0, "danger_dialog", true, 1},
                                           MouseAnswer{"FirstHintOk", 0, "danger_dialog", false, 0},
                                           MouseAnswer{"SecondHintOk", 1, "danger2_dialog", false, 0}),
                         [](const ::testing::TestParamInfo<MouseAnswer>& info) { return std::string(info.param.what); });

TEST_F(GameDialog, ASecondOptionsRequestWhilePausedDoesNothingAndLeavesTheFlagClear)
{
    FGameDlg* dlg = Start(2, 1);
    PlayUntilIdle();
    Press(dlg, "show_options");
    EXPECT_TRUE(app->IsPaused());
    EXPECT_EQ(app->GetShared().optionsGuard, 1);
    Step();
    EXPECT_EQ(TopName(), "GameOptionsDlg");
    const int32_t depth = UI().GetStackSize();

    Press(dlg, "show_options");
    Steps(2);
    EXPECT_EQ(UI().GetStackSize(), depth);

    // A request refused for a board-only pause leaves the flag clear too.
    Press(Top(), "continue");
    Step();
    BoardOf()->SetPaused(1);
    Press(dlg, "show_options");
    EXPECT_FALSE(app->IsPaused());
}

TEST_F(GameDialog, AfterSummaryEndTheQuestSummaryDoesNotComeBack)
{
    StandIn("quest_summary_dialog.xml", "QuestSummary");
    StandIn("highscores_dialog.xml", "HighScoresDlg");
    FGameDlg* dlg = Start(2, 1);
    PlayUntilIdle();
    Press(dlg, "surrender");
    Steps(2);
    ASSERT_EQ(TopName(), "QuestSummary");
    EXPECT_TRUE(app->IsPaused());

    // The summary closes itself and forwards "summary_end"; with a new award the awards screen opens.
    Profile()->GrantAchievement(0);
    ASSERT_GT(Profile()->GetNewAchievementCount(), 0);
    UI().CloseTo("");
    PressEvent(dlg, "summary_end");
    EXPECT_EQ(app->GetShared().leaveGame, 1);
    Steps(2);
    ASSERT_EQ(TopName(), "HighScoresDlg");
    EXPECT_FALSE(OnStack("QuestSummary"));

    // Back from the awards: the game dialog closes itself instead of summing up again.
    UI().CloseTo("");
    Steps(3);
    EXPECT_FALSE(OnStack("QuestSummary"));
    EXPECT_FALSE(OnStack("GameDlg"));
    EXPECT_EQ(Level(), nullptr);
}

TEST_F(GameDialog, AClickOnEmptySpaceSoundsInvalidAndAClickTheInterfaceTookIsNoMiss)
{
    app->SetGameMode(Brevant::MODE_ARCADE);
    QuietLevel();
    FGameDlg* dlg = dynamic_cast<FGameDlg*>(StartUnderGameDialog());
    ASSERT_NE(dlg, nullptr);
    PlayUntilIdle();

    // Judged after the board has picked at it: the next frame.
    input.SetMouse(400, 20);
    CKEMUIMouseKeyDown down(400, 20, 0);
    EXPECT_EQ(dlg->HandleMessage(&down), 1);
    Steps(2);
    EXPECT_EQ(Mixer().Count("invalid_click"), 1);

    // A left click over no cube is a miss...
    input.SetMouse(400, 20);
    input.SetButton(0, true);
    Step();
    input.SetButton(0, false);
    Step();
    const int32_t misses = Level()->GetStatistics()->GetMisses();
    EXPECT_EQ(misses, 1);
    // ...unless one of the dialog's buttons took it.
    CKEMUINotifyMouseKeyDown took(dlg->FindChild("create_line"));
    dlg->Notify(&took);
    EXPECT_TRUE(Level()->IsClickTaken());
    input.SetButton(0, true);
    Step();
    input.SetButton(0, false);
    Step();
    EXPECT_EQ(Level()->GetStatistics()->GetMisses(), misses);
}

// The pointer moved and the button pressed between two frames, as on a busy machine: the
// refusal sound follows the board's pick at the click, not the pointer's place a frame before.
TEST_F(GameDialog, AClickIsJudgedWhereItWasMadeNotWhereThePointerWasAFrameBefore)
{
    app->SetGameMode(Brevant::MODE_ARCADE);
    QuietLevel();
    FGameDlg* dlg = dynamic_cast<FGameDlg*>(StartUnderGameDialog());
    ASSERT_NE(dlg, nullptr);
    Board* board = BoardOf();
    board->container.AddCube(0, 0, 0, 1);
    board->container.AddCube(1, 0, 0, 1); // a pair: removable
    PlayUntilIdle();
    Steps(10);
    const CKEMVector3 centre = CKEMVector3(0.5f, 0.0f, 0.0f) * board->cubeSize * board->boardMatrix;
    float sx, sy;
    screen.Project(centre, &sx, &sy);

    struct Case {
        const char* what;
        float fromX, fromY, toX, toY;
        int32_t removed; // cubes removed
        long refusals;   // invalid clicks heard
    } const cases[] = {
        {"from the pair onto nothing", sx, sy, 400, 20, 0, 1},
        {"from nothing onto the pair", 400, 20, sx, sy, 2, 0},
    };
    for (const Case& k : cases) {
        input.SetMouse(k.fromX, k.fromY);
        Steps(3);
        const int32_t before = Level()->GetStatistics()->GetCubes(FCOLOR_ANY);
        const long refusals = Mixer().Count("invalid_click");
        input.SetMouse(k.toX, k.toY);
        input.SetButton(0, true);
        CKEMUIMouseKeyDown down(k.toX, k.toY, 0);
        dlg->HandleMessage(&down);
        Step();
        input.SetButton(0, false);
        Steps(3);
        EXPECT_EQ(Level()->GetStatistics()->GetCubes(FCOLOR_ANY) - before, k.removed) << k.what;
        EXPECT_EQ(Mixer().Count("invalid_click") - refusals, k.refusals) << k.what;
    }

    // A level that takes no click (a resume countdown, its end) leaves the board's cube flag as the
    // last pick set it: a click there is refused aloud even with the pointer still over a cube.
    struct Refusal {
        const char* what;
        void (*enter)(GameDialog&);
    } const refusals[] = {
        {"the resume countdown", [](GameDialog& t) { t.Level()->StartResumeCountdown(); }},
        {"the end of the level",
         [](GameDialog& t) {
             t.FillRows(10);
             for (int32_t i = 0; i < 600 && !t.Level()->IsOver(); ++i)
                 t.Step();
         }},
    };
    board->container.AddCube(0, 0, 0, 1);
    board->container.AddCube(1, 0, 0, 1);
    for (const Refusal& k : refusals) {
        PlayUntilIdle();
        input.SetMouse(sx, sy);
        Steps(10);
        ASSERT_EQ(board->IsCursorOnCube(), 1) << k.what;
        k.enter(*this);
        ASSERT_FALSE(Level()->TakesInput() && !Level()->IsOver()) << k.what;
        const int32_t before = Level()->GetStatistics()->GetCubes(FCOLOR_ANY);
        const long heard = Mixer().Count("invalid_click");
        input.SetButton(0, true);
        CKEMUIMouseKeyDown down(sx, sy, 0);
        dlg->HandleMessage(&down);
        Step();
        input.SetButton(0, false);
        Steps(2);
        EXPECT_EQ(Mixer().Count("invalid_click") - heard, 1) << k.what;
        EXPECT_EQ(Level()->GetStatistics()->GetCubes(FCOLOR_ANY), before) << k.what;
    }
}

// The board reads the mouse itself; a popup over it takes the presses, even one that leaves the game
// running (a board-only hint, a popup still opening): the board removes nothing and counts no click
// until the popup has gone.
TEST_F(GameDialog, APressUnderAPopupNeverReachesTheBoard)
{
    app->SetGameMode(Brevant::MODE_ARCADE);
    QuietLevel();
    ASSERT_NE(StartUnderGameDialog(), nullptr);
    Board* board = BoardOf();
    board->container.AddCube(0, 0, 0, 1);
    board->container.AddCube(1, 0, 0, 1);
    PlayUntilIdle();
    const CKEMVector3 centre = CKEMVector3(0.5f, 0.0f, 0.0f) * board->cubeSize * board->boardMatrix;
    float sx, sy;
    screen.Project(centre, &sx, &sy);
    input.SetMouse(sx, sy);
    Steps(3);
    auto click = [&] {
        input.SetButton(0, true);
        Step();
        input.SetButton(0, false);
        Steps(3);
    };

    WriteDialog("test_popup.xml", "<class classname=\"CKEMUIDialog\" name=\"popup\" x=\"300\" y=\"500\" "
                                  "width=\"200\" height=\"80\"/>");
    UI().ShowDialog("test_popup.xml", nullptr, 0, nullptr, nullptr);
    Steps(2);
    ASSERT_EQ(TopName(), "popup");
    ASSERT_FALSE(app->IsPaused());
    click();
    EXPECT_EQ(Level()->GetStatistics()->GetCubes(FCOLOR_ANY), 0);
    EXPECT_EQ(Level()->GetStatistics()->GetClicks(), 0);

    UI().CloseTo("");
    Steps(2);
    ASSERT_EQ(TopName(), "GameDlg");
    click();
    EXPECT_EQ(Level()->GetStatistics()->GetCubes(FCOLOR_ANY), 2);
    EXPECT_EQ(Level()->GetStatistics()->GetClicks(), 1);
}

// The player's music choice holds through every mode's summary: its OK gives back only a volume
// the quest summary lowered for a won level's fanfare.
TEST_F(GameDialog, TheMusicStaysAsThePlayerLeftItAfterEverySummary)
{
    struct Case {
        const char* what;
        int32_t mode;
        bool won;
        bool musicOn;
        const char* summary;
        float volumeAfter;
    } const cases[] = {
        {"arcade", Brevant::MODE_ARCADE, false, false, "SummaryDlg", 0.0f},
        {"level loader", 0, false, false, "SummaryDlg", 0.0f},
        {"puzzle", Brevant::MODE_PUZZLE, false, false, "ArcadeSummaryDlg", 0.0f},
        {"zen", Brevant::MODE_ZEN, false, false, "ZenSummaryDlg", 0.0f},
        {"quest lost", Brevant::MODE_QUEST, false, false, "QuestSummaryDlg", 0.0f},
        {"quest won", Brevant::MODE_QUEST, true, false, "QuestSummaryDlg", 0.0f},
        {"quest won, music on", Brevant::MODE_QUEST, true, true, "QuestSummaryDlg", 1.0f},
    };
    Player(1, 4);
    app->SetSoundVolume(0.5f);
    for (const Case& k : cases) {
        app->SetGameMode(k.mode);
        QuietLevel();
        ASSERT_NE(StartUnderGameDialog(), nullptr) << k.what;
        PlayUntilIdle();
        // Switched in the options during play, as the player does.
        app->SetMusicOn(k.musicOn);
        if (k.won)
            app->GetLevelSettings()->GetCurrentTask()->MarkDone();
        else
            FillRows(10);
        for (int32_t i = 0; i < 600 && TopName() != k.summary; ++i)
            Step();
        ASSERT_EQ(TopName(), k.summary) << k.what;
        if (k.won && k.musicOn) {
            EXPECT_NEAR(Mixer().musicVolume, 0.66f * 0.5f, 1e-5f) << "lowered under the fanfare";
        }
        Press(Top(), "summary_end");
        Steps(30);
        EXPECT_EQ(Mixer().musicVolume, k.volumeAfter) << k.what;
        UI().CloseTo("MainDlg");
        Steps(30);
        ASSERT_EQ(TopName(), "MainDlg") << k.what;
    }
}

struct BoardKind {
    bool fixed;
};
class SurrenderButton : public GameDialog, public ::testing::WithParamInterface<BoardKind> {};

TEST_P(SurrenderButton, ShowsOnFixedBoardsOnlyAndTheSummaryFollowsOnTheNextUpdate)
{
    StandIn("quest_summary_dialog.xml", "QuestSummary");
    const bool fixed = GetParam().fixed;
    FGameDlg* dlg = Start(2, 1, fixed);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->FindChild("surrender")->IsVisible() != 0, fixed);
    EXPECT_EQ(dlg->FindChild("create_line")->IsVisible() != 0, !fixed);
    if (!fixed)
        return;
    // A fixed board needs cubes, or it is solved at once.
    BoardOf()->container.AddCube(0, 0, 0, 1);
    PlayUntilIdle();
    Press(dlg, "surrender");
    EXPECT_TRUE(dlg->IsSurrenderRequested());
    EXPECT_FALSE(OnStack("QuestSummary"));
    Steps(2);
    EXPECT_TRUE(OnStack("QuestSummary"));
    EXPECT_FALSE(dlg->IsSurrenderRequested());
    EXPECT_TRUE(app->IsPaused());
}

INSTANTIATE_TEST_SUITE_P(Boards, SurrenderButton, ::testing::Values(BoardKind{true}, BoardKind{false}));

// Arcade and the developer level loader (which leaves the game mode at none) open no options
// and book nothing.
class ModeWithoutOptions : public GameDialog, public ::testing::WithParamInterface<int32_t> {
protected:
    FGameDlg* StartLevel()
    {
        app->SetGameMode(GetParam());
        QuietLevel();
        auto* dlg = dynamic_cast<FGameDlg*>(StartUnderGameDialog());
        EXPECT_NE(dlg, nullptr);
        return dlg;
    }
    void Activate(bool active) { app->WndProc(nullptr, WM_ACTIVATEAPP, active ? 1 : 0, 0); }
};

TEST_P(ModeWithoutOptions, AFinishedLevelSaysSoWithItsScoreAndOkLeadsBack)
{
    FGameDlg* dlg = StartLevel();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->FindChild("leave")->IsVisible());
    EXPECT_FALSE(dlg->FindChild("show_options")->IsVisible());
    PlayUntilIdle();
    Level()->GetStatistics()->AddScore(777);
    FillRows(10);
    for (int32_t i = 0; i < 600 && TopName() != "SummaryDlg"; ++i)
        Step();
    ASSERT_TRUE(Level()->IsFinished());
    EXPECT_TRUE(app->IsPaused());
    ASSERT_EQ(TopName(), "SummaryDlg");
    EXPECT_EQ(UI().GetStackSize(), 3);
    auto* scores = dynamic_cast<CKEMUIStatic*>(Top()->FindChild("scores"));
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(std::string(scores->GetText()), "Your score: 777");
    Steps(10);
    EXPECT_EQ(UI().GetStackSize(), 3) << "the summary opens once";

    // Its OK closes it and the game dialog: back to the screen below, the score kept for it.
    Press(Top(), "summary_end");
    Steps(30);
    EXPECT_EQ(TopName(), "MainDlg");
    EXPECT_EQ(Level(), nullptr);
    EXPECT_EQ(app->GetShared().lastScore, 777);
}

TEST_P(ModeWithoutOptions, LosingTheFocusWaitsForTheWindowAndThenPlayGoesOn)
{
    StartLevel();
    PlayUntilIdle();
    Steps(5);
    const float before = Level()->GetElapsed();
    ASSERT_GT(before, 0.0f);
    Activate(false);
    for (int i = 0; i < 30; ++i) {
        UI().AppLostFocus(); // every frame while the window is away
        Step();
    }
    EXPECT_TRUE(app->IsPaused());
    EXPECT_EQ(Level()->GetElapsed(), before);
    EXPECT_EQ(TopName(), "GameDlg") << "no options to open";

    Activate(true);
    Step();
    EXPECT_FALSE(app->IsPaused());
    EXPECT_TRUE(Level()->IsResumeActive()) << "\"3, 2, 1\" before play goes on";
    for (int32_t i = 0; i < 200 && !Level()->IsIdle(); ++i)
        Step();
    Steps(10);
    EXPECT_GT(Level()->GetElapsed(), before) << "the level's timer moves on";
}

TEST_P(ModeWithoutOptions, APauseOfItsOwnIsNotLiftedByTheWindowReturning)
{
    StartLevel();
    PlayUntilIdle();
    app->SetPaused(1);
    Activate(false);
    UI().AppLostFocus();
    Step();
    Activate(true);
    Steps(3);
    EXPECT_TRUE(app->IsPaused());
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeWithoutOptions, ::testing::Values(Brevant::MODE_ARCADE, 0),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return info.param == Brevant::MODE_ARCADE ? std::string("Arcade") : std::string("LevelLoader");
                         });

TEST_F(GameDialog, LosingTheFocusPausesAQuestLevelAndOpensItsOptionsByForce)
{
    Start(2, 1);
    PlayUntilIdle();
    // Even over a pause of its own (a hint), the options come.
    app->SetPaused(1);
    UI().AppLostFocus();
    EXPECT_TRUE(app->IsPaused());
    Step();
    EXPECT_EQ(TopName(), "GameOptionsDlg");
    EXPECT_STREQ(Top()->GetRuntimeClass()->name, "FGameOptionsQuestDlg");
    // Still away: the options are on top now and do not open twice.
    UI().AppLostFocus();
    Steps(2);
    EXPECT_EQ(UI().GetStackSize(), 3);
}

TEST_F(GameDialog, ClosingTheGameDialogEndsTheLevelAndKeepsItsScore)
{
    app->SetGameMode(Brevant::MODE_ARCADE);
    QuietLevel();
    StartUnderGameDialog();
    Level()->GetStatistics()->AddScore(1234);
    UI().CloseTo("");
    Steps(2);
    EXPECT_EQ(Level(), nullptr);
    EXPECT_EQ(app->GetShared().lastScore, 1234);
}

} // namespace

namespace {

TEST_F(GameDialog, TheLevelsBackgroundShowsWhileTheGameDialogIsDrawnAndGoesWithIt)
{
    StandIn("test_cover.xml", "Cover");
    Player(1, 1);
    app->StartQuestLevel(0);
    ASSERT_NE(Level(), nullptr);
    const std::string name = app->GetLevelSettings()->GetBackground();
    ASSERT_FALSE(name.empty());
    UI().ShowDialog("game_dialog.xml", nullptr, 1, nullptr, nullptr);
    Steps(3);
    EXPECT_EQ(FBackgroundCache::GetOrLoad(name.c_str())->active, 1);
    // A full-screen dialog over the game takes the background away; uncovered, the game brings it back.
    UI().ShowDialog("test_cover.xml", nullptr, 1, nullptr, nullptr);
    Steps(3);
    EXPECT_EQ(FBackgroundCache::GetOrLoad(name.c_str())->active, 0);
    UI().CloseTo("");
    Steps(3);
    EXPECT_EQ(FBackgroundCache::GetOrLoad(name.c_str())->active, 1);
    // Leaving the level leaves the screen below without it.
    UI().CloseTo("");
    Steps(3);
    EXPECT_EQ(Level(), nullptr);
    EXPECT_EQ(FBackgroundCache::GetOrLoad(name.c_str())->active, 0);
}


// The panic button's rectangle, for telling its centre and size.
struct Rect {
    float x, y, w, h;
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
};

Rect RectOf(const CKEMUIControl* c) { return {c->GetX(), c->GetY(), c->GetWidth(), c->GetHeight()}; }

TEST_F(GameDialog, WithNoPanicLeftThePanicButtonShrinksAboutItsCentreAndGoes)
{
    FGameDlg* dlg = Start(2, 1);
    PlayUntilIdle();
    CKEMUIControl* panic = dlg->FindChild("use_panic");
    ASSERT_TRUE(panic->IsVisible());
    const Rect home = RectOf(panic);
    Level()->SetPanicCount(0);
    Step();
    const Rect shrunk = RectOf(panic);
    EXPECT_LT(shrunk.w, home.w);
    EXPECT_LT(shrunk.h, home.h);
    EXPECT_NEAR(shrunk.cx(), home.cx(), 0.01f);
    EXPECT_NEAR(shrunk.cy(), home.cy(), 0.01f);
    EXPECT_FALSE(panic->IsEnabled());
    for (int32_t i = 0; i < 100 && panic->IsVisible(); ++i)
        Step();
    EXPECT_FALSE(panic->IsVisible());
}

TEST_F(GameDialog, ThePanicButtonPulsesAboutItsCentreWhileAPanicWouldHelpAndSettlesAfter)
{
    FGameDlg* dlg = Start(2, 1);
    PlayUntilIdle();
    CKEMUIControl* panic = dlg->FindChild("use_panic");
    const Rect home = RectOf(panic);
    FillRows(9);
    ASSERT_TRUE(BoardOf()->CanPanic());
    bool moved = false;
    for (int32_t i = 0; i < 20; ++i) {
        Step();
        const Rect now = RectOf(panic);
        moved = moved || now.w != home.w;
        EXPECT_NEAR(now.cx(), home.cx(), 0.01f) << i;
        EXPECT_NEAR(now.cy(), home.cy(), 0.01f) << i;
    }
    EXPECT_TRUE(moved);
    // Out of danger: back to its own place and size.
    BoardOf()->container.Clear();
    ASSERT_FALSE(BoardOf()->CanPanic());
    Step();
    const Rect after = RectOf(panic);
    EXPECT_FLOAT_EQ(after.x, home.x);
    EXPECT_FLOAT_EQ(after.y, home.y);
    EXPECT_FLOAT_EQ(after.w, home.w);
    EXPECT_FLOAT_EQ(after.h, home.h);
}

// A puzzle attempt against the player's best of 500.
struct PuzzleTarget : GameDialog {
    FGameDlg* StartPuzzle()
    {
        FProfile* p = Player(1, 1);
        app->SetGameMode(Brevant::MODE_PUZZLE);
        int32_t world, levelId;
        app->GetPuzzleLevel(&world, &levelId);
        p->AddPuzzleRecord(world, levelId, 0);
        p->FindPuzzleRecord(world, levelId)->bestScore = 500;
        QuietLevel();
        auto* dlg = dynamic_cast<FGameDlg*>(StartUnderGameDialog());
        EXPECT_NE(dlg, nullptr);
        return dlg;
    }
    void Score(int32_t points) { Level()->GetStatistics()->AddScore(points); }
};

TEST_F(PuzzleTarget, TheNoticeComesOnceWhenTheScoreReachesTheBestAndPausesTheGame)
{
    FGameDlg* dlg = StartPuzzle();
    PlayUntilIdle();
    Score(499);
    Steps(3);
    EXPECT_EQ(Top(), dlg);
    EXPECT_FALSE(app->IsPaused());

    Score(1);
    Step();
    EXPECT_EQ(TopName(), "arcade_nf_target");
    EXPECT_TRUE(app->IsPaused());

    UI().CloseTo("");
    app->SetPaused(0);
    Steps(2);
    Score(1000);
    Steps(3);
    EXPECT_EQ(Top(), dlg) << "once per attempt";
    EXPECT_FALSE(app->IsPaused());
}

TEST_F(PuzzleTarget, AScoreReachedUnderAPopupIsToldOnceThePopupCloses)
{
    StandIn("test_popup.xml", "Popup");
    FGameDlg* dlg = StartPuzzle();
    PlayUntilIdle();
    UI().ShowDialog("test_popup.xml", nullptr, 0, nullptr, nullptr);
    Score(500);
    Steps(3);
    EXPECT_EQ(TopName(), "Popup");
    EXPECT_FALSE(OnStack("arcade_nf_target"));

    UI().CloseTo("");
    Steps(2);
    EXPECT_EQ(TopName(), "arcade_nf_target");
    EXPECT_NE(Top(), dlg);
}

} // namespace
