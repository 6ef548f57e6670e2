// The arcade set-up in the play harness: its steps and their bounds, the
// shape and task wrapping, the task-parameter rows, the two-board copy, the
// start under the game dialog and the last score.
#include "tests/game/screens/PlayTestSupport.h"

#include "engine/ui/CKEMUIStatic.h"
#include "game/FShapeTable.h"
#include "game/FTaskBase.h"
#include "game/FTimeTask.h"
#include "game/screens/FArcadeDlg.h"
#include "game/screens/FPlane.h"

#include <algorithm>

namespace {

// Each test starts in arcade mode, set in the constructor so the mode is in place before Open
// shows the set-up dialog.
struct ArcadeSetup : PlayTest {
    ArcadeSetup() { app->SetGameMode(Brevant::MODE_ARCADE); }

    FArcadeDlg* Open()
    {
        CKEMUIDialog* dlg = nullptr;
        // No parent and no result callback: the dialog is shown at the top, and the created dialog
        // comes back through the last argument.
        UI().ShowDialog("arcade_dialog.xml", nullptr, 0, nullptr, &dlg);
        // One frame runs before the pointer is handed out. The cast yields null if the file's root
        // is not an FArcadeDlg, which callers assert against.
        Step();
        return dynamic_cast<FArcadeDlg*>(dlg);
    }
    FModelParams* First() { return app->GetLevelSettings()->GetModel(0); }
    // Reads element 0 without a check, so it requires at least one task. After Open, the first
    // test shows there is exactly one.
    FTaskBase* Task() { return app->GetLevelSettings()->GetTasks()[0]; }
    std::string Label(CKEMUIControl* dlg, const char* name)
    {
        auto* label = dynamic_cast<CKEMUIStatic*>(dlg->FindChild(name));
        // A missing control, or one that is not a static, gives "(none)". The comparison then
        // fails with a readable value.
        return label ? label->GetText() : "(none)";
    }
    // The copies of a template the rows were made of, in the order of their tags.
    std::vector<CKEMUIStatic*> RowLabels(CKEMUIControl* dlg, float x)
    {
        std::vector<CKEMUIStatic*> found;
        for (int32_t i = 0; i < dlg->GetChildCount(); ++i) {
            CKEMUIControl* c = dlg->GetChild(i);
            // Exact float match on x picks one column: 400 for names and 520 for values. The y
            // floor of 350 is where the first row sits. IsVisible leaves out the hidden templates.
            if (c->IsVisible() && c->GetX() == x && c->GetY() >= 350.0f)
                if (auto* label = dynamic_cast<CKEMUIStatic*>(c))
                    found.push_back(label);
        }
        return found;
    }
};

TEST_F(ArcadeSetup, OpeningPreparesOneTimeTaskAndTheRectangleAndKeepsTheNumberOfBoards)
{
    FLevelSettings* s = app->GetLevelSettings();
    // Two boards and a non-default width are set before opening. This shows that opening resets
    // the board's values but not the number of boards.
    s->SetModelCount(2);
    First()->width = 9;
    FArcadeDlg* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(s->GetModelCount(), 2);
    ASSERT_EQ(s->GetTasks().size(), 1u);
    EXPECT_NE(dynamic_cast<FTimeTask*>(Task()), nullptr);
    EXPECT_EQ(First()->shapeIndex, 0);
    EXPECT_EQ(First()->GetFormHolder()->GetName(), FShapeTable::Get(0)->GetName());
    EXPECT_EQ(First()->width, 5); // back to the defaults
    EXPECT_EQ(Label(dlg, "ValFigCount"), "2");
    EXPECT_EQ(Label(dlg, "ValWidth"), "5");
    // Indexed by rotationType. The asserts that follow keep the index within the four entries
    // before the lookup.
    const char* const rotations[] = {"rot_manual", "rot_90", "rot_left", "rot_right"};
    ASSERT_GE(First()->rotationType, 0);
    ASSERT_LE(First()->rotationType, 3);
    EXPECT_EQ(Label(dlg, "ValRotation"), GetGameString(rotations[First()->rotationType]));
    // The time task made on opening gets one row per parameter.
    EXPECT_EQ(dlg->GetRowCount(), Task()->GetParamCount());
}

// One press of event on the member field, starting from start and expected to end at want. The
// member pointer lets a single test body drive any integer field of FModelParams.
struct StepCase {
    const char* event;
    int32_t FModelParams::*field;
    int32_t start;
    int32_t want;
};
class ArcadeSteps : public ArcadeSetup, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ArcadeSteps, StayWithinTheirBounds)
{
    const StepCase& c = GetParam();
    FArcadeDlg* dlg = Open();
    // Set after Open, because opening puts the board back to its defaults (the width 9 in the
    // first test becomes 5).
    First()->*c.field = c.start;
    PressEvent(dlg, c.event);
    EXPECT_EQ(First()->*c.field, c.want) << c.event;
}

// Most cases press at a bound and expect no change: width and height at most 50, colours 6, start
// height 30, speed 20, gravity 40, rotation 3, rotation speed 10, and lower bounds of 1 or 0. The
// case inc_width from 7 to 8 shows an ordinary step. The case inc_minmatch at the int32 maximum
// shows that the step does not wrap.
INSTANTIATE_TEST_SUITE_P(
    Bounds, ArcadeSteps,
    ::testing::Values(StepCase{"inc_width", &FModelParams::width, 50, 50}, StepCase{"dec_width", &FModelParams::width, 1, 1},
                      StepCase{"inc_width", &FModelParams::width, 7, 8}, StepCase{"inc_height", &FModelParams::height, 50, 50},
                      StepCase{"dec_depth", &FModelParams::depth, 1, 1}, StepCase{"inc_colors", &FModelParams::colors, 6, 6},
                      StepCase{"dec_colors", &FModelParams::colors, 1, 1},
                      StepCase{"inc_minmatch", &FModelParams::minMatch, 2147483647, 2147483647},
                      StepCase{"dec_minmatch", &FModelParams::minMatch, 1, 1},
                      StepCase{"inc_startheight", &FModelParams::startHeight, 30, 30},
                      StepCase{"dec_startheight", &FModelParams::startHeight, 0, 0},
                      StepCase{"inc_speed", &FModelParams::minSpeed, 20, 20}, StepCase{"dec_speed", &FModelParams::maxSpeed, 0, 0},
                      StepCase{"inc_gravity", &FModelParams::gravity, 40, 40},
                      StepCase{"inc_rotation", &FModelParams::rotationType, 3, 3},
                      StepCase{"dec_rotation", &FModelParams::rotationType, 0, 0},
                      StepCase{"inc_rotation_speed", &FModelParams::autoRotationSpeed, 10, 10}),
    [](const ::testing::TestParamInfo<StepCase>& info) {
        // Gives names such as inc_width_from_7, and inc_minmatch_from_max for the int32 maximum.
        return std::string(info.param.event) + "_from_" + (info.param.start == 2147483647 ? std::string("max") : std::to_string(info.param.start));
    });

TEST_F(ArcadeSetup, SpeedStepsMoveBothSpeedsAndBoardsAreOneOrTwo)
{
    FArcadeDlg* dlg = Open();
    First()->minSpeed = 3;
    First()->maxSpeed = 9;
    // One speed step moves both ends of the range together: 3 to 9 becomes 4 to 10.
    PressEvent(dlg, "inc_speed");
    EXPECT_EQ(First()->minSpeed, 4);
    EXPECT_EQ(First()->maxSpeed, 10);
    // Two increments still leave two boards, so the count stops at 2. One decrement brings it back
    // to 1.
    PressEvent(dlg, "inc_fig_count");
    PressEvent(dlg, "inc_fig_count");
    EXPECT_EQ(app->GetLevelSettings()->GetModelCount(), 2);
    PressEvent(dlg, "dec_fig_count");
    EXPECT_EQ(app->GetLevelSettings()->GetModelCount(), 1);
}

TEST_F(ArcadeSetup, ShapesWrapBothWaysAndTheBoardFitsTheShape)
{
    FArcadeDlg* dlg = Open();
    const int32_t last = FShapeTable::GetCount() - 1;
    // From shape 0 a step back wraps to the last index, GetCount() - 1. The next_shape presses
    // below wrap forward to 0 and then go on to 1.
    PressEvent(dlg, "prev_shape");
    EXPECT_EQ(First()->shapeIndex, last);
    EXPECT_EQ(First()->GetFormHolder()->GetName(), FShapeTable::Get(last)->GetName());
    // The index and the form are checked straight after the press. The name label is read only
    // after a frame.
    Step();
    std::string want;
    FormatGameString(&want, "form_name_p", FShapeTable::Get(last)->GetName().c_str());
    EXPECT_EQ(Label(dlg, "FormName"), want);
    // The board takes the sizes of its shape, within 1 to 50.
    EXPECT_EQ(First()->width, std::clamp(First()->GetFormHolder()->GetSizeX(), 1, 50));
    EXPECT_EQ(First()->depth, std::clamp(First()->GetFormHolder()->GetSizeZ(), 1, 50));
    PressEvent(dlg, "next_shape");
    EXPECT_EQ(First()->shapeIndex, 0);
    PressEvent(dlg, "next_shape");
    EXPECT_EQ(First()->shapeIndex, 1);
}

TEST_F(ArcadeSetup, TasksWrapAndEveryKindGetsOneRowPerParameter)
{
    FArcadeDlg* dlg = Open();
    // From the time task (kind 0) back to kind 9, then forward through every kind to 0 again.
    PressEvent(dlg, "prev_task");
    // Kind 9 is the one before the time task's kind 0, so there are ten kinds. The loop visits 0
    // through 9 in turn.
    EXPECT_EQ(Task()->GetType(), 9);
    for (int32_t kind = 0; kind < 10; ++kind) {
        PressEvent(dlg, "next_task");
        ASSERT_EQ(Task()->GetType(), kind);
        // Changing kind replaces the task rather than adding one.
        ASSERT_EQ(app->GetLevelSettings()->GetTasks().size(), 1u);
        const int32_t count = Task()->GetParamCount();
        EXPECT_EQ(dlg->GetRowCount(), count) << "kind " << kind;
        const std::vector<CKEMUIStatic*> names = RowLabels(dlg, 400.0f);
        ASSERT_EQ(int32_t(names.size()), count) << "kind " << kind;
        for (int32_t i = 0; i < count; ++i) {
            std::string name;
            Task()->GetParamName(i, &name);
            EXPECT_EQ(names[size_t(i)]->GetText(), name);
            // Rows are 20 apart from 350, so row 2 stands at 390.
            EXPECT_FLOAT_EQ(names[size_t(i)]->GetY(), 350.0f + 20.0f * float(i));
            // The tag is the row index. The parameter test relies on this to find row 0's button.
            EXPECT_EQ(names[size_t(i)]->GetTag(), i);
        }
    }
    // The templates stay hidden where the layout put them.
    EXPECT_FALSE(dlg->FindChild("PropName")->IsVisible());
}

TEST_F(ArcadeSetup, ParameterButtonsStepTheirRowAndShowTheNewValue)
{
    FArcadeDlg* dlg = Open();
    ASSERT_GT(Task()->GetParamCount(), 0);
    // Column 520 holds the value labels, in row order.
    const std::vector<CKEMUIStatic*> values = RowLabels(dlg, 520.0f);
    ASSERT_FALSE(values.empty());
    std::string before, after;
    Task()->GetParamValue(0, &before);
    CKEMUIControl* next = nullptr;
    // The visible control at x 600 with tag 0 is row 0's step button. If several match, the last
    // one in child order is kept.
    for (int32_t i = 0; i < dlg->GetChildCount(); ++i)
        if (dlg->GetChild(i)->GetX() == 600.0f && dlg->GetChild(i)->GetTag() == 0 && dlg->GetChild(i)->IsVisible())
            next = dlg->GetChild(i);
    ASSERT_NE(next, nullptr);
    CKEMUINotifyPressed pressed(next);
    // The press goes to the dialog as a pressed notification from that control, since the button
    // is found by tag and not by an event word.
    dlg->Notify(&pressed);
    Task()->GetParamValue(0, &after);
    EXPECT_NE(after, before);
    // The value label already shows the new value without a frame in between.
    EXPECT_EQ(values[0]->GetText(), after);
}

TEST_F(ArcadeSetup, StartCopiesTheFirstBoardIntoTheSecondAndOpensTheGameDialog)
{
    FArcadeDlg* dlg = Open();
    // The set-up has two boards and shape 1 before the start event, which is named after the game
    // dialog's file.
    PressEvent(dlg, "inc_fig_count");
    PressEvent(dlg, "next_shape");
    First()->colors = 4;
    First()->gravity = 12;
    PressEvent(dlg, "game_dialog.xml");
    FLevelSettings* s = app->GetLevelSettings();
    ASSERT_EQ(s->GetModelCount(), 2);
    const FModelParams* second = s->GetModel(1);
    EXPECT_EQ(second->width, First()->width);
    EXPECT_EQ(second->colors, 4);
    EXPECT_EQ(second->gravity, 12);
    EXPECT_EQ(second->shapeIndex, 1);
    ASSERT_NE(second->GetFormHolder(), nullptr);
    // The second board gets its own form holder, not the first board's pointer.
    EXPECT_NE(second->GetFormHolder(), First()->GetFormHolder());
    EXPECT_LT(s->GetModelOffset(0)->x, s->GetModelOffset(1)->x); // side by side
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->GetModel()->GetModelCount(), 2);
    Step();
    EXPECT_EQ(TopName(), "GameDlg");

    // Leaving the level uncovers the set-up with its values as they were.
    Level()->GetStatistics()->AddScore(4321);
    UI().CloseTo("");
    Steps(2);
    EXPECT_EQ(Top(), dlg);
    // The score added during the level is carried back into the shared lastScore when the level is
    // left.
    EXPECT_EQ(app->GetShared().lastScore, 4321);
    EXPECT_EQ(First()->colors, 4);
}

TEST_F(ArcadeSetup, AfterAQuestLevelArcadeHasItsOwnBackdropValuesAndThresholds)
{
    app->LoadColorGroups();
    Player(1, 1);
    // A quest level is played first so that its own backdrop is in the settings before arcade
    // starts.
    app->StartQuestLevel(0);
    ASSERT_NE(Level(), nullptr);
    FLevelSettings* s = app->GetLevelSettings();
    ASSERT_STRNE(s->GetBackground(), "") << "the quest level has a backdrop of its own";
    app->DestroyLevel();

    app->SetGameMode(Brevant::MODE_ARCADE);
    FArcadeDlg* dlg = Open();
    PressEvent(dlg, "game_dialog.xml");
    ASSERT_NE(Level(), nullptr);
    // A default-constructed FLevelSettings gives the values that arcade is expected to restore.
    const FLevelSettings fresh;
    EXPECT_STREQ(s->GetBackground(), "arcadeback.xml");
    EXPECT_EQ(s->GetCameraZ(), fresh.GetCameraZ());
    EXPECT_EQ(s->GetCameraRotationX(), fresh.GetCameraRotationX());
    EXPECT_EQ(s->GetTime(), fresh.GetTime());
    EXPECT_EQ(s->GetLinesPerMiss(), fresh.GetLinesPerMiss());
    // The default board: 5 x 10 x 5 cells in three colours, thresholds in percent of them.
    const FColorGroup& record = ColorGroupFor(app->GetColorGroups(), 3);
    ASSERT_TRUE(record.percents);
    // For example, a record of 10 percent would give 250 * 10 / 100 = 25 cells.
    EXPECT_EQ(s->GetHugeGroup(), 250 * record.huge / 100);
    EXPECT_EQ(s->GetBigGroup(), 250 * record.big / 100);
}

struct GroupCase {
    int32_t size;
    const char* label;  // the floating text of the removal
    const char* sound;  // the group sound, or null
};
class ArcadeGroups : public ArcadeSetup, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ArcadeGroups, OnTheDefaultBoardScoreAndLabelFollowTheColourGroupRecords)
{
    app->LoadColorGroups();
    FArcadeDlg* dlg = Open();
    // The default board, held still: its size and colours are what the thresholds depend on.
    First()->minSpeed = First()->maxSpeed = 0;
    First()->startHeight = 0;
    First()->rotationType = 0;
    PressEvent(dlg, "game_dialog.xml");
    ASSERT_NE(Level(), nullptr);
    // With these thresholds the cases sit around them: 10 is below 25, 26 is above it, and 51 is
    // above 50.
    ASSERT_EQ(app->GetLevelSettings()->GetBigGroup(), 25);
    ASSERT_EQ(app->GetLevelSettings()->GetHugeGroup(), 50);

    // Whole layers of colour 0 from the floor up, the rest in a row on top; two lone cubes of
    // other colours keep the board from being cleared.
    Board* board = BoardOf();
    auto& c = board->container;
    int32_t placed = 0;
    // Fills from y 0 upward, row by row in z and cell by cell in x, until size cubes are placed.
    // On the 5 by 5 default floor, 26 fills one layer and puts one cube above it.
    for (int32_t y = 0; placed < GetParam().size; ++y)
        for (int32_t z = -c.originZ; z < c.D - c.originZ && placed < GetParam().size; ++z)
            for (int32_t x = -c.originX; x < c.W - c.originX && placed < GetParam().size; ++x, ++placed)
                c.AddCube(x, y, z, 0);
    // The two lone cubes sit at height 5 in opposite corners, in colours 1 and 2, so neither joins
    // the colour-0 group.
    c.AddCube(-c.originX, 5, -c.originZ, 1);
    c.AddCube(c.W - c.originX - 1, 5, c.D - c.originZ - 1, 2);
    PlayUntilIdle();
    Steps(20); // settled

    // Projects a point on the first floor row filled onto the screen, so the click lands on the
    // colour-0 group for every size.
    const CKEMVector3 centre = CKEMVector3(0.0f, 0.0f, static_cast<float>(-c.originZ)) * board->cubeSize * board->boardMatrix;
    float sx, sy;
    screen.Project(centre, &sx, &sy);
    // Move, press and release each get their own frame, which makes one click.
    input.SetMouse(sx, sy);
    Step();
    input.SetButton(0, true);
    Step();
    input.SetButton(0, false);
    Step();
    FStatistics* stats = Level()->GetStatistics();
    ASSERT_EQ(stats->GetBiggestGroup(), GetParam().size) << "the group under the pointer was removed";
    EXPECT_EQ(stats->GetScore(), GroupBasePoints(GetParam().size)) << "the first group scores its base points";
    std::string shown;
    // All floating texts are joined, so the no-label case expects an empty string.
    for (int32_t i = 0; i < Level()->GetFloatingTexts().GetCount(); ++i)
        shown += Level()->GetFloatingTexts().Get(i).text;
    EXPECT_EQ(shown, GetParam().label);
    for (const char* sound : {"big_group0", "big_group1"})
        EXPECT_EQ(Mixer().Count(sound), GetParam().sound && std::string(sound) == GetParam().sound ? 1 : 0) << sound;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ArcadeGroups,
                         ::testing::Values(GroupCase{10, "", nullptr}, GroupCase{26, "BIG!", "big_group0"},
                                           GroupCase{51, "HUGE!", "big_group1"}),
                         [](const ::testing::TestParamInfo<GroupCase>& info) {
                             return "Of" + std::to_string(info.param.size);
                         });

TEST_F(ArcadeSetup, AConfirmationClosesToItsTargetAndBackClosesTheTopOnly)
{
    FArcadeDlg* dlg = Open();
    StandIn("test_popup.xml", "Popup");
    UI().ShowDialog("test_popup.xml", dlg, 0, nullptr, nullptr);
    Step();
    ASSERT_EQ(TopName(), "Popup");
    // The event is sent to the set-up dialog while the popup is on top. The word after the colon
    // names the target to close to: "back" and no target both leave the set-up on top, while
    // MainDlg closes to that dialog.
    PressEvent(dlg, "confirm_yes:back");
    Steps(2);
    EXPECT_EQ(Top(), dlg);
    PressEvent(dlg, "confirm_yes");
    Steps(2);
    EXPECT_EQ(Top(), dlg);
    PressEvent(dlg, "confirm_yes:MainDlg");
    Steps(2);
    EXPECT_EQ(TopName(), "MainDlg");
}

TEST_F(ArcadeSetup, ThePlaneShowsTheApplicationsLevelSettings)
{
    FArcadeDlg* dlg = Open();
    auto* plane = dynamic_cast<FPlane*>(dlg->FindChild("form_plane"));
    ASSERT_NE(plane, nullptr);
    // The plane holds the very same settings object as the application, not a copy.
    EXPECT_EQ(plane->GetLevelSettings(), app->GetLevelSettings());
}

} // namespace
