/*
 * Tests the task kinds behind a level's goals, building each one either with Make (the factory's
 * defaults) or with Read (a task0 section of an in-memory ini file, followed by Reset). The
 * fixture installs a small string table, owns a level with its statistics, and feeds each removal
 * to the statistics before giving the task one fixed Update step. Tests then check counts,
 * progress, done and expired state, and the formatted progress, description, target and best
 * texts. It also checks that parameters step within their bounds, that tasks save, read back and
 * clone faithfully, and that the text helpers behave when no table is installed.
 */
#include "engine/FIniFile.h"
#include "game/FColors.h"
#include "game/FCubeTask.h"
#include "game/FGameText.h"
#include "game/FLevel.h"
#include "game/FLevelSettings.h"
#include "game/FMatchCountTask.h"
#include "game/FSequenceTask.h"
#include "game/FScoringRules.h"
#include "game/FStatistics.h"
#include "game/FTaskFactory.h"
#include "game/FTimeTask.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using TaskPtr = std::unique_ptr<FTaskBase>;

// Texts of the string table as the tasks use them: each pattern takes the
// values its key is given, so a value of the wrong kind or order shows.
const std::map<std::string, std::string> kTexts = {
    {"task_rem_time_p", "time left %s"},
    {"task_rem_cubes_p", "cubes left %s"},
    {"task_rem_color_cubes_p", "%s cubes left %s"},
    {"task_rem_scores_p", "points left %s"},
    {"task_rem_lines_p", "rows left %s"},
    {"task_rem_perf_p", "clears left %d"},
    {"task_cubes_combo_p", "group of %s"},
    {"task_cubes_combo_cmpl_p", "done: group of %s"},
    {"task_cubes_color_combo_p", "group of %s %s"},
    {"task_cubes_color_combo_cmpl_p", "done: group of %s %s"},
    {"task_combo_rem_p", "combos left %d"},
    {"task_combo_x_p", "chain of %d"},
    {"task_combo_x_cmpl_p", "done: chain of %d"},
    {"task_combo_color_x_p", "chain of %d %s"},
    {"task_combo_color_x_cmpl_p", "done: chain of %d %s"},
    {"task_match_times_rem_p", "%d groups of %d left"},
    {"task_match_times_cmpl_p", "done: %d groups of %d"},
    {"task_match_times_color_rem_p", "%s groups of %d %s left"},
    {"task_match_times_color_cmpl_p", "done: %s groups of %d %s"},
    {"task_seq_rem_p", "%d times %s left"},
    {"task_seq_cmpl_p", "done: %d times %s"},
    {"str_num_2", "two"},
    {"str_num_3", "three"},
    {"task_time_min_p", "last %d s"},
    {"task_time_min_p2", "lasted %d s"},
    {"task_cubes_p", "remove %s"},
    {"task_cubes_p2", "removed %s"},
    {"task_cubes_color_p", "remove %s %s"},
    {"task_cubes_color_p2", "removed %s %s"},
    {"task_scores_p", "score %s"},
    {"task_scores_p2", "scored %s"},
    {"task_lines_p", "rows %d"},
    {"task_perf_p", "clears %d"},
    {"task_cubes_combo_p2", "biggest %s"},
    {"task_cubes_color_combo_p2", "biggest %s %s"},
    {"task_combo_p", "combos %d"},
    {"task_combo_x_p2", "longest %d"},
    {"task_combo_color_x_p2", "longest %d %s"},
    {"task_match_times_p", "%d groups of %d"},
    {"task_match_times_p2", "%d groups of %d so far"},
    {"task_match_times_color_p", "groups of %d %s: %d"},
    {"task_match_times_color_p2", "groups of %d %s so far: %d"},
    {"task_seq_p", "order %d times: %s"},
    {"task_seq_p2", "order %d times so far: %s"},
    {"task_best_time_p", "best %d"},
    {"task_best_cubes_p", "best %s"},
    {"task_best_scores_p", "best %s"},
    {"task_best_lines_p", "best %s"},
    {"task_best_perf_p", "best %s"},
    {"task_best_cubes_combo_p", "best %s"},
    {"task_combo_best_p", "best %d"},
    {"task_combo_x_best_p", "best %d"},
    {"task_match_best_p", "best %d"},
    {"task_seq_best_p", "best %d"},
    {"time_frm_p", "%d sec"},
    {"time", "Survive"},
    {"task_match_combos_count", "Big groups"},
};

// Lookup installed for the fixture's tests: a known key gives its pattern, any other key gives
// nullptr. The pointer stays valid for the whole run because kTexts is a static constant map.
const char* TestText(const char* key)
{
    auto found = kTexts.find(key);
    return found == kTexts.end() ? nullptr : found->second.c_str();
}

class TaskTest : public testing::Test {
protected:
    // The destructor removes the lookup again, so the FGameText test, which runs outside the
    // fixture, sees no table and gets keys back as their own text.
    TaskTest() { SetGameStringLookup(TestText); }
    ~TaskTest() override { SetGameStringLookup(nullptr); }

    // Takes ownership of the factory's raw pointer. The static_cast is unchecked, so Kind must
    // match the type asked for; an invalid type leaves an empty pointer after the failed
    // expectation.
    template <typename Kind = FTaskBase>
    static std::unique_ptr<Kind> Make(int32_t type)
    {
        FTaskBase* task = CreateTask(type);
        EXPECT_NE(task, nullptr) << type;
        return std::unique_ptr<Kind>(static_cast<Kind*>(task));
    }
    // A task of the kind in a level file's section, with the given keys.
    template <typename Kind = FTaskBase>
    static std::unique_ptr<Kind> Read(int32_t type, const std::map<std::string, std::string>& keys)
    {
        FIniFile ini;
        ini.SetString("task0", "task_type", std::to_string(type).c_str());
        for (const auto& [key, value] : keys)
            ini.SetString("task0", key.c_str(), value.c_str());
        // Only task_type and the given keys are in the section, so every other key is read as
        // missing.
        FTaskBase* task = ReadTask("task0", ini);
        EXPECT_NE(task, nullptr) << type;
        // Reset puts the task at the start of its attempt before it is handed out; a null task
        // passes through as an empty pointer.
        if (task)
            task->Reset();
        return std::unique_ptr<Kind>(static_cast<Kind*>(task));
    }
    // Removes a group and gives the task its fixed step.
    void Remove(FTaskBase& task, int32_t size, int32_t colour, float dt = 1.0f / 30.0f)
    {
        // The group goes into the level's statistics first, so the Update that follows sees it;
        // tasks read the removal from the statistics through the level.
        stats.AddGroup(nullptr, size, colour, nullptr, rules);
        task.Update(dt, &level);
    }
    static std::string Line(FTaskBase& task)
    {
        std::string line;
        task.FormatProgress(&line);
        return line;
    }
    // With a null level the description is the goal, with a level it is the attempt so far, as
    // DescriptionsShowTheGoalOrTheAttempt checks.
    static std::string Description(FTaskBase& task, FLevel* level)
    {
        std::string text;
        task.GetDescription(&text, level);
        return text;
    }

    // The running level whose attempt the tasks read.
    FLevelSettings settings;
    // Members are built in declaration order, so settings exists before level takes its address,
    // and stats binds to the level's statistics only after level is built.
    FLevel level{&settings};
    // A reference, so assigning FStatistics() to it between cases clears the level's own
    // statistics.
    FStatistics& stats = *level.GetStatistics();
    FScoringRules rules;
};

// Copies the bytes of a float into an int32 slot, the form in which the time kind's best is
// passed; memcpy gives the bits without a pointer cast.
int32_t SecondsSlot(float seconds)
{
    int32_t slot;
    std::memcpy(&slot, &seconds, sizeof slot);
    return slot;
}

} // namespace

TEST_F(TaskTest, CreateTaskMakesEachKindWithItsDefaults)
{
    struct Case {
        int32_t type;
        int32_t target;
        int32_t second;
        int32_t params;
        const char* title;
    };
    // Each row holds kind, default target, second parameter, parameter count and title. Kinds 0
    // and 8 find titles in the test table and the others fall back to their key. Only kind 8 has a
    // second parameter (group size 10), and so two parameters.
    const Case cases[] = {
        {0, 120, -1, 1, "Survive"},
        {1, 100, -1, 1, "task_cubes"},
        {2, 5000, -1, 1, "task_scores"},
        {3, 50, -1, 1, "task_lines"},
        {4, 5, -1, 1, "task_perf"},
        {5, 100, -1, 1, "task_match"},
        {6, 10, -1, 1, "task_combo"},
        {7, 5, -1, 1, "task_combo_x"},
        {8, 5, 10, 2, "Big groups"},
        {9, 3, -1, 1, "task_seq_count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TaskPtr task = Make(c.type);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->GetType(), c.type);
        EXPECT_EQ(task->GetColor(), FCOLOR_ANY);
        EXPECT_EQ(task->GetTarget(), c.target);
        EXPECT_EQ(task->GetSecondParam(), c.second);
        EXPECT_EQ(task->GetParamCount(), c.params);
        EXPECT_STREQ(task->GetTitle(), c.title);
        EXPECT_FALSE(task->IsDone());
        EXPECT_FALSE(task->IsOptional());
        EXPECT_FALSE(task->IsExpired());
        EXPECT_EQ(task->GetProgress(), 0.0f);
        EXPECT_STREQ(task->GetDialog(), "");
        EXPECT_EQ(task->GetColorValue(), 0u);
        EXPECT_EQ(task->DrawProgress(144, 18, 0), 1); // no fonts here: nothing drawn
    }
    // Types outside 0 to 9 give no task.
    EXPECT_EQ(CreateTask(-1), nullptr);
    EXPECT_EQ(CreateTask(10), nullptr);
}

TEST_F(TaskTest, CubeTaskCountsItsColourDownSmoothly)
{
    // Colour key 2 is the one the red removals count for.
    auto task = Read<FCubeTask>(1, {{"color", "2"}, {"cubes", "100"}});
    ASSERT_TRUE(task);
    EXPECT_EQ(task->GetColorValue(), 0xFFEA2F25u);
    // Nothing is counted for the blue group, and the shown count stays at the target.
    Remove(*task, 20, FCOLOR_BLUE); // not its colour
    EXPECT_EQ(task->GetRemaining(), 100);
    EXPECT_FLOAT_EQ(task->GetShownCount(), 100.0f);

    // With 30 of 100 removed, remaining is 70 and progress 30 / 100 = 0.3, while the shown count
    // has fallen by only one step.
    Remove(*task, 30, FCOLOR_RED);
    EXPECT_EQ(task->GetRemaining(), 70);
    EXPECT_FLOAT_EQ(task->GetProgress(), 0.3f);
    // 80 cubes a second: the shown count needs 30 / 80 s to come down.
    EXPECT_NEAR(task->GetShownCount(), 100.0f - 80.0f / 30.0f, 1e-4);
    // The line prints the shown count, not the remaining one: 100 - 2.67 = 97.33 prints as 97.
    EXPECT_EQ(Line(*task), "Red cubes left 97");
    for (int step = 0; step < 10; ++step)
        task->Update(1.0f / 30.0f, &level);
    // After 11 steps the shown count is 100 - 29.33 = 70.67, still above 70.
    EXPECT_NEAR(task->GetShownCount(), 100.0f - 11 * 80.0f / 30.0f, 1e-3);
    for (int step = 0; step < 10; ++step)
        task->Update(1.0f / 30.0f, &level);
    // By step 21 it would pass 70, so it stops at the remaining count.
    EXPECT_FLOAT_EQ(task->GetShownCount(), 70.0f);
    EXPECT_EQ(Line(*task), "Red cubes left 70");
    EXPECT_FALSE(task->IsDone());

    // The last 70 reach zero, and the shown count drops to 0 within this single step instead of
    // running down.
    Remove(*task, 70, FCOLOR_RED);
    EXPECT_TRUE(task->IsDone());
    EXPECT_FLOAT_EQ(task->GetProgress(), 1.0f);
    EXPECT_EQ(task->GetRemaining(), 0);
    EXPECT_FLOAT_EQ(task->GetShownCount(), 0.0f);
    EXPECT_EQ(Line(*task), "Red cubes left 0");

    // Reset restores both the remaining and the shown count to the target.
    task->Reset();
    EXPECT_FALSE(task->IsDone());
    EXPECT_EQ(task->GetRemaining(), 100);
    EXPECT_FLOAT_EQ(task->GetShownCount(), 100.0f);
}

TEST_F(TaskTest, TimeTaskRunsOutSecondBySecond)
{
    // Default target is 120 s, so after 60 one-second updates progress is 60 / 120 = 0.5.
    auto task = Make<FTimeTask>(0);
    task->Reset();
    for (int second = 1; second <= 60; ++second)
        task->Update(1.0f, &level);
    EXPECT_FLOAT_EQ(task->GetProgress(), 0.5f);
    struct Step {
        int second;
        const char* line;
        bool done;
        bool expired;
    };
    // Done at 120 s but expired only past it. Line runs before each expiry check, and formatting
    // the line is what sets the expiry.
    const Step steps[] = {
        {118, "time left 2", false, false}, {119, "time left 1", false, false}, {120, "time left 0", true, false},
        {121, "time left 0", true, true},   {125, "time left 0", true, true},
    };
    // second carries over between steps, so each step adds only the updates still missing.
    int second = 60;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.second);
        for (; second < s.second; ++second)
            task->Update(1.0f, &level);
        EXPECT_EQ(Line(*task), s.line);
        EXPECT_EQ(task->IsDone(), s.done);
        EXPECT_EQ(task->IsExpired(), s.expired);
    }
    EXPECT_FLOAT_EQ(task->GetProgress(), 1.0f);
    // Drawing the line notices the expiry too, font or not.
    task->Reset();
    for (int i = 0; i < 121; ++i)
        task->Update(1.0f, &level);
    // 121 updates alone leave expiry unset, because Update does not set it.
    EXPECT_FALSE(task->IsExpired());
    task->DrawProgress(144, 18, 0);
    EXPECT_TRUE(task->IsExpired());
    task->Reset();
    EXPECT_FALSE(task->IsExpired());
    EXPECT_EQ(task->GetElapsed(), 0.0f);
}

TEST_F(TaskTest, BigGroupNeedsOneGroupNotSeveral)
{
    struct Case {
        const char* colour;
        std::vector<std::pair<int32_t, int32_t>> removals;
        bool done;
        float progress;
    };
    // Progress is the biggest matching group over the target 12, so two red groups of 6 give 6 /
    // 12 = 0.5, not 12 / 12. Colour 7 accepts the blue 12 in the second case. With colour 2 the
    // blue 12 is ignored and the red 9 gives 9 / 12 = 0.75.
    const Case cases[] = {
        {"7", {{6, FCOLOR_RED}, {6, FCOLOR_RED}}, false, 0.5f},
        {"7", {{6, FCOLOR_RED}, {12, FCOLOR_BLUE}}, true, 1.0f},
        {"2", {{12, FCOLOR_BLUE}, {9, FCOLOR_RED}}, false, 0.75f},
        {"2", {{6, FCOLOR_RED}, {13, FCOLOR_RED}}, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removals.size());
        // Clears the level's statistics so each case starts with no groups.
        stats = FStatistics();
        auto task = Read(5, {{"color", c.colour}, {"match", "12"}});
        for (const auto& [size, colour] : c.removals)
            Remove(*task, size, colour);
        EXPECT_EQ(task->IsDone(), c.done);
        EXPECT_FLOAT_EQ(task->GetProgress(), c.progress);
    }
}

TEST_F(TaskTest, GroupCountTaskCountsOnlyBigGroupsOfItsColour)
{
    // The target is the group count 3; the second parameter is the least group size 10.
    auto task = Read<FMatchCountTask>(8, {{"color", "2"}, {"match", "10"}, {"match_count", "3"}});
    EXPECT_EQ(task->GetTarget(), 3);
    EXPECT_EQ(task->GetSecondParam(), 10);
    // With a colour, the count is spelled through the str_num_ keys.
    EXPECT_EQ(Line(*task), "three groups of 10 Red left");
    // Only the red 10 is both red and at least 10 in size, so 2 remain and progress is 1 / 3.
    for (const auto& [size, colour] : std::vector<std::pair<int32_t, int32_t>>{
             {9, FCOLOR_RED}, {15, FCOLOR_BLUE}, {10, FCOLOR_RED}, {30, FCOLOR_GREEN}})
        Remove(*task, size, colour);
    EXPECT_EQ(task->GetRemaining(), 2);
    EXPECT_NEAR(task->GetProgress(), 1.0f / 3.0f, 1e-6);
    EXPECT_EQ(Line(*task), "two groups of 10 Red left");
    // Groups larger than the size count too, so 11 and 12 finish the task.
    Remove(*task, 11, FCOLOR_RED);
    Remove(*task, 12, FCOLOR_RED);
    EXPECT_TRUE(task->IsDone());
    EXPECT_EQ(Line(*task), "done: three groups of 10 Red");

    // The statistics still hold the earlier removals, so this task has enough large groups before
    // any removal of its own, and a zero-length Update finds it done. Without a colour the line
    // uses digits.
    auto any = Read(8, {{"match", "10"}, {"match_count", "2"}});
    EXPECT_EQ(any->GetColor(), FCOLOR_ANY);
    EXPECT_EQ(Line(*any), "2 groups of 10 left");
    any->Update(0.0f, &level); // four groups of 10 or more so far
    EXPECT_TRUE(any->IsDone());
    EXPECT_EQ(Line(*any), "done: 2 groups of 10");
}

TEST_F(TaskTest, SequenceMatchesNeverShareGroups)
{
    struct Case {
        const char* seq;
        const char* count;
        std::vector<int32_t> removals;
        std::vector<int32_t> matchedAfter; // after each removal
    };
    const int32_t r = FCOLOR_RED, g = FCOLOR_GREEN, b = FCOLOR_BLUE;
    // Each case lists the matched count after every removal. In rr x2 the second r completes a
    // match, the third does not pair with it again, and the fourth completes the second match. In
    // the third case the match at removal 3 is followed by one only at removals 6 to 8. An empty
    // order counts its first removal as a match.
    const Case cases[] = {
        {"rgb", "2", {r, g, b, r, g, b}, {0, 0, 1, 1, 1, 2}},
        {"rgb", "2", {g, r, g, b}, {0, 0, 0, 1}},
        // The next check waits for three further removals.
        {"rgb", "3", {r, g, b, g, b, r, g, b}, {0, 0, 1, 1, 1, 1, 1, 2}},
        {"rr", "2", {r, r, r, r}, {0, 1, 1, 2}},
        {"", "2", {r}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.seq) + " x" + c.count);
        stats = FStatistics();
        auto task = Read<FSequenceTask>(9, {{"seq", c.seq}, {"count", c.count}});
        std::vector<int32_t> matched;
        for (int32_t colour : c.removals) {
            // Groups of 2 are used, so only their colour matters to the order.
            Remove(*task, 2, colour);
            matched.push_back(task->GetMatched());
        }
        EXPECT_EQ(matched, c.matchedAfter);
        // Done once matched reaches the count; progress is matched / count, capped at 1.
        const bool done = matched.back() >= std::stoi(c.count);
        EXPECT_EQ(task->IsDone(), done);
        EXPECT_FLOAT_EQ(task->GetProgress(), std::min(1.0f, matched.back() / std::stof(c.count)));
    }
}

TEST_F(TaskTest, SequenceLettersBecomeColoursAndCubeGlyphs)
{
    auto task = Make<FSequenceTask>(9);
    // The default order is red, green, blue.
    EXPECT_EQ(task->GetColors(), (std::vector<int32_t>{FCOLOR_RED, FCOLOR_GREEN, FCOLOR_BLUE}));
    EXPECT_EQ(task->GetSequenceText(), "\x80\x84\x7f");
    task->SetSequence("bryw mgX");
    // Letters map to colour values. The space and the unknown X both give 0, the same value as g,
    // while the sequence text keeps both as they are.
    EXPECT_EQ(task->GetColors(), (std::vector<int32_t>{1, 2, 3, 5, 0, 4, 0, 0}));
    EXPECT_EQ(task->GetSequenceText(), std::string("\x7f\x80\x81\x82 \x83\x84X"));
    task->SetSequence("rg");
    task->Reset();
    // After Reset the line carries the default count 3 and the glyphs of the new two-colour order.
    EXPECT_EQ(Line(*task), "3 times \x80\x84 left");
    std::string described;
    // A null level gives the goal text.
    task->GetDescription(&described, nullptr);
    EXPECT_EQ(described, "order 3 times: \x80\x84");
}

TEST_F(TaskTest, CountingKindsFollowTheirStatistic)
{
    // Script: four red groups of 4 (a chain of four), then a blue group of 3.
    for (int i = 0; i < 4; ++i)
        stats.AddGroup(nullptr, 4, FCOLOR_RED, nullptr, rules);
    stats.AddGroup(nullptr, 3, FCOLOR_BLUE, nullptr, rules);
    // Seven rows and one clear feed the row and clear kinds.
    stats.AddLines(7);
    stats.AddPerfect();
    struct Case {
        int32_t type;
        std::map<std::string, std::string> keys;
        int32_t counted; // what UpdateBest records
        bool done;
        const char* line;
    };
    // The score target equals what these groups scored, so that kind is exactly done.
    const int32_t score = stats.GetScore();
    // Cubes count 4 * 4 + 3 = 19 of 20, leaving one. Rows reach 7 of 10 and clears 1 of 3. The
    // biggest red group of 4 meets its target. The group-count kind sees four groups of at least
    // 4, one short of 5. A target of 0 cubes is done at once.
    const Case cases[] = {
        {1, {{"cubes", "20"}}, 19, false, "cubes left 1"},
        {2, {{"scores", std::to_string(score)}}, score, true, "points left 0"},
        {3, {{"lines", "10"}}, 7, false, "rows left 3"},
        {4, {{"perfects", "3"}}, 1, false, "clears left 2"},
        {5, {{"match", "4"}, {"color", "2"}}, 4, true, "done: group of 4 Red"},
        {6, {{"combos", "3"}}, 3, true, "combos left 0"},
        {7, {{"x", "5"}}, 4, false, "chain of 5"},
        {7, {{"x", "4"}, {"color", "2"}}, 4, true, "done: chain of 4 Red"},
        {7, {{"x", "2"}, {"color", "1"}}, 0, false, "chain of 2 Blue"},
        {8, {{"match", "4"}, {"match_count", "5"}}, 4, false, "1 groups of 4 left"},
        {1, {{"cubes", "0"}}, 19, true, "cubes left 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto task = Read(c.type, c.keys);
        task->Update(1.0f, &level); // long enough for the cube count to run down
        EXPECT_EQ(task->IsDone(), c.done);
        EXPECT_EQ(Line(*task), c.line);
        // best starts at 2, so UpdateBest must raise it to the counted value but never lower it,
        // as the case counting 0 shows.
        int32_t best = 2;
        task->UpdateBest(&best, &level);
        EXPECT_EQ(best, std::max(2, c.counted));
        task->Update(1.0f / 30.0f, nullptr); // no record: nothing changes
        EXPECT_EQ(task->IsDone(), c.done);
    }
}

TEST_F(TaskTest, DescriptionsShowTheGoalOrTheAttempt)
{
    // Two red groups of 12 and three rows make the attempt: 24 cubes, a biggest group of 12, two
    // groups of 10 so far, and nothing yet for blue.
    stats.AddGroup(nullptr, 12, FCOLOR_RED, nullptr, rules);
    stats.AddGroup(nullptr, 12, FCOLOR_RED, nullptr, rules);
    stats.AddLines(3);
    struct Case {
        int32_t type;
        std::map<std::string, std::string> keys;
        std::string goal;
        std::string reached;
    };
    const std::string score = std::to_string(stats.GetScore());
    const Case cases[] = {
        {0, {{"time", "90"}}, "last 90 s", "lasted 0 s"},
        {1, {{"cubes", "50"}}, "remove 50", "removed 24"},
        {1, {{"cubes", "50"}, {"color", "1"}}, "remove 50 Blue", "removed 0 Blue"},
        {2, {{"scores", "900"}}, "score 900", "scored " + score},
        {3, {{"lines", "10"}}, "rows 10", "rows 3"},
        {4, {{"perfects", "2"}}, "clears 2", "clears 0"},
        {5, {{"match", "20"}}, "group of 20", "biggest 12"},
        {5, {{"match", "20"}, {"color", "2"}}, "group of 20 Red", "biggest 12 Red"},
        {6, {{"combos", "9"}}, "combos 9", "combos 1"},
        {7, {{"x", "3"}}, "chain of 3", "longest 2"},
        {7, {{"x", "3"}, {"color", "2"}}, "chain of 3 Red", "longest 2 Red"},
        {8, {{"match", "10"}, {"match_count", "4"}}, "4 groups of 10", "2 groups of 10 so far"},
        {8, {{"match", "10"}, {"match_count", "4"}, {"color", "2"}}, "groups of 10 Red: 4",
         "groups of 10 Red so far: 2"},
        {9, {{"seq", "r"}, {"count", "4"}}, "order 4 times: \x80", "order 0 times so far: \x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        auto task = Read(c.type, c.keys);
        EXPECT_EQ(Description(*task, nullptr), c.goal);
        EXPECT_EQ(Description(*task, &level), c.reached);
    }
}

TEST_F(TaskTest, TargetsAndBestsAsText)
{
    struct Case {
        int32_t type;
        int32_t best;
        const char* target;
        const char* bestText;
    };
    // The time kind's best is float bits built with SecondsSlot; the other kinds keep plain
    // counts.
    const Case cases[] = {
        {0, SecondsSlot(75.9f), "120", "best 7500"}, {1, 340, "100", "best 340"}, {2, 12345, "5000", "best 12345"},
        {3, 12, "50", "best 12"},  {4, 1, "5", "best 1"},   {5, 44, "100", "best 44"},  {6, 8, "10", "best 8"},
        {7, 6, "5", "best 6"},     {8, 2, "5", "best 2"},   {9, 1, "3", "best 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TaskPtr task = Make(c.type);
        std::string text;
        // A null value formats the task's own target; a given value formats that value.
        task->FormatTarget(&text, nullptr);
        EXPECT_EQ(text, c.target);
        const int32_t value = 77;
        task->FormatTarget(&text, &value);
        EXPECT_EQ(text, "77");
        task->FormatBest(&text, &c.best);
        EXPECT_EQ(text, c.bestText);
    }
}

TEST_F(TaskTest, TimeBestKeepsTheLongerTimeAsFloatBits)
{
    auto task = Make<FTimeTask>(0);
    task->Reset();
    for (int i = 0; i < 45; ++i)
        task->Update(1.0f, &level);
    int32_t best = SecondsSlot(30.0f);
    // After 45 s the task's own elapsed time beats a best of 30 s, and a null level is enough for
    // this kind.
    task->UpdateBest(&best, nullptr);
    EXPECT_EQ(best, SecondsSlot(45.0f));
    best = SecondsSlot(50.0f);
    // A longer best of 50 s is kept.
    task->UpdateBest(&best, &level);
    EXPECT_EQ(best, SecondsSlot(50.0f));
    // A null slot is passed to check that it is tolerated.
    task->UpdateBest(nullptr, &level);
}

TEST_F(TaskTest, SetTargetChangesTheGoal)
{
    const int32_t value = 42;
    // For every kind, a null target leaves the goal as it was and a value replaces it.
    for (int32_t type = 0; type < FTASK_TYPE_COUNT; ++type) {
        SCOPED_TRACE(type);
        TaskPtr task = Make(type);
        const int32_t before = task->GetTarget();
        task->SetTarget(nullptr);
        EXPECT_EQ(task->GetTarget(), before);
        task->SetTarget(&value);
        EXPECT_EQ(task->GetTarget(), 42);
    }
    auto groups = Make(8);
    // For kind 8 the target is the group count; the size, its second parameter, stays at 10.
    groups->SetTarget(&value);
    EXPECT_EQ(groups->GetSecondParam(), 10); // the group size stays
}

TEST_F(TaskTest, ParameterStepsStopAtTheirBounds)
{
    struct Case {
        int32_t type;
        int32_t index;
        const char* name;
        std::vector<const char*> up;   // values after each step up from the default
        const char* top;
        const char* bottom;
    };
    // Each row gives the values after two steps up from the default, then the upper and lower
    // bounds. For example, time goes 120, 130, 140 sec and stops at 240 and 10 sec, and kind 8's
    // group size steps by 2 from 10.
    const Case cases[] = {
        {0, 0, "Survive", {"130 sec", "140 sec"}, "240 sec", "10 sec"},
        {1, 0, "task_cubes", {"200", "300"}, "1000", "100"},
        {2, 0, "task_scores", {"6000", "7000"}, "100000", "1000"},
        {3, 0, "task_lines", {"60", "70"}, "500", "10"},
        {4, 0, "task_perf", {"6", "7"}, "50", "1"},
        {5, 0, "task_cubes", {"110", "120"}, "1000", "10"},
        {6, 0, "task_match_combos", {"20", "30"}, "500", "10"},
        {7, 0, "X", {"6", "7"}, "20", "1"},
        {8, 0, "task_match_cubes", {"12", "14"}, "1000", "2"},
        {8, 1, "task_match_groups", {"6", "7"}, "100", "1"},
        {9, 0, "task_seq", {"4", "5"}, "100", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.index));
        TaskPtr task = Make(c.type);
        std::string text;
        task->GetParamName(c.index, &text);
        EXPECT_EQ(text, c.name);
        for (const char* value : c.up) {
            task->IncParam(c.index);
            task->GetParamValue(c.index, &text);
            EXPECT_EQ(text, value);
        }
        // 200000 steps are far more than any of these ranges needs, so the value must have stopped
        // at its bound.
        for (int i = 0; i < 200000; i += 1)
            task->IncParam(c.index);
        task->GetParamValue(c.index, &text);
        EXPECT_EQ(text, c.top);
        for (int i = 0; i < 200000; i += 1)
            task->DecParam(c.index);
        task->GetParamValue(c.index, &text);
        EXPECT_EQ(text, c.bottom);
        // Past the last parameter: nothing, and empty texts.
        const int32_t past = task->GetParamCount();
        task->IncParam(past);
        task->GetParamName(past, &text);
        EXPECT_EQ(text, "");
        task->GetParamValue(-1, &text);
        EXPECT_EQ(text, "");
    }
}

TEST_F(TaskTest, LevelFileSectionsBecomeTasks)
{
    FIniFile ini;
    // The path is relative to the directory the tests run in; Load returns 1 on success.
    ASSERT_EQ(ini.Load("../data/quest/tasks.lvl"), 1);
    // task0 has no "task_type": a time task.
    std::unique_ptr<FTimeTask> time(static_cast<FTimeTask*>(ReadTask("task0", ini)));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->GetType(), FTASK_TIME);
    EXPECT_FLOAT_EQ(time->GetSeconds(), 90.5f);
    EXPECT_TRUE(time->IsOptional());
    EXPECT_STREQ(time->GetDialog(), "task_help.xml");
    EXPECT_STREQ(time->GetDialogBefore(), "before.xml");
    EXPECT_STREQ(time->GetDialogAfter(), "after.xml");

    struct Case {
        const char* section;
        int32_t type;
        int32_t colour;
        int32_t target;
        int32_t second;
    };
    // Each row gives section, kind, colour, target and second parameter; only task8 has a second
    // parameter, a group size of 12.
    const Case cases[] = {
        {"task1", 1, 2, 150, -1}, {"task2", 2, 7, 12000, -1}, {"task3", 3, 7, 25, -1}, {"task4", 4, 7, 2, -1},
        {"task5", 5, 4, 30, -1},  {"task6", 6, 7, 40, -1},    {"task7", 7, 7, 6, -1},  {"task8", 8, 1, 4, 12},
        {"task9", 9, 7, 2, -1},
        // Junk values read as numbers give 0; "yes" is no boolean.
        {"task11", 1, 7, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // ReadTask hands over a raw pointer, which the unique_ptr now owns.
        TaskPtr task(ReadTask(c.section, ini));
        ASSERT_TRUE(task);
        EXPECT_EQ(task->GetType(), c.type);
        EXPECT_EQ(task->GetColor(), c.colour);
        EXPECT_EQ(task->GetTarget(), c.target);
        EXPECT_EQ(task->GetSecondParam(), c.second);
        EXPECT_FALSE(task->IsOptional());
        EXPECT_STREQ(task->GetDialog(), "");
    }
    std::unique_ptr<FSequenceTask> seq(static_cast<FSequenceTask*>(ReadTask("task9", ini)));
    EXPECT_EQ(seq->GetColors(), (std::vector<int32_t>{2, 0, 1, 0, 5}));
    // An unknown kind makes no task; a missing section a time task of 0 s.
    EXPECT_EQ(ReadTask("task10", ini), nullptr);
    std::unique_ptr<FTimeTask> missing(static_cast<FTimeTask*>(ReadTask("task99", ini)));
    ASSERT_TRUE(missing);
    EXPECT_FLOAT_EQ(missing->GetSeconds(), 0.0f);
}

TEST_F(TaskTest, MissingKeysKeepTheKindsDefaults)
{
    struct Case {
        int32_t type;
        int32_t colour;
        int32_t target;
        int32_t second;
    };
    // cubes, scores, ... give 0 when missing; the group count and the
    // sequence keep their counts, the cube kind its colour.
    const Case cases[] = {
        {0, 7, 0, -1}, {1, 7, 0, -1}, {2, 7, 0, -1}, {3, 7, 0, -1}, {4, 7, 0, -1},
        {5, 7, 0, -1}, {6, 7, 0, -1}, {7, 7, 0, -1}, {8, 7, 5, 10}, {9, 7, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // An empty key map leaves only task_type in the section.
        auto task = Read(c.type, {});
        EXPECT_EQ(task->GetColor(), c.colour);
        EXPECT_EQ(task->GetTarget(), c.target);
        EXPECT_EQ(task->GetSecondParam(), c.second);
    }
    // The sequence kind also keeps its red, green, blue order.
    auto seq = Read<FSequenceTask>(9, {});
    EXPECT_EQ(seq->GetColors(), (std::vector<int32_t>{FCOLOR_RED, FCOLOR_GREEN, FCOLOR_BLUE}));
}

TEST_F(TaskTest, SaveThenReadGivesTheSameTask)
{
    // One key set per kind, indexed by type, so the array must hold FTASK_TYPE_COUNT entries.
    const std::map<std::string, std::string> keys[] = {
        {{"time", "75.5"}, {"optional", "true"}, {"dialog", "d.xml"}, {"dialog_after", "a.xml"}},
        {{"color", "3"}, {"cubes", "300"}},
        {{"scores", "9000"}},
        {{"lines", "20"}},
        {{"perfects", "3"}},
        {{"color", "5"}, {"match", "25"}},
        {{"combos", "15"}},
        {{"color", "0"}, {"x", "4"}},
        {{"color", "2"}, {"match", "14"}, {"match_count", "6"}},
        {{"seq", "gmw"}, {"count", "4"}},
    };
    for (int32_t type = 0; type < FTASK_TYPE_COUNT; ++type) {
        SCOPED_TRACE(type);
        auto original = Read(type, keys[type]);
        FIniFile ini;
        original->Save("task3", ini);
        EXPECT_FALSE(ini.HasKey("task3", "task_type")); // the level file's reader writes the kind
        // Without this key ReadTask would make a time task, as task0 in the level file shows.
        ini.SetString("task3", "task_type", std::to_string(type).c_str());
        TaskPtr copy(ReadTask("task3", ini));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetType(), type);
        EXPECT_EQ(copy->GetColor(), original->GetColor());
        EXPECT_EQ(copy->GetTarget(), original->GetTarget());
        EXPECT_EQ(copy->GetSecondParam(), original->GetSecondParam());
        EXPECT_EQ(copy->IsOptional(), original->IsOptional());
        EXPECT_STREQ(copy->GetDialog(), original->GetDialog());
        EXPECT_STREQ(copy->GetDialogAfter(), original->GetDialogAfter());
        // Comparing the goal descriptions also covers kind-specific settings such as an order or a
        // colour.
        EXPECT_EQ(Description(*copy, nullptr), Description(*original, nullptr));
    }
    FIniFile ini;
    Read(0, keys[0])->Save("t", ini);
    // Seconds are written with six decimals and the optional flag as true.
    EXPECT_STREQ(ini.GetString("t", "time", ""), "75.500000");
    EXPECT_STREQ(ini.GetString("t", "optional", ""), "true");
}

TEST_F(TaskTest, CloneIsAnIndependentCopy)
{
    auto task = Read<FCubeTask>(1, {{"color", "2"}, {"cubes", "40"}, {"optional", "1"}, {"dialog", "x.xml"}});
    // One red group of 10 leaves 30 of 40 and progress 0.25, and the copy must carry both.
    Remove(*task, 10, FCOLOR_RED);
    std::unique_ptr<FCubeTask> copy(static_cast<FCubeTask*>(task->Clone()));
    EXPECT_EQ(copy->GetType(), FTASK_CUBES);
    EXPECT_EQ(copy->GetColor(), FCOLOR_RED);
    EXPECT_EQ(copy->GetTarget(), 40);
    EXPECT_EQ(copy->GetRemaining(), 30);
    EXPECT_FLOAT_EQ(copy->GetShownCount(), task->GetShownCount());
    EXPECT_FLOAT_EQ(copy->GetProgress(), 0.25f);
    EXPECT_TRUE(copy->IsOptional());
    EXPECT_STREQ(copy->GetDialog(), "x.xml");
    const int32_t value = 500;
    // Changing the copy's target leaves the original's at 40.
    copy->SetTarget(&value);
    EXPECT_EQ(task->GetTarget(), 40);

    // An expired time task clones unexpired, with its elapsed time.
    auto time = Read<FTimeTask>(0, {{"time", "2"}});
    for (int i = 0; i < 3; ++i)
        time->Update(1.0f, &level);
    // Formatting the line is what marks the 2 s task expired after 3 s.
    Line(*time);
    ASSERT_TRUE(time->IsExpired());
    std::unique_ptr<FTimeTask> timeCopy(static_cast<FTimeTask*>(time->Clone()));
    EXPECT_FALSE(timeCopy->IsExpired());
    EXPECT_TRUE(timeCopy->IsDone());
    EXPECT_FLOAT_EQ(timeCopy->GetElapsed(), 3.0f);

    // The order letters of a sequence task are copied along with it.
    auto seq = Read<FSequenceTask>(9, {{"seq", "yy"}});
    std::unique_ptr<FSequenceTask> seqCopy(static_cast<FSequenceTask*>(seq->Clone()));
    EXPECT_EQ(seqCopy->GetColors(), seq->GetColors());
    EXPECT_EQ(seqCopy->GetSequenceText(), seq->GetSequenceText());
}

TEST_F(TaskTest, MarkDoneHoldsUntilReset)
{
    for (int32_t type = 0; type < FTASK_TYPE_COUNT; ++type) {
        SCOPED_TRACE(type);
        TaskPtr task = Make(type);
        task->Reset();
        // MarkDone survives a later Update that would otherwise find the goal unmet.
        task->MarkDone();
        task->Update(1.0f / 30.0f, &level);
        EXPECT_TRUE(task->IsDone());
        task->Reset();
        EXPECT_FALSE(task->IsDone());
    }
}

// Outside the fixture no lookup is installed, so keys come back as their own text, a null key
// comes back empty, and formatting a key gives the key without its arguments.
TEST(FGameText, KeysStandForMissingTexts)
{
    EXPECT_STREQ(GetGameString("task_cubes"), "task_cubes");
    EXPECT_STREQ(GetGameString(nullptr), "");
    std::string out;
    FormatGameString(&out, "task_rem_cubes_p", "12");
    EXPECT_EQ(out, "task_rem_cubes_p");
    EXPECT_EQ(FormatText("%s-%d", "a", 7), "a-7");
    // A 5000-character argument comes out whole.
    EXPECT_EQ(FormatText("%s", std::string(5000, 'x').c_str()).size(), 5000u);
}
