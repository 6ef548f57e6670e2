// The real program's start through the end-to-end driver with the frame trace
// on: the main thread writes the trace while the GL driver's and the sound
// mixer's threads run beside it.
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

#include <set>

using namespace testsupport;

// The trace names the logos the start-up loads, the loop runs past them and the game ends cleanly
// (under the thread sanitizer a race it reports makes the exit code non-zero).
TEST(GameStartDisplay, TheTraceNamesTheLogosAndTheGameEndsCleanly)
{
    GameDriver game("Quillmere", "start_trace");
    game.StepClock(0.05);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitReady()) << game.Describe();
    ASSERT_TRUE(game.WaitClock(3.0, 300)) << game.Stderr();
    std::set<std::string> named;
    for (const TraceFrame& frame : game.Trace())
        for (const std::string& path : frame.paths)
            named.insert(FileStem(path));
    for (const char* stem : {"logo1", "logo2", "menu"})
        EXPECT_TRUE(named.count(stem)) << stem << " never named";
    ASSERT_TRUE(game.Close());
    EXPECT_EQ(game.WaitForExit(120), 0) << game.Stderr();
}
