// The puzzle list (paging, the one-time notice, selecting and starting a
// level), the zen list, and the puzzle and zen summaries over the bundled
// dialogs and a profile in a scratch save folder.
#include "tests/game/screens/ListsTestSupport.h"

#include "engine/ui/CKEMUIListBox.h"
#include "game/FGameText.h"
#include "game/FLevel.h"
#include "game/FLevelSettings.h"
#include "game/FTaskBase.h"
#include "game/screens/FArcadeDlg2.h"
#include "game/screens/FArcadeSummaryDlg.h"
#include "game/screens/FLevelButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t kPuzzleNotice = 15;

class FPuzzleList : public ListsTest {
protected:
    FPuzzleList()
    {
        MakePlayer(Brevant::MODE_PUZZLE);
        // Opened by the quest: world 1 levels 4 and 8; the three world-100 puzzles come with every profile.
        Profile()->AddPuzzleRecord(1, 4, 500);
        Profile()->AddPuzzleRecord(1, 8, 700);
        Profile()->FindPuzzleRecord(1, 4)->bestScore = 321;
        Profile()->SetFlag(kPuzzleNotice, 0);
    }
    FArcadeDlg2* Open() { return static_cast<FArcadeDlg2*>(Show("arcade_dialog2.xml")); }
    FLevelButton* Button(CKEMUIControl* list) { return static_cast<FLevelButton*>(list->FindChild("level0")); }
    static void DoubleClick(CKEMUIControl* control)
    {
        CKEMUINotifyDoubleClick notify(control);
        control->GetParent()->Notify(&notify);
    }
};

} // namespace

TEST_F(FPuzzleList, PagesAreClampedAndTheEndsShowDisabled)
{
    FArcadeDlg2* list = Open();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Profile()->GetPuzzleRecords().size(), 5u);
    EXPECT_EQ(list->GetPageFirst(), 0);
    EXPECT_FALSE(Enabled(list, "prev"));
    EXPECT_TRUE(Enabled(list, "next"));
    Press(list, "prev");
    EXPECT_EQ(list->GetPageFirst(), 0);
    EXPECT_FALSE(Enabled(list, "prev"));

    for (int32_t i = 0; i < 10; ++i)
        Press(list, "next");
    EXPECT_EQ(list->GetPageFirst(), 4);
    EXPECT_FALSE(Enabled(list, "next"));
    EXPECT_TRUE(Enabled(list, "prev"));
}

TEST_F(FPuzzleList, AnOpenPageShowsItsLevelAndTheLastTellsWhereTheNextOpens)
{
    FArcadeDlg2* list = Open();
    ASSERT_NE(list, nullptr);
    FLevelButton* button = Button(list);
    // Slot 0 is world 1 level 4.
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_TRUE(button->IsSelected());
    EXPECT_EQ(list->GetSelectedButton(), button);
    EXPECT_EQ(Text(list, "scores0"), "Best score: 321");
    EXPECT_EQ(Text(list, "target0"), "Target score: 500");
    EXPECT_TRUE(Visible(list, "scores0"));
    EXPECT_EQ(Text(list, "next_level"), "World 1 Level 4");
    Press(list, "next");
    EXPECT_EQ(Text(list, "scores0"), "Best score: 0");
    EXPECT_EQ(Text(list, "target0"), "Target score: 700");
    EXPECT_EQ(Text(list, "next_level"), "World 1 Level 8");

    // Slot 2 (world 2 level 4) is not open: the locked picture, and no other level's picture or scores.
    Press(list, "next");
    EXPECT_EQ(list->GetPageFirst(), 2);
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_FALSE(Visible(list, "scores0"));
    EXPECT_FALSE(Visible(list, "target0"));
    EXPECT_EQ(Text(list, "next_level"), "World 2 Level 4");
    // Back on an open page its picture and scores return.
    Press(list, "prev");
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_TRUE(Visible(list, "scores0"));
    EXPECT_EQ(Text(list, "target0"), "Target score: 700");
    Press(list, "next");

    Press(list, "next");
    Press(list, "next");
    EXPECT_EQ(list->GetPageFirst(), 4);
    EXPECT_EQ(Text(list, "next_level"), "Next level opens at: World 3 Level 8");
}

TEST_F(FPuzzleList, ASinglePressSelectsAndADoubleClickStartsTheLevelAtOnce)
{
    FArcadeDlg2* list = Open();
    ASSERT_NE(list, nullptr);
    Press(list, "next");
    Press(list, "level0");
    EXPECT_EQ(app->GetLevel(), nullptr);
    EXPECT_TRUE(Button(list)->IsSelected());

    DoubleClick(Button(list));
    ASSERT_NE(app->GetLevel(), nullptr);
    int32_t world, level;
    app->GetPuzzleLevel(&world, &level);
    EXPECT_EQ(world * 10 + level, 18);
    EXPECT_EQ(list->GetSelectedSlot(), 1);
    // The page is remembered in the file, and the list opens there next time.
    EXPECT_EQ(Reloaded()->GetPuzzlePage(), 1);
    UI().DestroyDialogs();
    list = Open();
    EXPECT_EQ(list->GetPageFirst(), 1);
}

TEST_F(FPuzzleList, PlayIsDisabledOnALockedPageWhichStartsNothing)
{
    FArcadeDlg2* list = Open();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(Enabled(list, "ok"));
    Press(list, "next");
    Press(list, "next");
    ASSERT_EQ(list->GetPageFirst(), 2);
    EXPECT_FALSE(Enabled(list, "ok"));
    Press(list, "ok");
    DoubleClick(Button(list));
    EXPECT_EQ(app->GetLevel(), nullptr);

    // Back on an open page Play works again.
    Press(list, "prev");
    EXPECT_TRUE(Enabled(list, "ok"));
    Press(list, "ok");
    ASSERT_NE(app->GetLevel(), nullptr);
    int32_t world, level;
    app->GetPuzzleLevel(&world, &level);
    EXPECT_EQ(world * 10 + level, 18);
}

TEST_F(FPuzzleList, TheFirstVisitShowsTheNoticeOnceAndItsYesJumpsToTheNewestUnlock)
{
    Profile()->SetFlag(kPuzzleNotice, -1);
    // A world 3 unlock moves the unlock page (flag 17: the unlock not yet seen).
    Profile()->SetFlag(17, 1);
    Profile()->AddPuzzleRecord(3, 4, 900);
    ASSERT_EQ(Profile()->GetPuzzleUnlockPage(), 4);
    FArcadeDlg2* list = Open();
    ASSERT_NE(list, nullptr);
    Step(0.0f);
    CKEMUIDialog* notice = Top();
    ASSERT_NE(notice, list);
    EXPECT_STREQ(notice->GetName(), "ArcadeConfirm");
    EXPECT_EQ(Profile()->GetFlag(kPuzzleNotice), 0);
    EXPECT_TRUE(app->IsPaused());

    Press(notice, "yes");
    Steps(10, 0.1f);
    EXPECT_EQ(Top(), list);
    EXPECT_EQ(list->GetPageFirst(), 4);
    // Shown once: coming back to the list asks nothing.
    UI().DestroyDialogs();
    list = Open();
    Step(0.0f);
    EXPECT_EQ(Top(), list);
}

namespace {

struct VerdictCase {
    int32_t completed, best, reference, score;
    const char* key;
    int32_t completedAfter;
};

const VerdictCase kVerdicts[] = {
    {0, 0, 500, 500, "arcade_completed_3", 1},   // the target reached for the first time
    {0, 100, 500, 499, "arcade_completed_4", 0}, // not reached
    {1, 600, 500, 499, "arcade_completed_1", 1}, // completed before, below the target
    {1, 600, 500, 601, "arcade_completed_2", 1}, // a new best
    {1, 600, 500, 600, "arcade_completed_1", 1}, // the best equalled
};

} // namespace

TEST(FArcadeSummaryVerdict, ComparesTheScoreWithTheTargetThenTheBest)
{
    for (const VerdictCase& c : kVerdicts) {
        int32_t completed = c.completed;
        EXPECT_STREQ(FArcadeSummaryDlg::Verdict(&completed, c.best, c.reference, c.score), c.key) << c.score;
        EXPECT_EQ(completed, c.completedAfter) << c.score;
    }
}

TEST_F(FPuzzleList, APuzzleSummaryMarksTheFirstTargetAndRevealsItsScoresInTurn)
{
    app->StartPuzzleLevel(1, 4);
    ASSERT_NE(app->GetLevel(), nullptr);
    app->GetLevel()->GetStatistics()->AddScore(650);
    auto* summary = static_cast<FArcadeSummaryDlg*>(Show("arcade_summary_dialog.xml"));
    ASSERT_NE(summary, nullptr);
    // The in-game dialog books the attempt right after opening the summary.
    app->FinishLevel(0);
    EXPECT_EQ(Text(summary, "scores"), "Your score: 650");
    EXPECT_EQ(Text(summary, "best_scores"), "Best score: 321");
    EXPECT_EQ(Text(summary, "target_scores"), "Target: 500");
    EXPECT_EQ(Text(summary, "arcade_fin_str"), GetGameString("arcade_completed_3"));
    std::unique_ptr<FProfile> saved = Reloaded();
    EXPECT_EQ(saved->FindPuzzleRecord(1, 4)->completed, 1);
    EXPECT_EQ(saved->FindPuzzleRecord(1, 4)->bestScore, 650);

    // The labels pop in after 1/6, 1/2 and 5/6 of a second and shrink from five times their size.
    EXPECT_TRUE(Visible(summary, "scores"));
    EXPECT_FALSE(Visible(summary, "best_scores"));
    Steps(6, 0.1f);
    EXPECT_TRUE(Visible(summary, "best_scores"));
    EXPECT_FALSE(Visible(summary, "target_scores"));
    Steps(4, 0.1f);
    EXPECT_TRUE(Visible(summary, "target_scores"));
    EXPECT_LT(Label(summary, "scores")->GetTextScale(), 1.0f + 1e-3f);
    UI().DestroyDialogs();

    // A second attempt below the best keeps the file's best. It was played against the best (650, above
    // the record's 500), but the summary's target is the record's own, which its verdict measures by.
    app->StartPuzzleLevel(1, 4);
    std::string played;
    app->GetLevelSettings()->GetCurrentTask()->FormatTarget(&played, nullptr);
    EXPECT_EQ(played, "650");
    app->GetLevel()->GetStatistics()->AddScore(600);
    summary = static_cast<FArcadeSummaryDlg*>(Show("arcade_summary_dialog.xml"));
    app->FinishLevel(0);
    EXPECT_EQ(Text(summary, "best_scores"), "Best score: 650");
    EXPECT_EQ(Text(summary, "target_scores"), "Target: 500");
    EXPECT_EQ(Text(summary, "arcade_fin_str"), GetGameString("arcade_completed_1"));
    EXPECT_EQ(Reloaded()->FindPuzzleRecord(1, 4)->bestScore, 650);
    // The file keeps the record's own target score.
    EXPECT_EQ(Reloaded()->FindPuzzleRecord(1, 4)->referenceScore, 500);
}

namespace {

class FZenLists : public ListsTest {
protected:
    FZenLists()
    {
        MakePlayer(Brevant::MODE_QUEST);
        for (auto [w, l] : {std::pair{1, 1}, {1, 2}, {2, 1}})
            Profile()->AddZenRecord(w, l);
        Profile()->FindZenRecord(1, 2)->scoreSum = 40;
        Profile()->FindZenRecord(2, 1)->scoreSum = 2;
    }
};

} // namespace

TEST_F(FZenLists, OkStartsTheRecordOfTheSelectedLineAsAZenLevel)
{
    CKEMUIDialog* list = Show("zen_dialog.xml");
    ASSERT_NE(list, nullptr);
    auto* levels = static_cast<CKEMUIListBox*>(list->FindChild("levels"));
    ASSERT_EQ(levels->GetItemCount(), 3);
    EXPECT_STREQ(levels->GetItem(1)->text, "World 1 Level 2");
    EXPECT_EQ(Text(list, "scores"), "Total zen score: 42");

    // No line chosen: Play is disabled and nothing starts.
    EXPECT_FALSE(Enabled(list, "ok"));
    Press(list, "ok");
    EXPECT_EQ(app->GetLevel(), nullptr);
    EXPECT_EQ(app->GetGameMode(), Brevant::MODE_QUEST);

    levels->SetSelection(2);
    EXPECT_TRUE(Enabled(list, "ok"));
    Press(list, "ok");
    ASSERT_NE(app->GetLevel(), nullptr);
    EXPECT_EQ(app->GetGameMode(), Brevant::MODE_ZEN);
    int32_t world, level;
    app->GetZenLevel(&world, &level);
    EXPECT_EQ(world * 10 + level, 21);
}

TEST_F(FZenLists, TheSummaryArrowsFollowTheNeighbouringZenLevels)
{
    struct Case {
        int32_t world, level;
        bool prev, next;
    };
    for (const Case& c : {Case{1, 1, false, true}, Case{1, 2, true, true}, Case{2, 1, true, false}}) {
        app->StartZenLevel(c.world, c.level);
        ASSERT_NE(app->GetLevel(), nullptr);
        app->GetLevel()->GetStatistics()->AddScore(5);
        CKEMUIDialog* summary = Show("zen_summary_dialog.xml");
        ASSERT_NE(summary, nullptr);
        app->FinishLevel(0);
        Step(0.0f);
        EXPECT_TRUE(Visible(summary, "prev_zen_level"));
        EXPECT_TRUE(Visible(summary, "arrows"));
        EXPECT_EQ(Enabled(summary, "prev_zen_level"), c.prev) << c.world << c.level;
        EXPECT_EQ(Enabled(summary, "next_zen_level"), c.next) << c.world << c.level;
        EXPECT_EQ(Text(summary, "profileVal"), "Player");
        EXPECT_EQ(Text(summary, "scoresVal"), "5");
        UI().DestroyDialogs();
    }
    EXPECT_EQ(Profile()->GetZenScoreTotal(), 57);

    // Outside zen play the arrows are not there.
    app->SetGameMode(Brevant::MODE_PUZZLE);
    CKEMUIDialog* summary = Show("zen_summary_dialog.xml");
    ASSERT_NE(summary, nullptr);
    EXPECT_FALSE(Visible(summary, "prev_zen_level"));
    EXPECT_FALSE(Visible(summary, "next_zen_level"));
    EXPECT_FALSE(Visible(summary, "arrows"));
}
