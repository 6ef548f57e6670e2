// The standard controls in a running application under Xvfb, driven with
// xdotool as a player would: typing with Shift and a held Caps Lock, a box in
// upper case, a box without "max_text_size", Backspace at 0, Enter on an
// empty box, dragging a slider, scrolling a list with the wheel, and navigation buttons that open a popup and
// close back down.
#include "tests/engine/ui/DialogTestAppEvents.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;

namespace {

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }

} // namespace

TEST(CKEMUIGalleryDisplay, TypingAndNavigationWithRealInput)
{
    ScratchDir dir("gallery");
    std::filesystem::copy_file("app/gallery.xml", dir.Work() / "app_base.xml");
    std::filesystem::copy_file("app/gallery_popup.xml", dir.Work() / "gallery_popup.xml");
    Program app(DialogTestAppExe(), dir);
    ASSERT_TRUE(app.Start());
    const std::string window = app.WaitForWindow();
    ASSERT_FALSE(window.empty()) << app.Stderr();
    ASSERT_TRUE(WaitForEvent(dir, "ready")) << Events(dir) << app.Stderr();

    auto click = [&](int x, int y) {
        Capture("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
        Pause();
        Capture("xdotool mousedown 1");
        Pause();
        Capture("xdotool mouseup 1");
        Pause();
    };
    auto key = [&](const std::string& keys) {
        Capture("xdotool key --delay 120 " + keys);
        Pause();
    };
    Capture("xdotool windowfocus --sync " + window);

    // Shift gives a capital; a held Caps Lock does too; the filter drops "-".
    click(200, 65);
    key("a shift+b minus");
    Capture("xdotool keydown Caps_Lock");
    Pause();
    key("c");
    Capture("xdotool keyup Caps_Lock");
    Pause();
    key("Return");
    EXPECT_TRUE(WaitForEvent(dir, "confirm name aBC", 5)) << Events(dir);

    click(200, 115);
    key("a 1 Return");
    EXPECT_TRUE(WaitForEvent(dir, "confirm upper A1", 5)) << Events(dir);

    // Without "max_text_size" nothing can be typed; Backspace at 0 and Enter on the empty box still work.
    click(200, 165);
    key("BackSpace x y Return");
    EXPECT_TRUE(WaitForEvent(dir, "confirm none ", 5)) << Events(dir);

    // The slider's thumb jumps under the press and follows the drag; leaving the slider stops it there.
    Capture("xdotool mousemove --window " + window + " 60 270");
    Pause();
    Capture("xdotool mousedown 1");
    Pause();
    Capture("xdotool mousemove --window " + window + " 150 270");
    Pause();
    Capture("xdotool mousemove --window " + window + " 240 270");
    Pause();
    Capture("xdotool mousemove --window " + window + " 600 400");
    Pause();
    Capture("xdotool mouseup 1");
    // 240 is 190 pixels into the track: 100 x 190 / (213 - 13.5) - 6.
    EXPECT_TRUE(WaitForEvent(dir, "volume 89", 5)) << Events(dir);

    // Three notches toward the player over the list scroll it three rows down, one away brings one back.
    Capture("xdotool mousemove --window " + window + " 500 150");
    Pause();
    Capture("xdotool click --delay 150 --repeat 3 5");
    EXPECT_TRUE(WaitForEvent(dir, "list top 3", 5)) << Events(dir);
    Capture("xdotool click 4");
    EXPECT_TRUE(WaitForEvent(dir, "list top 3\nlist top 2", 5)) << Events(dir);

    click(110, 215);
    ASSERT_TRUE(WaitForEvent(dir, "activate popup", 10)) << Events(dir);
    click(280, 335);
    EXPECT_TRUE(WaitForEvent(dir, "activate popup\nactivate gallery", 10)) << Events(dir);

    ASSERT_TRUE(SendCloseRequest(window));
    EXPECT_EQ(app.WaitForExit(), 0) << app.Stderr();
}
