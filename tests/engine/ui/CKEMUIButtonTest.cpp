// Buttons: what a press and a release report to the parent, double clicks
// timed from release to release, the navigation words and the state images.
#include "engine/ui/CKEMUIButton.h"
#include "engine/ui/CKEMUIPlane.h"
#include "tests/engine/ui/CKEMUIStackKit.h"
#include "tests/engine/ui/UITestControls.h"
#include "tests/engine/ui/UITestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace uitest;

namespace {

using Codes = std::vector<int32_t>;

// Each test here works on a freshly loaded dialog from the scratch folder that holds a single
// button "b" inside a TestDialog. Whatever the button sends to its parent can then be read back
// from parent->notifications.
class Buttons : public UITestFolder {
protected:
    void SetUp() override
    {
        UITestFolder::SetUp();
        // The plain button has no extra attributes. Tests that need attributes call Load again,
        // which replaces root and with it the earlier tree, button and notification log.
        Load("");
    }
    // A dialog with one button "b" at (100, 100), 80 x 30, with the extra attributes.
    void Load(const std::string& attributes)
    {
        // The attributes are spliced in before the fixed geometry, so the button covers (100, 100)
        // to (180, 130) in every load. The "edge" case below releases exactly on that bottom-right
        // corner.
        ScratchFolder::Write("dialogs/b.xml", "<class classname=\"TestDialog\" width=\"800\" height=\"600\">"
                                              "<class classname=\"CKEMUIButton\" name=\"b\" " +
                                                  attributes + " x=\"100\" y=\"100\" width=\"80\" height=\"30\"/></class>");
        // The same file name b.xml is rewritten with different attributes on each call, so the
        // loader's cache is cleared before each load.
        CKEMUILoader::ClearCache();
        CKEMUILoader loader;
        // Resetting root destroys the dialog of any earlier Load, so parent and button must both
        // be taken afresh from the new tree below.
        root.reset(loader.LoadDialog("b.xml", nullptr));
        ASSERT_NE(root, nullptr);
        parent = dynamic_cast<TestDialog*>(root.get());
        button = dynamic_cast<CKEMUIButton*>(root->FindChild("b"));
        ASSERT_NE(button, nullptr);
    }
    // Keeps only the codes whose sender is this button, in the order the parent received them.
    Codes Sent() const
    {
        Codes codes;
        for (const auto& [code, sender] : parent->notifications)
            if (sender == button)
                codes.push_back(code);
        return codes;
    }
    // The press always lands at (120, 110), inside the button, and the release uses the same mouse
    // button. The outcome therefore depends only on where the release ends.
    void Release(float x, float y, int32_t mouseButton = 0)
    {
        CKEMUIMouseKeyDown down(120, 110, mouseButton);
        button->OnMessage(&down);
        CKEMUIMouseKeyUp up(x, y, mouseButton);
        button->OnMessage(&up);
    }
    // The elapsed time goes straight to the button as an update message, so double-click timing
    // advances without any real clock.
    void Wait(float seconds)
    {
        CKEMUIUpdate update(seconds);
        button->OnMessage(&update);
    }

    std::unique_ptr<CKEMUIControl> root;
    TestDialog* parent = nullptr;
    CKEMUIButton* button = nullptr;
};

} // namespace

TEST_F(Buttons, AReleaseReportsUpAndPressedOnlyInsideAndForTheAllowedButton)
{
    const int32_t D = CKEMUI_NOTIFY_MOUSE_KEY_DOWN, U = CKEMUI_NOTIFY_MOUSE_KEY_UP, P = CKEMUI_NOTIFY_PRESSED;
    // A mouseButton of 1 is a right-button release. With onlyLeft set, the file gets
    // only_left="1", and then a right release inside still reports down and up but no pressed. A
    // left release is unaffected.
    struct Case {
        const char* what;
        float x, y;
        int32_t mouseButton;
        int32_t onlyLeft;
        Codes expected;
    } cases[] = {
        {"inside, left", 150, 120, 0, 0, {D, U, P}},
        {"outside", 300, 120, 0, 0, {D, U}},
        {"inside, right", 150, 120, 1, 0, {D, U, P}},
        {"inside, right, only_left", 150, 120, 1, 1, {D, U}},
        {"inside, left, only_left", 150, 120, 0, 1, {D, U, P}},
        {"edge", 180, 130, 0, 0, {D, U, P}},
    };
    for (const Case& c : cases) {
        // Loading per case gives a new parent as well, so Sent() never sees codes left over from
        // the previous case.
        Load(c.onlyLeft ? "only_left=\"1\"" : "");
        Release(c.x, c.y, c.mouseButton);
        EXPECT_EQ(Sent(), c.expected) << c.what;
        // Whether the release was inside, outside or refused, the button is no longer pressed
        // afterwards.
        EXPECT_EQ(button->IsPressed(), 0) << c.what;
        Wait(1.0f);
    }
}

TEST_F(Buttons, DoubleClicksCountFromReleaseToReleaseEvenOutside)
{
    const int32_t P = CKEMUI_NOTIFY_PRESSED, DC = CKEMUI_NOTIFY_DOUBLE_CLICK;
    // gap is the time between the two releases. secondX is where the second release ends: x 150 is
    // inside the button, and x 400 is outside it.
    struct Case {
        float gap;
        float secondX;
        Codes pressedAndDouble;
    } cases[] = {
        {0.25f, 150, {P, P, DC}},
        {0.35f, 150, {P, P}},
        {0.25f, 400, {P, DC}}, // the second release outside still completes it
    };
    // A fresh button per case, so the first release of a case cannot pair with the last release of
    // the case before.
    for (const Case& c : cases) {
        Load("");
        Release(150, 120);
        // A 0.25 s gap counts as a double click and 0.35 s does not. In the outside case the
        // second release sends no pressed yet still completes the pair, giving {P, DC}.
        Wait(c.gap);
        Release(c.secondX, 120);
        Codes seen;
        // Down and up codes are dropped, so only pressed and double-click codes are compared.
        for (int32_t code : Sent())
            if (code == P || code == DC)
                seen.push_back(code);
        EXPECT_EQ(seen, c.pressedAndDouble) << c.gap << " s, second at x " << c.secondX;
    }
    // A third quick release starts a new pair rather than counting as another double click.
    Load("");
    // No Wait between the releases, so no time passes. The first two pair into one double click
    // and the third only opens a new pair, leaving exactly one DC.
    Release(150, 120);
    Release(150, 120);
    Release(150, 120);
    const Codes sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), DC), 1);
}

TEST_F(Buttons, AReleaseThatWasNotPressedDoesNothingAndAPressHoldsTheFocus)
{
    // A release with no earlier press on this button returns 0 and sends nothing to the parent.
    CKEMUIMouseKeyUp up(150, 120, 0);
    EXPECT_EQ(button->OnMessage(&up), 0);
    EXPECT_TRUE(parent->notifications.empty());
    button->SetFocus();
    CKEMUIMouseKeyDown down(150, 120, 0);
    // The press is taken, and while pressed the button refuses to give up the focus.
    EXPECT_EQ(button->OnMessage(&down), 1);
    EXPECT_EQ(button->CanReleaseFocus(), 0);
    // Even though the button holds the focus, a keyboard key-down is left unhandled.
    CKEMUIKeyboardKeyDown key(28, 6);
    EXPECT_EQ(button->OnMessage(&key), 0) << "keys are not a button's";
    EXPECT_TRUE(button->HitTest(150, 120)) << "a button, unlike a label, takes the mouse";
}

TEST_F(Buttons, AnImageButtonWithoutAnOverImageDrawsNothingWhileHovered)
{
    Image("btn_normal");
    Image("btn_pressed");
    // The file names a normal and a pressed image plus an unknown type "shiny", but no "over"
    // image.
    ScratchFolder::Write("dialogs/ib.xml",
                         "<class classname=\"CKEMUIPlane\" width=\"800\" height=\"600\">"
                         "<class classname=\"CKEMUIImageButton\" name=\"b\" x=\"10\" y=\"10\" width=\"50\" height=\"20\">"
                         "<image type=\"normal\" name=\"btn_normal.png\"/><image type=\"pressed\" name=\"btn_pressed.png\"/>"
                         "<image type=\"shiny\" name=\"btn_normal.png\"/></class></class>");
    CKEMUILoader loader;
    std::unique_ptr<CKEMUIControl> root(loader.LoadDialog("ib.xml", nullptr));
    ASSERT_NE(root, nullptr);
    CKEMUIControl* image = root->FindChild("b");
    ASSERT_NE(image, nullptr);
    // Elements 0 and 2 get textures, while element 1, the hover slot, is left without one
    // (negative).
    ASSERT_GE(image->GetElementCount(), 3);
    EXPECT_GE(image->GetElement(0)->texture, 0);
    EXPECT_GE(image->GetElement(2)->texture, 0);

    EXPECT_LT(image->GetElement(1)->texture, 0) << "no \"over\" image";
    CKEMUIRedrawMsg redraw(0.05f);
    CKEMUIMouseMove move(20, 20);
    // (20, 20) lies inside the image button at (10, 10) to (60, 30). Sending the move through the
    // root makes it the process-wide hover control.
    root->HandleMessage(&move);
    ASSERT_EQ(CKEMUIControl::GetHoverControl(), image);
    // Draws from loading and earlier frames are cleared, so only what the redraw below produces is
    // checked.
    device.draws.clear();
    image->OnMessage(&redraw);
    EXPECT_TRUE(device.draws.empty()) << "hovered, without an \"over\" image";
}

namespace {

class NavButtons : public UITestFolder {
protected:
    void SetUp() override
    {
        UITestFolder::SetUp();
        Journal().clear();
        // The source tree's location comes from this environment variable, and the test dialogs
        // are copied out of it.
        const std::string source = getenv("QUILLMERE_SOURCE_DIR");
        std::filesystem::copy(source + "/tests/engine/ui/dialogs", "navdialogs",
                              std::filesystem::copy_options::recursive);
        ui.SetDialogFolder("navdialogs/");
        // navs.xml is shown twice, so the stack holds base plus two navs. A "home" press must
        // close both of them to get back to base.
        for (const char* file : {"base.xml", "navs.xml", "navs.xml"}) {
            ui.ShowDialog(file, nullptr, 0, nullptr, nullptr);
            clock.Frame();
        }
        ASSERT_EQ(ui.GetStackSize(), 3);
        top = ui.GetStackDialog(2);
    }
    // The press goes 5 pixels inside the button's screen position and the release goes to (x, y).
    // The release must be taken (1) wherever it ends. Thirty frames then run before the caller
    // checks the stack.
    void PressRelease(const char* name, float x, float y)
    {
        CKEMUIControl* button = top->FindChild(name);
        ASSERT_NE(button, nullptr);
        float sx, sy;
        button->GetScreenPosition(sx, sy);
        CKEMUIMouseKeyDown down(sx + 5, sy + 5, 0);
        button->OnMessage(&down);
        CKEMUIMouseKeyUp up(x, y, 0);
        EXPECT_EQ(button->OnMessage(&up), 1);
        for (int i = 0; i < 30; ++i)
            clock.Frame();
    }

    CKEMUI ui;
    FrameClock clock{ui};
    CKEMUIDialog* top = nullptr;
};

} // namespace

TEST_F(NavButtons, AFileWordOpensOnlyWhenReleasedInside)
{
    PressRelease("open", 700, 500);
    EXPECT_EQ(ui.GetStackSize(), 3) << "released outside: nothing opens";
    PressRelease("open", 20, 20);
    EXPECT_EQ(ui.GetStackSize(), 4);
}

TEST_F(NavButtons, BackToANameClosesEverythingAboveItEvenWhenReleasedOutside)
{
    // Released outside the button, "home" still unwinds the stack to the single base dialog.
    PressRelease("home", 700, 500);
    EXPECT_EQ(ui.GetStackSize(), 1);
    EXPECT_STREQ(ui.GetStackDialog(0)->GetName(), "base");
}
