// The level description over the map: its task buttons from the profile's
// record, the default choice, the presses it passes to the map, and the
// display-only form that closes at once with its fade to the cube.
#include "tests/game/screens/MapTestKit.h"

#include "engine/ui/CKEMUIStatic.h"
#include "engine/ui/CKEMUIMessage.h"
#include "engine/ui/CKEMUITransAnimBase.h"
#include "game/FTaskBase.h"
#include "game/screens/CKEMUITFadeToCube.h"
#include "game/FDialogFiles.h"
#include "game/screens/FLevelDescDlg.h"
#include "game/screens/FMapDlg.h"
#include "game/screens/FTaskButton.h"

#include <cmath>
#include <string>

using namespace maptest;

namespace {

// "TestOwnerDlg": a dialog that counts the presses its popups pass to it.
class TestOwnerDlg : public CKEMUIDialog {
public:
    explicit TestOwnerDlg(CKEMUIControl* parent) : CKEMUIDialog(parent) {}
    CKEMUI_DECLARE_CLASS();
    // Records every press and double-click sent to it, as the sender's event, or "" when there is
    // no sender. Returning 1 keeps these from the base dialog. Every other message goes to the
    // base dialog.
    int32_t OnMessage(CKEMUIMessage* message) override
    {
        if (message->type == CKEMUI_MSG_NOTIFY && static_cast<CKEMUINotify*>(message)->code == CKEMUI_NOTIFY_PRESSED) {
            presses.push_back(message->sender ? message->sender->GetEvent() : "");
            return 1;
        }
        if (message->type == CKEMUI_MSG_NOTIFY &&
            static_cast<CKEMUINotify*>(message)->code == CKEMUI_NOTIFY_DOUBLE_CLICK) {
            doubleClicks.push_back(message->sender ? message->sender->GetEvent() : "");
            return 1;
        }
        return CKEMUIDialog::OnMessage(message);
    }
    std::vector<std::string> presses, doubleClicks;
};
// Registering the class name lets classname="TestOwnerDlg" in the XML below create this dialog.
CKEMUI_IMPLEMENT_CLASS(TestOwnerDlg, "TestOwnerDlg", CKEMUI_KIND_DIALOG);

class FLevelDescDlgTest : public MapTest {
protected:
    // The owner (the map or the test owner) first, then the popup over it.
    FLevelDescDlg* Open(CKEMUIDialog* owner, void* userData = nullptr)
    {
        CKEMUIDialog* shown = nullptr;
        // userData is null for the usual form. The fly-mode test passes a map cube record here
        // instead.
        UI().ShowDialog(FDialogFiles::kLevelDescDialog, owner, 0, userData, &shown);
        Settle();
        return dynamic_cast<FLevelDescDlg*>(shown);
    }
    void SetUp() override
    {
        // A plain dialog file for the test owner, beside the game's.
        FILE* file = std::fopen((scratch.Path() / "test_owner.xml").c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("<class classname=\"TestOwnerDlg\" name=\"Owner\" width=\"800\" height=\"600\"/>\n", file);
        std::fclose(file);
        ownerFile = (scratch.Path() / "test_owner.xml").string();
    }
    TestOwnerDlg* OpenTestOwner()
    {
        // The dialog folder is cleared so that the full path loads, then set back so later game
        // dialogs come from the media folder.
        UI().SetDialogFolder("");
        UI().ShowFirstDialog(ownerFile.c_str());
        UI().SetDialogFolder("media\\dialogs\\");
        Settle();
        return dynamic_cast<TestOwnerDlg*>(Top());
    }
    // Level 1-1 with its easy task done, the popup open over the test owner.
    FLevelDescDlg* OpenOverOwnerWithEasyDone(TestOwnerDlg*& owner)
    {
        MakeApp(false);
        // Marking the first task of level 1-1 done is what opens the second task.
        profile->FindLevelRecord(1, 1)->tasks[0].done = 1;
        profile->SetPosition(1, 1, 0);
        owner = OpenTestOwner();
        return Open(owner);
    }
    std::string ownerFile;
};

} // namespace

TEST_F(FLevelDescDlgTest, AFirstTaskDoneOpensTheSecondAndChoosesIt)
{
    MakeApp(false);
    FProfileLevelRecord* record = profile->FindLevelRecord(1, 1);
    ASSERT_NE(record, nullptr);
    record->tasks[0].done = 1;
    record->tasks[0].best = 12;
    profile->SetPosition(1, 1, 0);
    TestOwnerDlg* owner = OpenTestOwner();
    ASSERT_NE(owner, nullptr);
    FLevelDescDlg* desc = Open(owner);
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->GetCaption(), "World 1, level 1");

    FTaskButton* b[3] = {desc->GetTaskButton(0), desc->GetTaskButton(1), desc->GetTaskButton(2)};
    for (FTaskButton* button : b)
        ASSERT_NE(button, nullptr);
    EXPECT_TRUE(b[0]->IsEnabled());
    EXPECT_TRUE(b[1]->IsEnabled());
    // The third task stays disabled and locked until the second is done.
    EXPECT_FALSE(b[2]->IsEnabled());
    EXPECT_EQ(b[0]->IsLocked(), 0);
    EXPECT_EQ(b[0]->IsDone(), 1);
    EXPECT_EQ(b[1]->IsLocked(), 0);
    EXPECT_EQ(b[2]->IsLocked(), 1);

    // The highest open task is chosen: it has the focus, the map hears of it and the description shows it.
    EXPECT_EQ(desc->GetSelected(), b[1]);
    EXPECT_TRUE(b[1]->HasFocus());
    // Choosing the default task sends the owner a press with that task's event, "medium".
    EXPECT_EQ(owner->presses, std::vector<std::string>{"medium"});
    std::string text;
    b[1]->GetTask()->GetDescription(&text, nullptr);
    auto* label = dynamic_cast<CKEMUIStatic*>(desc->FindChild("task_desc"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), text);

    // It glows: dark at once, brightest 0.63 s later.
    const float start = app->GetDrawnTime();
    EXPECT_NEAR(desc->DescriptionGlowAt(start), 0.0f, 1e-3f);
    EXPECT_NEAR(desc->DescriptionGlowAt(start + 0.6283f), 0.3f, 1e-3f);
}

TEST_F(FLevelDescDlgTest, ANewPlayerHasOnlyTheFirstTaskOpen)
{
    MakeApp(false);
    profile->SetPosition(1, 1, 0);
    FLevelDescDlg* desc = Open(OpenTestOwner());
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->GetSelected(), desc->GetTaskButton(0));
    EXPECT_FALSE(desc->GetTaskButton(1)->IsEnabled());
    EXPECT_EQ(desc->GetTaskButton(1)->IsLocked(), 1);
    EXPECT_EQ(desc->GetTaskButton(2)->IsLocked(), 1);
}

TEST_F(FLevelDescDlgTest, ALevelWithOneTaskShowsOneButton)
{
    MakeApp(false);
    profile->AddLevelRecord(100, 1);
    profile->SetPosition(100, 1, 0);
    FLevelDescDlg* desc = Open(OpenTestOwner());
    ASSERT_NE(desc, nullptr);
    ASSERT_NE(desc->GetTaskButton(0), nullptr);
    // A one-task level has no second or third button, and their layout slots are hidden.
    EXPECT_EQ(desc->GetTaskButton(1), nullptr);
    EXPECT_EQ(desc->GetTaskButton(2), nullptr);
    EXPECT_FALSE(desc->FindChild("task_btn1")->IsVisible());
    EXPECT_FALSE(desc->FindChild("task_btn2")->IsVisible());
}

TEST_F(FLevelDescDlgTest, ATaskPressReachesTheOwnerTwiceAndPlayClosesThePopup)
{
    TestOwnerDlg* owner = nullptr;
    FLevelDescDlg* desc = OpenOverOwnerWithEasyDone(owner);
    ASSERT_NE(desc, nullptr);
    // The presses from opening are cleared, so only the clicks below are counted.
    owner->presses.clear();

    ClickControl(desc->GetTaskButton(0));
    // One click on a task shows up at the owner twice, and the popup stays open.
    EXPECT_EQ(owner->presses, (std::vector<std::string>{"easy", "easy"}));
    EXPECT_EQ(desc->GetSelected(), desc->GetTaskButton(0));
    Settle();
    EXPECT_EQ(Top(), desc);

    owner->presses.clear();
    ClickControl(desc->FindChild("hint_help"));
    // The help button is handed on without closing the popup, while "play" closes it.
    EXPECT_EQ(owner->presses, std::vector<std::string>{"show_help"});
    Settle();
    EXPECT_EQ(Top(), desc);

    owner->presses.clear();
    ClickControl(desc->FindChild("play"));
    EXPECT_EQ(owner->presses, std::vector<std::string>{"play"});
    Settle();
    EXPECT_EQ(Top(), owner);
}

TEST_F(FLevelDescDlgTest, ADoubleClickOnATaskClosesThePopupAndTellsTheOwner)
{
    TestOwnerDlg* owner = nullptr;
    FLevelDescDlg* desc = OpenOverOwnerWithEasyDone(owner);
    ASSERT_NE(desc, nullptr);
    CKEMUINotifyDoubleClick twice(desc->GetTaskButton(1));
    // The double-click is sent to the popup, which passes it on with the task's event and then
    // closes.
    desc->Notify(&twice);
    EXPECT_EQ(owner->doubleClicks, std::vector<std::string>{"medium"});
    Settle();
    EXPECT_EQ(Top(), owner);
}

TEST_F(FLevelDescDlgTest, InFlyModeThePopupIgnoresTheMouseAndClosesAtItsFirstUpdate)
{
    MakeApp(false);
    profile->SetPosition(1, 1, 0);
    TestOwnerDlg* owner = OpenTestOwner();
    // The record's 400, 300 and 48 by 48 place the fade's target at the cube's corner, 400 − 24
    // and 300 − 24.
    FMapCubeRecord record{1, 400.0f, 300.0f, 48.0f, 48.0f, 7};
    CKEMUIDialog* shown = nullptr;
    UI().ShowDialog(FDialogFiles::kLevelDescDialog, owner, 0, &record, &shown);
    auto* desc = dynamic_cast<FLevelDescDlg*>(shown);
    ASSERT_NE(desc, nullptr);
    EXPECT_TRUE(desc->IsFlyMode());
    EXPECT_FALSE(desc->FindChild("play")->IsVisible());
    EXPECT_FALSE(desc->FindChild("task_desc")->IsVisible());
    // In fly mode the popup is 40 px shorter at the top and at the bottom: y = 100 and height =
    // 400.
    EXPECT_FLOAT_EQ(desc->GetY(), 60.0f + 40.0f);
    EXPECT_FLOAT_EQ(desc->GetHeight(), 480.0f - 80.0f);
    ASSERT_NE(desc->GetFade(), nullptr);
    EXPECT_FLOAT_EQ(desc->GetFade()->targetPosition.x, 400.0f - 24.0f);
    EXPECT_FLOAT_EQ(desc->GetFade()->targetPosition.y, 300.0f - 24.0f);

    Step();  // pushed and at once asked to close
    ASSERT_EQ(UI().GetStackSize(), 2);
    // Mouse input while the popup closes must reach neither the popup nor the owner.
    Mouse(CKEM_INPUT_MOVED, 200, 200);
    Mouse(CKEM_INPUT_PRESSED, 200, 200);
    Mouse(CKEM_INPUT_RELEASED, 200, 200);
    EXPECT_TRUE(owner->presses.empty());
    // The fade runs half a second, then the popup is gone.
    Run(0.45f);
    EXPECT_EQ(UI().GetStackSize(), 2);
    // At 0.65 s the half-second fade has ended, and after settling only the owner remains.
    Run(0.2f);
    Settle();
    EXPECT_EQ(UI().GetStackSize(), 1);
    EXPECT_EQ(Top(), owner);
}

// The fade at a stepped quarter second: half way in time, s = sqrt(0.5) of the way in place.
TEST(CKEMUITFadeToCube, ShrinksTheBoxOntoTheCubeAndFollowsTheMap)
{
    TestBrevant app;
    CKEMUIDialog dialog(nullptr);
    dialog.SetPosition(50, 100);
    CKEMUITFadeToCube fade;
    fade.targetPosition = CKEMVector2(376, 276);
    fade.targetSize = CKEMVector2(48, 48);
    fade.Start(&dialog);
    // The start box runs from (−100, −150) to (400, 350), 500 by 500.
    EXPECT_FLOAT_EQ(fade.startPosition.x, -100.0f);
    EXPECT_FLOAT_EQ(fade.startPosition.y, -150.0f);
    EXPECT_FALSE(fade.IsFinished());

    // The map scrolls by 10 pixels in each of the two frames.
    app.GetShared().mapScrollStep = {0, 10};
    CKEMUITransState state;
    // Two frames of 0.125 s make 0.25 s, half the fade's time, which gives s = √0.5 ≈ 0.707.
    CKEMUIRedrawTransMsg frame(0.125f);
    fade.Apply(frame, &dialog, state);
    // The state is reset so that only the second frame's transform and colour are checked.
    state = CKEMUITransState();
    fade.Apply(frame, &dialog, state);
    const float s = std::sqrt(0.5f);
    EXPECT_FLOAT_EQ(fade.targetPosition.y, 296.0f);
    // Each value blends from the start box towards the moving cube: x ≈ 376·0.707 − 100·0.293 ≈
    // 236.6, y ≈ 296·0.707 − 150·0.293 ≈ 165.4, and width ≈ 48·0.707 + 500·0.293 ≈ 180.4.
    const float x = 376 * s + -100 * (1 - s), y = 296 * s + -150 * (1 - s);
    const float w = 48 * s + 500 * (1 - s), h = 48 * s + 500 * (1 - s);
    // The start box's corners land on the moving box.
    CKEMVector3 topLeft(-100, -150, 0), bottomRight(400, 350, 0);
    CKEMVector3 a = topLeft, b = bottomRight;
    a *= state.transform;
    b *= state.transform;
    EXPECT_NEAR(a.x, x, 1e-3);
    EXPECT_NEAR(a.y, y, 1e-3);
    EXPECT_NEAR(b.x - a.x, w, 1e-3);
    EXPECT_NEAR(b.y - a.y, h, 1e-3);
    EXPECT_NEAR(fade.color.a, 1 - s, 1e-5);
    // The fade's alpha is 1 − s ≈ 0.293, while the drawn alpha falls faster, as 1 − 1.2·s ≈ 0.152,
    // and never goes below 0.
    EXPECT_NEAR(state.color.a, std::max(0.0f, 1 - 1.2f * s), 1e-5);

    // A further 0.26 s brings the total to 0.51 s, past the half second, so the fade is finished.
    CKEMUIRedrawTransMsg rest(0.26f);
    fade.Apply(rest, &dialog, state);
    EXPECT_TRUE(fade.IsFinished());
}
