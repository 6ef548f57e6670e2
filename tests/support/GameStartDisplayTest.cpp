// The real program's start through the end-to-end driver, with the frame trace
// on while helper threads decode and load beside the main loop, and where no
// helper thread can start at all.
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

#include <set>

using namespace testsupport;

// The logos are decoded ahead on a helper thread that names their files while the main thread
// writes the trace. Where no helper thread can start (CKEM_THREAD_START_FAILS, as under an
// address-space limit that leaves no room for a thread's stack) the helpers' work is done on the
// main thread. Either way the game starts as before and ends cleanly (under the thread sanitizer a
// race it reports makes the exit code non-zero).
TEST(GameStartDisplay, TheTraceNamesThePicturesDecodedAheadWithOrWithoutHelperThreads)
{
    for (const bool threads : {true, false}) {
        SCOPED_TRACE(threads ? "helper threads" : "no helper thread starts");
        GameDriver game("Quillmere", threads ? "start_threads" : "start_threadless");
        game.StepClock(0.05);
        if (!threads)
            game.SetEnv("CKEM_THREAD_START_FAILS", "1");
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.WaitReady()) << game.Describe();
        ASSERT_TRUE(game.WaitClock(3.0, 300)) << game.Stderr();
        std::set<std::string> named;
        for (const TraceFrame& frame : game.Trace())
            for (const std::string& path : frame.paths)
                named.insert(FileStem(path));
        for (const char* stem : {"logo1", "logo2", "loading_back"})
            EXPECT_TRUE(named.count(stem)) << stem << " never named";
        ASSERT_TRUE(game.Close());
        EXPECT_EQ(game.WaitForExit(120), 0) << game.Stderr();
    }
}
