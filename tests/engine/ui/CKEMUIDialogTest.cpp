// The dialog base driven as a player would, through the interface manager's
// input: navigation keys move the focus among the children of a dialog file,
// a dialog with the mouse switched off still gets keys, exclusive input hides
// the dialogs below, and the confirm dialog closes on any press and hands it
// to its owner.
#include "tests/engine/ui/CKEMUIStackKit.h"
#include "tests/engine/ui/UITestControls.h"
#include "engine/CKEMStringTable.h"
#include "engine/ui/CKEMUIDialogConfirm.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace {

// Scan codes and the commands the input manager's default bindings give them.
struct Key {
    int32_t code, command;
};
const Key kUp = {200, 1}, kDown = {208, 2}, kLeft = {203, 3}, kRight = {205, 4}, kTab = {15, 7}, kSpace = {57, 11};

class CKEMUIDialogNav : public ::testing::Test {
protected:
    void SetUp() override
    {
        Journal().clear();
        ui.SetDialogFolder("dialogs/");
    }

    CKEMUIDialog* Open(const char* file, CKEMUIDialog* owner = nullptr)
    {
        CKEMUIDialog* dialog = nullptr;
        ui.ShowDialog(file, owner, 0, nullptr, &dialog);
        clock.Frame();
        EXPECT_NE(dialog, nullptr) << file;
        return dialog;
    }

    // The navigation dialog: every child can take the focus (the hidden one aside).
    CKEMUIDialog* OpenNav()
    {
        CKEMUIDialog* dialog = Open("nav.xml");
        for (int32_t i = 0; dialog && i < dialog->GetChildCount(); ++i)
            static_cast<TestControl*>(dialog->GetChild(i))->focusable = 1;
        return dialog;
    }
    static TestControl* Eater(CKEMUIDialog* dialog) { return static_cast<TestControl*>(dialog->FindChild("eater")); }

    void Press(Key key)
    {
        CKEMInputEvent down = {CKEM_INPUT_KEYBOARD, CKEM_INPUT_PRESSED, key.code, 0, 0, key.command};
        ui.OnInput(&down);
        CKEMInputEvent up = {CKEM_INPUT_KEYBOARD, CKEM_INPUT_RELEASED, key.code, 0, 0, 0};
        ui.OnInput(&up);
    }

    void Click(float x, float y)
    {
        CKEMInputEvent down = {CKEM_INPUT_MOUSE, CKEM_INPUT_PRESSED, 0, x, y, 0};
        ui.OnInput(&down);
        CKEMInputEvent up = {CKEM_INPUT_MOUSE, CKEM_INPUT_RELEASED, 0, x, y, 0};
        ui.OnInput(&up);
    }

    static std::string Focused()
    {
        CKEMUIControl* focus = CKEMUIControl::GetFocusControl();
        return focus ? focus->GetName() : std::string("(none)");
    }

    CKEMUI ui;
    FrameClock clock{ui};
};

} // namespace

TEST_F(CKEMUIDialogNav, ShowingADialogFocusesItsDefaultChild)
{
    OpenNav();
    EXPECT_EQ(Focused(), "second");
}

TEST_F(CKEMUIDialogNav, TabFocusesTheDefaultThenTheNextFocusableChildAndWraps)
{
    OpenNav();
    CKEMUIControl::KillFocus();
    ASSERT_EQ(Focused(), "(none)");

    // The hidden child cannot take the focus and is passed over; from the last the focus wraps.
    for (const char* expected : {"second", "third", "eater", "first", "second"}) {
        Press(kTab);
        EXPECT_EQ(Focused(), expected);
    }
}

TEST_F(CKEMUIDialogNav, ArrowsMoveTheFocusBackAndForth)
{
    struct Case {
        Key key;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {kUp, "second", "first"}, {kLeft, "second", "first"}, {kDown, "second", "third"},
        {kRight, "second", "third"}, {kUp, "first", "eater"},  // wraps backwards
        {kDown, "third", "eater"},
    };
    CKEMUIDialog* dialog = OpenNav();
    for (const Case& c : cases) {
        dialog->FindChild(c.from)->SetFocus();
        ASSERT_EQ(Focused(), c.from);
        Press(c.key);
        EXPECT_EQ(Focused(), c.to) << c.from << " key " << c.key.code;
    }
}

TEST_F(CKEMUIDialogNav, ArrowsWithoutAFocusedChildDoNothing)
{
    OpenNav();
    CKEMUIControl::KillFocus();
    for (Key key : {kUp, kDown, kLeft, kRight}) {
        Press(key);
        EXPECT_EQ(Focused(), "(none)") << key.code;
    }
}

TEST_F(CKEMUIDialogNav, AKeyTheFocusedControlTakesIsNotUsedToNavigate)
{
    CKEMUIDialog* dialog = OpenNav();
    // Like an edit box, it takes the keys going down.
    TestControl* eater = Eater(dialog);
    eater->takes.insert(CKEMUI_MSG_KEYBOARD_KEY_DOWN);
    eater->SetFocus();
    Press(kDown);
    Press(kTab);
    EXPECT_EQ(Focused(), "eater");
    int32_t eaten = 0;
    for (int32_t type : eater->received)
        eaten += type == CKEMUI_MSG_KEYBOARD_KEY_DOWN;
    EXPECT_EQ(eaten, 2);
}

TEST_F(CKEMUIDialogNav, WithTheMouseOffADialogIgnoresClicksButGetsKeys)
{
    auto* dialog = static_cast<RecordingDialog*>(Open("plain.xml"));
    Click(150, 150);
    EXPECT_EQ(dialog->mouseDowns, 1);

    dialog->SetMouseEnabled(false);
    Click(150, 150);
    Press(kSpace);
    EXPECT_EQ(dialog->mouseDowns, 1);
    EXPECT_EQ(dialog->keysDown, 1);
}

TEST_F(CKEMUIDialogNav, ExclusiveInputIsTheDefaultAndHidesTheDialogsBelow)
{
    auto* bottom = static_cast<RecordingDialog*>(Open("plain.xml"));
    EXPECT_TRUE(bottom->IsExclusiveInput());
    EXPECT_FALSE(bottom->IsExclusiveDraw());

    auto* top = static_cast<RecordingDialog*>(Open("see_through.xml"));
    EXPECT_FALSE(top->IsExclusiveInput());
    Press(kSpace);
    EXPECT_EQ(top->keysDown, 1);
    EXPECT_EQ(bottom->keysDown, 1);

    auto* cover = static_cast<RecordingDialog*>(Open("plain.xml"));
    Press(kSpace);
    EXPECT_EQ(cover->keysDown, 1);
    EXPECT_EQ(top->keysDown, 1);
    EXPECT_EQ(bottom->keysDown, 1);
}

struct ConfirmCase {
    const char* what;
    bool ownerTakes;
    float x;
    const char* event;
};

TEST_F(CKEMUIDialogNav, TheConfirmDialogAnswersEveryPressAndClosesTheTopDialog)
{
    const ConfirmCase cases[] = {
        {"owner ignores yes", false, 270, "yes"},
        {"owner takes no", true, 530, "no"},
    };
    auto* owner = static_cast<RecordingDialog*>(Open("base.xml"));
    for (const ConfirmCase& c : cases) {
        owner->takePresses = c.ownerTakes ? 1 : 0;
        CKEMUIDialog* confirm = Open("confirm.xml", owner);
        ASSERT_NE(confirm, nullptr);
        ASSERT_EQ(ui.GetStackSize(), 2) << c.what;
        Journal().clear();

        Click(c.x, 340);
        EXPECT_EQ(JournalOf("base"), (std::vector<std::string>{std::string("Pressed ") + c.event})) << c.what;
        EXPECT_EQ(TestPresser::lastHandledBy, confirm) << c.what;
        clock.Frame();
        EXPECT_EQ(ui.GetStackSize(), 1) << c.what;
    }
}

TEST_F(CKEMUIDialogNav, ReadsItsFlagsCaptionAndTransitionsFromItsFile)
{
    CKEMUIDialog* dialog = Open("attributes.xml");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsExclusiveDraw());
    EXPECT_FALSE(dialog->IsExclusiveInput());
    EXPECT_TRUE(dialog->IsCaptionShown());
    EXPECT_EQ(dialog->GetCaption(), "Options");
    // A file that is missing or is no transition leaves that kind without one.
    EXPECT_NE(dialog->GetTransition(CKEMUI_TRANS_TO), nullptr);
    EXPECT_EQ(dialog->GetTransition(CKEMUI_TRANS_FROM), nullptr);
    EXPECT_EQ(dialog->GetTransition(CKEMUI_TRANS_BACK_TO), nullptr);
    EXPECT_EQ(dialog->GetTransition(CKEMUI_TRANS_BACK_FROM), nullptr);
    // Its place on the screen is its own position.
    float x = 0, y = 0;
    dialog->GetScreenPosition(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);

    // "cap_id" wins over "cap": the string table's text, or its "???" for an id it does not hold.
    CKEMStringTable table;
    table.Load("dialogs/captions.xml");
    CKEMUIDialog* captioned = Open("caption_id.xml");
    ASSERT_NE(captioned, nullptr);
    EXPECT_EQ(captioned->GetCaption(), "Game options");
    CKEMUIDialog* unknown = Open("caption_unknown.xml");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetCaption(), "???");
}

TEST_F(CKEMUIDialogNav, TransitionStatusIsRunningOnlyWhileTheCurrentTransitionRuns)
{
    CKEMUIDialog* dialog = Open("popup.xml");
    ASSERT_NE(dialog, nullptr);
    CKEMUITransStatusMsg before;
    EXPECT_EQ(dialog->OnMessage(&before), 1);
    EXPECT_EQ(before.status, 0);

    CKEMUITransStartMsg start(CKEMUI_TRANS_TO);
    dialog->HandleMessage(&start);
    EXPECT_EQ(dialog->GetCurrentTransition(), dialog->GetTransition(CKEMUI_TRANS_TO));
    CKEMUITransStatusMsg running;
    dialog->HandleMessage(&running);
    EXPECT_EQ(running.status, 1);
    CKEMUIRedrawTransMsg drawn(0.25f);
    dialog->HandleMessage(&drawn);
    CKEMUITransStatusMsg finished;
    dialog->HandleMessage(&finished);
    EXPECT_EQ(finished.status, 0);
}
