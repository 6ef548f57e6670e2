// The control base: routing of mouse, keyboard and notifications through a
// tree, the process-wide focus, hover and capture, hints, element states,
// children, clone.
#include "engine/ui/CKEMUIControl.h"

#include "engine/CKEMFont.h"
#include "platform/win32/Win32Types.h"
#include "tests/engine/ui/UITestControls.h"
#include "tests/engine/ui/UITestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// Counts how many messages of one type a control has logged.
int Count(const std::vector<int32_t>& received, int32_t type)
{
    return (int)std::count(received.begin(), received.end(), type);
}

// A dialog of 800 x 600 at the origin; children are placed in it by the tests.
class ControlTree : public testing::Test {
protected:
    // Every test starts from a new 800 x 600 TestDialog at the origin. Children made by Add are
    // passed to it with AddChild and are never deleted by the tests themselves.
    ControlTree() : dialog(new TestDialog(nullptr)) { dialog->SetSize(800, 600); }

    // takes is the set of message types the child handles, and focusable says whether it may hold
    // the focus. AddChild must answer 0.
    TestControl* Add(float x, float y, float w, float h, std::set<int32_t> takes = {}, int32_t focusable = 0)
    {
        auto* child = new TestControl(nullptr);
        child->SetPosition(x, y);
        child->SetSize(w, h);
        child->takes = std::move(takes);
        child->focusable = focusable;
        EXPECT_EQ(dialog->AddChild(child, 0), 0);
        return child;
    }

    std::unique_ptr<TestDialog> dialog;
};

} // namespace

TEST_F(ControlTree, ReleaseReachesEveryEnabledVisibleChildAndNamesTheOutermostHandler)
{
    // dialogTakesRelease lets the root handle releases itself. releaseOverB puts the release at
    // (120, 120) inside b, otherwise at (500, 500) over no child.
    struct Case {
        bool dialogTakesRelease;
        bool releaseOverB;
        bool expectDialog;  // handledBy: the dialog, else B (or null)
    } cases[] = {
        {true, true, true},    // the dialog lies under the pointer too and handled it: it is outermost
        {false, true, false},  // only B handled it under the pointer
        {false, false, false}, // over empty space nobody under the pointer handled it
    };
    for (const Case& c : cases) {
        // Each case rebuilds the dialog and children, because every control keeps a log of the
        // messages it received.
        dialog = std::make_unique<TestDialog>(nullptr);
        dialog->SetSize(800, 600);
        if (c.dialogTakesRelease)
            dialog->takes = {CKEMUI_MSG_MOUSE_KEY_UP};
        // a is focused below and lies away from both release points. Its single release therefore
        // reaches it as the focused child, not by position.
        TestControl* a = Add(10, 10, 40, 40, {CKEMUI_MSG_MOUSE_KEY_DOWN, CKEMUI_MSG_MOUSE_KEY_UP}, 1);
        TestControl* b = Add(100, 100, 50, 50, {CKEMUI_MSG_MOUSE_KEY_UP});
        // The disabled and hidden children do take releases, so their zero counts show they were
        // skipped, not just uninterested.
        TestControl* disabled = Add(200, 200, 50, 50, {CKEMUI_MSG_MOUSE_KEY_UP});
        disabled->SetEnabled(0);
        TestControl* hidden = Add(300, 300, 50, 50, {CKEMUI_MSG_MOUSE_KEY_UP});
        hidden->SetVisible(0);
        a->SetFocus();
        ASSERT_EQ(CKEMUIControl::GetFocusControl(), a);

        CKEMUIMouseKeyUp up(c.releaseOverB ? 120.0f : 500.0f, c.releaseOverB ? 120.0f : 500.0f, 0);
        const int32_t answer = dialog->HandleMessage(&up);

        EXPECT_EQ(Count(a->received, CKEMUI_MSG_MOUSE_KEY_UP), 1) << "the focused child, once";
        EXPECT_EQ(Count(b->received, CKEMUI_MSG_MOUSE_KEY_UP), 1);
        EXPECT_EQ(Count(disabled->received, CKEMUI_MSG_MOUSE_KEY_UP), 0);
        EXPECT_EQ(Count(hidden->received, CKEMUI_MSG_MOUSE_KEY_UP), 0);
        EXPECT_EQ(Count(dialog->received, CKEMUI_MSG_MOUSE_KEY_UP), 1) << "the root hears every release";
        // handledBy names the outermost handler under the pointer: the dialog when it takes
        // releases, else b when the release is over b. Otherwise it is null, even though the
        // focused a handled the message away from the pointer.
        CKEMUIControl* expected = c.expectDialog ? dialog.get() : (c.releaseOverB ? b : nullptr);
        EXPECT_EQ(up.handledBy, expected);
        // The answer is 1 only when the dialog itself handled the release. It stays 0 when only b
        // did.
        EXPECT_EQ(answer, c.expectDialog ? 1 : 0);
    }
}

TEST_F(ControlTree, MouseDownThatNobodyTakesAndUnhandledNotificationsLeaveHandledByNull)
{
    TestControl* button = Add(10, 10, 40, 40, {CKEMUI_MSG_MOUSE_KEY_DOWN});
    // This second child takes nothing, so a press over it at (120, 120) is handled by nobody: the
    // answer is 0 and handledBy is null.
    Add(100, 100, 40, 40);

    CKEMUIMouseKeyDown missed(120, 120, 0);
    EXPECT_EQ(dialog->HandleMessage(&missed), 0);
    EXPECT_EQ(missed.handledBy, nullptr);

    CKEMUIMouseKeyDown hit(20, 20, 0);
    EXPECT_EQ(dialog->HandleMessage(&hit), 1);
    EXPECT_EQ(hit.handledBy, button);

    // A dialog that does not take notifications answers 0 and leaves handledBy null. Once it does
    // take them, handledBy becomes the dialog while sender still names the button.
    CKEMUINotifyPressed ignored(button);
    EXPECT_EQ(dialog->Notify(&ignored), 0);
    EXPECT_EQ(ignored.handledBy, nullptr);
    dialog->takes = {CKEMUI_MSG_NOTIFY};
    CKEMUINotifyPressed taken(button);
    EXPECT_EQ(dialog->Notify(&taken), 1);
    EXPECT_EQ(taken.handledBy, dialog.get());
    EXPECT_EQ(taken.sender, button);
}

TEST_F(ControlTree, AnInvisibleEnabledControlTakesMouseMessagesSentToItButItsParentSkipsIt)
{
    // A message sent straight to an invisible but enabled control is still taken.
    dialog->takes = {CKEMUI_MSG_MOUSE_KEY_DOWN};
    dialog->SetVisible(0);
    CKEMUIMouseKeyDown down(5, 5, 0);
    EXPECT_EQ(dialog->HandleMessage(&down), 1);
    EXPECT_EQ(down.handledBy, dialog.get());

    // Once the control is also disabled, the same press is dropped.
    dialog->SetEnabled(0);
    CKEMUIMouseKeyDown dropped(5, 5, 0);
    EXPECT_EQ(dialog->HandleMessage(&dropped), 0) << "neither visible nor enabled";

    dialog->SetVisible(1);
    dialog->SetEnabled(1);
    dialog->takes.clear();
    // With the dialog restored and taking nothing, its hidden child under (5, 5) is skipped
    // entirely: it logs no message at all.
    TestControl* hidden = Add(0, 0, 50, 50, {CKEMUI_MSG_MOUSE_KEY_DOWN});
    hidden->SetVisible(0);
    CKEMUIMouseKeyDown routed(5, 5, 0);
    EXPECT_EQ(dialog->HandleMessage(&routed), 0);
    EXPECT_TRUE(hidden->received.empty());
}

TEST_F(ControlTree, HoverFollowsTheMoveHandlerAndNotifiesTheParent)
{
    TestControl* a = Add(10, 10, 40, 40, {CKEMUI_MSG_MOUSE_MOVE});
    TestControl* b = Add(100, 100, 40, 40, {CKEMUI_MSG_MOUSE_MOVE});

    // On the first hover, a gets HOVER_GAINED naming itself both as target and as the other
    // control.
    CKEMUIMouseMove overA(20, 20);
    EXPECT_EQ(dialog->HandleMessage(&overA), 1);
    ASSERT_EQ(CKEMUIControl::GetHoverControl(), a);
    ASSERT_EQ(a->others.size(), 1u);
    EXPECT_EQ(a->others[0].type, CKEMUI_MSG_HOVER_GAINED);
    EXPECT_EQ(a->others[0].target, a);
    EXPECT_EQ(a->others[0].other, a) << "hover gained names the new control twice";
    EXPECT_EQ(a->MouseOver(), 1);

    // Moving to b sends a HOVER_LOST that names b, the new hover control, and the MouseOver flags
    // switch over.
    CKEMUIMouseMove overB(110, 110);
    dialog->HandleMessage(&overB);
    ASSERT_EQ(a->others.size(), 2u);
    EXPECT_EQ(a->others[1].type, CKEMUI_MSG_HOVER_LOST);
    EXPECT_EQ(a->others[1].other, b);
    EXPECT_EQ(a->MouseOver(), 0);
    EXPECT_EQ(b->MouseOver(), 1);

    // Over empty space the process-wide hover becomes null.
    CKEMUIMouseMove away(500, 500);
    dialog->HandleMessage(&away);
    EXPECT_EQ(CKEMUIControl::GetHoverControl(), nullptr);

    // Each change of hover is reported to the dialog as a leave for the old control and an enter
    // for the new one, in that order.
    const std::vector<std::pair<int32_t, CKEMUIControl*>> expected = {
        {CKEMUI_NOTIFY_MOUSE_ENTER, a}, {CKEMUI_NOTIFY_MOUSE_LEAVE, a},
        {CKEMUI_NOTIFY_MOUSE_ENTER, b}, {CKEMUI_NOTIFY_MOUSE_LEAVE, b}};
    EXPECT_EQ(dialog->notifications, expected);
}

TEST_F(ControlTree, TheCaptureKeepsMouseMessagesFromOtherControls)
{
    TestControl* a = Add(10, 10, 40, 40, {CKEMUI_MSG_MOUSE_KEY_DOWN});
    TestControl* b = Add(100, 100, 40, 40, {CKEMUI_MSG_MOUSE_KEY_DOWN});
    // Only one control can hold the capture. b can neither take it while a holds it nor release a
    // capture it does not hold.
    EXPECT_EQ(a->SetCapture(), 1);
    EXPECT_EQ(b->SetCapture(), 0);
    CKEMUIMouseKeyDown onB(110, 110, 0);
    // While a holds the capture, a press over b is taken by nobody.
    EXPECT_EQ(dialog->HandleMessage(&onB), 0);
    EXPECT_EQ(b->ReleaseCapture(), 0);
    EXPECT_EQ(a->ReleaseCapture(), 1);
    CKEMUIMouseKeyDown again(110, 110, 0);
    // After a releases the capture, the same press reaches b normally.
    EXPECT_EQ(dialog->HandleMessage(&again), 1);
    EXPECT_EQ(again.handledBy, b);
}

// A capture binds the controls of its own dialog: a dialog over a control that holds the mouse (a
// hint over the button it waits for) still takes its own presses and moves.
TEST_F(ControlTree, TheCaptureBindsOnlyTheControlsOfItsOwnDialog)
{
    const std::set<int32_t> mouse = {CKEMUI_MSG_MOUSE_MOVE, CKEMUI_MSG_MOUSE_KEY_DOWN};
    TestControl* held = Add(10, 10, 40, 40, mouse);
    Add(100, 100, 40, 40, mouse);
    // popup is a separate root, not a child of dialog. Its ok child sits where the dialog's second
    // child does, at (100, 100).
    TestDialog popup(nullptr);
    popup.SetSize(800, 600);
    auto* ok = new TestControl(nullptr);
    ok->SetPosition(100, 100);
    ok->SetSize(40, 40);
    ok->takes = mouse;
    ASSERT_EQ(popup.AddChild(ok, 0), 0);
    ASSERT_EQ(held->SetCapture(), 1);

    // In the holder's own dialog only the holder takes mouse messages, whether presses or moves.
    // The same point in another dialog still reaches that dialog's control.
    struct Case {
        const char* what;
        CKEMUIControl* root;
        float x, y;
        CKEMUIControl* taker; // null: nobody takes it
    } const cases[] = {
        {"another control of the holder's dialog", dialog.get(), 110, 110, nullptr},
        {"the holder itself", dialog.get(), 20, 20, held},
        {"a control of another dialog", &popup, 110, 110, ok},
    };
    for (const Case& c : cases) {
        CKEMUIMouseKeyDown down(c.x, c.y, 0);
        EXPECT_EQ(c.root->HandleMessage(&down), c.taker ? 1 : 0) << c.what;
        EXPECT_EQ(down.handledBy, c.taker) << c.what;
        CKEMUIMouseMove move(c.x, c.y);
        c.root->HandleMessage(&move);
        EXPECT_EQ(move.handledBy, c.taker) << c.what;
    }
    // The capture is process-wide, so it is given back, successfully, before the test ends.
    EXPECT_EQ(held->ReleaseCapture(), 1);
}

TEST_F(ControlTree, AClickOnEmptySpaceTakesTheFocusAway)
{
    TestControl* a = Add(10, 10, 40, 40, {CKEMUI_MSG_MOUSE_KEY_DOWN}, 1);
    TestControl* b = Add(100, 100, 40, 40, {CKEMUI_MSG_MOUSE_KEY_DOWN}, 1);

    // A press taken by a control that can hold the focus gives it both the global focus and its
    // own focus flag.
    CKEMUIMouseKeyDown onA(20, 20, 0);
    dialog->HandleMessage(&onA);
    EXPECT_EQ(CKEMUIControl::GetFocusControl(), a) << "a taken click focuses a control that can take it";
    EXPECT_EQ(a->FocusFlag(), 1);

    // When the focus moves, a receives FOCUS_LOST naming b as the new holder.
    CKEMUIMouseKeyDown onB(110, 110, 0);
    dialog->HandleMessage(&onB);
    EXPECT_EQ(CKEMUIControl::GetFocusControl(), b);
    ASSERT_FALSE(a->others.empty());
    EXPECT_EQ(a->others.back().type, CKEMUI_MSG_FOCUS_LOST);
    EXPECT_EQ(a->others.back().other, b);

    // A press over empty space clears the focus, and b's FOCUS_LOST names null.
    CKEMUIMouseKeyDown empty(500, 500, 0);
    dialog->HandleMessage(&empty);
    EXPECT_EQ(CKEMUIControl::GetFocusControl(), nullptr);
    EXPECT_EQ(b->others.back().type, CKEMUI_MSG_FOCUS_LOST);
    EXPECT_EQ(b->others.back().other, nullptr);
    EXPECT_EQ(b->FocusFlag(), 0);

    // A control that holds on to the focus keeps it.
    b->SetFocus();
    // With release refused, neither a click on empty space nor another control's SetFocus takes
    // the focus from b.
    b->SetCanReleaseFocus(0);
    CKEMUIMouseKeyDown emptyAgain(500, 500, 0);
    dialog->HandleMessage(&emptyAgain);
    EXPECT_EQ(CKEMUIControl::GetFocusControl(), b);
    a->SetFocus();
    EXPECT_EQ(CKEMUIControl::GetFocusControl(), b);
}

TEST_F(ControlTree, CycleFocusMovesAmongFocusableChildrenAndWraps)
{
    // direction 1 moves to the next child and 0 to the previous one. answer is CycleFocus's return
    // value, and focusAfter is the index of the child holding the focus afterwards.
    struct Case {
        std::vector<int32_t> focusable;  // per child
        int32_t start;                   // child that has the focus
        int32_t direction;
        int32_t answer;
        int32_t focusAfter;
    } cases[] = {
        {{1}, 0, 1, 1, 0},          // a single child: it comes back to itself
        {{1, 0}, 0, 1, 1, 0},       // nothing else can take it
        {{1, 1, 1}, 0, 1, 1, 1},    // next
        {{1, 1, 1}, 2, 1, 1, 0},    // next wraps to the first
        {{1, 0, 1}, 0, 0, 1, 2},    // previous wraps to the last, skipping one that cannot
    };
    for (const Case& c : cases) {
        dialog = std::make_unique<TestDialog>(nullptr);
        std::vector<TestControl*> kids;
        for (int32_t f : c.focusable)
            kids.push_back(Add(0, 0, 10, 10, {}, f));
        // Every start child in the table is focusable, so SetFocus gives it the focus.
        kids[(size_t)c.start]->SetFocus();
        EXPECT_EQ(dialog->CycleFocus(c.direction), c.answer);
        EXPECT_EQ(CKEMUIControl::GetFocusControl(), kids[(size_t)c.focusAfter]);
    }
    // With no control focused, there is nothing to cycle from and the call answers 0.
    CKEMUIControl::KillFocus();
    EXPECT_EQ(dialog->CycleFocus(1), 0) << "no focus: nothing to cycle";
}

TEST_F(ControlTree, FocusDefaultFocusesTheMarkedChildEvenIfItCannotTakeTheFocus)
{
    Add(0, 0, 10, 10, {}, 1);
    TestControl* marked = Add(0, 0, 10, 10, {}, 0);
    // marked cannot take the focus by itself, yet being marked as default makes FocusDefault focus
    // it over the earlier focusable child.
    marked->SetDefault(1);
    dialog->FocusDefault();
    EXPECT_EQ(CKEMUIControl::GetFocusControl(), marked);
    EXPECT_EQ(marked->FocusFlag(), 1);
}

TEST_F(ControlTree, KeysGoToTheFocusedChildFirst)
{
    // Both children overlap at the origin and both take key-downs. Only the focused one gets the
    // key, although first was added before it.
    TestControl* first = Add(0, 0, 10, 10, {CKEMUI_MSG_KEYBOARD_KEY_DOWN});
    TestControl* focused = Add(0, 0, 10, 10, {CKEMUI_MSG_KEYBOARD_KEY_DOWN}, 1);
    focused->SetFocus();
    CKEMUIKeyboardKeyDown key(30, 0);
    EXPECT_EQ(dialog->HandleMessage(&key), 1);
    EXPECT_EQ(Count(focused->received, CKEMUI_MSG_KEYBOARD_KEY_DOWN), 1);
    EXPECT_EQ(Count(first->received, CKEMUI_MSG_KEYBOARD_KEY_DOWN), 0);
}

TEST_F(ControlTree, RedrawDrawsBackToFrontWithTheFocusedChildLastThenAfterRedraw)
{
    std::vector<CKEMUIControl*> order;
    // Logs itself on each redraw, then hands every message on to TestControl so the received log
    // is still kept.
    struct Drawer : TestControl {
        std::vector<CKEMUIControl*>* order;
        Drawer(std::vector<CKEMUIControl*>* o) : TestControl(nullptr), order(o) { focusable = 1; }
        int32_t OnMessage(CKEMUIMessage* m) override
        {
            if (m->type == CKEMUI_MSG_REDRAW)
                order->push_back(this);
            return TestControl::OnMessage(m);
        }
    };
    auto* front = new Drawer(&order);
    auto* middle = new Drawer(&order);
    auto* back = new Drawer(&order);
    for (Drawer* d : {front, middle, back})
        dialog->AddChild(d, 0);
    middle->SetFocus();
    CKEMUIRedrawMsg redraw(0.02f);
    EXPECT_EQ(dialog->HandleMessage(&redraw), 0);
    // Added as front, middle, back, yet drawn back, front, middle: children are drawn in reverse
    // order of adding, with the focused child held back to be drawn last.
    EXPECT_EQ(order, (std::vector<CKEMUIControl*>{back, front, middle}));
    ASSERT_FALSE(dialog->received.empty());
    // The dialog's own redraw comes before its children and AFTER_REDRAW after them. The redraw
    // answers 0.
    EXPECT_EQ(dialog->received.front(), CKEMUI_MSG_REDRAW);
    EXPECT_EQ(dialog->received.back(), CKEMUI_MSG_AFTER_REDRAW);

    // A hidden child is left out of the drawing, and the focused middle is still drawn last.
    front->SetVisible(0);
    order.clear();
    dialog->HandleMessage(&redraw);
    EXPECT_EQ(order, (std::vector<CKEMUIControl*>{back, middle}));
}

TEST_F(ControlTree, RemovingTheHoveredChildClearsTheHover)
{
    TestControl* a = Add(10, 10, 40, 40, {CKEMUI_MSG_MOUSE_MOVE});
    TestControl* b = Add(100, 100, 40, 40);
    CKEMUIMouseMove over(20, 20);
    dialog->HandleMessage(&over);
    ASSERT_EQ(CKEMUIControl::GetHoverControl(), a);

    // Removing a control that is not a child changes nothing: the count stays 2 and the hover
    // stays on a.
    TestControl stranger(nullptr);
    dialog->RemoveChild(&stranger);
    EXPECT_EQ(dialog->GetChildCount(), 2);
    EXPECT_EQ(CKEMUIControl::GetHoverControl(), a);

    // Removing the hovered child clears the hover, and b moves from index 1 to 0.
    dialog->RemoveChild(a);
    EXPECT_EQ(CKEMUIControl::GetHoverControl(), nullptr);
    ASSERT_EQ(dialog->GetChildCount(), 1);
    EXPECT_EQ(dialog->GetChild(0), b);
    EXPECT_EQ(b->GetIndex(), 0) << "the children behind are renumbered";
}

TEST_F(ControlTree, AHintShowsAfterItsDelayPlusOneUpdateAndHidesAsSoonAsTheMouseLeaves)
{
    TestControl* a = Add(10, 10, 40, 40, {CKEMUI_MSG_MOUSE_MOVE});
    // The hint is created with new and given to a. The dialog takes notifications so that
    // show-hint and hide-hint requests land in its log.
    auto* hint = new TestControl(nullptr);
    a->SetHint(hint);
    dialog->takes = {CKEMUI_MSG_NOTIFY};
    auto hintNotes = [&](int32_t code) {
        return std::count_if(dialog->notifications.begin(), dialog->notifications.end(),
                             [&](auto& n) { return n.first == code; });
    };

    // The mouse has not yet rested on a, so even a full second of updates starts no hint.
    CKEMUIUpdate before(1.0f);
    dialog->HandleMessage(&before);
    EXPECT_EQ(hintNotes(CKEMUI_NOTIFY_SHOW_HINT), 0) << "the delay runs only while the mouse rests on it";

    CKEMUIMouseMove over(20, 20);
    dialog->HandleMessage(&over);
    // 0.3 s in steps of 0.15 s: 0.15 left, then exactly 0 (not yet below), then below 0.
    for (int step = 1; step <= 3; ++step) {
        CKEMUIUpdate update(0.15f);
        dialog->HandleMessage(&update);
        EXPECT_EQ(hintNotes(CKEMUI_NOTIFY_SHOW_HINT), step == 3 ? 1 : 0) << "update " << step;
    }

    // A SHOWN status naming a's own hint marks the hint shown. A status naming any other control
    // is not a's and answers 0.
    CKEMUIHintStatus shown(CKEMUI_HINT_SHOWN, hint);
    EXPECT_EQ(dialog->HandleMessage(&shown), 1);
    EXPECT_EQ(a->HintShown(), 1);
    CKEMUIHintStatus otherHint(CKEMUI_HINT_SHOWN, dialog.get());
    EXPECT_EQ(a->OnMessage(&otherHint), 0) << "another control's hint";

    // While the mouse still rests on a, further updates ask for no hide.
    CKEMUIUpdate resting(0.15f);
    dialog->HandleMessage(&resting);
    EXPECT_EQ(hintNotes(CKEMUI_NOTIFY_HIDE_HINT), 0);

    // Once the mouse has left, the very next update, even of only 0.01 s, asks to hide the hint.
    CKEMUIMouseMove away(500, 500);
    dialog->HandleMessage(&away);
    CKEMUIUpdate first(0.01f);
    dialog->HandleMessage(&first);
    EXPECT_EQ(hintNotes(CKEMUI_NOTIFY_HIDE_HINT), 1);

    // CLOSED clears a's shown flag. Resting again restarts the full 0.3 s, so two 0.15 s steps
    // only reach exactly 0 and the show count stays at 1.
    CKEMUIHintStatus closed(CKEMUI_HINT_CLOSED, hint);
    dialog->HandleMessage(&closed);
    EXPECT_EQ(a->HintShown(), 0);
    // The delay starts again from 0.3 s.
    dialog->HandleMessage(&over);
    for (int step = 1; step <= 2; ++step) {
        CKEMUIUpdate update(0.15f);
        dialog->HandleMessage(&update);
    }
    EXPECT_EQ(hintNotes(CKEMUI_NOTIFY_SHOW_HINT), 1);
}

TEST(CKEMUIControl, ElementStatesGoToChildrenOfTheirKindWhenAdded)
{
    TestDialog dialog(nullptr);
    CKEMUIElement look;
    look.texture = 7;
    look.texColor.colors[CKEMUI_STATE_NORMAL] = 0xFF112233;
    // States are kept per kind and index. Setting the same pair again replaces the stored state,
    // so the texture 9 set second is the one read back.
    EXPECT_EQ(dialog.SetElementState(CKEMUI_KIND_BUTTON, 1, &look), 0);
    look.texture = 9;
    EXPECT_EQ(dialog.SetElementState(CKEMUI_KIND_BUTTON, 1, &look), 0) << "replaces";
    EXPECT_EQ(dialog.SetElementState(CKEMUI_KIND_STATIC, 0, &look), 0);
    ASSERT_NE(dialog.GetElementState(CKEMUI_KIND_BUTTON, 1), nullptr);
    EXPECT_EQ(dialog.GetElementState(CKEMUI_KIND_BUTTON, 1)->texture, 9);
    // Only the stored index answers. Index 0 for buttons stays null.
    EXPECT_EQ(dialog.GetElementState(CKEMUI_KIND_BUTTON, 0), nullptr);

    auto* button = new TestControl(nullptr);
    // Added this way, the child receives the states stored for buttons: its list grows to hold
    // index 1, and the unfilled slot 0 keeps texture -1.
    ASSERT_EQ(dialog.AddChild(button, 1), 0);
    ASSERT_EQ(button->GetElementCount(), 2) << "index 1 grows the list; index 0 stays empty";
    EXPECT_EQ(button->GetElement(0)->texture, -1);
    EXPECT_EQ(button->GetElement(1)->texture, 9);
    EXPECT_EQ(button->GetElement(1)->texColor.colors[CKEMUI_STATE_NORMAL], 0xFF112233u);
    EXPECT_EQ(button->GetParent(), &dialog);

    auto* unstyled = new TestControl(nullptr);
    // Added with 0, this child gets no elements despite the state stored for statics, and it takes
    // index 1 after the first child.
    ASSERT_EQ(dialog.AddChild(unstyled, 0), 0);
    EXPECT_EQ(unstyled->GetElementCount(), 0);
    EXPECT_EQ(unstyled->GetIndex(), 1);

    // A null element and a negative index are each refused with E_INVALIDARG.
    EXPECT_EQ(dialog.ApplyElementStates(nullptr), E_INVALIDARG);
    EXPECT_EQ(button->SetElement(0, nullptr), E_INVALIDARG);
    EXPECT_EQ(button->SetElement(-1, &look), E_INVALIDARG);
}

TEST(CKEMUIControl, CloneCopiesTheTreeButNotTagFocusReleaseOrHint)
{
    TestDialog dialog(nullptr);
    auto* original = new TestControl(nullptr);
    dialog.AddChild(original, 0);
    original->SetName("row");
    original->SetEvent("pick");
    original->SetPosition(10, 20);
    original->SetSize(30, 40);
    original->SetTag(5);
    original->SetCanReleaseFocus(0);
    original->SetHint(new TestControl(nullptr));
    CKEMUIElement look;
    look.texture = 3;
    original->SetElement(0, &look);
    original->SetElementState(CKEMUI_KIND_BUTTON, 0, &look);
    auto* inner = new TestControl(nullptr);
    inner->SetName("inner");
    original->AddChild(inner, 0);

    // The clone keeps the name, event, position, size and elements (as its own objects with equal
    // values) and clones the child tree. Its tag goes back to 0, the focus becomes releasable
    // again, and the hint and parent are null.
    std::unique_ptr<CKEMUIControl> copy(original->Clone());
    ASSERT_NE(copy, nullptr);
    auto* c = dynamic_cast<TestControl*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->GetName(), "row");
    EXPECT_STREQ(c->GetEvent(), "pick");
    EXPECT_EQ(c->GetX(), 10);
    EXPECT_EQ(c->GetHeight(), 40);
    EXPECT_EQ(c->GetHitRect().right, 30);
    EXPECT_EQ(c->GetDrawRect().right, 0) << "laid out by the next SetPosition or SetSize";
    EXPECT_EQ(c->GetTag(), 0);
    EXPECT_EQ(c->CanRelease(), 1);
    EXPECT_EQ(c->GetHint(), nullptr);
    EXPECT_EQ(c->GetParent(), nullptr);
    ASSERT_EQ(c->GetElementCount(), 1);
    EXPECT_NE(c->GetElement(0), original->GetElement(0));
    EXPECT_EQ(c->GetElement(0)->texture, 3);
    ASSERT_EQ(c->GetChildCount(), 1);
    EXPECT_NE(c->GetChild(0), inner);
    EXPECT_STREQ(c->GetChild(0)->GetName(), "inner");
    // The copy's own state for buttons styles its cloned button child.
    ASSERT_EQ(c->GetChild(0)->GetElementCount(), 1);
    EXPECT_EQ(c->GetChild(0)->GetElement(0)->texture, 3);
}

TEST(CKEMUIControl, DestroyingAnyControlForgetsFocusHoverAndCapture)
{
    TestDialog dialog(nullptr);
    auto* a = new TestControl(nullptr);
    a->focusable = 1;
    dialog.AddChild(a, 0);
    a->SetFocus();
    a->SetCapture();
    {
        TestControl bystander(nullptr);
    }
    EXPECT_EQ(CKEMUIControl::GetFocusControl(), nullptr);
    EXPECT_EQ(CKEMUIControl::GetCaptureControl(), nullptr);
}

TEST(CKEMUIColorBlend, InitAndBlendTowardTheStateColour)
{
    CKEMUIColorBlend blend;
    // Init fills the focus and disabled colours but leaves current at 0.
    blend.Init(0xFFFFFFFF, 0x80808080, 0x00000000);
    EXPECT_EQ(blend.colors[CKEMUI_STATE_FOCUS], 0xFFFFFFFFu);
    EXPECT_EQ(blend.colors[CKEMUI_STATE_DISABLED], 0x80808080u);
    EXPECT_EQ(blend.current, 0u);
    // Halfway from 0 toward the normal colour: with 0xFF per channel as the target, 0.5 gives
    // 127.5, which is stored as 0x7F in each channel.
    blend.Blend(CKEMUI_STATE_NORMAL, 0.5f);
    EXPECT_EQ(blend.current, 0x7F7F7F7Fu);
    // With elapsed 10 at rate 0.7 the blend reaches its target completely. With elapsed 0 nothing
    // moves, even toward a different state.
    blend.Update(CKEMUI_STATE_NORMAL, 10, 0.7f);
    EXPECT_EQ(blend.current, 0xFFFFFFFFu) << "a long frame reaches the target";
    blend.Update(CKEMUI_STATE_DISABLED, 0, 0.7f);
    EXPECT_EQ(blend.current, 0xFFFFFFFFu) << "no time, no change";
}

TEST(CKEMRect, OffsetAndContainsWithEdges)
{
    // Offsetting by (5, 6) gives {5, 6, 15, 26}. Contains includes both edges, and points 0.01
    // beyond them fall outside.
    CKEMRect r{0, 0, 10, 20};
    r.Offset(5, 6);
    EXPECT_TRUE(r.Contains(5, 6));
    EXPECT_TRUE(r.Contains(15, 26));
    EXPECT_FALSE(r.Contains(15.01f, 10));
    EXPECT_FALSE(r.Contains(4.99f, 10));
}

namespace {

class ElementDrawing : public UITestFolder {
protected:
    void SetUp() override
    {
        UITestFolder::SetUp();
        renderer = new CKEMRenderer();
        g_pRenderDevice = &device;  // the renderer's constructor leaves the device as it was
        Image("frame");
        // The 16 x 16 source with inner rectangle {4, 4, 12, 12} leaves 4-pixel borders for the
        // nine-slice draw. The current colour is half-transparent red.
        manager->LoadTexture("frame", &element.texture);
        element.src = CKEMRect{0, 0, 16, 16};
        element.divrect = CKEMRect{4, 4, 12, 12};
        element.texColor.current = 0x80FF0000;
    }
    void TearDown() override
    {
        g_pRenderDevice = nullptr;  // not the renderer's to delete
        delete renderer;
        UITestFolder::TearDown();
    }

    CKEMRenderer* renderer = nullptr;
    CKEMUIElement element;
    TestControl control{nullptr};
};

} // namespace

TEST_F(ElementDrawing, ImagesAndNineSlicesDrawWithTheCurrentColourUnlessTransparentOrMissing)
{
    const CKEMRect dst{10, 20, 110, 70};
    // A plain image is one draw, and each of its vertices carries the element's current colour.
    ASSERT_EQ(control.DrawElementImage(&element, dst, 0), 0);
    ASSERT_EQ(device.draws.size(), 1u);
    for (const CKEMScreenVertex& v : device.draws[0].vertices)
        EXPECT_EQ(v.diffuse, 0x80FF0000u);

    ASSERT_EQ(control.DrawElementNineSlice(&element, dst, 0), 0);
    ASSERT_EQ(device.draws.size(), 2u);
    // 54 vertices means nine cells of two triangles with three vertices each: 9 × 2 × 3.
    EXPECT_EQ(device.draws[1].vertices.size(), 54u) << "nine cells of two triangles";

    // An alpha of 0 in the current colour makes both calls answer 0 but draw nothing.
    element.texColor.current = 0x00FFFFFF;
    EXPECT_EQ(control.DrawElementImage(&element, dst, 0), 0);
    EXPECT_EQ(control.DrawElementNineSlice(&element, dst, 0), 0);
    EXPECT_EQ(device.draws.size(), 2u) << "a transparent element draws nothing";

    element.texColor.current = 0xFFFFFFFF;
    // Texture -1 means no image, so both calls fail and draw nothing, even with an opaque colour.
    element.texture = -1;
    EXPECT_EQ(control.DrawElementImage(&element, dst, 0), E_FAIL);
    EXPECT_EQ(control.DrawElementNineSlice(&element, dst, 0), E_FAIL);
    EXPECT_EQ(device.draws.size(), 2u);
}

TEST_F(ElementDrawing, TextIsDrawnAsItStandsAlignedInItsRectangleAndNeedsAFont)
{
    Fonts();
    const CKEMRect rect{100, 200, 300, 260};
    // With no font on the element, both the rectangle form and the point form fail.
    EXPECT_EQ(control.DrawElementText("x", &element, rect, CKEMUI_ALIGN_LEFT, 0, 1.0f), E_FAIL) << "no font";
    EXPECT_EQ(control.DrawElementTextAt("x", &element, 0, 0, CKEMUI_ALIGN_LEFT, 1.0f), E_FAIL);
    ASSERT_EQ(manager->LoadFont("ui_14.fnt", &element.font), 0);
    CKEMFont* font = manager->GetFont(element.font);
    ASSERT_NE(font, nullptr);
    element.textColor.current = 0xFF00FF00;

    // A "%" in the text is drawn, never read as a format: five glyphs, the first at the left edge.
    device.draws.clear();
    // The font's single line holds the text exactly as given, and every vertex drawn takes the
    // element's text colour.
    ASSERT_EQ(control.DrawElementText("50%d%", &element, rect, CKEMUI_ALIGN_LEFT, 0, 1.0f), 0);
    ASSERT_EQ(font->GetLines().size(), 1u);
    EXPECT_EQ(font->GetLines()[0], "50%d%");
    ASSERT_FALSE(device.draws.empty());
    float left = 1e9f, top = 1e9f;
    for (const auto& draw : device.draws) {
        for (const CKEMScreenVertex& v : draw.vertices) {
            left = std::min(left, v.x);
            top = std::min(top, v.y);
            EXPECT_EQ(v.diffuse, 0xFF00FF00u);
        }
    }
    // The first glyph starts at the rectangle's left edge, 100, within a pixel.
    EXPECT_NEAR(left, 100.0f, 1.0f);
    // The rectangle is 60 high, so the line's top is 200 + (60 - height) / 2. For example, a font
    // height of 12 gives 224.
    EXPECT_NEAR(top, 200.0f + (60.0f - (float)font->GetHeight()) * 0.5f, 1.0f) << "centred on the height";

    // With wrap the text starts at the top and breaks at the rectangle's width; wrap is off again after.
    ASSERT_EQ(control.DrawElementText("one two three four five six seven eight nine ten", &element, rect,
                                      CKEMUI_ALIGN_CENTER, 1, 1.0f),
              0);
    // With wrap on and a 200-wide rectangle, the long text breaks into more than one line.
    EXPECT_GT(font->GetLines().size(), 1u);
    EXPECT_EQ(control.DrawElementTextAt("one two three four five six seven eight nine ten", &element, 10, 10,
                                        CKEMUI_ALIGN_RIGHT, 1.0f),
              0);
    // The point form that follows lays out one line again, so wrap does not carry over. The font
    // keeps the alignment last used, here right.
    EXPECT_EQ(font->GetLines().size(), 1u);
    EXPECT_EQ(font->GetAlignment(), (uint32_t)CKEMUI_ALIGN_RIGHT);
}
