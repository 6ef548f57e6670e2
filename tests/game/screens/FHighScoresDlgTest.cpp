// The results and awards screen: the colour columns and their percentages,
// the award grid, the reveal of new awards with their description popups,
// and the one button that leaves.
#include "tests/game/screens/ListsTestSupport.h"

#include "game/FAchievements.h"
#include "game/FScoringRules.h"
#include "game/screens/FHighScoresDlg.h"
#include "game/screens/FNewAchievDlg.h"
#include "game/screens/FPercentColumn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Cubes won per colour and the whole percentages expected for them.
struct PercentCase {
    int32_t cubes[6];
    int32_t percent[6];
};

// Each percentage is rounded down, and the rest up to 100 goes to the first largest column. For
// {1,1,1,1,1,1} that is 16 each (96), so the first gets 20. For {1,2} it is 33 and 66 (99), so the
// larger becomes 67. The last row's total of 4,000,000,000 does not fit in an int32.
const PercentCase kPercents[] = {
    {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    {{1, 1, 1, 0, 0, 0}, {34, 33, 33, 0, 0, 0}},       // the first largest takes the remainder
    {{0, 5, 5, 5, 0, 0}, {0, 34, 33, 33, 0, 0}},
    {{1, 2, 0, 0, 0, 0}, {33, 67, 0, 0, 0, 0}},
    {{7, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 0, 0}},
    {{1, 1, 1, 1, 1, 1}, {20, 16, 16, 16, 16, 16}},
    {{2000000000, 2000000000, 0, 0, 0, 0}, {50, 50, 0, 0, 0, 0}}, // no overflow on big totals
};

class FHighScores : public ListsTest {
protected:
    // Every test starts with a quest-mode player.
    FHighScores() { MakePlayer(Brevant::MODE_QUEST); }
    // Over a screen below it, as the menu or the map (the bottom dialog never closes).
    FHighScoresDlg* Open()
    {
        // below is kept so that leaving can be checked as a return to it.
        below = Show("zen_dialog.xml");
        return static_cast<FHighScoresDlg*>(Show("highscores_dialog.xml"));
    }
    CKEMUIDialog* below = nullptr;
    FPercentColumn* Column(CKEMUIControl* dialog, int32_t c)
    {
        return static_cast<FPercentColumn*>(dialog->FindChild(("column" + std::to_string(c)).c_str()));
    }
    // The first texture colour of an icon's first element. The tests compare it with 0x50FFFFFF
    // for a dimmed award and 0xFFFFFFFF for a fully shown one.
    static uint32_t IconColour(CKEMUIControl* icon) { return icon->GetElement(0)->texColor.colors[0]; }
    static void Notify(CKEMUIControl* from, int32_t code)
    {
        // The notification goes to the control's parent as if the control had sent it, the way
        // hovering is reported.
        CKEMUINotify notify(code, from, 0);
        from->GetParent()->Notify(&notify);
    }
    void ClickOn(CKEMUIControl* dialog)
    {
        // The mouse-down goes to the dialog itself at 0,0. Only the award hovered at that moment
        // decides whether anything opens.
        CKEMUIMouseKeyDown down(0, 0, 0);
        dialog->OnMessage(&down);
    }
};

} // namespace

TEST(FHighScoresPercent, WholePercentagesAddUpToAHundred)
{
    for (const PercentCase& c : kPercents) {
        int32_t percent[6];
        // Percentages fills the six-entry output from the six cube counts.
        FHighScoresDlg::Percentages(c.cubes, percent);
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_EQ(percent[i], c.percent[i]) << c.cubes[0] << "," << c.cubes[1] << " column " << i;
    }
}

TEST_F(FHighScores, AProfileWithoutCubesShowsEmptyColumnsAtNothing)
{
    FHighScoresDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    for (int32_t c = 0; c < 6; ++c) {
        ASSERT_NE(Column(dialog, c), nullptr);
        EXPECT_EQ(Column(dialog, c)->GetPercent(), 0);
        EXPECT_FLOAT_EQ(Column(dialog, c)->GetFraction(), 0.0f);
    }
    // With no results, the totals and counts read as zero.
    EXPECT_EQ(Text(dialog, "totalScoresVal"), "SCORE: 0");
    EXPECT_EQ(Text(dialog, "totalCubesVal"), "CUBES: 0");
    EXPECT_EQ(Text(dialog, "cubes2_count"), " X0");
    EXPECT_FALSE(Visible(dialog, "ribbons_for_master"));
    // Nothing to reveal: "back" is there at once and leaves, clearing nothing it should keep.
    Step(0.1f);
    EXPECT_TRUE(Visible(dialog, "back"));
    EXPECT_TRUE(Enabled(dialog, "back"));
}

TEST_F(FHighScores, ColumnsRiseToTheirShareOfTheLargest)
{
    FStatistics won;
    std::string text;
    FScoringRules rules;
    // Ten cubes are added in each of three colours, and the level result puts the 30 cubes into
    // the profile.
    for (int32_t colour : {0, 1, 2})
        won.AddGroup(nullptr, 10, colour, &text, rules);
    Profile()->AddLevelResult(1, 1, 1, won, app->GetLevelSettings());
    FHighScoresDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Column(dialog, 0)->GetPercent(), 34);
    EXPECT_EQ(Column(dialog, 1)->GetPercent(), 33);
    // A column's fraction is its share of the largest column: 34 gives 1, and 33 gives 33/34.
    EXPECT_FLOAT_EQ(Column(dialog, 0)->GetFraction(), 1.0f);
    EXPECT_FLOAT_EQ(Column(dialog, 2)->GetFraction(), 33.0f / 34.0f);
    EXPECT_EQ(Text(dialog, "totalCubesVal"), "CUBES: 30");
    // The rise starts when the screen is shown and takes 1.5 s.
    EXPECT_FLOAT_EQ(Column(dialog, 0)->Progress(), 0.0f);
    // 15 steps of 0.05 s make 0.75 s, half of the 1.5 s rise. Twenty more (1.75 s in all) leave it
    // at 1.
    Steps(15, 0.05f);
    EXPECT_NEAR(Column(dialog, 0)->Progress(), 0.5f, 1e-4f);
    Steps(20, 0.05f);
    EXPECT_FLOAT_EQ(Column(dialog, 0)->Progress(), 1.0f);
}

TEST_F(FHighScores, TwoNewAwardsFlyInOneAfterTheOtherEachWithItsDescription)
{
    Profile()->GrantAchievement(2);
    Profile()->GrantAchievement(5);
    FHighScoresDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    CKEMUIControl* first = dialog->FindChild("achiev2_image");
    CKEMUIControl* second = dialog->FindChild("achiev5_image");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Cloned from the template: award 2 is the third in the first row.
    CKEMUIControl* grid = dialog->FindChild("achiev_image");
    // Icons are 50 px apart, so the third in the row sits 100 px right of the template.
    const float home[2] = {grid->GetX() + 100.0f, grid->GetY()};
    EXPECT_FALSE(Visible(dialog, "back"));
    EXPECT_FALSE(Enabled(dialog, "back"));
    // While an award is being revealed, "back" is hidden and disabled.
    EXPECT_EQ(dialog->GetRevealing(), first);

    // Halfway it is half grown, on the way from the screen's centre.
    Steps(5, 0.1f);
    // After 0.5 s the icon is half its final 48 px and halfway from x = 400 to its place.
    EXPECT_NEAR(first->GetWidth(), 24.0f, 0.5f);
    EXPECT_NEAR(first->GetX(), 400.0f + 0.5f * (home[0] - 400.0f), 1.0f);
    // At 1.1 s it is in place at full size and full colour.
    Steps(6, 0.1f);
    EXPECT_FLOAT_EQ(first->GetX(), home[0]);
    EXPECT_FLOAT_EQ(first->GetWidth(), 48.0f);
    EXPECT_EQ(IconColour(first), 0xFFFFFFFFu);
    // A zero-length step is enough to open the first award's popup.
    Step(0.0f);
    CKEMUIDialog* popup = Top();
    ASSERT_NE(popup, dialog);
    EXPECT_EQ(Text(popup, "name"), FAchievements::GetAchievement(2)->GetName());
    // The second waits under the popup.
    Steps(20, 0.1f);
    EXPECT_EQ(dialog->GetRevealing(), nullptr);
    EXPECT_FALSE(Visible(dialog, "back"));

    Press(popup, "ok");
    // Up to 20 steps are allowed for the popup to close.
    for (int32_t i = 0; i < 20 && Top() != dialog; ++i)
        Step(0.05f);
    ASSERT_EQ(Top(), dialog);
    // Once the popup is gone, the next zero-length step starts the second reveal.
    Step(0.0f);
    EXPECT_EQ(dialog->GetRevealing(), second);
    Steps(12, 0.1f);
    popup = Top();
    ASSERT_NE(popup, dialog);
    EXPECT_EQ(Text(popup, "name"), FAchievements::GetAchievement(5)->GetName());
    EXPECT_FALSE(Visible(dialog, "back"));
    Press(popup, "ok");
    for (int32_t i = 0; i < 20 && Top() != dialog; ++i)
        Step(0.05f);
    Step(0.05f);
    EXPECT_TRUE(Visible(dialog, "back"));
    EXPECT_TRUE(dialog->IsRevealDone());

    // "back" clears the new awards and leaves.
    Press(dialog, "back");
    // The new awards are cleared by the press itself, before the screen has gone.
    EXPECT_EQ(Profile()->GetNewAchievementCount(), 0);
    Steps(20, 0.1f);
    EXPECT_EQ(Top(), below);
}

TEST_F(FHighScores, AnUnearnedAwardIsDimmedAndOpensNothing)
{
    Profile()->GrantAchievement(1);
    // The award stays earned but is no longer new, so there is no reveal.
    Profile()->ClearNewAchievements();
    FHighScoresDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    CKEMUIControl* earned = dialog->FindChild("achiev1_image");
    CKEMUIControl* unearned = dialog->FindChild("achiev0_image");
    ASSERT_NE(earned, nullptr);
    ASSERT_NE(unearned, nullptr);
    EXPECT_EQ(dialog->GetIconNames().size(), size_t(FAchievements::GetAchievementCount()));
    EXPECT_EQ(IconColour(unearned), 0x50FFFFFFu);
    EXPECT_NE(IconColour(earned), 0x50FFFFFFu);
    // Icons missing from the layout are cloned from the template, six to a row.
    EXPECT_FLOAT_EQ(dialog->FindChild("achiev7_image")->GetX(), unearned->GetX() + 50.0f);
    EXPECT_FLOAT_EQ(dialog->FindChild("achiev7_image")->GetY(), unearned->GetY() + 50.0f);

    Notify(unearned, CKEMUI_NOTIFY_MOUSE_ENTER);
    EXPECT_EQ(dialog->GetHoveredAward(), FAchievements::GetAchievement(0));
    EXPECT_EQ(Text(dialog, "award_desc"), std::string(FAchievements::GetAchievement(0)->GetName()) + "\n" +
                                              FAchievements::GetAchievement(0)->GetDesc());
    // A click while an unearned award is hovered opens no popup.
    ClickOn(dialog);
    Step(0.0f);
    EXPECT_EQ(Top(), dialog);
    Notify(unearned, CKEMUI_NOTIFY_MOUSE_LEAVE);
    // Leaving the icon empties the description.
    EXPECT_EQ(Text(dialog, "award_desc"), "");

    Notify(earned, CKEMUI_NOTIFY_MOUSE_ENTER);
    // Hovering an earned award and clicking opens a popup with its description.
    ClickOn(dialog);
    Step(0.0f);
    ASSERT_NE(Top(), dialog);
    EXPECT_EQ(Text(Top(), "desc"), FAchievements::GetAchievement(1)->GetDesc());
}

TEST_F(FHighScores, OnlyAControlNamedBackLeaves)
{
    FHighScoresDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Step(0.1f);
    // A control whose event is "back" but whose name is not.
    CKEMUIControl* other = dialog->FindChild("profile");
    // The profile control is given the event "back", yet pressing it must not leave. Only the name
    // "back" counts.
    other->SetEvent("back");
    Press(dialog, "profile");
    Step(0.0f);
    EXPECT_EQ(Top(), dialog);
    Press(dialog, "back");
    Steps(20, 0.1f);
    EXPECT_EQ(Top(), below);
}

TEST_F(FHighScores, TheNewAwardPopupTurnsThroughEveryNewAwardBeforeItCloses)
{
    Profile()->GrantAchievement(3);
    Profile()->GrantAchievement(4);
    below = Show("zen_dialog.xml");
    // The popup is shown straight over the zen dialog, without the scores screen.
    auto* popup = static_cast<FNewAchievDlg*>(Show("new_achiev_dialog.xml", below));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Text(popup, "desc"), FAchievements::GetAchievement(3)->GetDesc());
    Press(popup, "ok");
    // The first "ok" turns to award 4 instead of closing. The second "ok" closes the popup.
    Step(0.0f);
    EXPECT_EQ(Top(), popup);
    EXPECT_EQ(Text(popup, "desc"), FAchievements::GetAchievement(4)->GetDesc());
    Press(popup, "ok");
    Steps(20, 0.1f);
    EXPECT_EQ(Top(), below);
}
