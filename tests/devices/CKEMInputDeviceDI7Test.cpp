// The input plug-in's plain logic, without a display: set-up failures, the
// wheel, motion against the clip rectangle, button edges and event order, and
// the keyboard taken by another program. Here the cooperative level is scripted
// to succeed without a window, so the devices cooperate in the background and
// the mouse's records come from the stand-in's driver hook.
#include <gtest/gtest.h>

#include "tests/devices/CKEMInputDeviceDI7TestSupport.h"

#include "platform/dinput7/DInput7.h"
#include "platform/dinput7/TestHooks.h"

namespace {

// Adds helpers that set the device up with no window and read it one update at a time; the device,
// listener and end-of-test release check come from DI7DeviceTest.
class CKEMInputDeviceDI7Logic : public DI7DeviceTest {
protected:
    // A device reading motion records (no cursor), listened to, with the clip given.
    void InitWithoutWindow(const RECT* clip)
    {
        // Init calls SetCooperativeLevel twice, once for the keyboard and once for the mouse, and
        // with a null window each call would otherwise fail with DIERR_INVALIDPARAM, as the end of
        // InitReturnsThePlatformsErrorUnchanged shows.
        DInput7Hook_QueueResult("SetCooperativeLevel", DI_OK, 2);
        // The fourth argument is 0 here, where the display tests pass 1 for cursor mode, so
        // positions are summed from the mouse's motion records and clamped to the clip.
        ASSERT_EQ(0, device_->Init(nullptr, nullptr, 0, 0, clip));
        device_->SetListener(&listener_);
    }

    // Take empties the listener, so the result holds only what this one Update sent.
    std::vector<CKEMInputEvent> Update()
    {
        EXPECT_EQ(0, device_->Update());
        return listener_.Take();
    }

    float Wheel()
    {
        // Preset to -1 so a call that never writes the output cannot pass for a real 0.
        float w = -1;
        EXPECT_EQ(0, device_->GetWheel(&w));
        return w;
    }

    float WheelDelta()
    {
        float d = -1;
        EXPECT_EQ(0, device_->GetWheelDelta(&d));
        return d;
    }
};

} // namespace

// GetWheel must overwrite the 7 with 0 even before Init, while position and Update refuse with
// E_FAIL.
TEST_F(CKEMInputDeviceDI7Logic, AFreshDeviceIsEmptyAndSafeToAsk)
{
    EXPECT_EQ(0, device_->IsInitialized());
    EXPECT_EQ(0, device_->IsDown(0, 1));
    EXPECT_EQ(0, device_->IsPressed(1, 0));
    float x = 7, y = 7, w = 7;
    EXPECT_EQ(E_FAIL, device_->GetMousePosition(1, &x, &y));
    EXPECT_EQ(0, device_->GetWheel(&w));
    EXPECT_EQ(0.0f, w);
    EXPECT_EQ(E_FAIL, device_->Update());
}

TEST_F(CKEMInputDeviceDI7Logic, InitReturnsThePlatformsErrorUnchanged)
{
    struct Case {
        const char* call;
        HRESULT error;
    } cases[] = {
        {"DirectInputCreateEx", DIERR_OLDDIRECTINPUTVERSION},
        {"CreateDeviceEx", DIERR_DEVICENOTREG},
        {"SetDataFormat", DIERR_INVALIDPARAM},
        {"SetCooperativeLevel", DIERR_UNSUPPORTED},
        {"SetProperty", DIERR_ACQUIRED},
    };
    // Each case uses its own device so that one failed Init leaves nothing behind for the next;
    // Reset clears any result still queued.
    for (const Case& c : cases) {
        std::unique_ptr<CKEMInputDevice> d = DI7CreateDevice();
        // SetProperty is reached only after both cooperative levels succeed, which needs the same
        // scripting InitWithoutWindow uses.
        if (std::string(c.call) == "SetProperty")
            DInput7Hook_QueueResult("SetCooperativeLevel", DI_OK, 2);
        DInput7Hook_QueueResult(c.call, c.error);
        EXPECT_EQ(c.error, d->Init(nullptr, nullptr, 0, 1, nullptr)) << c.call;
        EXPECT_EQ(0, d->IsInitialized()) << c.call;
        EXPECT_GT(0, d->Update()) << "an update after a failed set-up reports failure: " << c.call;
        DInput7Hook_Reset();
    }
    // Without the scripting, a missing window is the cooperative level's own error.
    EXPECT_EQ(DIERR_INVALIDPARAM, device_->Init(nullptr, nullptr, 0, 1, nullptr));
}

// Each record counts in whole notches of 120, truncated toward zero: 120 and 120 give Wheel 2, but
// the delta is only the last record's 1; -60 adds 0, so Wheel stays 2 and not 1.5 or 1; -240 gives
// -2, bringing Wheel back to 0.
TEST_F(CKEMInputDeviceDI7Logic, WheelCountsWholeNotchesTowardZero)
{
    InitWithoutWindow(nullptr);
    DInput7Hook_InjectMouse(DIMOFS_Z, 120);
    DInput7Hook_InjectMouse(DIMOFS_Z, 120);
    EXPECT_TRUE(Update().empty()) << "the wheel sends no event";
    EXPECT_EQ(2.0f, Wheel());
    EXPECT_EQ(1.0f, WheelDelta()) << "the last record's notches";
    DInput7Hook_InjectMouse(DIMOFS_Z, -60);
    Update();
    EXPECT_EQ(0.0f, WheelDelta());
    EXPECT_EQ(2.0f, Wheel());
    DInput7Hook_InjectMouse(DIMOFS_Z, -240);
    Update();
    EXPECT_EQ(-2.0f, WheelDelta());
    Update();
    EXPECT_EQ(0.0f, WheelDelta()) << "an update without wheel records";
    EXPECT_EQ(0.0f, Wheel());
}

TEST_F(CKEMInputDeviceDI7Logic, MotionStopsAtTheClipEdgesAndRepeatsItsMoveUntilItSettles)
{
    // The first records start from (0, 0): 30 and 40 land inside the clip unchanged.
    RECT clip = {10, 20, 100, 200};
    InitWithoutWindow(&clip);
    DInput7Hook_InjectMouse(DIMOFS_X, 30);
    DInput7Hook_InjectMouse(DIMOFS_Y, 40);
    EXPECT_EQ(std::vector<CKEMInputEvent>{DI7Mouse(CKEM_INPUT_MOVED, 0, 30, 40)}, Update());

    // 30 - 50 = -20, clamped to the left edge 10.
    DInput7Hook_InjectMouse(DIMOFS_X, -50); // past the left edge
    EXPECT_EQ(std::vector<CKEMInputEvent>{DI7Mouse(CKEM_INPUT_MOVED, 0, 10, 40)}, Update());
    // The previous position moves only with motion records, so the move is sent again...
    EXPECT_EQ(std::vector<CKEMInputEvent>{DI7Mouse(CKEM_INPUT_MOVED, 0, 10, 40)}, Update());
    // ...until a record leaves the position where it was.
    DInput7Hook_InjectMouse(DIMOFS_X, -5);
    // Both axes get a record that leaves the position as it is: -5 clamps back to 10 and 0 adds
    // nothing, so no move is sent.
    DInput7Hook_InjectMouse(DIMOFS_Y, 0);
    EXPECT_TRUE(Update().empty());
    float x, y;
    ASSERT_EQ(0, device_->GetMousePosition(1, &x, &y));
    EXPECT_EQ(10.0f, x);

    // 10 + 500 and 40 + 500 clamp to 100 and 200, the right and bottom edges themselves, unlike
    // the cursor mode where x equal to the clip's right is outside.
    DInput7Hook_InjectMouse(DIMOFS_X, 500);
    DInput7Hook_InjectMouse(DIMOFS_Y, 500);
    Update();
    device_->GetMousePosition(1, &x, &y);
    EXPECT_EQ(100.0f, x) << "the right edge itself is reachable";
    EXPECT_EQ(200.0f, y);
}

TEST_F(CKEMInputDeviceDI7Logic, ButtonEdgesComeBeforeTheMoveAndShowInTheQueries)
{
    InitWithoutWindow(nullptr);
    DInput7Hook_InjectMouse(DIMOFS_X, 5);
    // Button 2 is injected before button 0, yet the presses arrive in button order, both at the
    // position (5, 0), and the move comes last.
    DInput7Hook_InjectMouse(DIMOFS_BUTTON2, 0x80);
    DInput7Hook_InjectMouse(DIMOFS_BUTTON0, 0x80);
    std::vector<CKEMInputEvent> expected = {DI7Mouse(CKEM_INPUT_PRESSED, 0, 5, 0), DI7Mouse(CKEM_INPUT_PRESSED, 2, 5, 0),
                                            DI7Mouse(CKEM_INPUT_MOVED, 0, 5, 0)};
    EXPECT_EQ(expected, Update());
    EXPECT_EQ(1, device_->IsPressed(1, 0));
    EXPECT_EQ(1, device_->IsDown(1, 2));
    // Device 0 is the keyboard and 1 the mouse; their states are kept apart.
    EXPECT_EQ(0, device_->IsDown(0, 0)) << "the keyboard's key 0 is not the mouse's button 0";

    // Without this settling record the position would keep resending its move and the expected
    // release list would not match.
    DInput7Hook_InjectMouse(DIMOFS_X, 0); // settles the position: no more move events
    Update();
    EXPECT_EQ(0, device_->IsPressed(1, 0)) << "pressed only for the first update";
    EXPECT_EQ(1, device_->IsDown(1, 0));

    DInput7Hook_InjectMouse(DIMOFS_BUTTON0, 0);
    EXPECT_EQ(std::vector<CKEMInputEvent>{DI7Mouse(CKEM_INPUT_RELEASED, 0, 5, 0)}, Update());
    EXPECT_EQ(1, device_->IsReleased(1, 0));
    EXPECT_EQ(0, device_->IsDown(1, 0));
}

// Records that came between two frames: every change of a button is seen by one update, at the
// position it happened at, however many of them one update finds.
TEST_F(CKEMInputDeviceDI7Logic, EveryClickBetweenTwoUpdatesIsSeenWhereItHappened)
{
    struct Record {
        DWORD offset;
        LONG data;
    };
    // 0x80 in a button record means down and 0 means up.
    const Record down0{DIMOFS_BUTTON0, 0x80}, up0{DIMOFS_BUTTON0, 0}, down1{DIMOFS_BUTTON1, 0x80};
    using Events = std::vector<CKEMInputEvent>;
    const int P = CKEM_INPUT_PRESSED, R = CKEM_INPUT_RELEASED, M = CKEM_INPUT_MOVED;
    struct Case {
        const char* what;
        std::vector<Record> records;
        // The expected events of each successive Update; a final empty entry checks that no record
        // is left over.
        std::vector<Events> updates;
    } cases[] = {
        {"a click shorter than a frame", {down0, up0}, {{DI7Mouse(P, 0, 0, 0)}, {DI7Mouse(R, 0, 0, 0)}, {}}},
        {"a double click in one frame",
         {down0, up0, down0, up0},
         {{DI7Mouse(P, 0, 0, 0)}, {DI7Mouse(R, 0, 0, 0)}, {DI7Mouse(P, 0, 0, 0)}, {DI7Mouse(R, 0, 0, 0)}, {}}},
        {"two buttons pressed together, one let go",
         {down0, down1, up0},
         {{DI7Mouse(P, 0, 0, 0), DI7Mouse(P, 1, 0, 0)}, {DI7Mouse(R, 0, 0, 0)}, {}}},
        {"a press, a move, the release",
         {down0, {DIMOFS_X, 7}, up0},
         {{DI7Mouse(P, 0, 0, 0)}, {DI7Mouse(R, 0, 7, 0), DI7Mouse(M, 0, 7, 0)}, {}}},
        {"moves around a click",
         {{DIMOFS_X, 3}, down0, {DIMOFS_Y, 4}, up0, {DIMOFS_X, 5}},
         {{DI7Mouse(P, 0, 3, 0), DI7Mouse(M, 0, 3, 0)},
          {DI7Mouse(R, 0, 3, 4), DI7Mouse(M, 0, 3, 4)},
          {DI7Mouse(M, 0, 8, 4)}}},
        {"the wheel between press and release", {down0, {DIMOFS_Z, 120}, up0},
         {{DI7Mouse(P, 0, 0, 0)}, {DI7Mouse(R, 0, 0, 0)}, {}}},
    };
    for (const Case& c : cases) {
        // The old device is destroyed before the next one is made, so each case starts with no
        // states and the position at (0, 0).
        device_.reset();
        device_ = DI7CreateDevice();
        ASSERT_NE(nullptr, device_);
        InitWithoutWindow(nullptr);
        for (const Record& r : c.records)
            DInput7Hook_InjectMouse(r.offset, r.data);
        for (size_t u = 0; u < c.updates.size(); ++u) {
            Events got = Update();
            // A position that stays after a move is sent again until a record settles it (see above).
            if (u > 0 && c.updates[u].empty() && got.size() == 1 && got[0].action == M)
                got.clear();
            EXPECT_EQ(c.updates[u], got) << c.what << ", update " << u;
        }
    }
}

TEST_F(CKEMInputDeviceDI7Logic, QueriesOutsideTheDevicesAndCodesAnswerNothing)
{
    InitWithoutWindow(nullptr);
    DInput7Hook_InjectMouse(DIMOFS_BUTTON7, 0x80);
    Update();
    EXPECT_EQ(1, device_->IsDown(1, 7));
    // Valid ranges are devices 0 and 1, keyboard codes 0..255 and mouse buttons 0..7, as button 7
    // being down shows; anything else answers 0 for all three queries.
    for (auto [device, code] : {std::pair{2, 0}, {-1, 0}, {1, 8}, {1, -1}, {0, 256}, {0, -1}}) {
        EXPECT_EQ(0, device_->IsDown(device, code));
        EXPECT_EQ(0, device_->IsPressed(device, code));
        EXPECT_EQ(0, device_->IsReleased(device, code));
    }
    float x, y;
    // The keyboard has no position, so device 0 is refused like an unknown one; a null output or
    // rectangle gives E_INVALIDARG instead.
    EXPECT_EQ(E_FAIL, device_->GetMousePosition(0, &x, &y));
    EXPECT_EQ(E_FAIL, device_->SetMousePosition(2, 1, 1));
    EXPECT_EQ(E_INVALIDARG, device_->GetMousePosition(1, nullptr, &y));
    EXPECT_EQ(E_INVALIDARG, device_->SetMouseRect(nullptr));
}

TEST_F(CKEMInputDeviceDI7Logic, SettingThePositionSetsThePreviousOneToo)
{
    InitWithoutWindow(nullptr);
    // Setting both the position and the previous position means the next Update sees no change and
    // sends nothing, and a later +1 moves from 40 to 41.
    ASSERT_EQ(0, device_->SetMousePosition(1, 40, 50));
    EXPECT_TRUE(Update().empty());
    DInput7Hook_InjectMouse(DIMOFS_X, 1);
    EXPECT_EQ(std::vector<CKEMInputEvent>{DI7Mouse(CKEM_INPUT_MOVED, 0, 41, 50)}, Update());
}

TEST_F(CKEMInputDeviceDI7Logic, ANewClipRectangleBoundsLaterMotion)
{
    InitWithoutWindow(nullptr);
    RECT clip = {0, 0, 8, 8};
    // The clip can change after Init: 20 is clamped to the new right edge, 8.
    ASSERT_EQ(0, device_->SetMouseRect(&clip));
    DInput7Hook_InjectMouse(DIMOFS_X, 20);
    EXPECT_EQ(std::vector<CKEMInputEvent>{DI7Mouse(CKEM_INPUT_MOVED, 0, 8, 0)}, Update());
}

// The press still shows in IsPressed though no listener receives it.
TEST_F(CKEMInputDeviceDI7Logic, WithoutAListenerStatesStillChange)
{
    InitWithoutWindow(nullptr);
    device_->SetListener(nullptr);
    DInput7Hook_InjectMouse(DIMOFS_BUTTON1, 0x80);
    EXPECT_TRUE(Update().empty());
    EXPECT_EQ(1, device_->IsPressed(1, 1));
}

TEST_F(CKEMInputDeviceDI7Logic, AListenerSetBeforeInitIsKept)
{
    // The listener given before Init is not lost when Init runs.
    device_->SetListener(&listener_);
    DInput7Hook_QueueResult("SetCooperativeLevel", DI_OK, 2);
    ASSERT_EQ(0, device_->Init(nullptr, nullptr, 0, 0, nullptr));
    DInput7Hook_InjectMouse(DIMOFS_BUTTON0, 0x80);
    EXPECT_EQ(std::vector<CKEMInputEvent>{DI7Mouse(CKEM_INPUT_PRESSED, 0, 0, 0)}, Update());
}

TEST_F(CKEMInputDeviceDI7Logic, MoreThanSixteenRecordsAreReadInOneUpdate)
{
    InitWithoutWindow(nullptr);
    // 41 records in all against a 16-record buffer: the trace shows three reads, 16, 16 and 9, all
    // within one Update, so the press and the summed x of 40 come together.
    for (int i = 0; i < 40; ++i)
        DInput7Hook_InjectMouse(DIMOFS_X, 1);
    DInput7Hook_InjectMouse(DIMOFS_BUTTON0, 0x80);
    DInput7Hook_SetTrace(true);
    std::vector<CKEMInputEvent> expected = {DI7Mouse(CKEM_INPUT_PRESSED, 0, 40, 0), DI7Mouse(CKEM_INPUT_MOVED, 0, 40, 0)};
    EXPECT_EQ(expected, Update()) << "no backlog: the pointer and the click are not left behind";
    EXPECT_EQ("GetDeviceState(keyboard, 256) = 0x00000000\n"
              "GetDeviceData(mouse, 16) = 0x00000000\n"
              "GetDeviceData(mouse, 16) = 0x00000000\n"
              "GetDeviceData(mouse, 16) = 0x00000000\n",
              DInput7Hook_TakeTrace());
}

// The keyboard read fails, Acquire succeeds but the keyboard is not read again that update; the
// mouse is still read and Update returns 0.
TEST_F(CKEMInputDeviceDI7Logic, AKeyboardTakenByAnotherProgramCostsOneQuietUpdate)
{
    InitWithoutWindow(nullptr);
    DInput7Hook_TakeKeyboard();
    DInput7Hook_SetTrace(true);
    EXPECT_TRUE(Update().empty());
    EXPECT_EQ("GetDeviceState(keyboard, 256) = 0x8007001E\n"
              "Acquire(keyboard) = 0x00000000\n"
              "GetDeviceData(mouse, 16) = 0x00000000\n",
              DInput7Hook_TakeTrace());
    Update();
    EXPECT_EQ("GetDeviceState(keyboard, 256) = 0x00000000\n"
              "GetDeviceData(mouse, 16) = 0x00000000\n",
              DInput7Hook_TakeTrace())
        << "the next update reads normally";
}

// Held, the keyboard refuses Acquire; the first Update returns that refusal and the trace shows
// the mouse is not read at all.
TEST_F(CKEMInputDeviceDI7Logic, AKeyboardHeldByAnotherProgram)
{
    InitWithoutWindow(nullptr);
    DInput7Hook_HoldKeyboard(true);
    DInput7Hook_SetTrace(true);
    // Refused at once: the refusal is the update's result.
    EXPECT_EQ(DIERR_OTHERAPPHASPRIO, device_->Update());
    EXPECT_EQ("GetDeviceState(keyboard, 256) = 0x8007001E\n"
              "Acquire(keyboard) = 0x80070005\n",
              DInput7Hook_TakeTrace());
    // Refused while the input is still being handed over: a quiet, successful update.
    DInput7Hook_QueueResult("Acquire", DIERR_INPUTLOST);
    EXPECT_TRUE(Update().empty());
    EXPECT_EQ("GetDeviceState(keyboard, 256) = 0x8007000C\n"
              "Acquire(keyboard) = 0x8007001E\n"
              "Acquire(keyboard) = 0x80070005\n"
              "GetDeviceData(mouse, 16) = 0x00000000\n",
              DInput7Hook_TakeTrace());
    DInput7Hook_HoldKeyboard(false);
    EXPECT_TRUE(Update().empty()) << "acquired again, nothing read yet";
    DInput7Hook_TakeTrace();
    Update();
    // find returning 0 means the trace starts with a successful keyboard read.
    EXPECT_EQ(0u, DInput7Hook_TakeTrace().find("GetDeviceState(keyboard, 256) = 0x00000000\n"));
}

TEST_F(CKEMInputDeviceDI7Logic, AMouseErrorStopsTheUpdateBeforeAnyEvent)
{
    InitWithoutWindow(nullptr);
    DInput7Hook_InjectMouse(DIMOFS_BUTTON0, 0x80);
    // The queued error fails the read without using up the injected record, so the press arrives
    // in the next update.
    DInput7Hook_QueueResult("GetDeviceData", DIERR_INVALIDPARAM);
    EXPECT_EQ(DIERR_INVALIDPARAM, device_->Update());
    EXPECT_TRUE(listener_.Take().empty());
    EXPECT_EQ(std::vector<CKEMInputEvent>{DI7Mouse(CKEM_INPUT_PRESSED, 0, 0, 0)}, Update()) << "the record waited";
}

TEST_F(CKEMInputDeviceDI7Logic, ReleaseLeavesNothingBehind)
{
    InitWithoutWindow(nullptr);
    EXPECT_EQ(1, device_->IsInitialized());
    // Three live objects: one DirectInput object and its two devices, as Init's trace in the
    // display tests shows.
    EXPECT_EQ(3, DInput7Hook_LiveObjects());
    device_->Release();
    EXPECT_EQ(0, DInput7Hook_LiveObjects());
    EXPECT_EQ(0, device_->IsInitialized());
    // After Release the device is uninitialized again, so Update reports a negative result.
    EXPECT_GT(0, device_->Update());
}
