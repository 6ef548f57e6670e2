// The game's popups over an owner: each of them keeps the keyboard to itself
// and, for a press its own screen leaves alone, closes and hands the press to
// the owner; and the quest summary's bonus icons, hovered, open their
// explanation on a click and get their place and size back.
#include "tests/game/screens/ListsTestSupport.h"

#include "engine/ui/CKEMUIMessage.h"
#include "game/FLevelSettings.h"
#include "game/FTaskBase.h"
#include "game/screens/FQuestSummaryDlg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// "PopupOwnerDlg": a dialog that keeps the event words of the presses its popups pass to it.
class PopupOwnerDlg : public CKEMUIDialog {
public:
    explicit PopupOwnerDlg(CKEMUIControl* parent) : CKEMUIDialog(parent) {}
    CKEMUI_DECLARE_CLASS();
    int32_t OnMessage(CKEMUIMessage* message) override
    {
        if (message->type == CKEMUI_MSG_NOTIFY && static_cast<CKEMUINotify*>(message)->code == CKEMUI_NOTIFY_PRESSED) {
            presses.push_back(message->sender ? message->sender->GetEvent() : "");
            return 1;
        }
        return CKEMUIDialog::OnMessage(message);
    }
    std::vector<std::string> presses;
};
CKEMUI_IMPLEMENT_CLASS(PopupOwnerDlg, "PopupOwnerDlg", CKEMUI_KIND_DIALOG);

struct PopupCase {
    const char* file;
    const char* rootClass;
    const char* button; // a button whose press the popup's own screen leaves to the popup base
    const char* event;
};

void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.file; }

class FConfirmFamily : public ListsTest, public ::testing::WithParamInterface<PopupCase> {
protected:
    FConfirmFamily() { MakePlayer(Brevant::MODE_QUEST); }

    PopupOwnerDlg* OpenOwner()
    {
        const std::string file = (scratch.Path() / "popup_owner.xml").string();
        FILE* out = std::fopen(file.c_str(), "w");
        EXPECT_NE(out, nullptr);
        if (!out)
            return nullptr;
        std::fputs("<class classname=\"PopupOwnerDlg\" name=\"Owner\" width=\"800\" height=\"600\"/>\n", out);
        std::fclose(out);
        UI().SetDialogFolder("");
        UI().ShowFirstDialog(file.c_str());
        UI().SetDialogFolder("media\\dialogs\\");
        Step(0.0f);
        return dynamic_cast<PopupOwnerDlg*>(Top());
    }
};

} // namespace

TEST_P(FConfirmFamily, KeysStayWithThePopupAndAPlainPressClosesItAndReachesTheOwner)
{
    const PopupCase& c = GetParam();
    PopupOwnerDlg* owner = OpenOwner();
    ASSERT_NE(owner, nullptr);
    CKEMUIDialog* popup = Show(c.file, owner);
    ASSERT_NE(popup, nullptr);
    ASSERT_STREQ(popup->GetRuntimeClass()->name, c.rootClass);
    ASSERT_EQ(Top(), popup);

    for (int32_t key : {27, 13, int('A')}) {
        CKEMUIKeyboardKeyDown down(key);
        EXPECT_EQ(popup->OnMessage(&down), 1) << key;
    }
    Step(0.0f);
    EXPECT_EQ(Top(), popup) << "a key closed the popup";
    EXPECT_TRUE(owner->presses.empty());

    CKEMUIControl* button = popup->FindChild(c.button);
    ASSERT_NE(button, nullptr);
    CKEMUINotifyPressed pressed(button);
    EXPECT_EQ(popup->OnMessage(&pressed), 1);
    Step(0.0f);
    EXPECT_EQ(Top(), owner);
    EXPECT_EQ(owner->presses, std::vector<std::string>{c.event});
}

INSTANTIATE_TEST_SUITE_P(
    Popups, FConfirmFamily,
    ::testing::Values(PopupCase{"arcade_confirm.xml", "FConfirmDlg", "yes", "confirm_yes"},
                      PopupCase{"achiev_desc.xml", "FAchievDescDlg", "ok", "ok"},
                      PopupCase{"arcade_summary_dialog.xml", "FArcadeSummaryDlg", "replay", "replay"},
                      // With no new award left, "award_ok" is an ordinary press.
                      PopupCase{"new_achiev_dialog.xml", "FNewAchievDlg", "ok", "award_ok"},
                      PopupCase{"puzzle_summary_dialog.xml", "FPuzzleSummaryDlg", "summary_end", "summary_end"},
                      PopupCase{"quest_summary_dialog.xml", "FQuestSummaryDlg", "replay", "replay"},
                      PopupCase{"why_dialog.xml", "FWhyDlg", "ok", "back"},
                      PopupCase{"zen_summary_dialog.xml", "FZenSummaryDlg", "next_zen_level", "next_zen_level"}));

namespace {

struct BonusHelpCase {
    const char* icon;
    const char* explanation; // the root name of the popup it opens
};

void PrintTo(const BonusHelpCase& c, std::ostream* os) { *os << c.icon; }

class FQuestSummaryBonusHelp : public ListsTest, public ::testing::WithParamInterface<BonusHelpCase> {
protected:
    FQuestSummaryBonusHelp() { MakePlayer(Brevant::MODE_QUEST); }

    // A won first task of the first level, its summary open over nothing.
    FQuestSummaryDlg* OpenSummary()
    {
        Profile()->SetPosition(1, 1, 0);
        app->StartQuestLevel(0);
        EXPECT_NE(app->GetLevel(), nullptr);
        if (!app->GetLevel())
            return nullptr;
        app->GetLevelSettings()->GetCurrentTask()->MarkDone();
        return static_cast<FQuestSummaryDlg*>(Show("quest_summary_dialog.xml"));
    }

    struct Rect {
        float x, y, w, h;
        bool operator==(const Rect&) const = default;
    };
    static Rect RectOf(const CKEMUIControl* c) { return {c->GetX(), c->GetY(), c->GetWidth(), c->GetHeight()}; }

    // Opens the summary and hovers the case's icon for a frame, its place and size kept from before.
    void SetUp() override
    {
        summary = OpenSummary();
        ASSERT_NE(summary, nullptr);
        icon = summary->FindChild(GetParam().icon);
        ASSERT_NE(icon, nullptr);
        before = RectOf(icon);
        CKEMUINotifyMouseEnter enter(icon);
        EXPECT_EQ(summary->OnMessage(&enter), 0);
        CKEMUIUpdate update(0.1f);
        summary->OnMessage(&update);
        EXPECT_NE(RectOf(icon), before) << "a hovered icon pulses";
    }

    FQuestSummaryDlg* summary = nullptr;
    CKEMUIControl* icon = nullptr;
    Rect before{};
};

} // namespace

TEST_P(FQuestSummaryBonusHelp, AClickOnAHoveredIconOpensItsExplanationAndPutsTheIconBack)
{
    CKEMUIMouseKeyDown click(icon->GetX(), icon->GetY(), 0);
    EXPECT_EQ(summary->OnMessage(&click), 0);
    EXPECT_EQ(RectOf(icon), before);
    Step(0.0f);
    ASSERT_NE(Top(), summary);
    EXPECT_STREQ(Top()->GetName(), GetParam().explanation);

    // The hover ended with the click: another click opens nothing more.
    UI().CloseTo("");
    Step(0.0f);
    ASSERT_EQ(Top(), summary);
    EXPECT_EQ(summary->OnMessage(&click), 0);
    Step(0.0f);
    EXPECT_EQ(Top(), summary);
}

TEST_P(FQuestSummaryBonusHelp, LeavingAHoveredIconPutsItBackAndOpensNothing)
{
    CKEMUINotifyMouseLeave leave(icon);
    EXPECT_EQ(summary->OnMessage(&leave), 0);
    EXPECT_EQ(RectOf(icon), before);

    CKEMUIMouseKeyDown click(icon->GetX(), icon->GetY(), 0);
    summary->OnMessage(&click);
    Step(0.0f);
    EXPECT_EQ(Top(), summary);
}

INSTANTIATE_TEST_SUITE_P(Bonuses, FQuestSummaryBonusHelp,
                         ::testing::Values(BonusHelpCase{"combo_bonus", "BonusHelp0202"},
                                           BonusHelpCase{"group_bonus", "BonusHelp0203"},
                                           BonusHelpCase{"perfect_bonus", "BonusHelp0205"},
                                           BonusHelpCase{"time_bonus", "BonusHelp0204"}));
