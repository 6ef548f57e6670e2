// The interface manager in a running application under Xvfb, driven with
// xdotool as a player would: a click while a dialog is still sliding in is
// dropped, and the same click once it has arrived presses.
#include "tests/engine/ui/DialogTestAppEvents.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;

namespace {

// A left click slow enough for a frame to see the button down.
void Click()
{
    Capture("xdotool mousedown 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Capture("xdotool mouseup 1");
}

} // namespace

TEST(CKEMUIDialogInputDisplay, AClickDuringASlideIsDroppedAndTheSameClickAfterItPresses)
{
    ScratchDir dir("dialog_input");
    for (const char* file : {"app_base.xml", "app_slide.xml", "app_slow_in.xml"})
        std::filesystem::copy_file(std::filesystem::path("app") / file, dir.Work() / file);
    Program app(DialogTestAppExe(), dir);
    ASSERT_TRUE(app.Start());
    const std::string window = app.WaitForWindow();
    ASSERT_FALSE(window.empty()) << app.Stderr();
    ASSERT_TRUE(WaitForEvent(dir, "ready")) << Events(dir) << app.Stderr();

    // The middle of the slide's dialog once it has arrived: (250, 200) + (300, 200) / 2.
    Capture("xdotool windowfocus --sync " + window + " mousemove --window " + window + " 400 300");
    // Held long enough for a frame to see it down, as the clicks are.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Capture("xdotool keydown space");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Capture("xdotool keyup space");
    ASSERT_TRUE(WaitForEvent(dir, "open")) << Events(dir);
    Click();
    // The slide takes 2.2 s; the click must have landed before it ended for the test to mean anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string during = Events(dir);
    ASSERT_EQ(during.find("activate"), std::string::npos) << "the slide ended before the click: " << during;
    EXPECT_EQ(during.find("press"), std::string::npos) << during;

    ASSERT_TRUE(WaitForEvent(dir, "activate")) << Events(dir);
    // Dropped, not delayed: nothing arrives when the move ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Events(dir).find("press"), std::string::npos) << Events(dir);

    Capture("xdotool mousemove --window " + window + " 400 300");
    Click();
    EXPECT_TRUE(WaitForEvent(dir, "press 400 300", 10)) << Events(dir);

    ASSERT_TRUE(SendCloseRequest(window));
    EXPECT_EQ(app.WaitForExit(), 0) << app.Stderr();
}
