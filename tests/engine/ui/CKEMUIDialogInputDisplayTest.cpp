// The interface manager in a running application under Xvfb, driven through
// the end-to-end driver as a player would: a click while a dialog is still
// sliding in is dropped, and the same click once it has arrived presses. The
// application's clock moves by frames and every wait counts frames, so a busy
// machine makes the test slower, never the slide shorter than the click.
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

#include <string>

using namespace testsupport;

namespace {

bool HasEvent(const GameDriver& app, const std::string& line)
{
    return app.ReadWork("events.txt").find(line + "\n") != std::string::npos;
}

} // namespace

TEST(CKEMUIDialogInputDisplay, AClickDuringASlideIsDroppedAndTheSameClickAfterItPresses)
{
    GameDriver app("DialogTestApp", "dialog_input");
    app.CopyIntoWork("app", ".");
    // The slide takes 2.2 s of the application's clock: 220 frames.
    app.StepClock(0.01);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.WaitReady()) << app.Describe();
    ASSERT_TRUE(app.WaitUntil([&] { return HasEvent(app, "ready"); })) << app.ReadWork("events.txt");

    // Each frame of the slide lasts at least 0.05 s of real time, so the click, which waits for
    // half a dozen frames, lands within its first eleven seconds even when the test's own steps are
    // slow to start.
    app.PauseFrames(0.05);
    ASSERT_TRUE(app.Key("space"));
    ASSERT_TRUE(HasEvent(app, "open")) << app.ReadWork("events.txt");
    // The middle of the slide's dialog once it has arrived: (250, 200) + (300, 200) / 2.
    ASSERT_TRUE(app.ClickAt(400, 300));
    const std::string during = app.ReadWork("events.txt");
    ASSERT_EQ(during.find("activate"), std::string::npos) << "the slide ended before the click: " << during;
    EXPECT_EQ(during.find("press"), std::string::npos) << during;

    app.PauseFrames(0);
    ASSERT_TRUE(app.WaitUntil([&] { return HasEvent(app, "activate"); })) << app.ReadWork("events.txt");
    // Dropped, not delayed: nothing arrives in the frames after the move ends.
    ASSERT_TRUE(app.WaitFrames(30));
    EXPECT_EQ(app.ReadWork("events.txt").find("press"), std::string::npos) << app.ReadWork("events.txt");

    ASSERT_TRUE(app.ClickAt(400, 300));
    EXPECT_TRUE(app.WaitUntil([&] { return HasEvent(app, "press 400 300"); })) << app.ReadWork("events.txt");

    ASSERT_TRUE(app.Close());
    EXPECT_EQ(app.WaitForExit(), 0) << app.Stderr();
}
