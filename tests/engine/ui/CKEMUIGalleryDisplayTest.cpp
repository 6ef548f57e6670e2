// The standard controls in a running application under Xvfb, driven with
// xdotool as a player would: typing with Shift and a held Caps Lock, a box in
// upper case, a box without "max_text_size", Backspace at 0, Enter on an
// empty box, dragging a slider, scrolling a list with the wheel, and navigation buttons that open a popup and
// close back down. Every step waits for frames the application presented (the
// end-to-end driver), so a busy machine makes the test slower, not flaky.
#include "tests/support/GameDriver.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

using namespace testsupport;

namespace {

// The application polls the keyboard once a frame: each key is held down for frames, Shift with it
// while the letter's press is taken. No modifier is cleared, so a held Caps Lock stays held.
bool Type(GameDriver& app, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        if (!app.Send(std::string("keydown ") + key) || !app.Send(std::string("keyup ") + key))
            return false;
    return true;
}

bool HasEvent(const GameDriver& app, const std::string& lines)
{
    return app.ReadWork("events.txt").find(lines + "\n") != std::string::npos;
}

} // namespace

TEST(CKEMUIGalleryDisplay, TypingAndNavigationWithRealInput)
{
    GameDriver app("DialogTestApp", "gallery");
    app.WriteFile("app_base.xml", ScratchFolder::Read("app/gallery.xml"));
    app.WriteFile("gallery_popup.xml", ScratchFolder::Read("app/gallery_popup.xml"));
    // A key stays down from the frames that saw it until its release is sent, a process start
    // later; the interface repeats a key held 0.3 s of its clock. Here that is 30 frames, and
    // while typing each frame lasts at least 0.1 s of real time: 3 s for the release to land
    // however busy the machine (on its real clock a busy machine typed "1" twice).
    app.StepClock(0.01);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.WaitReady()) << app.Describe();
    ASSERT_TRUE(app.WaitUntil([&] { return HasEvent(app, "ready"); })) << app.ReadWork("events.txt");
    auto events = [&] { return app.ReadWork("events.txt"); };
    auto seen = [&](const std::string& lines) { return app.WaitUntil([&] { return HasEvent(app, lines); }); };

    // Shift gives a capital; a held Caps Lock does too; the filter drops "-".
    app.PauseFrames(0.1);
    ASSERT_TRUE(app.ClickAt(200, 65));
    ASSERT_TRUE(Type(app, {"a", "shift+b", "minus"}));
    ASSERT_TRUE(app.Send("keydown Caps_Lock"));
    ASSERT_TRUE(Type(app, {"c"}));
    ASSERT_TRUE(app.Send("keyup Caps_Lock"));
    ASSERT_TRUE(Type(app, {"Return"}));
    EXPECT_TRUE(seen("confirm name aBC")) << events();

    ASSERT_TRUE(app.ClickAt(200, 115));
    ASSERT_TRUE(Type(app, {"a", "1", "Return"}));
    EXPECT_TRUE(seen("confirm upper A1")) << events();

    // Without "max_text_size" nothing can be typed; Backspace at 0 and Enter on the empty box still work.
    ASSERT_TRUE(app.ClickAt(200, 165));
    ASSERT_TRUE(Type(app, {"BackSpace", "x", "y", "Return"}));
    EXPECT_TRUE(seen("confirm none ")) << events();
    app.PauseFrames(0);

    // The slider's thumb jumps under the press and follows the drag; leaving the slider stops it there.
    ASSERT_TRUE(app.MoveTo(60, 270));
    ASSERT_TRUE(app.Send("mousedown 1"));
    ASSERT_TRUE(app.MoveTo(150, 270));
    ASSERT_TRUE(app.MoveTo(240, 270));
    ASSERT_TRUE(app.MoveTo(600, 400));
    ASSERT_TRUE(app.Send("mouseup 1"));
    // 240 is 190 pixels into the track: 100 x 190 / (213 - 13.5) - 6.
    EXPECT_TRUE(seen("volume 89")) << events();

    // Three notches toward the player over the list scroll it three rows down, one away brings one back.
    ASSERT_TRUE(app.MoveTo(500, 150));
    for (int notch = 0; notch < 3; ++notch)
        ASSERT_TRUE(app.Send("click 5"));
    EXPECT_TRUE(seen("list top 3")) << events();
    ASSERT_TRUE(app.Send("click 4"));
    EXPECT_TRUE(seen("list top 3\nlist top 2")) << events();

    ASSERT_TRUE(app.ClickAt(110, 215));
    ASSERT_TRUE(seen("activate popup")) << events();
    ASSERT_TRUE(app.ClickAt(280, 335));
    EXPECT_TRUE(seen("activate popup\nactivate gallery")) << events();

    ASSERT_TRUE(app.Close());
    EXPECT_EQ(app.WaitForExit(), 0) << app.Stderr();
}
