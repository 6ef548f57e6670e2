// Real keys and mouse under X reach a listener through the input manager and
// the input plug-in, as the game's interface receives them: stamped with the
// commands of the default bindings, and repeated while a bound key is held.
#include <gtest/gtest.h>

#include "tests/platform/dinput7/DInput7TestDesk.h"

#include "tests/devices/CKEMInputDeviceDI7TestSupport.h"

#include "engine/CKEMInput.h"
#include "platform/dinput7/TestHooks.h"
#include "platform/win32/EventHub.h"

namespace {

using Events = std::vector<CKEMInputEvent>;

// Returns a copy of the event with its command set, to build the expected value.
CKEMInputEvent Stamped(CKEMInputEvent e, int command)
{
    e.command = command;
    return e;
}

class CKEMInputDI7Display : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Real X input needs a display and a focused window; without either the test fails at
        // once.
        ASSERT_TRUE(desk_.Ok()) << "needs an X display";
        ASSERT_TRUE(desk_.Focus());
        input_ = std::make_unique<CKEMInput>();
        // LoadDevice answers 0 on success. The test then reaches the plug-in through
        // g_pInputDevice.
        ASSERT_EQ(0, input_->LoadDevice("CKEMInputDeviceDI7.dll"));
        // The mouse is clipped to the whole desk window.
        RECT clip = {0, 0, DInput7TestDesk::kWidth, DInput7TestDesk::kHeight};
        ASSERT_EQ(0, g_pInputDevice->Init(nullptr, desk_.Window(), 0, 1, &clip));
        input_->SetListener(&ui_);
        input_->Update(0.0f);
        ui_.Take(); // the cursor's first position
    }

    void TearDown() override
    {
        // Destroying the manager must clear g_pInputDevice and leave no DirectInput objects alive.
        input_.reset();
        EXPECT_EQ(nullptr, g_pInputDevice);
        EXPECT_EQ(0, DInput7Hook_LiveObjects());
    }

    // Frames without time passing (so nothing repeats) until the interface gets something.
    Events FramesUntilEvents()
    {
        Events got;
        // Every frame passes zero time, so held keys never repeat while this waits for the first
        // event.
        DInput7TestDesk::PumpUntil([&] {
            input_->Update(0.0f);
            got = ui_.Take();
            return !got.empty();
        });
        return got;
    }

    DInput7TestDesk desk_;
    std::unique_ptr<CKEMInput> input_;
    DI7RecordingListener ui_;
};

} // namespace

TEST_F(CKEMInputDI7Display, BoundKeysArriveWithTheirCommandsAndRepeatWhileHeld)
{
    ASSERT_TRUE(DInput7TestDesk::Xdotool("keydown Up"));
    EXPECT_EQ(Events{Stamped(DI7Key(CKEM_INPUT_PRESSED, 200), 1)}, FramesUntilEvents());
    EXPECT_EQ(1, g_pInputDevice->IsPressed(CKEM_INPUT_KEYBOARD, 200));

    // The 0.35 seconds give no repeat in this frame; the repeat arrives in the next one.
    input_->Update(0.35f); // the time counts from the next frame on
    EXPECT_TRUE(ui_.Take().empty());
    input_->Update(0.0f);
    EXPECT_EQ(Events{Stamped(DI7Key(CKEM_INPUT_PRESSED, 200), 1)}, ui_.Take()) << "the first repeat";

    ASSERT_TRUE(DInput7TestDesk::Xdotool("keyup Up"));
    EXPECT_EQ(Events{DI7Key(CKEM_INPUT_RELEASED, 200)}, FramesUntilEvents());
    // A second passes after the release, and no repeat may follow.
    input_->Update(1.0f);
    input_->Update(0.0f);
    EXPECT_TRUE(ui_.Take().empty()) << "a released key repeats no more";

    ASSERT_TRUE(DInput7TestDesk::Xdotool("keydown Return"));
    // Return's press and release carry different commands, 6 and 5, from the default bindings.
    EXPECT_EQ(Events{Stamped(DI7Key(CKEM_INPUT_PRESSED, 28), 6)}, FramesUntilEvents());
    ASSERT_TRUE(DInput7TestDesk::Xdotool("keyup Return"));
    EXPECT_EQ(Events{Stamped(DI7Key(CKEM_INPUT_RELEASED, 28), 5)}, FramesUntilEvents());

    ASSERT_TRUE(DInput7TestDesk::Xdotool("keydown F1"));
    EXPECT_EQ(Events{DI7Key(CKEM_INPUT_PRESSED, 0x3B)}, FramesUntilEvents()) << "an unbound key has no command";
    ASSERT_TRUE(DInput7TestDesk::Xdotool("keyup F1"));
    // Consumes F1's release event.
    FramesUntilEvents();
}

TEST_F(CKEMInputDI7Display, TheMouseArrivesInClientPixelsWithItsButtons)
{
    ASSERT_TRUE(desk_.MoveMouse(70, 90));
    // The position reported is in client pixels, the same numbers passed to MoveMouse.
    EXPECT_EQ(Events{DI7Mouse(CKEM_INPUT_MOVED, 0, 70, 90)}, FramesUntilEvents());
    ASSERT_TRUE(DInput7TestDesk::Xdotool("mousedown 1"));
    EXPECT_EQ(Events{DI7Mouse(CKEM_INPUT_PRESSED, 0, 70, 90)}, FramesUntilEvents());
    EXPECT_EQ(1, g_pInputDevice->IsPressed(CKEM_INPUT_MOUSE, 0));
    ASSERT_TRUE(DInput7TestDesk::Xdotool("mouseup 1"));
    EXPECT_EQ(Events{DI7Mouse(CKEM_INPUT_RELEASED, 0, 70, 90)}, FramesUntilEvents());
    float x = 0, y = 0;
    // GetMousePosition answers 0 and fills floats holding the last position.
    ASSERT_EQ(0, g_pInputDevice->GetMousePosition(CKEM_INPUT_MOUSE, &x, &y));
    EXPECT_EQ(70.0f, x);
    EXPECT_EQ(90.0f, y);
}

TEST_F(CKEMInputDI7Display, CommandsTypeTheCharactersOfHeldShiftAndCapsLock)
{
    ASSERT_TRUE(DInput7TestDesk::Xdotool("keydown Shift_L"));
    // Frames run until the device sees Shift down, since CommandToChar is expected to read the
    // held modifiers.
    ASSERT_TRUE(DInput7TestDesk::PumpUntil([&] {
        input_->Update(0.0f);
        return g_pInputDevice->IsDown(CKEM_INPUT_KEYBOARD, 42);
    }));
    EXPECT_EQ('Q', input_->CommandToChar(25, 1, 1));
    EXPECT_EQ('!', input_->CommandToChar(13, 1, 1));
    ASSERT_TRUE(DInput7TestDesk::Xdotool("keydown Caps_Lock"));
    ASSERT_TRUE(DInput7TestDesk::PumpUntil([&] {
        input_->Update(0.0f);
        return g_pInputDevice->IsDown(CKEM_INPUT_KEYBOARD, 58);
    }));
    // Caps Lock with Shift held turns the letter back to lower case.
    EXPECT_EQ('q', input_->CommandToChar(25, 1, 1));
    ASSERT_TRUE(DInput7TestDesk::Xdotool("keyup Shift_L Caps_Lock"));
    // Waits until both keys read up again before the final toggle.
    ASSERT_TRUE(DInput7TestDesk::PumpUntil([&] {
        input_->Update(0.0f);
        return !g_pInputDevice->IsDown(CKEM_INPUT_KEYBOARD, 42) && !g_pInputDevice->IsDown(CKEM_INPUT_KEYBOARD, 58);
    }));
    DInput7TestDesk::Xdotool("key Caps_Lock"); // pressing it toggled the lock: leave the display as found
}
