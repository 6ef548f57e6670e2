/*
 * Checks CKEMTimer, a stopwatch over the high-resolution counter, on a manual clock that only Wait
 * moves. Each test starts, stops, advances or resets the timer and then reads GetTime,
 * GetElapsedTime and GetLastTime in seconds of running time. The fixture restores the real clock
 * and a working frequency query afterward. The last test makes the frequency query fail while the
 * timer is built, so hasCounter is decided once, in the constructor, and every reading is then -1.
 */
#include "core/CKEMCore.h"
#include "platform/win32/TestHooks.h"

#include <gtest/gtest.h>

namespace {

// Every timer test runs on the manual clock, moved only by the test.
class CKEMTimerTest : public ::testing::Test {
protected:
    void SetUp() override { Win32Hook_SetManualClock(true); }
    void TearDown() override
    {
        // Both flags are reset here so that a failed assertion cannot leave the next test on a
        // broken or manual clock.
        Win32Hook_SetFrequencyFails(false);
        Win32Hook_SetManualClock(false);
    }
    static void Wait(double seconds) { Win32Hook_AdvanceClock(seconds); }
};

constexpr float kTolerance = 1e-4f;

} // namespace

TEST_F(CKEMTimerTest, NewTimerIsStoppedAndReadsTheCounterItself)
{
    CKEMTimer timer;
    EXPECT_EQ(timer.IsStopped(), 1);
    EXPECT_EQ(timer.hasCounter, 1);
    EXPECT_EQ(timer.stopTime, 0);
    EXPECT_EQ(timer.baseTime, 0);
    // "now" is the live counter, so the time is the counter's own time.
    EXPECT_NEAR(timer.GetTime(), timer.GetAbsoluteTime(), kTolerance);
    EXPECT_GT(timer.GetTime(), 0.0f);
}

TEST_F(CKEMTimerTest, FirstStartCountsFromZero)
{
    CKEMTimer timer;
    timer.Start();
    EXPECT_EQ(timer.IsStopped(), 0);
    EXPECT_FLOAT_EQ(timer.GetTime(), 0.0f);
    Wait(1.5);
    EXPECT_NEAR(timer.GetTime(), 1.5f, kTolerance);
}

TEST_F(CKEMTimerTest, StoppedIntervalsDoNotCount)
{
    CKEMTimer timer;
    timer.Start();
    Wait(1.0);
    timer.Stop();
    EXPECT_EQ(timer.IsStopped(), 1);
    Wait(1.0);
    EXPECT_NEAR(timer.GetTime(), 1.0f, kTolerance) << "constant while stopped";
    timer.Start();
    Wait(1.0);
    EXPECT_NEAR(timer.GetTime(), 2.0f, kTolerance);
}

TEST_F(CKEMTimerTest, ElapsedTimeMovesTheMarkAndLastTimeDoesNot)
{
    CKEMTimer timer;
    timer.Start();
    Wait(0.25);
    EXPECT_NEAR(timer.GetLastTime(), 0.25f, kTolerance);
    EXPECT_NEAR(timer.GetLastTime(), 0.25f, kTolerance);
    // GetLastTime reads the interval since the mark without moving it, so two calls agree.
    // GetElapsedTime reads the same 0.25 and moves the mark, so the next call gives 0.
    EXPECT_NEAR(timer.GetElapsedTime(), 0.25f, kTolerance);
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 0.0f);
    Wait(0.5);
    EXPECT_NEAR(timer.GetElapsedTime(), 0.5f, kTolerance);
}

TEST_F(CKEMTimerTest, ElapsedTimeIsZeroWhileStopped)
{
    CKEMTimer timer;
    timer.Start();
    Wait(0.3);
    timer.Stop();
    Wait(2.0);
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 0.0f);
    EXPECT_FLOAT_EQ(timer.GetLastTime(), 0.0f);
}

TEST_F(CKEMTimerTest, AdvanceMovesAStoppedTimerByTenths)
{
    CKEMTimer timer;
    timer.Start();
    Wait(1.0);
    timer.Stop();
    for (int i = 0; i < 3; ++i)
        timer.Advance();
    // Each Advance adds 0.1 seconds: 1.0 + 3 × 0.1 = 1.3.
    EXPECT_NEAR(timer.GetTime(), 1.3f, kTolerance);
    timer.Start();
    Wait(0.5);
    EXPECT_NEAR(timer.GetTime(), 1.8f, kTolerance) << "the advanced time is kept after a restart";
}

TEST_F(CKEMTimerTest, RepeatedStopOrStartChangesOnlyTheElapsedMark)
{
    CKEMTimer timer;
    timer.Start();
    Wait(1.0);
    timer.Stop();
    CKEMTimer frozen = timer;
    Wait(1.0);
    timer.Stop();
    // A second Stop is ignored: the stop time, the mark and the base all stay as they were.
    EXPECT_EQ(timer.stopTime, frozen.stopTime);
    EXPECT_EQ(timer.lastElapsedTime, frozen.lastElapsedTime);
    EXPECT_EQ(timer.baseTime, frozen.baseTime);

    timer.Start();
    int64_t base = timer.baseTime;
    Wait(0.5);
    timer.Start();
    EXPECT_EQ(timer.baseTime, base);
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 0.0f) << "the second Start moved the mark to now";
    // Running time is 1.0 before the stop plus 0.5 since the restart; the stopped second is not
    // counted.
    EXPECT_NEAR(timer.GetTime(), 1.5f, kTolerance);
}

TEST_F(CKEMTimerTest, ResetRunsFromZero)
{
    CKEMTimer timer;
    timer.Start();
    Wait(3.0);
    timer.Stop();
    // Reset works on a stopped timer too, and leaves it running.
    timer.Reset();
    EXPECT_EQ(timer.IsStopped(), 0);
    EXPECT_FLOAT_EQ(timer.GetTime(), 0.0f);
    Wait(0.75);
    EXPECT_NEAR(timer.GetTime(), 0.75f, kTolerance);
    EXPECT_NEAR(timer.GetElapsedTime(), 0.75f, kTolerance);
}

TEST_F(CKEMTimerTest, WithoutCounterEveryReadingIsMinusOne)
{
    Win32Hook_SetFrequencyFails(true);
    CKEMTimer timer;
    Win32Hook_SetFrequencyFails(false);
    EXPECT_EQ(timer.hasCounter, 0);
    timer.Start();
    timer.Reset();
    timer.Advance();
    Wait(1.0);
    // With no counter, Start does not set the timer running, and every reading gives -1 however
    // far the clock has moved.
    EXPECT_EQ(timer.IsStopped(), 1);
    EXPECT_FLOAT_EQ(timer.GetTime(), -1.0f);
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), -1.0f);
    EXPECT_FLOAT_EQ(timer.GetLastTime(), -1.0f);
    EXPECT_FLOAT_EQ(timer.GetAbsoluteTime(), -1.0f);
}
