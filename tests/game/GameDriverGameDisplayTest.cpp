// The end-to-end driver against the real program: its clock stepped by
// frames, the frame trace, frame shots, the window's picture and its close.
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

using namespace testsupport;

TEST(RealGameDriverDisplay, TheSteppedClockTheTraceAndThePicturesOfTheGame)
{
    GameDriver game("Quillmere", "driver_game");
    game.StepClock(0.02);
    game.ShootAt({0.5});
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitReady()) << game.Describe();
    ASSERT_TRUE(game.WaitClock(1.0)) << game.Stderr();

    // 0.02 s a frame, whatever the machine's speed (the readings add microseconds).
    const std::vector<TraceFrame> trace = game.Trace();
    ASSERT_GE(trace.size(), 50u);
    for (size_t i = 1; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i].frame, trace[i - 1].frame + 1);
        EXPECT_NEAR(trace[i].seconds - trace[i - 1].seconds, 0.02, 0.001) << "frame " << trace[i].frame;
    }
    // Start-up reads the texts after its first, empty frame: the next frame's line names them.
    bool namesTheTexts = false;
    for (const std::string& path : trace[1].paths)
        namesTheTexts = namesTheTexts || path == "media/text/text.xml";
    EXPECT_TRUE(namesTheTexts);

    const Shot kept = game.FrameShot(0);
    EXPECT_EQ(kept.width, 800);
    EXPECT_EQ(kept.height, 600);
    ASSERT_TRUE(game.WaitStill());
    const Shot seen = game.Grab();
    EXPECT_EQ(seen.width, 800);
    EXPECT_EQ(seen.height, 600);
    GameDriver::Save(seen, "driver_game");

    ASSERT_TRUE(game.Close());
    EXPECT_EQ(game.WaitForExit(), 0) << game.Stderr();
}
