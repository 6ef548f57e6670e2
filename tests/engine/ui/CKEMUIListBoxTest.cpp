// The list box and its scroll bar, and the slider: selection by code, keys,
// presses and releases, and the bar's thumb and page steps.
#include "engine/CKEMFont.h"
#include "engine/CKEMInput.h"
#include "engine/ui/CKEMUIButton.h"
#include "engine/ui/CKEMUIListBox.h"
#include "engine/ui/CKEMUIScrollBar.h"
#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"
#include "tests/engine/ui/UITestControls.h"
#include "tests/engine/ui/UITestFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

namespace {

// A list box at (100, 100) in a dialog, showing exactly five rows, with `count` items "item0".. and one
// button beside it.
class ListBoxes : public UITestFolder {
public:
    // Fonts from the base fixture are set up once per test, before any case calls Make, because
    // Make loads "ui_14.fnt" through the manager.
    void SetUp() override
    {
        UITestFolder::SetUp();
        Fonts();
    }
    // Make is called once per case, so each case gets a new dialog, list and button; assigning the
    // new dialog destroys the previous case's tree.
    void Make(int32_t count)
    {
        dialog = std::make_unique<TestDialog>(nullptr);
        dialog->SetSize(800, 600);
        CKEMUIElement look;
        ASSERT_EQ(manager->LoadFont("ui_14.fnt", &look.font), 0);
        look.texColor.Init(0xFFFFFFFF, 0xFF808080, 0);
        // The row height is the font's height, and every row position below is computed from it.
        // If it were 0, RowY would put every row at the same y, so the assertion stops the test
        // here.
        rowHeight = (float)manager->GetFont(look.font)->GetHeight();
        ASSERT_GT(rowHeight, 0);
        list = new CKEMUIListBox(dialog.get());
        list->SetElement(0, &look);
        list->SetElement(1, &look);
        dialog->AddChild(list, 0);
        // Two borders of 6 and five rows and a half.
        list->SetPosition(100, 100);
        // Height = 6 + 6 of border plus 5.5 rows. Five whole rows fit, and the half row under them
        // is still inside the box, which the drag case relies on.
        list->SetSize(200, 12 + 5.5f * rowHeight);
        button = new CKEMUIButton(dialog.get());
        button->SetPosition(400, 100);
        button->SetSize(80, 30);
        dialog->AddChild(button, 0);
        // Items are added only after SendInit, and the assertion checks that init created the
        // list's scroll bar.
        dialog->SendInit();
        ASSERT_NE(list->GetScrollBar(), nullptr);
        for (int32_t i = 0; i < count; ++i)
            list->AddItem(("item" + std::to_string(i)).c_str(), i);
        // One redraw is sent before any case runs. The paging case then expects a page size of 5,
        // which is the whole rows of the five and a half.
        CKEMUIRedrawMsg redraw(0.05f);
        list->OnMessage(&redraw);
        // Adding the items may notify the dialog, so the notifications are cleared here to keep
        // every count at zero when the case starts.
        dialog->notifications.clear();
    }
    // Screen y of the middle of the n-th visible row.
    float RowY(int32_t n) const { return 106 + (n + 0.5f) * rowHeight; }
    // Presses and releases use x 150, which lies inside the list (100 to 300) and left of the
    // button at 400.
    void Press(float y) { Mouse<CKEMUIMouseKeyDown>(150, y); }
    void Release(float y) { Mouse<CKEMUIMouseKeyUp>(150, y); }
    template <class M> void Mouse(float x, float y)
    {
        // A move message takes only a position; the key messages take a third argument, passed as
        // 0.
        if constexpr (std::is_same_v<M, CKEMUIMouseMove>) {
            M message(x, y);
            dialog->HandleMessage(&message);
        } else {
            M message(x, y, 0);
            dialog->HandleMessage(&message);
        }
    }
    // Focus is set first, and the key must return 1, meaning the list handled it. A key the list
    // ignored would fail here rather than leave the selection unchanged.
    void Key(int32_t command)
    {
        list->SetFocus();
        CKEMUIKeyboardKeyDown key(0, command);
        EXPECT_EQ(list->OnMessage(&key), 1);
    }
    // Only notifications whose code matches are counted, so other notifications in the same
    // sequence do not change the result.
    int32_t Count(int32_t code) const
    {
        int32_t n = 0;
        for (const auto& entry : dialog->notifications)
            n += entry.first == code;
        return n;
    }

    std::unique_ptr<TestDialog> dialog;
    CKEMUIListBox* list = nullptr;
    CKEMUIButton* button = nullptr;
    float rowHeight = 0;
};

} // namespace

// Each case rebuilds the list with its own item count through Make. SCOPED_TRACE tags any failure
// with the case's text.
TEST_F(ListBoxes, EdgeCases)
{
    struct Case {
        const char* what;
        int32_t items;
        std::function<void(ListBoxes&)> run;
    } cases[] = {
        {"a text no item has selects nothing and sends nothing; case matters", 3,
         [](ListBoxes& t) {
             // "level" becomes the fourth item, after item0 to item2, which is why FindItem
             // returns 3. "Level" differs only in case and still finds nothing.
             t.list->AddItem("level", 7);
             EXPECT_EQ(t.list->SelectItem("Level"), -1);
             EXPECT_EQ(t.list->GetSelection(), -1);
             EXPECT_EQ(t.Count(CKEMUI_NOTIFY_SEL_CHANGED), 0);
             EXPECT_EQ(t.list->FindItem("level"), 3);
         }},
        {"after Clear the old selection stays and no item answers until a row is there again", 3,
         [](ListBoxes& t) {
             // The stored index 2 survives Clear. GetSelectedItem stays null while the list has
             // only items 0 and 1, and returns "c" once index 2 exists again.
             t.list->SetSelection(2);
             t.list->Clear();
             EXPECT_EQ(t.list->GetSelection(), 2);
             EXPECT_EQ(t.list->GetSelectedItem(), nullptr);
             t.list->AddItem("a", 0);
             t.list->AddItem("b", 0);
             EXPECT_EQ(t.list->GetSelectedItem(), nullptr);
             t.list->AddItem("c", 0);
             ASSERT_NE(t.list->GetSelectedItem(), nullptr);
             EXPECT_STREQ(t.list->GetSelectedItem()->text, "c");
         }},
        {"removing the only item sends SelChanged with param -1", 1,
         [](ListBoxes& t) {
             // Notifications from SetSelection are cleared so that the single SelChanged counted
             // is the one RemoveItem sends.
             t.list->SetSelection(0);
             t.dialog->notifications.clear();
             t.list->RemoveItem(0);
             EXPECT_EQ(t.list->GetSelection(), -1);
             ASSERT_EQ(t.Count(CKEMUI_NOTIFY_SEL_CHANGED), 1);
             EXPECT_EQ(t.dialog->lastParam, -1);
         }},
        {"Down on a list without a selection selects row 0", 4, [](ListBoxes& t) {
             t.Key(2);
             EXPECT_EQ(t.list->GetSelection(), 0);
         }},
        {"so does Up", 4, [](ListBoxes& t) {
             t.Key(1);
             EXPECT_EQ(t.list->GetSelection(), 0);
         }},
        {"Left pages down and Right pages up", 10,
         [](ListBoxes& t) {
             // With 10 items and a page of 5, page down goes from 2 to 7 and page up from 2 clamps
             // to 0. Command 10 moves to the last item (9) and command 9 to the first (0).
             ASSERT_EQ(t.list->GetScrollBar()->GetPageSize(), 5);
             t.list->SetSelection(2);
             t.Key(3);
             EXPECT_EQ(t.list->GetSelection(), 7);
             t.list->SetSelection(2);
             t.Key(4);
             EXPECT_EQ(t.list->GetSelection(), 0);
             t.Key(10);
             EXPECT_EQ(t.list->GetSelection(), 9);
             t.Key(9);
             EXPECT_EQ(t.list->GetSelection(), 0);
         }},
        {"a press just above the first row of a list at the top selects row 0 (truncation)", 10,
         [](ListBoxes& t) {
             // y 101 is 5 pixels above the first row, which starts at 106. (101 − 106) / rowHeight
             // is a fraction between −1 and 0, and truncation toward zero gives row 0.
             t.Press(101); // inside the border, above the rows
             EXPECT_EQ(t.list->GetSelection(), 0);
         }},
        {"a button click and within 0.3 s the selected row make a double click", 5,
         [](ListBoxes& t) {
             t.list->SetSelection(1);
             // (420, 110) lies inside the button at (400, 100), 80 × 30. The update of 0.2 s that
             // follows keeps the next release within the 0.3 s window.
             t.Mouse<CKEMUIMouseKeyDown>(420, 110);
             t.Mouse<CKEMUIMouseKeyUp>(420, 110);
             EXPECT_EQ(t.Count(CKEMUI_NOTIFY_PRESSED), 1);
             CKEMUIUpdate update(0.2f);
             t.dialog->HandleMessage(&update);
             // Row 1 is the row already selected before the button click, so this press and
             // release completes the double click.
             t.Press(t.RowY(1));
             t.Release(t.RowY(1));
             EXPECT_EQ(t.Count(CKEMUI_NOTIFY_DOUBLE_CLICK), 1);
         }},
        {"a press on another row between the releases cancels the double click", 5,
         [](ListBoxes& t) {
             t.Press(t.RowY(1));
             t.Release(t.RowY(1));
             t.Press(t.RowY(2));
             t.Release(t.RowY(2));
             EXPECT_EQ(t.Count(CKEMUI_NOTIFY_DOUBLE_CLICK), 0);
         }},
        {"a Shift press on row 7 with the anchor on row 3 selects 7 and reports 3", 10,
         [](ListBoxes& t) {
             // Scrolling by 5 moves item 7 up on screen, so the row to press is 7 minus the bar's
             // position.
             t.list->SetSelection(3);
             t.list->GetScrollBar()->Scroll(5);
             ScriptedInputDevice keys;
             keys.SetKey(42, true);
             keys.Update();
             // The list reads keys through the global device. The pointer is reset before the
             // lambda returns because the device is a local and would be gone afterwards.
             g_pInputDevice = &keys;
             t.dialog->notifications.clear();
             t.Press(t.RowY(7 - t.list->GetScrollBar()->GetPosition()));
             g_pInputDevice = nullptr;
             EXPECT_EQ(t.list->GetSelection(), 7);
             EXPECT_EQ(t.list->GetAnchor(), 3);
             EXPECT_EQ(t.dialog->lastParam, 3);
         }},
        {"dragging below the page scrolls one row at a time", 10,
         [](ListBoxes& t) {
             // Row 4 is the last whole row. Moving onto the half row below it scrolls the view by
             // one, and the selection stays on item 4.
             t.Press(t.RowY(4));
             // The half row under the page is still inside the box.
             t.Mouse<CKEMUIMouseMove>(150, t.RowY(5));
             EXPECT_EQ(t.list->GetScrollBar()->GetPosition(), 1);
             EXPECT_EQ(t.list->GetSelection(), 4);
             t.Release(t.RowY(5));
             // After the release the same move must leave the position at 1, so a drag only
             // scrolls while the press lasts.
             t.Mouse<CKEMUIMouseMove>(150, t.RowY(5));
             EXPECT_EQ(t.list->GetScrollBar()->GetPosition(), 1) << "no drag after the release";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.items);
        c.run(*this);
    }
}

namespace {

// A bar 16 wide and 216 high at (0, 0): arrows of 16, a track of 184 from y 16.
struct Bar {
    // At 216 high, arrows of 16 at each end leave the track from y 16 to 200, and every test below
    // places its presses with these numbers.
    Bar(int32_t count, int32_t page)
    {
        bar.SetSize(16, 216);
        bar.SetRange(0, count);
        bar.SetPageSize(page);
    }
    // Every press must be handled (return 1), including presses on a bar whose range fits its
    // page.
    void Press(float y)
    {
        CKEMUIMouseKeyDown down(8, y, 0);
        EXPECT_EQ(bar.OnMessage(&down), 1);
    }
    // The press and the move are sent separately, so a drag only works if the press at `from`
    // started one.
    void Drag(float from, float to)
    {
        Press(from);
        CKEMUIMouseMove move(8, to);
        bar.OnMessage(&move);
        CKEMUIMouseKeyUp up(8, to, 0);
        bar.OnMessage(&up);
    }
    CKEMUIScrollBar bar{nullptr};
};

} // namespace

TEST(CKEMUIScrollBar, ARangeThatFitsThePageShowsNoThumbAndIgnoresArrowsAndTrack)
{
    // Three items fit a page of five, so the thumb is empty (top equals bottom), and presses on
    // both arrows and the track leave the position at 0.
    Bar b(3, 5);
    EXPECT_EQ(b.bar.IsThumbShown(), 0);
    EXPECT_EQ(b.bar.GetThumbRect().top, b.bar.GetThumbRect().bottom);
    for (float y : {8.0f, 100.0f, 208.0f}) {
        b.Press(y);
        EXPECT_EQ(b.bar.GetPosition(), 0) << y;
    }
    b.Drag(100, 200);
    EXPECT_EQ(b.bar.GetPosition(), 0);
}

TEST(CKEMUIScrollBar, ArrowsStepByOneTheTrackByAPageLessOneAndTheThumbIsAtLeastEightPixels)
{
    // 1000 items with a page of 5 would give a thumb of 184 × 5 / 1000 ≈ 0.9 pixels, and the bar
    // raises it to 8.
    Bar big(1000, 5);
    EXPECT_FLOAT_EQ(big.bar.GetThumbRect().bottom - big.bar.GetThumbRect().top, 8.0f);

    Bar b(20, 5);
    // y 208 is in the bottom arrow (200 to 216) and steps one forward. The two presses at 8 are in
    // the top arrow, and the second one stops at 0.
    b.Press(208);
    EXPECT_EQ(b.bar.GetPosition(), 1);
    b.Press(8);
    b.Press(8);
    EXPECT_EQ(b.bar.GetPosition(), 0);
    // y 190 is in the track below the thumb, and the step is the page less one: 0 + 4. y 17 is
    // above the thumb at position 4, which gives 4 − 4 = 0.
    b.Press(190);
    EXPECT_EQ(b.bar.GetPosition(), 4);
    b.Press(17);
    EXPECT_EQ(b.bar.GetPosition(), 0);
    // ShowItem(12) gives position 12 − 5 + 1 = 8, so item 12 becomes the last visible row.
    // ShowItem(50) clamps to 20 − 5 = 15.
    b.bar.ShowItem(12);
    EXPECT_EQ(b.bar.GetPosition(), 8);
    b.bar.ShowItem(50);
    EXPECT_EQ(b.bar.GetPosition(), 15);
}

TEST(CKEMUIScrollBar, DraggingTheThumbPicksTheNearestPositionAndATrackWithoutTravelChangesNothing)
{
    Bar b(20, 5);
    // One pixel below the thumb's top grabs the thumb rather than the track. A drag 500 pixels
    // down clamps to the last position, 15.
    const float top = b.bar.GetThumbRect().top + 1;
    b.Drag(top, top + 500);
    EXPECT_EQ(b.bar.GetPosition(), 15);
    // After the release no control keeps the mouse capture.
    EXPECT_EQ(CKEMUIControl::GetCaptureControl(), nullptr);
    b.Drag(b.bar.GetThumbRect().top + 1, 0);
    EXPECT_EQ(b.bar.GetPosition(), 0);

    // Arrows of 16 leave a track of 8 for a thumb of at least 8: no free travel.
    CKEMUIScrollBar tight(nullptr);
    // 40 − 2 × 16 leaves a track of 8, exactly the minimum thumb. The move is handled, but the
    // position stays 0 because the thumb has no room to travel.
    tight.SetSize(16, 40);
    tight.SetRange(0, 10);
    tight.SetPageSize(9);
    ASSERT_EQ(tight.IsThumbShown(), 1);
    CKEMUIMouseKeyDown down(8, tight.GetThumbRect().top + 1, 0);
    tight.OnMessage(&down);
    CKEMUIMouseMove move(8, 30);
    EXPECT_EQ(tight.OnMessage(&move), 1);
    EXPECT_EQ(tight.GetPosition(), 0);
    CKEMUIMouseKeyUp up(8, 30, 0);
    tight.OnMessage(&up);
}

TEST(CKEMUIHScrollBar, ValuesComeBackAsSetAndAPressMovesTheThumbAtOnceWithoutCapture)
{
    // The slider spans x 100 to 313, and the test checks that every whole value from 0 to 100
    // comes back unchanged from SetValue.
    CKEMUIHScrollBar slider(nullptr);
    slider.SetPosition(100, 50);
    slider.SetSize(213, 20);
    CKEMUIElement track, thumb;
    track.src = CKEMRect{0, 0, 213, 20};
    thumb.src = CKEMRect{0, 0, 27, 27};
    slider.SetElement(0, &track);
    slider.SetElement(1, &thumb);
    CKEMUIActivateMsg activate;
    // An activate message is not handled (returns 0) and leaves the value at 0.
    EXPECT_EQ(slider.OnMessage(&activate), 0);
    EXPECT_EQ(slider.GetValue(), 0);
    for (int v = 0; v <= 100; ++v) {
        slider.SetValue((float)v);
        EXPECT_EQ(slider.GetValue(), (float)v);
    }

    // A press at the right edge, x 313, sets 100 at once and takes no capture. A move to x 90,
    // left of the slider, then clamps the value to 0.
    CKEMUIMouseKeyDown down(100 + 213, 60, 0);
    EXPECT_EQ(slider.OnMessage(&down), 1);
    EXPECT_EQ(slider.GetValue(), 100);
    EXPECT_EQ(CKEMUIControl::GetCaptureControl(), nullptr);
    CKEMUIMouseMove move(90, 60);
    slider.OnMessage(&move);
    EXPECT_EQ(slider.GetValue(), 0);
    // The release ends the drag even though it is far outside the slider.
    CKEMUIMouseKeyUp up(500, 500, 0);
    slider.OnMessage(&up);
    EXPECT_EQ(slider.IsDragging(), 0);
    // A move with no drag going is sent first; then a press at 313 sets 100. The release that
    // follows ends the drag, so the later move to x 200 leaves the value at 100.
    slider.OnMessage(&move);
    slider.OnMessage(&down);
    CKEMUIMouseMove after(200, 60);
    slider.OnMessage(&up);
    slider.OnMessage(&after);
    EXPECT_EQ(slider.GetValue(), 100) << "the thumb stays once released";
}
