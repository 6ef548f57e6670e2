// The input plug-in on a real window under X, driven with xdotool: keys,
// buttons and the cursor arrive as events with the right codes and client
// positions, the cursor mode honours the clip rectangle, and a lost focus is
// recovered by the device itself.
#include <gtest/gtest.h>

#include "tests/platform/dinput7/DInput7TestDesk.h"

#include "tests/devices/CKEMInputDeviceDI7TestSupport.h"

#include "platform/dinput7/DInput7.h"
#include "platform/dinput7/TestHooks.h"
#include "platform/win32/EventHub.h"
#include "platform/win32/TestHooks.h"

namespace {

using Events = std::vector<CKEMInputEvent>;

class CKEMInputDeviceDI7Display : public DI7DeviceTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desk_.Ok()) << "needs an X display";
        ASSERT_TRUE(desk_.Focus()); // the pointer rests in the middle, (160, 120)
        DI7DeviceTest::SetUp();
    }

    // As the game sets it up: cursor mode, the clip in client pixels, then the listener.
    void Init(RECT clip = {0, 0, DInput7TestDesk::kWidth, DInput7TestDesk::kHeight})
    {
        ASSERT_EQ(0, device_->Init(nullptr, desk_.Window(), 0, 1, &clip));
        device_->SetListener(&listener_);
        Update(); // the cursor's first position
    }

    Events Update()
    {
        DInput7TestDesk::Pump();
        EXPECT_EQ(0, device_->Update());
        return listener_.Take();
    }

    // Pumps and updates, as frames do, until the device sends something.
    Events UpdateUntilEvents()
    {
        Events got;
        DInput7TestDesk::PumpUntil([&] {
            EXPECT_EQ(0, device_->Update());
            got = listener_.Take();
            return !got.empty();
        });
        return got;
    }

    // Updates until `done` holds; false when it never did.
    bool UpdateUntil(const std::function<bool()>& done)
    {
        return DInput7TestDesk::PumpUntil([&] {
            device_->Update();
            return done();
        });
    }

    DInput7TestDesk desk_;
};

} // namespace

TEST_F(CKEMInputDeviceDI7Display, SetsUpNonExclusiveForegroundDevicesWithSixteenBufferedRecords)
{
    DInput7Hook_SetTrace(true);
    RECT clip = {0, 0, 320, 240};
    ASSERT_EQ(0, device_->Init(nullptr, desk_.Window(), 0, 1, &clip));
    EXPECT_EQ(1, device_->IsInitialized());
    EXPECT_EQ("DirectInputCreateEx(0x0700) = 0x00000000\n"
              "CreateDeviceEx(SysKeyboard) = 0x00000000\n"
              "SetDataFormat(keyboard, keyboard) = 0x00000000\n"
              "SetCooperativeLevel(keyboard, 0x6) = 0x00000000\n"
              "Acquire(keyboard) = 0x00000000\n"
              "CreateDeviceEx(SysMouse) = 0x00000000\n"
              "SetDataFormat(mouse, mouse2) = 0x00000000\n"
              "SetCooperativeLevel(mouse, 0x6) = 0x00000000\n"
              "SetProperty(mouse, BUFFERSIZE, 16) = 0x00000000\n"
              "Acquire(mouse) = 0x00000000\n",
              DInput7Hook_TakeTrace());
}

TEST_F(CKEMInputDeviceDI7Display, KeysArriveAsPressedAndReleasedEventsWithScanCodes)
{
    Init();
    ASSERT_TRUE(DInput7TestDesk::Xdotool("keydown Up"));
    EXPECT_EQ(Events{DI7Key(CKEM_INPUT_PRESSED, 200)}, UpdateUntilEvents());
    EXPECT_EQ(1, device_->IsPressed(0, 200));
    EXPECT_EQ(1, device_->IsDown(0, 200));

    // Held over several frames: no more events, and pressed only in the first.
    EXPECT_TRUE(Update().empty());
    EXPECT_TRUE(Update().empty());
    EXPECT_EQ(0, device_->IsPressed(0, 200));
    EXPECT_EQ(1, device_->IsDown(0, 200));

    ASSERT_TRUE(DInput7TestDesk::Xdotool("keyup Up"));
    EXPECT_EQ(Events{DI7Key(CKEM_INPUT_RELEASED, 200)}, UpdateUntilEvents());
    EXPECT_EQ(1, device_->IsReleased(0, 200));
    EXPECT_EQ(0, device_->IsDown(0, 200));
}

TEST_F(CKEMInputDeviceDI7Display, KeysOfOneUpdateComeInScanCodeOrder)
{
    Init();
    // The pump gathers all three before the device reads the keyboard once.
    ASSERT_TRUE(DInput7TestDesk::Xdotool("keydown space Escape Return"));
    const uint8_t* held = Win32Hub_KeyboardState();
    ASSERT_TRUE(DInput7TestDesk::PumpUntil(
        [&] { return held[SDL_SCANCODE_SPACE] && held[SDL_SCANCODE_ESCAPE] && held[SDL_SCANCODE_RETURN]; }));
    Events expected = {DI7Key(CKEM_INPUT_PRESSED, 1), DI7Key(CKEM_INPUT_PRESSED, 28), DI7Key(CKEM_INPUT_PRESSED, 57)};
    EXPECT_EQ(expected, Update());
    ASSERT_TRUE(DInput7TestDesk::Xdotool("keyup space Escape Return"));
    ASSERT_TRUE(DInput7TestDesk::PumpUntil(
        [&] { return !held[SDL_SCANCODE_SPACE] && !held[SDL_SCANCODE_ESCAPE] && !held[SDL_SCANCODE_RETURN]; }));
    expected = {DI7Key(CKEM_INPUT_RELEASED, 1), DI7Key(CKEM_INPUT_RELEASED, 28), DI7Key(CKEM_INPUT_RELEASED, 57)};
    EXPECT_EQ(expected, Update());
}

TEST_F(CKEMInputDeviceDI7Display, ButtonsArriveWithTheirCodesAtTheCursor)
{
    Init();
    ASSERT_TRUE(desk_.MoveMouse(50, 60));
    EXPECT_EQ(Events{DI7Mouse(CKEM_INPUT_MOVED, 0, 50, 60)}, UpdateUntilEvents());
    struct Case {
        const char* xbutton;
        int code;
    } cases[] = {{"1", 0}, {"3", 1}, {"2", 2}};
    for (const Case& c : cases) {
        ASSERT_TRUE(DInput7TestDesk::Xdotool(std::string("mousedown ") + c.xbutton));
        EXPECT_EQ(Events{DI7Mouse(CKEM_INPUT_PRESSED, c.code, 50, 60)}, UpdateUntilEvents()) << c.xbutton;
        EXPECT_EQ(1, device_->IsPressed(1, c.code));
        ASSERT_TRUE(DInput7TestDesk::Xdotool(std::string("mouseup ") + c.xbutton));
        EXPECT_EQ(Events{DI7Mouse(CKEM_INPUT_RELEASED, c.code, 50, 60)}, UpdateUntilEvents()) << c.xbutton;
    }
}

TEST_F(CKEMInputDeviceDI7Display, AClickBetweenTwoFramesIsSeenWhereItHappened)
{
    Init();
    ASSERT_TRUE(desk_.MoveMouse(50, 60));
    EXPECT_EQ(Events{DI7Mouse(CKEM_INPUT_MOVED, 0, 50, 60)}, UpdateUntilEvents());
    // A press, a move, the release and a move on, all before the next frame: the cursor is far
    // away by then, yet each change comes in its own update, at the point where it happened.
    const std::string window = desk_.XId();
    ASSERT_TRUE(DInput7TestDesk::Xdotool("mousedown 1 mousemove --window " + window + " 100 110 mouseup 1 " +
                                         "mousemove --window " + window + " 150 160"));
    ASSERT_TRUE(DInput7TestDesk::PumpUntil([] {
        int x, y;
        return Win32Hub_MousePosition(&x, &y) && x == 150 && y == 160 && Win32Hub_MouseButtons() == 0;
    }));
    EXPECT_EQ(Events{DI7Mouse(CKEM_INPUT_PRESSED, 0, 50, 60)}, Update());
    EXPECT_EQ((Events{DI7Mouse(CKEM_INPUT_RELEASED, 0, 100, 110), DI7Mouse(CKEM_INPUT_MOVED, 0, 100, 110)}), Update());
    EXPECT_EQ(Events{DI7Mouse(CKEM_INPUT_MOVED, 0, 150, 160)}, Update());
    EXPECT_TRUE(Update().empty());
}

TEST_F(CKEMInputDeviceDI7Display, TheWheelCountsNotchesAwayFromTheUser)
{
    Init();
    ASSERT_TRUE(DInput7TestDesk::Xdotool("click 4"));
    float delta = 0;
    ASSERT_TRUE(UpdateUntil([&] { device_->GetWheelDelta(&delta); return delta != 0; }));
    EXPECT_EQ(1.0f, delta);
    ASSERT_TRUE(DInput7TestDesk::Xdotool("click 5"));
    ASSERT_TRUE(UpdateUntil([&] { device_->GetWheelDelta(&delta); return delta != 0; }));
    EXPECT_EQ(-1.0f, delta);
    float wheel = 7;
    device_->GetWheel(&wheel);
    EXPECT_EQ(0.0f, wheel);
}

TEST_F(CKEMInputDeviceDI7Display, OutsideTheClipRectangleTheCursorModeKeepsItsLastPosition)
{
    Init({0, 0, 200, 150});
    ASSERT_TRUE(desk_.MoveMouse(50, 60));
    EXPECT_EQ(Events{DI7Mouse(CKEM_INPUT_MOVED, 0, 50, 60)}, UpdateUntilEvents());
    // Outside (but still in the window): position and previous position stay, and since the
    // last update inside moved, the same move is sent again at each update.
    ASSERT_TRUE(desk_.MoveMouse(250, 60));
    EXPECT_EQ(Events{DI7Mouse(CKEM_INPUT_MOVED, 0, 50, 60)}, Update());
    EXPECT_EQ(Events{DI7Mouse(CKEM_INPUT_MOVED, 0, 50, 60)}, Update());
    float x, y;
    ASSERT_EQ(0, device_->GetMousePosition(1, &x, &y));
    EXPECT_EQ(50.0f, x);
    // Back inside at the same point: no move; outside again: the last update inside moved nothing.
    ASSERT_TRUE(desk_.MoveMouse(50, 60));
    EXPECT_TRUE(Update().empty());
    ASSERT_TRUE(desk_.MoveMouse(50, 200));
    EXPECT_TRUE(Update().empty());
    // The right edge is outside.
    ASSERT_TRUE(desk_.MoveMouse(200, 60));
    Update();
    device_->GetMousePosition(1, &x, &y);
    EXPECT_EQ(50.0f, x);
}

TEST_F(CKEMInputDeviceDI7Display, FullScreenTakesTheCursorAsScreenCoordinates)
{
    Init({0, 0, 1024, 768});
    device_->SetFullscreen(1);
    ASSERT_TRUE(desk_.MoveMouse(50, 60));
    EXPECT_EQ(Events{DI7Mouse(CKEM_INPUT_MOVED, 0, DInput7TestDesk::kLeft + 50, DInput7TestDesk::kTop + 60)},
              UpdateUntilEvents());
    device_->SetFullscreen(0);
    EXPECT_EQ(Events{DI7Mouse(CKEM_INPUT_MOVED, 0, 50, 60)}, Update());
}

TEST_F(CKEMInputDeviceDI7Display, ALostFocusIsRecoveredByTheDevice)
{
    Init();
    ASSERT_TRUE(DInput7TestDesk::Xdotool("keydown a"));
    ASSERT_TRUE(UpdateUntil([&] { return device_->IsDown(0, DIK_A); }));
    listener_.Take();
    Win32Hook_Activate(desk_.Window(), false);
    // Another application is in front: the refusal is the update's result, nothing is sent.
    EXPECT_EQ(DIERR_OTHERAPPHASPRIO, device_->Update());
    EXPECT_TRUE(listener_.Take().empty());
    EXPECT_EQ(DIERR_OTHERAPPHASPRIO, device_->Update());
    ASSERT_TRUE(DInput7TestDesk::Xdotool("keyup a"));
    Win32Hook_Activate(desk_.Window(), true);
    EXPECT_TRUE(Update().empty()) << "acquired again: nothing read in that update";
    EXPECT_EQ(Events{DI7Key(CKEM_INPUT_RELEASED, DIK_A)}, UpdateUntilEvents());
}

TEST_F(CKEMInputDeviceDI7Display, AKeyboardTakenByAnotherProgramMissesOneUpdate)
{
    Init();
    ASSERT_TRUE(DInput7TestDesk::Xdotool("keydown g"));
    EXPECT_EQ(Events{DI7Key(CKEM_INPUT_PRESSED, DIK_G)}, UpdateUntilEvents());
    ASSERT_TRUE(DInput7TestDesk::Xdotool("keyup g"));
    ASSERT_TRUE(DInput7TestDesk::PumpUntil([] { return Win32Hub_KeyboardState()[SDL_SCANCODE_G] == 0; }));
    DInput7Hook_TakeKeyboard();
    EXPECT_TRUE(Update().empty()) << "success, and the release is not seen yet";
    EXPECT_EQ(1, device_->IsDown(0, DIK_G));
    EXPECT_EQ(Events{DI7Key(CKEM_INPUT_RELEASED, DIK_G)}, Update()) << "the next update reads normally";
}

TEST_F(CKEMInputDeviceDI7Display, AnErrorReadingTheMouseSendsNoEventsThatUpdate)
{
    Init();
    ASSERT_TRUE(DInput7TestDesk::Xdotool("keydown t"));
    ASSERT_TRUE(DInput7TestDesk::PumpUntil([] { return Win32Hub_KeyboardState()[SDL_SCANCODE_T] != 0; }));
    DInput7Hook_QueueResult("GetDeviceData", DIERR_INVALIDPARAM);
    EXPECT_EQ(DIERR_INVALIDPARAM, device_->Update());
    EXPECT_TRUE(listener_.Take().empty());
    EXPECT_EQ(1, device_->IsDown(0, DIK_T)) << "the keyboard was read before the mouse failed";
    ASSERT_TRUE(DInput7TestDesk::Xdotool("keyup t"));
    EXPECT_EQ(Events{DI7Key(CKEM_INPUT_RELEASED, DIK_T)}, UpdateUntilEvents());
}
