// The small popups over play, in the play harness: the danger hint's arrows,
// offsets, self-closing and trade for the options; the dizzy question; the
// help page; the one-cube notice; and the running level's once-per-profile
// hints, which open their dialogs.
#include "tests/game/screens/PlayTestSupport.h"

#include "game/FModelBase.h"
#include "engine/FIniFile.h"
#include "game/screens/FDangerDialog.h"

namespace {

struct InGamePopups : PlayTest {
    CKEMUIDialog* Open(const char* file)
    {
        CKEMUIDialog* dlg = nullptr;
        UI().ShowDialog(file, nullptr, 0, nullptr, &dlg);
        Step();
        return dlg;
    }
    // A danger hint of the test's own with these attributes.
    FDangerDialog* Danger(const std::string& attributes)
    {
        WriteDialog("test_danger.xml", "<class classname=\"FDangerDialog\" name=\"hint\" x=\"50\" y=\"50\" width=\"300\" "
                                       "height=\"150\" " + attributes + ">"
                                       "<class classname=\"CKEMUIStatic\" name=\"desc\" x=\"10\" y=\"20\" width=\"100\" height=\"20\"/>"
                                       "<class classname=\"CKEMUIButton\" name=\"ok\" event=\"back\" x=\"30\" y=\"100\" width=\"80\" height=\"30\"/>"
                                       "</class>");
        CKEMUILoader::ClearCache();
        CKEMUIDialog* dlg = nullptr;
        UI().ShowDialog("test_danger.xml", nullptr, 0, nullptr, &dlg);
        return dynamic_cast<FDangerDialog*>(dlg);
    }
};

struct ArrowCase {
    int32_t type;
    float angle;
    int32_t type2;
    bool second;
    float angle2;
};
class DangerArrows : public InGamePopups, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(DangerArrows, TakeTheirAnglesFromTheirTypes)
{
    const ArrowCase& c = GetParam();
    FDangerDialog* dlg = Danger("arrow_type=\"" + std::to_string(c.type) + "\" arrow2_type=\"" + std::to_string(c.type2) + "\"");
    ASSERT_NE(dlg, nullptr);
    EXPECT_FLOAT_EQ(dlg->GetArrowAngle(), c.angle);
    EXPECT_EQ(dlg->HasSecondArrow(), c.second);
    EXPECT_FLOAT_EQ(dlg->GetArrow2Angle(), c.angle2);
}

INSTANTIATE_TEST_SUITE_P(Types, DangerArrows,
                         ::testing::Values(ArrowCase{0, 90, 0, true, 90}, ArrowCase{1, -90, 1, true, -90},
                                           ArrowCase{2, -30, 2, true, -30}, ArrowCase{3, -120, 3, true, -120},
                                           ArrowCase{4, 359, 4, false, 0}, ArrowCase{-1, 0, -1, false, 0},
                                           ArrowCase{9, 0, 7, false, 0}));

TEST_F(InGamePopups, ADangerHintMovesItsTextAndButtonByItsOffset)
{
    app->SetPaused(1);
    FDangerDialog* dlg = Danger("off_x=\"100\" off_y=\"-20\"");
    ASSERT_NE(dlg, nullptr);
    EXPECT_FLOAT_EQ(dlg->FindChild("desc")->GetX(), 110.0f);
    EXPECT_FLOAT_EQ(dlg->FindChild("desc")->GetY(), 0.0f);
    EXPECT_FLOAT_EQ(dlg->FindChild("ok")->GetX(), 130.0f);
    // Drawn while the game waits: it stays, placed at 50, 50.
    Steps(2);
    EXPECT_EQ(Top(), dlg);
    EXPECT_FLOAT_EQ(dlg->GetX(), 50.0f);
    // Clicks stop at the hint.
    CKEMUIMouseKeyDown down(60, 60, 0);
    EXPECT_EQ(dlg->OnMessage(&down), 1);
}

TEST_F(InGamePopups, ADangerHintClosesItselfOnceNothingIsPausedForIt)
{
    app->SetPaused(1);
    app->GetShared().boardHighlight = 1;
    FDangerDialog* dlg = Danger("");
    Steps(2);
    ASSERT_EQ(Top(), dlg);
    app->SetPaused(0);
    Steps(3);
    EXPECT_EQ(TopName(), "MainDlg");
    EXPECT_EQ(app->GetShared().boardHighlight, 0);
}

TEST_F(InGamePopups, BackOnADangerHintResumesGameAndBoard)
{
    Player(2, 1);
    QuietLevel();
    StartUnderGameDialog();
    app->SetPaused(1);
    BoardOf()->SetPaused(1);
    app->GetShared().boardHighlight = 1;
    FDangerDialog* dlg = Danger("");
    Step();
    Press(dlg, "ok");
    EXPECT_FALSE(app->IsPaused());
    EXPECT_FALSE(BoardOf()->IsPaused());
    EXPECT_EQ(app->GetShared().boardHighlight, 0);
    Steps(2);
    EXPECT_EQ(TopName(), "GameDlg");
}

TEST_F(InGamePopups, LosingTheFocusTradesADangerHintForTheOptionsAndTheHintComesAgain)
{
    FProfile* profile = Player(2, 1);
    QuietLevel();
    StartUnderGameDialog();
    app->SetPaused(1);
    app->GetShared().lastHint = 23;
    FDangerDialog* dlg = Danger("");
    Step();
    ASSERT_EQ(Top(), dlg);
    UI().AppLostFocus();
    EXPECT_EQ(profile->GetFlag(23), 1);
    EXPECT_EQ(app->GetShared().optionsGuard, 1);
    Steps(2);
    EXPECT_EQ(TopName(), "GameOptionsDlg");
    EXPECT_FALSE(OnStack("hint"));
    EXPECT_TRUE(app->IsPaused());
}

TEST_F(InGamePopups, TheDizzyQuestionSwitchesSmoothMotionOffOnYesAndClosesOnAnyAnswer)
{
    ScratchFolder::Write((work / "config.ini").string(), "[params]\n");
    CKEMUIDialog* dlg = Open("dizzy_dialog.xml");
    ASSERT_NE(dlg, nullptr);
    PressEvent(dlg, "");
    Steps(2);
    EXPECT_EQ(Top(), dlg); // an empty word does nothing
    Press(dlg, "no");
    Steps(2);
    EXPECT_EQ(TopName(), "MainDlg");
    EXPECT_EQ(app->IsSmoothOn(), 1);
    dlg = Open("dizzy_dialog.xml");
    Press(dlg, "yes");
    Steps(2);
    EXPECT_EQ(TopName(), "MainDlg");
    EXPECT_EQ(app->IsSmoothOn(), 0);
    FIniFile ini;
    ini.Load("config.ini");
    EXPECT_STREQ(ini.GetString("params", "smooth_on", ""), "false");
}

TEST_F(InGamePopups, TheHelpPageTellsTheApplicationWhileItIsDrawn)
{
    // Opened the way its navigation button opens it: with its transition.
    CKEMUIDialog* dlg = nullptr;
    UI().ShowDialog("help_dialog.xml", nullptr, 1, nullptr, &dlg);
    ASSERT_NE(dlg, nullptr);
    Steps(2);
    EXPECT_EQ(app->GetShared().helpShown, 1);
    Press(dlg, "back");
    Steps(2);
    EXPECT_EQ(TopName(), "MainDlg");
    EXPECT_EQ(app->GetShared().helpShown, 0);
}

// The notice holds the game paused while it is open and gives back on "back" only a pause it made:
// over a running game (the level's hints) it resumes it, over a paused one it leaves the pause.
TEST_F(InGamePopups, TheOneCubeNoticeResumesOnBackOnlyAPauseItMade)
{
    for (const bool pausedBefore : {false, true}) {
        app->SetPaused(pausedBefore);
        CKEMUIDialog* dlg = Open("one_cube_dialog.xml");
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(app->IsPaused()) << pausedBefore;
        PressEvent(dlg, "other");
        Steps(2);
        EXPECT_EQ(Top(), dlg);
        EXPECT_TRUE(app->IsPaused()) << pausedBefore;
        Press(dlg, "ok");
        EXPECT_EQ(app->IsPaused() != 0, pausedBefore);
        Steps(2);
        EXPECT_EQ(TopName(), "MainDlg");
    }
}

// The help page over a running level pauses it; the one-cube notice opened from it leaves the help
// page's pause alone, and closing the help page resumes the level. Opened where the game was paused
// already, the help page leaves that pause as it found it.
TEST_F(InGamePopups, TheHelpPageKeepsTheLevelPausedUnderItAndItsOneCubeNotice)
{
    Player(1, 4);
    QuietLevel();
    StartUnderGameDialog();
    for (int32_t i = 0; i < 200 && !Level()->IsIdle(); ++i)
        Step();
    ASSERT_TRUE(Level()->IsIdle());
    for (const bool pausedBefore : {false, true}) {
        app->SetPaused(pausedBefore);
        const float elapsed = Level()->GetElapsed();
        CKEMUIDialog* help = nullptr;
        UI().ShowDialog("help_dialog.xml", nullptr, 1, nullptr, &help);
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(app->IsPaused());
        Steps(20);
        CKEMUIDialog* notice = nullptr;
        UI().ShowDialog("one_cube_dialog.xml", nullptr, 1, nullptr, &notice);
        ASSERT_NE(notice, nullptr);
        Steps(20);
        Press(notice, "ok");
        Steps(20);
        EXPECT_EQ(Top(), help);
        EXPECT_TRUE(app->IsPaused()) << "the help page's pause holds";
        EXPECT_EQ(Level()->GetElapsed(), elapsed) << "no play time passed";
        Press(help, "back");
        Steps(20);
        EXPECT_EQ(TopName(), "GameDlg");
        EXPECT_EQ(app->IsPaused() != 0, pausedBefore);
        if (!pausedBefore) {
            EXPECT_GT(Level()->GetElapsed(), elapsed) << "play goes on";
        }
    }
}

struct HintCase {
    int32_t flag;
    int32_t level;
    const char* dialog;
    bool gamePaused;
};
class LevelHints : public InGamePopups, public ::testing::WithParamInterface<HintCase> {};

TEST_P(LevelHints, OpenTheirDialogOncePerProfile)
{
    const HintCase& c = GetParam();
    FProfile* profile = Player(1, c.level);
    profile->SetFlag(c.flag, 1);
    QuietLevel();
    StartUnderGameDialog();
    for (int32_t i = 0; i < 300 && TopName() == "GameDlg"; ++i)
        Step();
    EXPECT_EQ(TopName(), c.dialog);
    EXPECT_EQ(profile->GetFlag(c.flag), 0);
    EXPECT_EQ(app->GetShared().lastHint, c.flag);
    EXPECT_EQ(app->IsPaused() != 0, c.gamePaused);
    EXPECT_EQ(BoardOf()->IsPaused() != 0, !c.gamePaused);
    // Answered, the hint does not come again.
    Press(Top(), "ok");
    Steps(5);
    EXPECT_EQ(TopName(), "GameDlg");
    EXPECT_FALSE(app->IsPaused());
    EXPECT_FALSE(BoardOf()->IsPaused());
}

INSTANTIATE_TEST_SUITE_P(Hints, LevelHints,
                         ::testing::Values(HintCase{20, 1, "what_to_do", false}, HintCase{21, 2, "right_mouse_hint", true},
                                           HintCase{22, 3, "confirm_new_task_0203_ingame", true}),
                         [](const ::testing::TestParamInfo<HintCase>& info) { return std::to_string(info.param.flag); });

} // namespace
