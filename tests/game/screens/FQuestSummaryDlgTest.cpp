// The quest summary over a scripted attempt of the first quest level: the
// failed form, the four bonuses and their rows, how the layout shrinks, the
// medal it books (and the order of the two bookings and the save), the skip
// by mouse click and the music it lowers.
#include "tests/game/screens/ListsTestSupport.h"

#include "engine/CKEMSoundManagerBase.h"
#include "game/FGameText.h"
#include "game/FLevel.h"
#include "game/FLevelSettings.h"
#include "game/FTaskBase.h"
#include "game/screens/FQuestSummaryDlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Elapsed play time every attempt reaches before the summary opens; Play expects its whole seconds
// to equal this, and the failed summary shows it as "0:03".
constexpr int32_t kSeconds = 3;

// The level time that puts kSeconds in each time class.
enum class Pace { Slow, Quick, SuperQuick };
// Level time for the attempt, so that elapsed kSeconds divided by it is 3, 1.5 or 1 for Slow,
// Quick and SuperQuick.
float LevelTime(Pace pace)
{
    return pace == Pace::Slow ? 1.0f : pace == Pace::Quick ? 2.0f : 3.0f; // 3 > 1.5 | 3 = 1.5 x 2 | 3 = 3
}

// Scripted outcome of one attempt. The defaults are a done task with no combo, group or perfect at
// slow pace.
struct Attempt {
    bool done = true;
    int32_t combo = 0;
    int32_t group = 0;
    int32_t perfects = 0;
    Pace pace = Pace::Slow;
};

// Lets unique_ptr hand the manager back through DestroySoundManager rather than delete.
struct SoundManagerDeleter {
    void operator()(CKEMSoundManagerBase* manager) const { DestroySoundManager(manager); }
};

class FQuestSummary : public ListsTest {
protected:
    // Every test starts with a quest-mode player, and Play books medals into that profile.
    FQuestSummary() { MakePlayer(Brevant::MODE_QUEST); }

    // Plays task 0 of world 1 level 1 for kSeconds, scripts its statistics and opens the summary.
    FQuestSummaryDlg* Play(const Attempt& a)
    {
        // World 1, level 1, task 0. After a summary the task index of this position is read back
        // as the medal booked.
        Profile()->SetPosition(1, 1, 0);
        app->StartQuestLevel(0);
        FLevel* level = app->GetLevel();
        // The EXPECT records the failure and the early return gives the caller a null, which its
        // ASSERT_NE stops on.
        EXPECT_NE(level, nullptr);
        if (!level)
            return nullptr;
        // The start countdown runs in the drawing, the play time in the fixed step.
        for (int32_t i = 0; i < 2000 && int32_t(level->GetElapsed()) < kSeconds && !level->IsOver(); ++i) {
            // Update before Render each step, capped at 2000 steps, so an attempt that never
            // reaches kSeconds or ends early cannot hang the test.
            level->Update(kStep);
            level->Render(kStep, 0.0f);
        }
        // Truncated, so any elapsed time from 3.0 up to but not including 4.0 passes.
        EXPECT_EQ(int32_t(level->GetElapsed()), kSeconds);
        FStatistics* stats = level->GetStatistics();
        stats->RaiseLongestCombo(a.combo);
        stats->RaiseBiggestGroup(a.group);
        for (int32_t i = 0; i < a.perfects; ++i)
            stats->AddPerfect();
        stats->AddScore(1234);
        if (a.done)
            app->GetLevelSettings()->GetCurrentTask()->MarkDone();
        // Set after play, just before the summary opens, so the summary rates the kSeconds already
        // spent against this level time.
        app->GetLevelSettings()->SetTime(LevelTime(a.pace));
        // The cast relies on the dialog file creating an FQuestSummaryDlg.
        auto* summary = static_cast<FQuestSummaryDlg*>(Show("quest_summary_dialog.xml"));
        EXPECT_NE(summary, nullptr);
        return summary;
    }
    // Press and release on separate steps, so the button is seen down in one frame and up in the
    // next.
    void Click()
    {
        input.SetButton(0, true);
        Step(kStep);
        input.SetButton(0, false);
        Step(kStep);
    }
    // Group size read from the level settings; the bracket test's search gives the full 28 of the
    // group bonus to a group this big.
    int32_t Huge() { return app->GetLevelSettings()->GetHugeGroup(); }
    int32_t Big() { return app->GetLevelSettings()->GetBigGroup(); }
};

} // namespace

TEST_F(FQuestSummary, AFailedTaskSaysTryAgainWithoutBarOrMedal)
{
    // A failed task at super-quick pace with a combo and perfects: none of these bonuses may show
    // or count.
    FQuestSummaryDlg* s = Play({.done = false, .combo = 8, .perfects = 2, .pace = Pace::SuperQuick});
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->IsCompleted());
    EXPECT_EQ(s->GetCaption(), "TRY AGAIN");
    EXPECT_TRUE(Visible(s, "replay"));
    EXPECT_TRUE(Visible(s, "summary_end"));
    EXPECT_TRUE(Visible(s, "got"));
    EXPECT_FALSE(Visible(s, "score"));
    EXPECT_FALSE(Visible(s, "bonus_line"));
    EXPECT_FALSE(Visible(s, "bronze"));
    EXPECT_EQ(Text(s, "time_txt"), "TIME SPENT:");
    EXPECT_EQ(Text(s, "time_val"), "0:03");
    EXPECT_EQ(Text(s, "task_state"), GetGameString("quest_sum_dlg_incomplete"));
    // Shrunk by 190 and kept centred: the buttons move up with the bottom.
    EXPECT_FLOAT_EQ(s->GetHeight(), 495.0f - 190.0f);
    // Shrinking by 190 moves the top down by half of it, 95, keeping the centre.
    EXPECT_FLOAT_EQ(s->GetY(), 60.0f + 95.0f);
    EXPECT_FLOAT_EQ(s->FindChild("summary_end")->GetY(), 440.0f - 190.0f);
    // The current and target value lines keep fixed places in the failed form.
    EXPECT_FLOAT_EQ(s->FindChild("cur_val")->GetY(), 80.0f);
    EXPECT_FLOAT_EQ(s->FindChild("target_val")->GetY(), 125.0f);
    EXPECT_EQ(s->GetMedal(), 0);
    // No medal booked: no task of the level is done, and the position keeps its task.
    std::unique_ptr<FProfile> saved = Reloaded();
    ASSERT_NE(saved->FindLevelRecord(1, 1), nullptr);
    // The record exists but holds no done task.
    EXPECT_EQ(saved->FindLevelRecord(1, 1)->CountTasksDone(), 0);
    int32_t w, l, t;
    Profile()->GetPosition(&w, &l, &t);
    EXPECT_EQ(t, 0);
    // The bar never fills: nothing flies in however long the summary stays.
    Steps(100, 0.1f);
    EXPECT_FALSE(Visible(s, "combo_bonus"));
}

namespace {

// One row of the table: the four expected fills, the rows taken and their labels, the height taken
// off the dialog and the medal booked.
struct BonusCase {
    const char* name;
    Attempt attempt;
    float fills[4]; // combo, group, perfect, time
    int32_t rows;
    const char* rowText[4];
    float shrink;
    int32_t medal;
};

// Fills follow the search formula of the bracket test: 3.5 per combo link capped at 28, perfects
// 1/14/28 and pace 1/14/28. A bonus takes a row from a fill of 14: combo 4 (exactly 14) gets one,
// combo 3 (10.5) does not. No rows shrink by 195, one or two by 100, three by 0.
const BonusCase kBonusCases[] = {
    {"no rows shrink by 195", {.combo = 0, .perfects = 0, .pace = Pace::Slow}, {0, 0, 1, 1}, 0, {}, 195, 1},
    {"combo of 8 fills 28", {.combo = 8, .pace = Pace::Slow}, {28, 0, 1, 1}, 1, {"Combo of 8!"}, 100, 1},
    {"combo of 4 fills exactly 14", {.combo = 4, .pace = Pace::Slow}, {14, 0, 1, 1}, 1, {"Combo of 4!"}, 100, 1},
    {"combo of 3 gets no row", {.combo = 3, .pace = Pace::Slow}, {10.5f, 0, 1, 1}, 0, {}, 195, 1},
    {"one perfect fills 14", {.perfects = 1, .pace = Pace::Slow}, {0, 0, 14, 1}, 1, {"A perfect clear!"}, 100, 1},
    {"two perfects fill 28", {.perfects = 2, .pace = Pace::Slow}, {0, 0, 28, 1}, 1, {"Perfect clears!"}, 100, 1},
    {"time equal to the level time is superquick", {.pace = Pace::SuperQuick}, {0, 0, 1, 28}, 1, {"Super quick!"},
     100, 1},
    {"one and a half times the level time is quick", {.pace = Pace::Quick}, {0, 0, 1, 14}, 1, {"Quick!"}, 100, 1},
    {"two rows share a line", {.combo = 8, .perfects = 1, .pace = Pace::Slow}, {28, 0, 14, 1}, 2,
     {"Combo of 8!", "A perfect clear!"}, 100, 2},
    {"three rows drop the third row's label", {.combo = 4, .perfects = 1, .pace = Pace::SuperQuick}, {14, 0, 14, 28},
     3, {"Combo of 4!", "A perfect clear!", "Super quick!"}, 0, 2},
};

} // namespace

TEST_F(FQuestSummary, BonusesFillTheBarAndTakeRowsInOrder)
{
    for (const BonusCase& c : kBonusCases) {
        SCOPED_TRACE(c.name);
        FQuestSummaryDlg* s = Play(c.attempt);
        ASSERT_NE(s, nullptr);
        // Every case leaves the task done (Attempt's default), so the completed form is what gets
        // checked.
        ASSERT_TRUE(s->IsCompleted());
        for (int32_t b = 0; b < 4; ++b)
            EXPECT_FLOAT_EQ(s->GetFill(b), c.fills[b]) << "bonus " << b;
        EXPECT_EQ(s->GetUsedRows(), c.rows);
        // Indexed by row, not by bonus: row r's text sits in the r-th label.
        const char* rowLabels[4] = {"combo_about", "perfect_about", "group_about", "time_about"};
        for (int32_t r = 0; r < c.rows; ++r)
            EXPECT_EQ(Text(s, rowLabels[r]), c.rowText[r]);
        // Row r takes the place of the r-th icon in the order combo, perfect, group, time.
        const float base[4][2] = {{30, 120}, {215, 120}, {30, 217}, {215, 217}};
        // Indexed by bonus in the fill order combo, group, perfect, time, as GetRow and GetFill
        // take it.
        const char* icons[4] = {"combo_bonus", "group_bonus", "perfect_bonus", "time_bonus"};
        for (int32_t b = 0; b < 4; ++b) {
            const int32_t r = s->GetRow(b);
            // A bonus without a row keeps its icon where the layout put it, so its place is not
            // checked.
            if (r < 0)
                continue;
            EXPECT_FLOAT_EQ(s->FindChild(icons[b])->GetX(), base[r][0]) << icons[b];
            EXPECT_FLOAT_EQ(s->FindChild(icons[b])->GetY(), base[r][1]) << icons[b];
        }
        EXPECT_FLOAT_EQ(s->GetHeight(), 495.0f - c.shrink);
        EXPECT_FLOAT_EQ(s->GetY(), 60.0f + c.shrink / 2.0f);
        EXPECT_FLOAT_EQ(s->FindChild("score")->GetY(), 375.0f - c.shrink);
        EXPECT_FLOAT_EQ(s->FindChild("summary_end")->GetY(), 440.0f - c.shrink);
        // With a single row the combo label moves down 25; with three rows the group label does,
        // since there is no fourth row beside it.
        EXPECT_FLOAT_EQ(s->FindChild("combo_about")->GetY(), c.rows == 1 ? 123.0f + 25.0f : 123.0f);
        EXPECT_FLOAT_EQ(s->FindChild("group_about")->GetY(), c.rows == 3 ? 220.0f + 25.0f : 220.0f);
        EXPECT_TRUE(Visible(s, "hs_line1"));
        EXPECT_EQ(Text(s, "score"), "LEVEL SCORE: 1234");
        // The time moves beside the hidden target.
        EXPECT_FALSE(Visible(s, "target_text"));
        EXPECT_FLOAT_EQ(s->FindChild("time_val")->GetY(), s->FindChild("target_text")->GetY());
        EXPECT_EQ(s->GetMedal(), c.medal);
        // The fill animation lasts a tenth of the total, e.g. a total of 43 plays for 4.3 seconds.
        EXPECT_FLOAT_EQ(s->GetLength(), s->GetTotal() / 10.0f);

        // Booked twice, saved after the second: the file holds the medal's tasks as done.
        std::unique_ptr<FProfile> saved = Reloaded();
        ASSERT_NE(saved->FindLevelRecord(1, 1), nullptr);
        EXPECT_EQ(saved->FindLevelRecord(1, 1)->CountTasksDone(), c.medal);
        int32_t w, l, t;
        Profile()->GetPosition(&w, &l, &t);
        // Booking moves the position's task index to the medal count, e.g. medal 2 leaves task 2.
        EXPECT_EQ(t, c.medal);
        // World record 0 belongs to world 1 here, and the level counts once among levels with its
        // medal.
        EXPECT_EQ(c.medal == 1 ? saved->GetWorldRecord(0)->levelsWith1 : saved->GetWorldRecord(0)->levelsWith2, 1);

        // The OK button shows once the bar is full.
        EXPECT_FALSE(Visible(s, "summary_end"));
        EXPECT_EQ(Text(s, "summary_end"), "OK");
        // Enough 0.1 s steps to pass the length: for 4.3 s, int(43) + 2 = 45 steps, 4.5 s.
        Steps(int32_t(s->GetLength() / 0.1f) + 2, 0.1f);
        EXPECT_TRUE(Visible(s, "summary_end"));
        for (int32_t r = 0; r < c.rows; ++r)
            EXPECT_TRUE(Visible(s, rowLabels[r])) << r;
        UI().DestroyDialogs();
        // The next attempt starts from a profile without this medal.
        app->DeleteProfile(0);
        MakePlayer(Brevant::MODE_QUEST);
    }
}

TEST_F(FQuestSummary, AHugeGroupAndEveryBonusGiveGold)
{
    // Combo 9 gives 31.5 capped to 28, and the large group gives 28 with the perfects and pace:
    // 112 in fills, while the total stops at 100.
    FQuestSummaryDlg* s = Play({.combo = 9, .group = 1000, .perfects = 2, .pace = Pace::SuperQuick});
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->GetFill(FQuestSummaryDlg::GROUP), 28.0f);
    // Group comes second in bonus order, so it takes row 1 ahead of the perfect bonus.
    EXPECT_EQ(s->GetRow(FQuestSummaryDlg::GROUP), 1);
    EXPECT_EQ(Text(s, "perfect_about"), "Huge group!"); // row 1 takes the row-1 label
    EXPECT_EQ(s->GetUsedRows(), 4);
    EXPECT_FLOAT_EQ(s->GetTotal(), 100.0f);
    EXPECT_EQ(s->GetMedal(), 3);
    EXPECT_FLOAT_EQ(s->GetHeight(), 495.0f);
    EXPECT_EQ(Reloaded()->FindLevelRecord(1, 1)->CountTasksDone(), 3);
}

TEST_F(FQuestSummary, AClickSkipsOnlyAfterTheFirstSecondAndOnlyWhenSwitchedOn)
{
    // Fills 28 + 0 + 28 + 28 = 84 give a length of 8.4 s, enough to click well before the end.
    FQuestSummaryDlg* s = Play({.combo = 8, .perfects = 2, .pace = Pace::SuperQuick});
    ASSERT_NE(s, nullptr);
    ASSERT_GT(s->GetLength(), 5.0f);
    // Half a second in: a click here must not skip.
    Steps(5, 0.1f);
    Click();
    EXPECT_LT(s->GetTime(), 1.0f);
    // The third row label is not shown yet at this point.
    EXPECT_FALSE(Visible(s, "time_about"));

    app->GetGameSettings().skipSummary = 0;
    Steps(10, 0.1f);
    // Past the first second, so only the switched-off setting keeps the next click from skipping.
    ASSERT_GT(s->GetTime(), 1.0f);
    Click();
    EXPECT_LT(s->GetTime(), 5.0f);

    app->GetGameSettings().skipSummary = 1;
    Click();
    // Skipping jumps the time far past any length.
    EXPECT_GT(s->GetTime(), 900.0f);
    // Rows 1 and 2 (perfect and time) come with the row labels 1 and 2.
    for (const char* name : {"perfect_bonus", "perfect_about", "time_bonus", "group_about"})
        EXPECT_TRUE(Visible(s, name)) << name;
    // Only three rows are used, so the fourth row label stays hidden.
    EXPECT_FALSE(Visible(s, "time_about"));
    EXPECT_TRUE(Visible(s, "silver"));
    EXPECT_TRUE(Visible(s, "gold"));
    // The OK button shows on the step after the skip, not in the same one.
    Step(0.1f);
    EXPECT_TRUE(Visible(s, "summary_end"));
}

TEST_F(FQuestSummary, BetweenThirtyThreeAndAThirdTheSkipShowsSilverButBooksBronze)
{
    // Find a scripted attempt whose total falls in (33, 33.3333), computed as the summary does.
    const int32_t huge = [&] {
        Profile()->SetPosition(1, 1, 0);
        app->StartQuestLevel(0);
        return Huge();
    }();
    ASSERT_GT(huge, 0);
    Attempt found;
    bool ok = false;
    // Searches combo, group, perfects and pace in that order, stopping at the first attempt in
    // range; the break leaves the pace loop and ok ends the outer three.
    for (int32_t combo = 0; combo <= 8 && !ok; ++combo)
        for (int32_t group = 0; group <= 2 * huge && !ok; ++group)
            for (int32_t perfects = 0; perfects <= 2 && !ok; ++perfects)
                for (Pace pace : {Pace::Slow, Pace::Quick, Pace::SuperQuick}) {
                    const float fills = std::min(28.0f, 3.5f * float(combo)) +
                                        std::min(28.0f, 28.0f * float(group) / float(huge)) +
                                        (perfects == 0 ? 1.0f : perfects == 1 ? 14.0f : 28.0f) +
                                        (pace == Pace::Slow ? 1.0f : pace == Pace::Quick ? 14.0f : 28.0f);
                    // Such a total books only medal 1, yet the skipped animation shows silver: the
                    // two use different borders.
                    if (fills > 33.0f && fills < 33.3333f) {
                        found = {.combo = combo, .group = group, .perfects = perfects, .pace = pace};
                        ok = true;
                        break;
                    }
                }
    ASSERT_TRUE(ok);
    FQuestSummaryDlg* s = Play(found);
    ASSERT_NE(s, nullptr);
    EXPECT_GT(s->GetTotal(), 33.0f);
    EXPECT_LT(s->GetTotal(), 33.3333f);
    EXPECT_EQ(s->GetMedal(), 1);
    EXPECT_EQ(Reloaded()->FindLevelRecord(1, 1)->CountTasksDone(), 1);
    // 1.2 s passes the first second, so the click skips to the end.
    Steps(12, 0.1f);
    Click();
    EXPECT_TRUE(Visible(s, "silver"));
    // The pulsing medal is the silver one, not the booked bronze.
    EXPECT_EQ(s->GetPulsing(), s->FindChild("silver"));
    EXPECT_FALSE(Visible(s, "gold"));
}

TEST_F(FQuestSummary, ACompletedTaskLowersTheMusicBelowTheFanfareAndKeepsTheVolumeToGiveBack)
{
    // The deleter hands the manager back even when an assertion ends the test early.
    std::unique_ptr<CKEMSoundManagerBase, SoundManagerDeleter> sound(CreateSoundManager("AUDIERE"));
    ASSERT_TRUE(sound);
    ASSERT_EQ(sound->Init(nullptr, nullptr), 0);
    sound->SetMusicVolume(0.9f);
    sound->SetSoundVolume(0.5f);
    FQuestSummaryDlg* s = Play({.combo = 4, .pace = Pace::Slow});
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(app->GetShared().savedMusicVolume, 0.9f);
    // Music drops to 0.66 of the sound volume: 0.66 x 0.5 = 0.33, below the fanfare, while the 0.9
    // it had is kept to be restored.
    EXPECT_NEAR(sound->GetMusicVolume(), 0.66f * 0.5f, 1e-5f);
    UI().DestroyDialogs();

    // A failed attempt keeps the music as it is.
    sound->SetMusicVolume(0.8f);
    s = Play({.done = false});
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(sound->GetMusicVolume(), 0.8f);
    // The failed summary still records the current music volume as the one to give back.
    EXPECT_FLOAT_EQ(app->GetShared().savedMusicVolume, 0.8f);
}
