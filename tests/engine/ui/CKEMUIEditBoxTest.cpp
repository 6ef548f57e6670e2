// The edit box: its buffer, typing through the key bindings with Shift and
// Caps Lock, the limits, Enter, and the scrolling that keeps the caret in view.
#include "engine/CKEMFont.h"
#include "engine/CKEMInput.h"
#include "engine/ui/CKEMUIEditBox.h"
#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"
#include "tests/engine/ui/UITestControls.h"
#include "tests/engine/ui/UITestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

// Capacity traced: a fresh buffer has 0, a negative request gives 256, a request of 1000 gives
// 2000, and a further negative request takes 2000 to 4000.
TEST(CKEMUIEditBuffer, GrowsToItsLimitAndRefusesWhatDoesNotFit)
{
    CKEMUIEditBuffer buffer;
    EXPECT_EQ(buffer.GetCapacity(), 0);
    EXPECT_TRUE(buffer.Grow(-1));
    EXPECT_EQ(buffer.GetCapacity(), 256);
    EXPECT_TRUE(buffer.Grow(1000));
    EXPECT_EQ(buffer.GetCapacity(), 2000);
    EXPECT_TRUE(buffer.Grow(-1));
    EXPECT_EQ(buffer.GetCapacity(), 4000);

    // Each case runs on a fresh buffer holding "abc"; ok is the expected return, and a null text
    // skips the text check.
    struct Case {
        const char* what;
        bool ok;
        const char* text;
        std::function<bool(CKEMUIEditBuffer&)> run;
    } cases[] = {
        {"insert at the end", true, "abcx", [](CKEMUIEditBuffer& b) { return b.InsertChar(3, 'x'); }},
        {"insert at 0", true, "xabc", [](CKEMUIEditBuffer& b) { return b.InsertChar(0, 'x'); }},
        {"insert past the end", false, "abc", [](CKEMUIEditBuffer& b) { return b.InsertChar(4, 'x'); }},
        {"insert before 0", false, "abc", [](CKEMUIEditBuffer& b) { return b.InsertChar(-1, 'x'); }},
        {"remove the middle", true, "ac", [](CKEMUIEditBuffer& b) { return b.RemoveChar(1); }},
        {"remove at the length", false, "abc", [](CKEMUIEditBuffer& b) { return b.RemoveChar(3); }},
        {"set from null", false, "abc", [](CKEMUIEditBuffer& b) { return b.SetText(nullptr, 1); }},
        {"set too long", false, "abc", [](CKEMUIEditBuffer& b) {
             // Asking for 65535 characters is refused and leaves "abc" untouched.
             std::string big(70000, 'z');
             return b.SetText(big.c_str(), 65535);
         }},
        {"set the longest", true, nullptr, [](CKEMUIEditBuffer& b) {
             // 65534 characters are accepted, and no further character fits, so 65534 is the
             // longest text the buffer holds.
             std::string big(65534, 'z');
             return b.SetText(big.c_str(), 65534) && b.GetLength() == 65534 && !b.InsertChar(0, 'y');
         }},
    };
    for (const Case& c : cases) {
        CKEMUIEditBuffer b;
        ASSERT_TRUE(b.SetText("abc", 3));
        b.changed = 0;
        EXPECT_EQ(c.run(b), c.ok) << c.what;
        if (c.text) {
            EXPECT_STREQ(b.GetText(), c.text) << c.what;
        }
    }
    // On an empty buffer CharIndexAt still writes both outputs, overwriting the preset 5 and true
    // with 0 and false.
    CKEMUIEditBuffer empty;
    EXPECT_FALSE(empty.RemoveChar(0));
    int32_t index = 5;
    bool atEnd = true;
    empty.CharIndexAt(10, index, atEnd);
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(atEnd);
}

namespace {

// Installs the scripted keyboard as the global input device, so Shift, Caps Lock and Ctrl are read
// from what Hold sets; TearDown puts it back to null before the fixture's members are destroyed.
class EditBoxes : public UITestFolder {
protected:
    void SetUp() override
    {
        UITestFolder::SetUp();
        Fonts();
        g_pInputDevice = &keys;
    }
    void TearDown() override
    {
        g_pInputDevice = nullptr;
        UITestFolder::TearDown();
    }
    CKEMUIEditBox* Load(const std::string& attributes)
    {
        // Every load rewrites the same file with one box, named "e", 120 by 30 at (100, 100); only
        // the attributes spliced into its tag change between cases.
        ScratchFolder::Write("dialogs/edit.xml", "<class classname=\"TestDialog\" width=\"800\" height=\"600\">"
                                                 "<class classname=\"CKEMUIEditBox\" name=\"e\" font=\"ui_14.fnt\" "
                                                 "x=\"100\" y=\"100\" width=\"120\" height=\"30\" " +
                                                     attributes + "/></class>");
        // Cleared before each load, because each call rewrites the file under the same name.
        CKEMUILoader::ClearCache();
        CKEMUILoader loader;
        // Resetting root deletes the previous case's dialog before the new one takes its place.
        root.reset(loader.LoadDialog("edit.xml", nullptr));
        EXPECT_NE(root, nullptr);
        parent = dynamic_cast<TestDialog*>(root.get());
        auto* box = dynamic_cast<CKEMUIEditBox*>(root->FindChild("e"));
        EXPECT_NE(box, nullptr);
        if (!box)
            return nullptr;
        CKEMUIElement look;
        manager->LoadFont("ui_14.fnt", &look.font);
        box->SetElement(0, &look);
        // The box takes keys only while it has the focus; without it, a press returns 0 and
        // changes nothing.
        box->SetFocus();
        return box;
    }
    // The bound command that types c, found through the input manager itself.
    int32_t CommandFor(char c)
    {
        // Searches commands 1 to 199 for the one the input manager turns into c with no modifiers;
        // if none does, it fails the test and returns 0.
        for (int32_t command = 1; command < 200; ++command)
            if (input.CommandToChar(command, 0, 0) == c)
                return command;
        ADD_FAILURE() << "no command types " << c;
        return 0;
    }
    // Returns the box's answer: 1 when it takes the key, 0 when it leaves the key to the dialog.
    int32_t Press(CKEMUIEditBox* box, int32_t command, int32_t scan = 0x10)
    {
        CKEMUIKeyboardKeyDown key(scan, command);
        return box->OnMessage(&key);
    }
    void Type(CKEMUIEditBox* box, const std::string& text)
    {
        for (char c : text)
            Press(box, CommandFor(c));
    }
    // Update is needed after SetKey so the new key state is seen by the next press.
    void Hold(int code, bool down)
    {
        keys.SetKey(code, down);
        keys.Update();
    }

    ScriptedInputDevice keys;
    CKEMInput input;
    std::unique_ptr<CKEMUIControl> root;
    TestDialog* parent = nullptr;
};

} // namespace

// Held codes: 42 is Shift, 58 Caps Lock, 0x1D Ctrl. With Shift, "1" becomes "!", which the filter
// drops, leaving "AB". In every case the caret ends at the text's length.
TEST_F(EditBoxes, TypingHonoursShiftCapsOnlyUpperTheFilterAndTheLimit)
{
    struct Case {
        const char* what;
        const char* attributes;
        int held; // a key held while typing, 0 for none
        const char* typed;
        const char* expected;
    } cases[] = {
        {"plain", "max_text_size=\"20\"", 0, "ab1 c", "ab1 c"},
        {"Shift (the filter drops \"!\")", "max_text_size=\"20\"", 42, "ab1", "AB"},
        {"Caps Lock", "max_text_size=\"20\"", 58, "ab1", "AB1"},
        {"filter", "max_text_size=\"20\"", 0, "a-b.c", "abc"},
        {"only_upper", "max_text_size=\"20\" only_upper=\"1\"", 0, "ab", "AB"},
        {"only_upper keeps the file's text", "max_text_size=\"20\" only_upper=\"1\" text=\"xy\"", 0, "z", "xyZ"},
        {"max_text_size", "max_text_size=\"3\"", 0, "abcde", "abc"},
        {"max_text_size cuts the text", "max_text_size=\"2\" text=\"hello\"", 0, "", "he"},
        {"no max_text_size", "", 0, "abc", ""},
        {"Ctrl", "max_text_size=\"20\"", 0x1D, "abc", ""},
    };
    for (const Case& c : cases) {
        CKEMUIEditBox* box = Load(c.attributes);
        ASSERT_NE(box, nullptr) << c.what;
        // The held key is released after typing, so the next case starts with no modifier down.
        if (c.held)
            Hold(c.held, true);
        Type(box, c.typed);
        if (c.held)
            Hold(c.held, false);
        EXPECT_STREQ(box->GetText(), c.expected) << c.what;
        EXPECT_EQ(box->GetCaret(), (int32_t)strlen(c.expected)) << c.what;
    }
}

TEST_F(EditBoxes, BackspaceEnterAndKeysLeftToTheDialog)
{
    CKEMUIEditBox* box = Load("max_text_size=\"20\"");
    ASSERT_NE(box, nullptr);
    // Command 8 is Backspace; at caret 0 it is still taken and deletes nothing.
    EXPECT_EQ(Press(box, 8), 1) << "Backspace at 0";
    EXPECT_STREQ(box->GetText(), "");
    EXPECT_EQ(box->GetCaret(), 0);

    // Command 6 is Enter: it sends the confirm notification with the box itself to the parent
    // dialog, even for empty text.
    EXPECT_EQ(Press(box, 6), 1);
    ASSERT_EQ(parent->notifications.size(), 1u) << "Enter on an empty box still confirms";
    EXPECT_EQ(parent->notifications[0].first, CKEMUI_NOTIFY_EDIT_STR_CONFIRM);
    EXPECT_EQ(parent->notifications[0].second, box);

    Type(box, "ab");
    EXPECT_EQ(Press(box, 8), 1);
    EXPECT_STREQ(box->GetText(), "a");
    // Escape (scan 1, command 0) and Tab (command 7) are not taken, so the dialog can use them.
    EXPECT_EQ(Press(box, 0, 1), 0) << "Escape";
    EXPECT_EQ(Press(box, 7), 0) << "Tab";
    // A click inside the box at (110, 110) is taken, but the caret stays at 1.
    CKEMUIMouseKeyDown click(110, 110, 0);
    EXPECT_EQ(box->OnMessage(&click), 1);
    EXPECT_EQ(box->GetCaret(), 1) << "clicks do not move the caret";

    CKEMUIControl::KillFocus();
    EXPECT_EQ(Press(box, CommandFor('c')), 0) << "without the focus";
    EXPECT_STREQ(box->GetText(), "a");
}

TEST_F(EditBoxes, ALongTextScrollsSoTheCaretsCharacterEndsInsideTheBox)
{
    CKEMUIEditBox* box = Load("max_text_size=\"100\" spacing_left=\"4\"");
    ASSERT_NE(box, nullptr);
    // The redraw sets the buffer's measuring font, which the checks below read.
    CKEMUIRedrawMsg redraw(0.01f);
    box->OnMessage(&redraw); // the box measures with the font it draws with
    CKEMFont* font = box->Buffer().measureFont;
    ASSERT_NE(font, nullptr);
    const float w = box->GetTextRect().right - box->GetTextRect().left;
    for (int i = 0; i < 40; ++i) {
        Press(box, CommandFor("abcdefghij"[i % 10]));
        const int32_t first = box->GetFirstVisible();
        const int32_t caret = box->GetCaret();
        // start is the width of the first first-1 characters, or 0 while first is at most 1; end
        // is the width of the first caret-1 characters.
        const float start = first > 1 ? font->MeasureString(box->GetText(), first - 1) : 0;
        // The caret stands at the end: its character is the last one typed.
        const float end = font->MeasureString(box->GetText(), caret - 1);
        // The 0.01 allows for float rounding when the text exactly fills the box's text width.
        EXPECT_LE(end - start, w + 0.01f) << "after " << i + 1 << " characters";
    }
    // After 40 characters the text is wider than the box, so the view has scrolled.
    EXPECT_GT(box->GetFirstVisible(), 0);
    // Going back to the start scrolls back.
    box->SetCaret(0);
    EXPECT_EQ(box->GetFirstVisible(), 0);
    // Redraws once more at the restored scroll.
    box->OnMessage(&redraw);
}
