// The conventions every game screen shares: the confirm popup, the Escape
// handler and the blank trimmer, over a bare interface manager.
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIClassRegistry.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUIMessage.h"
#include "game/screens/FConfirmDlg.h"
#include "game/screens/FScreenUtil.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace {

// "ScreenTestDialog": counts the keys it gets and keeps the event words pressed under it.
class ScreenTestDialog : public CKEMUIDialog {
public:
    explicit ScreenTestDialog(CKEMUIControl* parent) : CKEMUIDialog(parent) {}
    CKEMUI_DECLARE_CLASS();
    // Key downs are counted and consumed; a message from which PressedSender yields a control
    // records that control's event word and is consumed; everything else goes to the base dialog.
    int32_t OnMessage(CKEMUIMessage* message) override
    {
        if (message->type == CKEMUI_MSG_KEYBOARD_KEY_DOWN) {
            ++keys;
            return 1;
        }
        if (CKEMUIControl* sender = PressedSender(message)) {
            presses.push_back(sender->GetEvent());
            return 1;
        }
        return CKEMUIDialog::OnMessage(message);
    }
    int32_t keys = 0;
    std::vector<std::string> presses;
};
CKEMUI_IMPLEMENT_CLASS(ScreenTestDialog, "ScreenTestDialog", CKEMUI_KIND_DIALOG);

// "ScreenEscapeDialog": a browsing screen that leaves on Escape.
class ScreenEscapeDialog : public CKEMUIDialog {
public:
    explicit ScreenEscapeDialog(CKEMUIControl* parent) : CKEMUIDialog(parent) {}
    CKEMUI_DECLARE_CLASS();
    // Every key down is answered by EscapeCloses, so this dialog consumes all keys and leaves only
    // on the ones that close.
    int32_t OnMessage(CKEMUIMessage* message) override
    {
        if (message->type == CKEMUI_MSG_KEYBOARD_KEY_DOWN)
            return EscapeCloses(message);
        return CKEMUIDialog::OnMessage(message);
    }
};
CKEMUI_IMPLEMENT_CLASS(ScreenEscapeDialog, "ScreenEscapeDialog", CKEMUI_KIND_DIALOG);

// Keyboard codes fed to Key and CKEMUIKeyboardKeyDown.
const int32_t kEscape = 1, kEnter = 28, kSpace = 57, kA = 30;

class FScreenStack : public ::testing::Test {
protected:
    // Dialogs in the fixture are shown by bare file name from this folder; tests with their own
    // interface manager give the folder in the path.
    void SetUp() override { ui.SetDialogFolder("front/"); }

    // One frame after showing lays the dialog out before a test reads positions or clicks.
    CKEMUIDialog* Show(const char* file, CKEMUIDialog* owner = nullptr)
    {
        CKEMUIDialog* dialog = nullptr;
        ui.ShowDialog(file, owner, 0, nullptr, &dialog);
        EXPECT_NE(dialog, nullptr) << file;
        Frame();
        return dialog;
    }
    void Frame()
    {
        ui.Update(0.05f);
        ui.Draw(0.05f);
    }
    // Sends a down and an up with the same command, so a handler acting on either edge sees the
    // key.
    void Key(int32_t code, int32_t command = 0)
    {
        CKEMInputEvent down = {CKEM_INPUT_KEYBOARD, CKEM_INPUT_PRESSED, code, 0, 0, command};
        ui.OnInput(&down);
        CKEMInputEvent up = {CKEM_INPUT_KEYBOARD, CKEM_INPUT_RELEASED, code, 0, 0, command};
        ui.OnInput(&up);
    }
    // Moves to the centre of the control's screen rect, then presses and releases there; a rect
    // from 100 to 140 is clicked at 120.
    void Click(CKEMUIControl* control)
    {
        ASSERT_NE(control, nullptr);
        CKEMRect r;
        control->GetScreenRect(r);
        const float x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        for (int32_t action : {CKEM_INPUT_MOVED, CKEM_INPUT_PRESSED, CKEM_INPUT_RELEASED}) {
            CKEMInputEvent event = {CKEM_INPUT_MOUSE, action, 0, x, y, 0};
            ui.OnInput(&event);
        }
    }

    CKEMUI ui;
};

} // namespace

TEST(FScreenRegistry, ConfirmPopupIsARegisteredDialogClass)
{
    const CKEMUIClassInfo* info = CKEMUIClassRegistry::Find("FConfirmDlg");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, CKEMUI_KIND_DIALOG);
    // The created control belongs to the test, which deletes it.
    CKEMUIControl* made = info->create(nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), info);
    EXPECT_NE(dynamic_cast<FConfirmDlg*>(made), nullptr);
    delete made;
}

TEST(FScreenUtil, TrimSpacesRemovesOnlyBlanksAtBothEnds)
{
    // Only spaces count as blanks: tabs stay, even at the ends, so " \t " leaves "\t" and
    // "\tAnn\t" is untouched.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"    ", ""},
        {"  Ann  ", "Ann"},
        {"Ann", "Ann"},
        {" Ann Lee ", "Ann Lee"},
        {"\tAnn\t", "\tAnn\t"},
        {" \t ", "\t"},
        {"media\\levels\\w1l1  ", "media\\levels\\w1l1"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        TrimSpaces(text);
        EXPECT_EQ(text, c.out) << "'" << c.in << "'";
    }
}

TEST(FScreenUtil, AControlGrowsAboutItsRestingCentreAndGoesBackWhereItRested)
{
    ScreenTestDialog control(nullptr);
    control.SetPosition(100, 50);
    control.SetSize(40, 20);
    // Takes the control's place and size at this moment; later grows are measured from it.
    const FControlRest rest = FControlRest::Of(&control);

    // Growing by `by` moves each side out by it around the same centre: 5 takes x 100 to 95 and
    // width 40 to 50, and -5 shrinks the same way.
    const struct {
        float by;
        float x, y, width, height;
    } cases[] = {
        {0, 100, 50, 40, 20},
        {5, 95, 45, 50, 30},
        {-5, 105, 55, 30, 10},
    };
    for (const auto& c : cases) {
        rest.PutGrown(&control, c.by);
        EXPECT_FLOAT_EQ(control.GetX(), c.x) << c.by;
        EXPECT_FLOAT_EQ(control.GetY(), c.y) << c.by;
        EXPECT_FLOAT_EQ(control.GetWidth(), c.width) << c.by;
        EXPECT_FLOAT_EQ(control.GetHeight(), c.height) << c.by;
    }
    // Moved and resized meanwhile, it still goes back to where it rested when taken.
    control.SetPosition(3, 4);
    control.SetSize(7, 8);
    rest.PutBack(&control);
    EXPECT_FLOAT_EQ(control.GetX(), 100);
    EXPECT_FLOAT_EQ(control.GetY(), 50);
    EXPECT_FLOAT_EQ(control.GetWidth(), 40);
    EXPECT_FLOAT_EQ(control.GetHeight(), 20);
}

TEST(FScreenUtil, EscapeClosesOnlyOnAnUnboundEscapeAndTakesEveryKey)
{
    CKEMUI ui;
    struct {
        int32_t key, command;
        bool closes;
    } cases[] = {{kEscape, 0, true}, {kEscape, 5, false}, {kEnter, 0, false}, {kA, 0, false}};
    for (const auto& c : cases) {
        ui.DestroyDialogs();
        ui.ShowDialog("front/under.xml", nullptr, 0, nullptr, nullptr);
        ui.ShowDialog("front/browser.xml", nullptr, 0, nullptr, nullptr);
        ui.Update(0.05f);
        ASSERT_EQ(ui.GetStackSize(), 2);
        CKEMUIKeyboardKeyDown key(c.key, c.command);
        // Every key is reported as handled, whether or not it closes.
        EXPECT_EQ(EscapeCloses(&key), 1);
        // The close is only seen on the stack after the frames that follow.
        for (int frame = 0; frame < 3; ++frame) {
            ui.Update(0.05f);
            ui.Draw(0.05f);
        }
        EXPECT_EQ(ui.GetStackSize(), c.closes ? 1 : 2) << "key " << c.key << " command " << c.command;
    }
}

TEST_F(FScreenStack, ConfirmPopupSwallowsEveryKey)
{
    auto* under = static_cast<ScreenTestDialog*>(Show("under.xml"));
    CKEMUIDialog* popup = Show("popup.xml");
    ASSERT_NE(popup, nullptr);
    for (int32_t key : {kEscape, kEnter, kSpace, kA}) {
        CKEMUIKeyboardKeyDown down(key);
        // The popup reports each key handled, and the same keys sent through the interface must
        // not reach the dialog under it.
        EXPECT_EQ(popup->HandleMessage(&down), 1) << key;
        Key(key);
    }
    Frame();
    EXPECT_EQ(under->keys, 0);
    EXPECT_EQ(ui.GetStackSize(), 2) << "no key closes the popup";
}

TEST_F(FScreenStack, ConfirmPopupClosesOnAPressAndHandsTheEventWordToItsOwner)
{
    auto* under = static_cast<ScreenTestDialog*>(Show("under.xml"));
    CKEMUIDialog* popup = Show("popup.xml", under);
    ASSERT_NE(popup, nullptr);
    // Pressing "yes" hands "confirm_yes" to the owner given at Show, then the popup closes on the
    // next frame.
    Click(popup->FindChild("yes"));
    EXPECT_EQ(under->presses, std::vector<std::string>{"confirm_yes"});
    Frame();
    EXPECT_EQ(ui.GetStackSize(), 1);
    EXPECT_EQ(ui.GetStackDialog(0), under);
}

TEST(FScreenRegistry, ArcadePuzzleDialogIsAPlainDialog)
{
    const CKEMUIClassInfo* info = CKEMUIClassRegistry::Find("FArcadePuzzleDlg");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, CKEMUI_KIND_DIALOG);
    // Registered with the plain dialog's create function, so no behaviour of its own is attached.
    EXPECT_EQ(info->create, CKEMUIClassRegistry::Find("CKEMUIDialog")->create);
}
