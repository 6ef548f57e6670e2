// The interface manager's stack: when dialogs are pushed, moved and deleted,
// and which of LooseDraw, GainDraw, Activate and TransStart each receives in
// which frame. Frames are fixed steps of 1/16 s; the pop transitions of the
// test dialogs last 0.25 s, four frames.
#include "tests/engine/ui/CKEMUIStackKit.h"

#include <gtest/gtest.h>

using namespace uitest;
using Entries = std::vector<std::string>;

namespace {

class CKEMUIStack : public ::testing::Test {
protected:
    void SetUp() override
    {
        Journal().clear();
        ui.SetDialogFolder("dialogs/");
    }

    // Opens a file's dialog under a name of its own, so that the journal tells copies apart.
    RecordingDialog* Show(const char* file, const char* name, int32_t withTransition = 1,
                          CKEMUIDialog* owner = nullptr)
    {
        CKEMUIDialog* dialog = nullptr;
        ui.ShowDialog(file, owner, withTransition, nullptr, &dialog);
        EXPECT_NE(dialog, nullptr) << file;
        if (dialog)
            dialog->SetName(name);
        return static_cast<RecordingDialog*>(dialog);
    }

    // A stack of the given files, opened one per frame without transitions; the journal is then emptied.
    void Build(std::initializer_list<std::pair<const char*, const char*>> dialogs)
    {
        for (const auto& [file, name] : dialogs) {
            Show(file, name, 0);
            clock.Frame();
        }
        ASSERT_EQ(ui.GetStackSize(), (int32_t)dialogs.size());
        TakeJournal();
    }

    std::string NameAt(int32_t position)
    {
        CKEMUIDialog* dialog = ui.GetStackDialog(position);
        return dialog ? dialog->GetName() : std::string("(none)");
    }

    CKEMUI ui;
    FrameClock clock{ui};
};

} // namespace

TEST_F(CKEMUIStack, ShowThenCloseInOneFrameClosesFirstAndPushesAfterTheClosingMove)
{
    Build({{"base.xml", "base"}, {"popup.xml", "popup"}});

    Show("plain.xml", "next");
    ui.CloseTo("");
    clock.Frame();
    // The popup's closing move runs; the new dialog waits.
    EXPECT_EQ(ui.GetStackSize(), 2);
    EXPECT_EQ(ui.GetPendingCount(), 1);
    EXPECT_EQ(JournalOf("popup"), (Entries{"TransStart3"}));
    EXPECT_EQ(JournalOf("base"), (Entries{"TransStart2"}));

    int frames = 1;
    while (ui.GetPendingCount() > 0 && frames < 50) {
        EXPECT_EQ(NameAt(1), "popup") << "frame " << frames;
        clock.Frame();
        ++frames;
    }
    // Four frames of closing; the fifth update ends the move and its draw pushes the new dialog.
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(JournalOf("popup").back(), "deleted");
    EXPECT_EQ(ui.GetStackSize(), 2);
    EXPECT_EQ(NameAt(1), "next");
}

TEST_F(CKEMUIStack, TwoPushesInOneUpdateActivateOnlyTheLast)
{
    Show("plain.xml", "first", 0);
    Show("plain.xml", "second", 0);
    ui.Update(0.0625f);
    EXPECT_EQ(ui.GetStackSize(), 2);
    EXPECT_EQ(JournalOf("first"), Entries{});
    EXPECT_EQ(JournalOf("second"), (Entries{"Activate"}));
}

TEST_F(CKEMUIStack, TwoPushesWithTransitionsActivateTheLastWhenItsMoveEnds)
{
    Build({{"base.xml", "base"}});
    Show("popup.xml", "first");
    Show("popup.xml", "second");
    ui.Update(0.0625f);
    EXPECT_EQ(ui.GetStackSize(), 3);
    // The first move runs first; nobody is active yet.
    EXPECT_EQ(JournalOf("first"), (Entries{"TransStart0"}));
    EXPECT_EQ(JournalOf("base"), (Entries{"TransStart1"}));
    ASSERT_GE(clock.RunMoves(), 0);
    // A move that ends in a later update than it started gives no GainDraw.
    EXPECT_EQ(JournalOf("first"), (Entries{"TransStart0", "TransStart1"}));
    EXPECT_EQ(JournalOf("second"), (Entries{"TransStart0", "Activate"}));
}

TEST_F(CKEMUIStack, OpeningOverANonExclusiveDialogKeepsItDrawn)
{
    Build({{"base.xml", "base"}});
    Show("popup.xml", "popup");
    ASSERT_GE(clock.RunMoves(), 0);
    for (const std::string& entry : JournalOf("base"))
        EXPECT_NE(entry, "LooseDraw");
}

TEST_F(CKEMUIStack, AnExclusiveDialogHidesTheOnesBelowOnlyWhenItsMoveEnds)
{
    Build({{"base.xml", "base"}});
    Show("exclusive_popup.xml", "cover");
    clock.Frame();
    EXPECT_EQ(JournalOf("base"), (Entries{"TransStart1"}));
    EXPECT_TRUE(ui.IsMoveQueued());
    // While the cover pops in, the dialogs below are still drawn.
    EXPECT_TRUE(ui.IsDrawingBelow());

    while (ui.IsMoveQueued()) {
        EXPECT_EQ(JournalOf("base"), (Entries{"TransStart1"}));
        clock.Frame();
    }
    EXPECT_EQ(JournalOf("base"), (Entries{"TransStart1", "LooseDraw"}));
    // The move did not start in the update it ended in: no GainDraw for anyone.
    EXPECT_EQ(JournalOf("cover"), (Entries{"TransStart0", "Activate"}));
}

TEST_F(CKEMUIStack, AnExclusiveDialogWithoutTransitionsSwapsDrawingInOneUpdate)
{
    Build({{"base.xml", "base"}});
    Show("exclusive.xml", "cover");
    ui.Update(0.0625f);
    EXPECT_EQ(JournalOf("base"), (Entries{"TransStart1", "LooseDraw"}));
    // The hidden dialog below is not told it is drawn again.
    EXPECT_EQ(JournalOf("cover"), (Entries{"TransStart0", "Activate", "GainDraw"}));
    TakeJournal();

    // Closing it: the move starts and ends in one update, so the one below gains drawing there.
    ui.CloseTo("");
    ui.Update(0.0625f);
    EXPECT_EQ(JournalOf("base"), (Entries{"TransStart2", "Activate", "GainDraw"}));
    EXPECT_EQ(JournalOf("cover"), (Entries{"TransStart3", "LooseDraw", "deleted"}));
}

TEST_F(CKEMUIStack, ClosingAnAnimatedExclusiveDialogGivesGainDrawWhenItsMoveEnds)
{
    Build({{"base.xml", "base"}});
    Show("exclusive_popup.xml", "cover");
    ASSERT_GE(clock.RunMoves(), 0);
    TakeJournal();

    ui.CloseTo("");
    clock.Frame();
    EXPECT_TRUE(ui.IsMoveQueued());
    // Nothing is drawn again while the cover slides out.
    EXPECT_EQ(JournalOf("base"), (Entries{"TransStart2"}));
    ASSERT_GE(clock.RunMoves(), 0);
    EXPECT_EQ(JournalOf("base"), (Entries{"TransStart2", "Activate", "GainDraw"}));
    EXPECT_EQ(JournalOf("cover"), (Entries{"TransStart3", "LooseDraw", "deleted"}));
}

TEST_F(CKEMUIStack, PushingAnExclusiveDialogWithoutMoveSwapsDrawingAtOnce)
{
    Build({{"base.xml", "base"}});
    Show("exclusive.xml", "cover", 0);
    ui.Update(0.0625f);
    EXPECT_EQ(JournalOf("base"), (Entries{"LooseDraw"}));
    EXPECT_EQ(JournalOf("cover"), (Entries{"GainDraw", "Activate"}));
}

TEST_F(CKEMUIStack, CloseToTwoLevelsDownMovesOneLevelAtATime)
{
    Build({{"base.xml", "base"}, {"popup.xml", "middle"}, {"popup.xml", "top"}});

    ui.CloseTo("base");
    clock.Frame();
    // First move: top back to middle, with the back transitions.
    EXPECT_EQ(JournalOf("top"), (Entries{"TransStart3"}));
    EXPECT_EQ(JournalOf("middle"), (Entries{"TransStart2"}));
    EXPECT_EQ(JournalOf("base"), Entries{});

    while (ui.GetStackSize() == 3)
        clock.Frame();
    EXPECT_EQ(JournalOf("top"), (Entries{"TransStart3", "LooseDraw", "deleted"}));
    // The second move starts in the same update as the first ends.
    EXPECT_EQ(JournalOf("middle"), (Entries{"TransStart2", "TransStart3"}));
    EXPECT_EQ(JournalOf("base"), (Entries{"TransStart2"}));

    while (ui.GetStackSize() == 2)
        clock.Frame();
    EXPECT_EQ(JournalOf("middle").back(), "deleted");
    EXPECT_EQ(JournalOf("base"), (Entries{"TransStart2", "Activate"}));
    EXPECT_FALSE(ui.IsMoveQueued());
}

TEST_F(CKEMUIStack, CloseCommandsThatCannotApplyDoNothing)
{
    Build({{"base.xml", "base"}, {"plain.xml", "top"}});
    // A name nobody has, and the top dialog's own name.
    for (const char* name : {"nobody", "top"}) {
        ui.CloseTo(name);
        clock.Frame();
        EXPECT_EQ(ui.GetStackSize(), 2) << name;
    }
    ui.CloseTo("");
    clock.Frame();
    ASSERT_EQ(ui.GetStackSize(), 1);
    // The bottom dialog is never closed by a close-top.
    ui.CloseTo("");
    clock.Frame();
    EXPECT_EQ(ui.GetStackSize(), 1);
    EXPECT_EQ(NameAt(0), "base");
}

TEST_F(CKEMUIStack, AppLostFocusAppliesQueuedClosingsFirst)
{
    Build({{"base.xml", "base"}, {"plain.xml", "top"}});
    ui.CloseTo("");
    ui.AppLostFocus();
    EXPECT_EQ(TakeJournal(), (Entries{"base:TransStart2", "top:TransStart3", "base:Activate", "top:LooseDraw",
                                      "top:deleted", "base:AppLostFocus"}));
}

TEST_F(CKEMUIStack, InputIsDroppedWhileAMoveIsQueued)
{
    Build({{"base.xml", "base"}});
    RecordingDialog* popup = Show("popup.xml", "popup");
    clock.Frame();
    ASSERT_TRUE(ui.IsMoveQueued());

    CKEMInputEvent key = {CKEM_INPUT_KEYBOARD, CKEM_INPUT_PRESSED, 57, 0, 0, 11};
    ui.OnInput(&key);
    EXPECT_EQ(popup->keysDown, 0);
    ASSERT_GE(clock.RunMoves(), 0);
    // Not delayed either: nothing arrives once the move has ended.
    EXPECT_EQ(popup->keysDown, 0);
    ui.OnInput(&key);
    EXPECT_EQ(popup->keysDown, 1);
}

TEST_F(CKEMUIStack, ShowFirstDialogDeletesTheStackAtOnce)
{
    Build({{"base.xml", "base"}, {"plain.xml", "top"}});
    ui.ShowFirstDialog("plain.xml");
    EXPECT_EQ(ui.GetStackSize(), 0);
    EXPECT_EQ(TakeJournal(), (Entries{"base:deleted", "top:deleted"}));
    EXPECT_EQ(ui.GetPendingCount(), 1);
    clock.Frame();
    EXPECT_EQ(ui.GetStackSize(), 1);
}

TEST_F(CKEMUIStack, AFileThatDoesNotLoadQueuesNothing)
{
    CKEMUIDialog* out = reinterpret_cast<CKEMUIDialog*>(&ui);
    EXPECT_EQ(ui.ShowDialog("missing.xml", nullptr, 1, nullptr, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(ui.GetPendingCount(), 0);
}

TEST_F(CKEMUIStack, ActiveDialogIsTheFirstPendingElseTheTop)
{
    EXPECT_FALSE(ui.IsActiveDialog(nullptr));
    RecordingDialog* first = Show("plain.xml", "first", 0);
    RecordingDialog* second = Show("plain.xml", "second", 0);
    EXPECT_TRUE(ui.IsActiveDialog(first));
    EXPECT_FALSE(ui.IsActiveDialog(second));
    clock.Frame();
    EXPECT_TRUE(ui.IsActiveDialog(second));
}
