// The running level played from its start to its end on seeded boards.
#include "tests/game/LevelTestSupport.h"

#include "game/FColors.h"
#include "game/FStatistics.h"
#include "game/FTaskBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Key code passed to Key() wherever a test presses the panic key, both in the countdown refusal
// check and in the panic cases.
constexpr int kSpace = 0x39;

// Times (level clock) at which each sound was first played.
struct SoundClock {
    // Pairs of sound name and the level clock at the frame Note first saw it, kept in play order.
    std::vector<std::pair<std::string, float>> heard;
    // How many entries of sound.played are already stamped, so each Note stamps only the newer
    // ones; if sound.played is cleared, nothing is stamped until it grows past this count again.
    size_t seen = 0;
    // Must run once after every Frame; a skipped frame would stamp its sounds with a later clock.
    void Note(const RecordingSound& sound, float clock)
    {
        for (; seen < sound.played.size(); ++seen)
            heard.push_back({sound.played[seen], clock});
    }
    // Returns the first stamp for the name, or -1 when it was never heard, so the later-than
    // checks fail on a missing sound.
    float When(const std::string& name) const
    {
        for (const auto& [n, t] : heard)
            if (n == name)
                return t;
        return -1.0f;
    }
};

} // namespace

// ---- Start countdown ----

TEST_F(LevelTest, TheStartCountdownRunsReadySetGoWhileTheBoardFadesIn)
{
    // One board with a 3 x 3 floor six layers high, the size most tests here use.
    UseQuietBoards(1, 3, 6, 3);
    Start();
    EXPECT_FALSE(level->IsIdle());
    SoundClock clock;
    float lastFade = 0.0f;
    // Steps frame by frame and notes sounds after each one; the last pass is the one that ends the
    // countdown.
    while (level->IsReadyActive()) {
        Frame();
        clock.Note(sound, level->GetClock());
        // No play time and no input to the board until the countdown is over.
        EXPECT_EQ(level->GetElapsed(), 0.0f);
        if (level->IsReadyActive()) {
            // The fade rises linearly over 2.5 s, e.g. clock 1.25 gives a fade of 0.5; this is
            // checked only on frames still inside the countdown.
            EXPECT_NEAR(BoardAt(0)->fadeFactor, level->GetClock() / 2.5f, 1e-5f);
            EXPECT_GE(BoardAt(0)->fadeFactor, lastFade);
            lastFade = BoardAt(0)->fadeFactor;
        }
        // Stops the loop if the countdown never ends.
        ASSERT_LT(level->GetClock(), 3.0f);
    }
    // The countdown ends on the first step past 2.5 s, so the clock lands within one kStep above
    // it.
    EXPECT_GT(level->GetClock(), 2.5f);
    EXPECT_LT(level->GetClock(), 2.5f + LevelTest::kStep + 1e-4f);
    EXPECT_EQ(BoardAt(0)->fadeFactor, 1.0f);

    // "start" at the first step; "ready" at once, "set" from 0.66 s, "go" from 1.32 s.
    EXPECT_EQ(sound.played.front(), "start");
    EXPECT_EQ(sound.Count("start"), 1);
    for (const char* name : {"combo1", "combo2", "combo3"})
        EXPECT_EQ(sound.Count(name), 1) << name;
    // The clock has already moved one step when the first frame's sounds are noted, so "combo1"
    // reads kStep, not 0.
    EXPECT_NEAR(clock.When("combo1"), LevelTest::kStep, 1e-4f);
    EXPECT_GT(clock.When("combo2"), 0.66f);
    EXPECT_LT(clock.When("combo2"), 0.66f + LevelTest::kStep + 1e-4f);
    EXPECT_GT(clock.When("combo3"), 1.32f);
    EXPECT_LT(clock.When("combo3"), 1.32f + LevelTest::kStep + 1e-4f);

    // From here play runs: three frames give exactly three steps of elapsed time, and the
    // statistics time follows it.
    EXPECT_TRUE(level->IsIdle());
    Frames(3);
    EXPECT_NEAR(level->GetElapsed(), 3 * LevelTest::kStep, 1e-5f);
    EXPECT_NEAR(level->GetStatistics()->GetTime(), level->GetElapsed(), 1e-5f);
}

TEST_F(LevelTest, ClicksGrowsAndPanicsWaitForTheCountdown)
{
    UseQuietBoards(1, 3, 6, 3);
    Start();
    // Board, x, y, z, colour; one cube so the board is not empty.
    Put(0, 0, 0, 0, 1);
    AimAtNothing();
    // Presses left, right and the panic key, then checks that every counter still has its starting
    // value, five panics included.
    auto refused = [&](const char* when) {
        Button(0);
        Button(1);
        Key(kSpace);
        EXPECT_TRUE(level->IsReadyActive()) << when;
        EXPECT_FALSE(level->TakesInput()) << when;
        EXPECT_EQ(level->GetStatistics()->GetClicks(), 0) << when;
        EXPECT_EQ(level->GetStatistics()->GetMisses(), 0) << when;
        EXPECT_EQ(level->GetStatistics()->GetGrows(), 0) << when;
        EXPECT_EQ(level->GetPanicCount(), 5) << when;
    };
    refused("ready");
    // "Go" is up, but the board still fills and fades in.
    ASSERT_TRUE(FramesUntil([&] { return sound.Count("combo3") == 1; }));
    refused("go");

    // After the countdown the same left click on nothing counts both as a click and as a miss.
    PlayUntilIdle();
    Button(0);
    EXPECT_EQ(level->GetStatistics()->GetClicks(), 1);
    EXPECT_EQ(level->GetStatistics()->GetMisses(), 1);
}

// A click on a cube during the countdown leaves it; once play runs, the cube above a removed one
// falls into its place.
TEST_F(LevelTest, ACubeClickedDuringTheCountdownStaysAndAfterItTheCubeAboveFalls)
{
    UseQuietBoards(1, 3, 6, 3);
    Start();
    Put(0, 0, 0, 0, 1);
    // The cube above is kept to check later that it falls into the freed cell.
    FCube* above = Put(0, 0, 1, 0, 2);
    AimAtCell(0, 0, 0, 0);
    ASSERT_TRUE(FramesUntil([&] { return sound.Count("combo3") == 1; }));
    Button(0);
    // The click went in while "go" was up but the countdown was still running, so the cube stays
    // and no cube is booked.
    ASSERT_TRUE(level->IsReadyActive());
    EXPECT_EQ(Cubes(), 2);
    EXPECT_EQ(level->GetStatistics()->GetCubes(FCOLOR_ANY), 0);

    PlayUntilIdle();
    AimAtCell(0, 0, 0, 0);
    Frame();
    Button(0);
    EXPECT_EQ(Cubes(), 1) << "the clicked cube goes";
    // Waits at most 45 frames for the cell under the removed cube to hold the cube that was above
    // it.
    EXPECT_TRUE(FramesUntil([&] { return BoardAt(0)->container.GetCell(0, 0, 0)->cube == above; }, 45))
        << "the cube above lands in its place within a second and a half";
}

// ---- Misses ----

TEST_F(LevelTest, EveryThirdMissGrowsTheBoardByTheLevelsLinesPerMiss)
{
    // A level whose file makes every third miss add two rows.
    ASSERT_TRUE(settings.Load("../data/levels/lines2"));
    Start();
    Put(0, 1, 0, 1, 0); // an emptied board would refill itself
    PlayUntilIdle();
    AimAtNothing();
    const int32_t row = 9; // cells of a 3 x 3 floor
    std::vector<int32_t> cubesAfter;
    for (int i = 0; i < 9; ++i) {
        Button(0);
        cubesAfter.push_back(Cubes());
    }
    EXPECT_EQ(level->GetStatistics()->GetMisses(), 9);
    // Trace: misses 1 and 2 add nothing, the 3rd adds two 9-cell rows, the 6th two more, the 9th
    // two more; the single placed cube is added afterwards.
    std::vector<int32_t> expected = {0, 0, 2 * row, 2 * row, 2 * row, 4 * row, 4 * row, 4 * row, 6 * row};
    for (int32_t& n : expected)
        n += 1;
    EXPECT_EQ(cubesAfter, expected);
    // One "grow" per row added: three growths of two rows each.
    EXPECT_EQ(sound.Count("grow"), 6);
}

TEST_F(LevelTest, MissesGrowByTheConfigSettingUnlessDisabled)
{
    struct Case {
        int32_t perLine, lines;
        bool disabled;
        int32_t rowsAfterSixMisses;
    };
    // Each case is missesPerLine, linesPerMisses, disableMisses and rows after six misses. For
    // example, 2 per line gives growth at misses 2, 4 and 6, so 3 rows; 3 per line with 3 lines
    // grows at 3 and 6, so 2 x 3 = 6 rows.
    const Case cases[] = {
        {3, 1, false, 2},
        {2, 1, false, 3},
        {3, 3, false, 6},
        {3, 1, true, 0},
        {0, 1, false, 0}, // a setting below 1 switches the growth off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perLine << " " << c.lines << " " << c.disabled);
        // The host's game settings override the level's growth rule for misses.
        host.gameSettings.missesPerLine = c.perLine;
        host.gameSettings.linesPerMisses = c.lines;
        host.gameSettings.disableMisses = c.disabled;
        // Fresh boards and a new start for every case, so no rows carry over; ten layers hold the
        // six rows of the largest case.
        UseQuietBoards(1, 3, 10, 3);
        Start();
        Put(0, 1, 0, 1, 0);
        PlayUntilIdle();
        AimAtNothing();
        for (int i = 0; i < 6; ++i)
            Button(0);
        EXPECT_EQ(level->GetStatistics()->GetMisses(), 6);
        // Nine cells per 3 x 3 row plus the placed cube.
        EXPECT_EQ(Cubes(), 1 + 9 * c.rowsAfterSixMisses);
    }
}

TEST_F(LevelTest, TheMostRowsForMissesFillTheTallestBoardAndTheAttemptEnds)
{
    // Mode 2 is set because a full board ends the attempt there, as the last two checks show.
    host.gameMode = 2;
    host.gameSettings.linesPerMisses = FLevelSettings::kMaxLinesPerMiss;
    // The tallest allowed board with a 2 x 2 floor, so each row is 4 cells.
    UseQuietBoards(1, 2, FModelParams::kMaxSide, 2);
    Start();
    Put(0, 0, 0, 0, 0);
    PlayUntilIdle();
    AimAtNothing();
    for (int i = 0; i < 3; ++i)
        Button(0);
    // Every one of the 4 x kMaxSide cells is filled, the placed cube included.
    EXPECT_EQ(Cubes(), 4 * FModelParams::kMaxSide) << "the third miss grows the board to its top";
    // The attempt is over within two frames of the board filling, and it finishes later.
    EXPECT_TRUE(FramesUntil([&] { return level->IsOver(); }, 2));
    EXPECT_TRUE(FramesUntil([&] { return level->IsFinished(); }));
}

TEST_F(LevelTest, OnTwoBoardsAClickIsAMissOnlyWhenItMissesBoth)
{
    // Two boards, each 3 x 3 and eight layers high.
    UseQuietBoards(2, 3, 8, 3);
    Start();
    Put(0, 0, 0, 0, 1);
    Put(0, 0, 1, 0, 2);
    Put(1, 1, 0, 1, 0);
    PlayUntilIdle();

    // Hitting one board: the other board's miss is taken back.
    AimAtCell(0, 0, 0, 0);
    // The cell (0,0,0) is on board 0 only, so board 1 reports a miss that the container withdraws.
    Button(0);
    EXPECT_EQ(level->GetStatistics()->GetMisses(), 0);
    EXPECT_EQ(Cubes(0), 1);

    // Missing both counts one miss per board; the count steps from 2 to 4
    // over the multiple of 3 without growth, and 6 grows both boards.
    AimAtNothing();
    Button(0);
    EXPECT_EQ(level->GetStatistics()->GetMisses(), 2);
    Button(0);
    EXPECT_EQ(level->GetStatistics()->GetMisses(), 4);
    EXPECT_EQ(Cubes(1), 1);
    Button(0);
    EXPECT_EQ(level->GetStatistics()->GetMisses(), 6);
    // Both boards grow by one 9-cell row at the sixth miss.
    EXPECT_EQ(Cubes(0), 1 + 9);
    EXPECT_EQ(Cubes(1), 1 + 9);
}

TEST_F(LevelTest, AClickTakenByTheInterfaceIsNoMiss)
{
    UseQuietBoards(1, 3, 6, 3);
    Start();
    PlayUntilIdle();
    AimAtNothing();
    // Steps the frame by hand so the click-taken mark lands after the input is read and before the
    // level handles it.
    input.SetButton(0, true);
    level->Update(kStep);
    input.Update();
    level->SetClickTaken(true);
    level->HandleInput(kStep);
    EXPECT_FALSE(level->IsClickTaken()); // cleared at the end of the pass
    input.SetButton(0, false);
    Frame();
    // The click is counted but not booked as a miss.
    EXPECT_EQ(level->GetStatistics()->GetMisses(), 0);
    EXPECT_EQ(level->GetStatistics()->GetClicks(), 1);
}

// ---- Right button, space bar ----

TEST_F(LevelTest, TheRightButtonAsksForARowUnlessTheDangerNoticeRuns)
{
    UseQuietBoards(1, 3, 8, 3);
    Start();
    Put(0, 1, 0, 1, 0);
    PlayUntilIdle();
    Button(1);
    // The request is booked as a grow at once.
    EXPECT_EQ(level->GetStatistics()->GetGrows(), 1);
    Frames(2); // the queued row comes through the next input pass and step
    EXPECT_EQ(Cubes(), 1 + 9);

    // With the danger countdown running, a right click books no grow and adds no row.
    host.dangerCountdown = 3.0f;
    Button(1);
    Frames(2);
    EXPECT_EQ(level->GetStatistics()->GetGrows(), 1);
    EXPECT_EQ(Cubes(), 1 + 9);
}

TEST_F(LevelTest, TheSpaceBarUsesAPanicByWorldAndMode)
{
    struct Case {
        int32_t mode;
        bool profile;
        int32_t world;
        bool fixed;
        bool used;
    };
    // Each case is game mode, profile, world, fixed board, and whether a panic is used.
    const Case cases[] = {
        {1, true, 1, false, false}, // the first world of the quest has no panics
        {1, true, 2, false, true},
        {1, false, 2, false, false},
        {2, false, 0, false, true},
        {3, true, 1, false, true},
        {2, false, 0, true, false}, // a fixed board never panics
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " world " << c.world << " fixed " << c.fixed);
        host.gameMode = c.mode;
        host.hasProfile = c.profile;
        host.world = c.world;
        // Cleared so the count of "panic" below covers only this case.
        sound.played.clear();
        UseQuietBoards(1, 4, 8, 4);
        // Set after the boards are built and before Start.
        settings.GetModel(0)->fixed = c.fixed;
        Start();
        // One panic, so the second press below finds none left.
        level->SetPanicCount(1);
        // Fills a 4 x 4 floor, x and z from -2 to 1, with alternating colours 0 and 1: 16 cubes.
        for (int x = -2; x < 2; ++x)
            for (int z = -2; z < 2; ++z)
                Put(0, x, 0, z, (x + z) & 1);
        PlayUntilIdle();
        Key(kSpace);
        EXPECT_EQ(level->GetPanicCount(), c.used ? 0 : 1);
        EXPECT_EQ(level->GetStatistics()->GetPanics(), c.used ? 1 : 0);
        EXPECT_EQ(sound.Count("panic"), c.used ? 1 : 0);
        if (!c.fixed) {
            EXPECT_EQ(Cubes(), c.used ? 16 - 12 : 16); // three quarters removed
        }
        // With none left the key does nothing.
        Key(kSpace);
        EXPECT_EQ(level->GetStatistics()->GetPanics(), c.used ? 1 : 0);
    }
}

TEST_F(LevelTest, AddPanicsNeverGoesBelowZero)
{
    UseQuietBoards(1, 3, 6, 3);
    Start();
    EXPECT_EQ(level->GetPanicCount(), 5);
    // A negative amount clamps the count to zero instead of going below it.
    level->AddPanics(-7);
    EXPECT_EQ(level->GetPanicCount(), 0);
    level->AddPanics(2);
    EXPECT_EQ(level->GetPanicCount(), 2);
    // The third use finds no panic left and is neither applied nor counted, so the statistics show
    // two.
    level->UsePanic();
    level->UsePanic();
    level->UsePanic();
    EXPECT_EQ(level->GetPanicCount(), 0);
    EXPECT_EQ(level->GetStatistics()->GetPanics(), 2);
}

// ---- Removal through the level ----

TEST_F(LevelTest, ARemovedGroupScoresAndLaunchesASparkOfItsColour)
{
    UseQuietBoards(1, 5, 6, 5);
    Start();
    for (int x = -2; x <= 2; ++x)
        Put(0, x, 0, 0, 3); // five yellow cubes in a row
    Put(0, 0, 0, 1, 1);
    Put(0, 1, 0, 1, 1); // two left: no one-cube bonus
    PlayUntilIdle();
    AimAtCell(0, 0, 0, 0);
    Button(0);
    // The five yellow cubes go and the two others stay.
    EXPECT_EQ(Cubes(), 2);
    EXPECT_EQ(level->GetStatistics()->GetScore(), 9); // 5 x 3 - 6 at factor 1
    ASSERT_EQ(level->GetScoreSparks().GetCount(), 1);
    // Nine points are no more than ten: the spark carries no number.
    EXPECT_STREQ(level->GetScoreSparks().Get(0).text, "");
    EXPECT_EQ(level->GetStatistics()->GetMisses(), 0);
}

// ---- End of the attempt ----

TEST_F(LevelTest, AQuestTaskDoneAfterTheTimeLimitWithCompleteInTimeIsLost)
{
    struct Case {
        float taskSeconds, timeLimit;
        bool completeInTime;
        bool won;
    };
    const Case cases[] = {
        {2.0f, 1.0f, true, false},
        {2.0f, 1.0f, false, true},
        {1.0f, 2.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.taskSeconds << " in " << c.timeLimit << " " << c.completeInTime);
        host.gameMode = 1;
        host.hasProfile = true;
        sound.played.clear();
        // The strict file makes a task done after the time limit count as failed.
        ASSERT_TRUE(settings.Load(c.completeInTime ? "../data/levels/timed_strict" : "../data/levels/timed"));
        settings.SetTime(c.timeLimit);
        // The task's target is taken in whole seconds, so the float is truncated.
        int32_t seconds = static_cast<int32_t>(c.taskSeconds);
        settings.GetTasks()[0]->SetTarget(&seconds);
        settings.SetCurrentTask(0);
        Start();
        PlayUntilIdle();
        ASSERT_TRUE(FramesUntil([&] { return level->IsOver(); }));
        // The attempt ends when the task is done, within two steps of its target time.
        EXPECT_NEAR(level->GetElapsed(), c.taskSeconds, 2 * LevelTest::kStep);
        EXPECT_EQ(level->IsWon(), c.won);
        EXPECT_EQ(sound.Count("task_failed"), c.won ? 0 : 1);
        EXPECT_EQ(sound.Count("task_comp0") + sound.Count("task_comp1"), c.won ? 1 : 0);
    }
}

TEST_F(LevelTest, ALostBoardEndsTheAttemptAfterAShortMessage)
{
    // Mode 2, so the loss is not a quest result.
    host.gameMode = 2;
    UseQuietBoards(1, 3, 6, 3);
    Start();
    for (int y = 0; y < 5; ++y)
        Put(0, 0, y, 0, y % 2);
    PlayUntilIdle();
    // Set to check that the end puts it back to 1.
    level->growthFactor = 3.0f;
    Put(0, 0, 5, 0, 1); // the top layer: lost
    Frame();
    ASSERT_TRUE(level->IsOver());
    EXPECT_FALSE(level->IsWon());
    EXPECT_FALSE(level->IsIdle());
    EXPECT_FALSE(level->IsFinished());
    EXPECT_TRUE(level->IsEndMessageActive());
    // At the end the growth factor is 1 again, no panics are left and the board has burst empty.
    EXPECT_EQ(level->growthFactor, 1.0f);
    EXPECT_EQ(level->GetPanicCount(), 0);
    EXPECT_EQ(Cubes(), 0); // burst
    EXPECT_STRNE(level->GetEndText(), "");
    // Outside the quest the end always sounds like a completed task.
    EXPECT_EQ(sound.Count("task_comp0") + sound.Count("task_comp1"), 1);
    EXPECT_EQ(sound.Count("task_failed"), 0);

    const float end = level->GetClock();
    ASSERT_TRUE(FramesUntil([&] { return level->IsFinished(); }));
    EXPECT_NEAR(level->GetClock() - end, 1.5f, 2 * LevelTest::kStep);
    // In this loss levelEnded stays 0, unlike the won quest attempt, where it is set 1.5 s after
    // the end.
    EXPECT_EQ(host.levelEnded, 0);
    // Nothing moves any more: no time, no input.
    const float elapsed = level->GetElapsed();
    AimAtNothing();
    Button(0);
    EXPECT_EQ(level->GetElapsed(), elapsed);
    EXPECT_EQ(level->GetStatistics()->GetClicks(), 0);
}

TEST_F(LevelTest, ALevelFileWithoutBoardsPlaysADefaultBoardToItsEnd)
{
    ASSERT_TRUE(settings.Load("../data/levels/no_models"));
    Start();
    PlayUntilIdle();
    EXPECT_GT(Cubes(), 0) << "the default board fills its first row";
    // It grows by time until it is lost, like any board.
    level->growthFactor = 20.0f;
    // At most 30 * 600 frames.
    EXPECT_TRUE(FramesUntil([&] { return level->IsFinished(); }, 30 * 600));
}

TEST_F(LevelTest, AWonQuestAttemptShowsItsMessageLongerAndTellsTheBackgrounds)
{
    host.gameMode = 1;
    host.hasProfile = true;
    ASSERT_TRUE(settings.Load("../data/levels/timed"));
    // A one-second task: done at 1 s of play.
    int32_t one = 1;
    settings.GetTasks()[0]->SetTarget(&one);
    settings.SetCurrentTask(0);
    Start();
    PlayUntilIdle();
    // Mid-play (a surrender would book this): not won, not finished.
    EXPECT_FALSE(level->IsWon());
    EXPECT_FALSE(level->IsFinished());
    ASSERT_TRUE(FramesUntil([&] { return level->IsOver(); }));
    EXPECT_TRUE(level->IsWon());
    // The board is set bursting once the quest is won.
    EXPECT_EQ(BoardAt(0)->burstState, 1);
    const float end = level->GetClock();
    // levelEnded is set 1.5 s after the end, but the attempt is not yet finished.
    ASSERT_TRUE(FramesUntil([&] { return host.levelEnded != 0; }));
    EXPECT_NEAR(level->GetClock() - end, 1.5f, 2 * LevelTest::kStep);
    EXPECT_FALSE(level->IsFinished());
    ASSERT_TRUE(FramesUntil([&] { return level->IsFinished(); }));
    // It finishes 4.5 s after the end, so a won quest attempt holds its message three seconds
    // longer than that.
    EXPECT_NEAR(level->GetClock() - end, 4.5f, 2 * LevelTest::kStep);
}

TEST_F(LevelTest, AnExpiredTaskEndsTheLevelInEveryMode)
{
    // In this mode, doing the task does not end play.
    host.gameMode = 2; // no quest: the done task alone does not end it
    ASSERT_TRUE(settings.Load("../data/levels/timed"));
    int32_t one = 1;
    settings.GetTasks()[0]->SetTarget(&one);
    settings.SetCurrentTask(0);
    Start();
    PlayUntilIdle();
    // Done at 1 s; its progress line shows a whole second past the target at 2 s.
    ASSERT_TRUE(FramesUntil([&] { return level->IsOver(); }, 150));
    EXPECT_TRUE(settings.GetTasks()[0]->IsExpired());
    EXPECT_NEAR(level->GetElapsed(), 2.0f, 2 * LevelTest::kStep);
    EXPECT_FALSE(level->IsWon());
}

// ---- Resume countdown ----

TEST_F(LevelTest, TheResumeCountdownHoldsTheBoardAndCountsThreeTwoOne)
{
    UseQuietBoards(1, 3, 8, 3);
    settings.GetModel(0)->minSpeed = settings.GetModel(0)->maxSpeed = 20; // a row every 0.6 s
    Start();
    Put(0, 1, 0, 1, 0);
    Put(0, 0, 0, 1, 0);
    PlayUntilIdle();
    // Cleared so only the countdown's sounds are compared.
    sound.played.clear();
    const int32_t cubes = Cubes();
    const float elapsed = level->GetElapsed();
    // Started during play, after the board already holds cubes.
    level->StartResumeCountdown();
    EXPECT_FALSE(level->IsIdle());
    ASSERT_TRUE(FramesUntil([&] { return !level->IsResumeActive(); }));
    EXPECT_EQ(Cubes(), cubes);
    EXPECT_EQ(level->GetElapsed(), elapsed);
    // Exactly three sounds, with no "start".
    EXPECT_EQ(sound.played, (std::vector<std::string>{"combo1", "combo2", "combo3"}));
    EXPECT_TRUE(level->IsIdle());
    Frames(30);
    // Once the countdown is over, rows come again within 30 frames.
    EXPECT_GT(Cubes(), cubes);
}

// ---- Danger ----

TEST_F(LevelTest, DangerSoundsOncePerPhase)
{
    // Ten layers high, so layer 7 is the first that sounds the danger warning.
    UseQuietBoards(1, 3, 10, 3);
    Start();
    for (int y = 0; y < 7; ++y)
        Put(0, 0, y, 0, y % 2); // layers 0 to 6 of 10: not yet
    PlayUntilIdle();
    EXPECT_EQ(sound.Count("danger0") + sound.Count("danger1"), 0);
    FCube* top = Put(0, 0, 7, 0, 0);
    Frames(5);
    EXPECT_EQ(sound.Count("danger0") + sound.Count("danger1"), 1);
    // Taking the top cube away ends the danger phase.
    BoardAt(0)->container.RemoveCube(top);
    Frames(2);
    Put(0, 0, 7, 0, 0);
    Frames(2);
    // Re-entering danger is a new phase and sounds once more.
    EXPECT_EQ(sound.Count("danger0") + sound.Count("danger1"), 2);
}

// ---- Hints ----

TEST_F(LevelTest, QuestHintsShowOncePerProfile)
{
    host.gameMode = 1;
    host.hasProfile = true;
    host.world = 1;
    host.level = 2;
    // Each of these hint flags is 1 before play; a flag at 1 turns 0 when its hint is shown.
    for (int flag : {19, 20, 21, 22})
        host.flags[flag] = 1;
    ASSERT_TRUE(settings.Load("../data/levels/timed"));
    int32_t four = 4;
    settings.GetTasks()[0]->SetTarget(&four);
    settings.SetCurrentTask(0);
    Start();
    Put(0, 1, 0, 1, 0); // no refill falling through the hints
    Frame();
    // While the countdown runs only the half-way hint could show.
    EXPECT_TRUE(host.dialogs.empty());
    ASSERT_TRUE(FramesUntil([&] { return !level->IsReadyActive(); }));
    Frame();
    // Both hints open in the first frame after the countdown.
    EXPECT_EQ(host.dialogs, (std::vector<std::string>{"what_to_do.xml", "right_mouse_hint.xml"}));
    EXPECT_EQ(host.flags[20], 0);
    EXPECT_EQ(host.flags[21], 0);
    EXPECT_EQ(host.flags[22], 1); // level 2 is not level 3
    // Two saves follow the two hints shown, and the last hint noted is 21.
    EXPECT_EQ(host.saves, 2);
    EXPECT_EQ(host.lastHint, 21);
    EXPECT_TRUE(host.gamePaused);
    EXPECT_EQ(level->GetModel()->IsPaused(), 1); // the first hint pauses the board only

    // Unpausing lets play time run on to the half-way hint: with a 4 s target, it comes at 2 s.
    host.gamePaused = false;
    ASSERT_TRUE(FramesUntil([&] { return host.dialogs.size() >= 3; }, 150));
    EXPECT_EQ(host.dialogs.back(), "half_level_dialog.xml");
    EXPECT_NEAR(level->GetElapsed(), 2.0f, 2 * LevelTest::kStep);
    EXPECT_EQ(host.lastHint, 19);
    Frames(10);
    // No further dialog shows in the next ten frames.
    EXPECT_EQ(host.dialogs.size(), 3u);
}

TEST_F(LevelTest, NoHintsOutsideTheQuestOrWithoutProfileFlags)
{
    for (int32_t mode : {1, 2}) {
        host.gameMode = mode;
        // Cleared so flags from the previous mode do not carry over.
        host.flags.clear();
        // Shown before in the quest; never outside it.
        for (int flag : {19, 20, 21, 22})
            host.flags[flag] = mode == 1 ? 0 : 1;
        UseQuietBoards(1, 3, 6, 3);
        Start();
        PlayUntilIdle();
        Frames(3);
        EXPECT_TRUE(host.dialogs.empty()) << mode;
    }
}

// ---- Texts and particles ----

TEST_F(LevelTest, FloatingTextsSitLowUnlessTheBoardIsTurnedOver)
{
    struct Case {
        float rotationX, y;
    };
    // Each case is the board's rotation about x and the y the text gets. 450 behaves like 90, and
    // 90.9 still sits low, while 180 and -100 sit high.
    for (const Case& c : {Case{0.0f, 500.0f}, Case{180.0f, 70.0f}, Case{-100.0f, 70.0f}, Case{450.0f, 500.0f},
                          Case{90.9f, 500.0f}}) {
        SCOPED_TRACE(c.rotationX);
        UseQuietBoards(1, 3, 6, 3);
        settings.GetModel(0)->rotationX = c.rotationX;
        Start();
        // The x given is kept, but in every case the y comes from the rotation and not from the
        // 300 passed.
        level->AddFloatingText("+250", 400.0f, 300.0f);
        ASSERT_EQ(level->GetFloatingTexts().GetCount(), 1);
        const FLevel::ParSystem::Particle& p = level->GetFloatingTexts().Get(0);
        EXPECT_EQ(p.x, 400.0f);
        EXPECT_EQ(p.y, c.y);
        EXPECT_FLOAT_EQ(p.lifeTotal, 0.7f);
        EXPECT_EQ(p.scale, 1.0f);
    }
}

TEST(FLevelParticles, PoolsHoldFiftyCutTextsAndMoveTheLastIntoFreedPlaces)
{
    FLevel::TextSystem texts;
    // The arguments are x, y, life, text, a second text, colour and scale; the first ten live 0.1
    // s and the rest 1 s.
    for (int i = 0; i < 51; ++i)
        texts.Emit(static_cast<float>(i), 0.0f, i < 10 ? 0.1f : 1.0f, "abcdefghijklmnopqrstuvwxyz", "x", 0, 1.0f);
    // The 51st emit is dropped when the pool is full: the count stops at 50 and the last slot
    // holds x 49.
    ASSERT_EQ(texts.GetCount(), 50);
    EXPECT_EQ(texts.Get(49).x, 49.0f);
    // Text is cut to 19 characters.
    EXPECT_STREQ(texts.Get(0).text, "abcdefghijklmnopqrs");
    EXPECT_EQ(std::strlen(texts.Get(0).text), 19u);

    // Ten texts expire: each slot freed is filled from the end of the pool.
    texts.Advance(0.2f);
    ASSERT_EQ(texts.GetCount(), 40);
    // The ten short-lived ones were replaced by the last live ones, which aged too.
    for (int i = 0; i < 40; ++i) {
        EXPECT_GE(texts.Get(i).x, 10.0f);
        EXPECT_FLOAT_EQ(texts.Get(i).lifeLeft, 0.8f);
        EXPECT_FLOAT_EQ(texts.Get(i).scale, 2.0f); // grows by 5 a second
    }
    // Slot 0 was freed first and took the last text, x 49.
    EXPECT_EQ(texts.Get(0).x, 49.0f);
}

TEST(FLevelParticles, ScoreSparksLeaveUpwardAtTwoHundredAndFall)
{
    // A fixed seed makes the random directions repeatable.
    FSeedRand(11);
    FLevel::ScoreSystem sparks;
    for (int i = 0; i < 20; ++i)
        sparks.Emit(100.0f, 100.0f, 1.0f, "12", "", 2, 1.0f);
    for (int i = 0; i < sparks.GetCount(); ++i) {
        const FLevel::ParSystem::Particle& p = sparks.Get(i);
        // Every spark leaves at speed 200, upward (y grows downward), at most 45 degrees off
        // vertical.
        EXPECT_NEAR(std::hypot(p.vx, p.vy), 200.0f, 1e-3f);
        EXPECT_LT(p.vy, 0.0f);
        EXPECT_LE(std::fabs(p.vx), std::fabs(p.vy) + 1e-3f); // at most 45 degrees off vertical
        EXPECT_EQ(p.colour, 2);
    }
    const FLevel::ParSystem::Particle before = sparks.Get(0);
    sparks.Advance(0.5f);
    const FLevel::ParSystem::Particle& after = sparks.Get(0);
    // Over half a second, vy rises by 100, a pull of 200 per second squared.
    EXPECT_FLOAT_EQ(after.vy, before.vy + 100.0f);
    EXPECT_FLOAT_EQ(after.x, before.x + before.vx * 0.5f);
    // x moves with the unchanged vx, while y moves with the already updated vy.
    EXPECT_FLOAT_EQ(after.y, before.y + after.vy * 0.5f);
}

// ---- The release build ----

TEST_F(LevelTest, DeveloperKeysDoNothingInTheReleaseBuild)
{
    ASSERT_TRUE(settings.Load("../data/levels/timed"));
    settings.SetCurrentTask(0);
    Start();
    PlayUntilIdle();
    const float rotation = settings.GetCameraRotationX();
    const float distance = settings.GetCameraZ();
    // None of these keys, and no wheel turn, may change the camera, the task, the perfects or the
    // pause.
    for (int key : {0xC9, 0xD1, 0x22, 0x14, 0x19, 0x12})
        Key(key);
    input.wheelDelta = 2.0f;
    Frame();
    EXPECT_EQ(settings.GetCameraRotationX(), rotation);
    EXPECT_EQ(settings.GetCameraZ(), distance);
    EXPECT_FALSE(settings.GetTasks()[0]->IsDone());
    EXPECT_EQ(level->GetStatistics()->GetPerfects(), 0);
    EXPECT_EQ(level->GetModel()->IsPaused(), 0);
}

TEST_F(LevelTest, TheCameraCirclesTheCentreAboutX)
{
    UseQuietBoards(1, 3, 6, 3);
    settings.SetCameraZ(-200.0f);
    // Camera 200 units out, turned 90 degrees about x.
    settings.SetCameraRotationX(90.0f);
    Start();
    Frame();
    EXPECT_NEAR(level->GetCameraEye().x, 0.0f, 1e-3f);
    // At 90 degrees the eye sits 200 units along y; only the distance is checked, not its sign.
    EXPECT_NEAR(std::fabs(level->GetCameraEye().y), 200.0f, 1e-3f);
    EXPECT_NEAR(level->GetCameraEye().z, 0.0f, 1e-3f);
    settings.SetCameraRotationX(0.0f);
    Frame();
    // At 0 degrees the eye lies on the z axis at the camera distance.
    EXPECT_NEAR(level->GetCameraEye().z, -200.0f, 1e-3f);
}
