// The application base's use of the input manager: bound at start-up, polled
// once per drawn frame, told of screen-mode changes, deleted at shutdown.
#include "engine/CKEMGame.h"
#include "engine/CKEMInput.h"

#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"
#include "platform/win32/TestHooks.h"

#include <gtest/gtest.h>

namespace {

class InputGame : public CKEMGame {
public:
    // The base is built with a null argument and reports no icon, so these tests exercise only its
    // input calls.
    InputGame() : CKEMGame(nullptr) {}
    HICON GetIcon() override { return nullptr; }
};

}  // namespace

TEST(CKEMInputGame, RunsWithoutTheInputPlugIn) {
    // With this library refused, InitInput must still create the manager singleton, but no device
    // gets bound.
    Win32Hook_FailLoadLibrary("CKEMInputDeviceDI7.dll");
    {
        InputGame game;
        game.InitInput();
        ASSERT_NE(CKEMSingleton<CKEMInput>::GetSingletonPtr(), nullptr);
        EXPECT_EQ(g_pInputDevice, nullptr);
        // With no device bound, an update has nothing to poll and must still return normally.
        game.Update(0.02f);  // nothing to poll
        game.Shutdown();
        EXPECT_EQ(CKEMSingleton<CKEMInput>::GetSingletonPtr(), nullptr);
        game.Shutdown();  // twice is harmless
    }
    // A null name clears the refusal, so later tests load libraries normally.
    Win32Hook_FailLoadLibrary(nullptr);
}

TEST(CKEMInputGame, PollsEachFrameFollowsTheScreenModeAndDeletesTheDevice) {
    Win32Hook_FailLoadLibrary("CKEMInputDeviceDI7.dll");
    InputGame game;
    game.InitInput();
    // The refusal is lifted only after InitInput, so the scripted plug-in can then be bound by
    // hand in place of the refused one.
    Win32Hook_FailLoadLibrary(nullptr);
    CKEMInput* input = CKEMSingleton<CKEMInput>::GetSingletonPtr();
    ASSERT_EQ(input->LoadDevice("ScriptedInputDevice.dll"), 0);
    auto* device = static_cast<ScriptedInputDevice*>(g_pInputDevice);

    game.Update(0.02f);
    game.Update(0.02f);
    // Two updates of the base reach the device as two polls, one per frame.
    EXPECT_EQ(device->updates, 2);

    game.SetFullScreen(1);
    EXPECT_EQ(device->fullScreen, 1);
    game.SetFullScreen(0);
    EXPECT_EQ(device->fullScreen, 0);

    game.Shutdown();
    // Shutdown deletes the device and leaves the global pointer null.
    EXPECT_EQ(g_pInputDevice, nullptr);
}
