// Hints through the interface manager: shown at once, played out by the
// drawing (the entry transition first, then the exit), closed at once when
// another hint comes or their dialog goes.
#include "tests/engine/ui/CKEMUIStackKit.h"
#include "engine/ui/CKEMUILoader.h"

#include <gtest/gtest.h>

#include <memory>

using namespace uitest;
using Entries = std::vector<std::string>;

namespace {

class CKEMUIHints : public ::testing::Test {
protected:
    void SetUp() override
    {
        Journal().clear();
        ui.SetDialogFolder("dialogs/");
        ui.ShowDialog("plain.xml", nullptr, 0, nullptr, &owner);
        clock.Frame();
        ASSERT_NE(owner, nullptr);
        TakeJournal();
    }

    // A hint tree as a control loads it: owned by the test, not by the manager.
    std::unique_ptr<CKEMUIControl> LoadHint(const char* name)
    {
        CKEMUILoader loader;
        std::unique_ptr<CKEMUIControl> hint(loader.LoadDialog("dialogs/hint.xml", nullptr));
        EXPECT_NE(hint, nullptr);
        if (hint)
            hint->SetName(name);
        return hint;
    }

    CKEMUI ui;
    FrameClock clock{ui};
    CKEMUIDialog* owner = nullptr;
};

} // namespace

TEST_F(CKEMUIHints, AHiddenHintPlaysItsEntryThenItsExitThenCloses)
{
    auto hint = LoadHint("tip");
    ui.ShowHint(owner, hint.get());
    EXPECT_EQ(TakeJournal(), (Entries{"plain:HintShown", "tip:TransStart0"}));

    // Hidden at once after showing: the entry (four frames) still plays out first.
    ui.HideHint(owner, hint.get());
    for (int frame = 0; frame < 3; ++frame)
        clock.Frame();
    EXPECT_EQ(TakeJournal(), Entries{});
    clock.Frame();
    EXPECT_EQ(TakeJournal(), (Entries{"tip:TransStart3"}));
    for (int frame = 0; frame < 3; ++frame)
        clock.Frame();
    EXPECT_EQ(TakeJournal(), Entries{});
    clock.Frame();
    EXPECT_EQ(TakeJournal(), (Entries{"plain:HintClosed"}));
}

TEST_F(CKEMUIHints, ANewHintClosesTheShownOneAtOnce)
{
    auto first = LoadHint("first");
    auto second = LoadHint("second");
    ui.ShowHint(owner, first.get());
    TakeJournal();
    ui.ShowHint(owner, second.get());
    EXPECT_EQ(TakeJournal(), (Entries{"plain:HintClosed", "plain:HintShown", "second:TransStart0"}));
}

TEST_F(CKEMUIHints, HidingAHintThatIsNotShownOrNullDoesNothing)
{
    auto hint = LoadHint("tip");
    ui.HideHint(owner, hint.get());
    ui.HideHint(owner, nullptr);
    ui.ShowHint(nullptr, hint.get());
    for (int frame = 0; frame < 10; ++frame)
        clock.Frame();
    EXPECT_EQ(TakeJournal(), Entries{});
}

TEST_F(CKEMUIHints, AnExclusiveDialogClosesEveryHintAtOnce)
{
    auto hint = LoadHint("tip");
    ui.ShowHint(owner, hint.get());
    ui.ShowDialog("exclusive.xml", nullptr, 0, nullptr, nullptr);
    TakeJournal();
    clock.Frame();
    EXPECT_EQ(JournalOf("plain"), (Entries{"HintClosed", "LooseDraw"}));
}

TEST_F(CKEMUIHints, ADialogThatGoesClosesItsHintsFirst)
{
    CKEMUIDialog* top = nullptr;
    ui.ShowDialog("plain.xml", nullptr, 0, nullptr, &top);
    ASSERT_NE(top, nullptr);
    top->SetName("top");
    clock.Frame();
    auto hint = LoadHint("tip");
    ui.ShowHint(top, hint.get());
    TakeJournal();

    ui.CloseTo("");
    clock.Frame();
    EXPECT_EQ(JournalOf("top"), (Entries{"TransStart3", "LooseDraw", "HintClosed", "deleted"}));
}
