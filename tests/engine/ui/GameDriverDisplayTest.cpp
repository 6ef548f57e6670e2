// The end-to-end driver against the interface's test application: a key held
// for frames opens a sliding dialog, the driver waits until the screen is
// still, and a click by the control's name from the dialog file lands in it.
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

bool HasEvent(const GameDriver& app, const std::string& line)
{
    return app.ReadWork("events.txt").find(line + "\n") != std::string::npos;
}

} // namespace

TEST(GameDriverDisplay, KeysClicksByNameAndStillScreensDriveTheTestApplication)
{
    GameDriver app("DialogTestApp", "driver_app");
    app.CopyIntoWork("app", ".");
    // The slide as the fixture has it, with a look, so that its move shows on the screen.
    app.WriteFile("app_slide.xml", R"(<?xml version="1.0"?>
<class classname="AppPressDialog" name="slide" x="250" y="200" width="300" height="200" to="app_slow_in.xml">
  <elements>
    <element control="dialog" subelem="dialog_main">
      <texture name="controls"/>
      <textureColors><color state="normal" r="200" g="30" b="30" a="255"/></textureColors>
    </element>
  </elements>
</class>
)");
    // The slide takes 2.2 s of the application's clock: 110 frames, however slow the machine.
    app.StepClock(0.02);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.WaitReady()) << app.Describe();
    ASSERT_TRUE(app.WaitUntil([&] { return HasEvent(app, "ready"); })) << app.ReadWork("events.txt");

    ASSERT_TRUE(app.Key("space"));
    ASSERT_TRUE(HasEvent(app, "open")) << app.ReadWork("events.txt");
    // Still only once the slide has arrived, and it has become the active dialog by then.
    ASSERT_TRUE(app.WaitStill()) << app.Stderr();
    EXPECT_TRUE(HasEvent(app, "activate")) << app.ReadWork("events.txt");
    // The slide moved in every one of its 110 frames, and the driver saw them all go by.
    const std::vector<TraceFrame> trace = app.Trace();
    int moving = 0;
    for (size_t i = 1; i < trace.size(); ++i)
        moving += trace[i].picture != trace[i - 1].picture;
    EXPECT_GE(moving, 105);
    GameDriver::Save(app.Grab(), "driver_app_slide");

    // The slide's dialog is (250, 200) to (550, 400): its centre, by its file.
    ASSERT_TRUE(app.Click("app_slide.xml", ""));
    EXPECT_TRUE(app.WaitUntil([&] { return HasEvent(app, "press 400 300"); }, 30)) << app.ReadWork("events.txt");

    // Its picture: the slide's dialog drawn where the file puts it, the base around it.
    const Shot shot = app.Grab();
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    EXPECT_NE(shot.At(400, 300), shot.At(100, 100));
    EXPECT_EQ(shot.At(100, 100), shot.At(700, 500));

    ASSERT_TRUE(app.Close());
    EXPECT_EQ(app.WaitForExit(), 0) << app.Stderr();
}
