// The DirectInput 7 stand-in on a real window under X: keys and the pointer
// driven with xdotool, and the foreground acquisition following the focus.
#include <gtest/gtest.h>

#include "tests/platform/dinput7/DInput7TestDesk.h"
#include "tests/platform/dinput7/DInput7TestObjects.h"

#include "platform/dinput7/DInput7.h"
#include "platform/dinput7/TestHooks.h"
#include "platform/win32/TestHooks.h"

#include <memory>
#include <numeric>
#include <vector>

namespace {

// Runs each test on the desk's real window, which must exist and hold the focus before any device
// is made, and checks afterwards that no DirectInput object outlives objects_.
class DInput7Display : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Hook state left by an earlier test is cleared before anything is created.
        DInput7Hook_Reset();
        ASSERT_TRUE(desk_.Ok()) << "needs an X display";
        ASSERT_TRUE(desk_.Focus());
        objects_ = std::make_unique<DInput7TestObjects>();
    }

    void TearDown() override
    {
        objects_.reset();
        EXPECT_EQ(0, DInput7Hook_LiveObjects());
    }

    // A device as the input plug-in sets it up: non-exclusive, foreground, on the desk's window.
    IDirectInputDevice7A* Foreground(REFGUID which)
    {
        // The steps below use non-fatal checks, so a device whose set-up failed is still returned;
        // the tests never release it themselves.
        IDirectInputDevice7A* d = objects_->Create(which);
        if (!d)
            return nullptr;
        // The keyboard gets the 256-byte format and stays unbuffered, so it is read through
        // GetDeviceState. The mouse gets the 8-button format and a 16-record buffer so that
        // GetDeviceData has records to give.
        bool keyboard = which == GUID_SysKeyboard;
        EXPECT_EQ(DI_OK, d->SetDataFormat(keyboard ? &c_dfDIKeyboard : &c_dfDIMouse2));
        EXPECT_EQ(DI_OK, d->SetCooperativeLevel(desk_.Window(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND));
        if (!keyboard) {
            DIPROPDWORD p = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 16};
            EXPECT_EQ(DI_OK, d->SetProperty(DIPROP_BUFFERSIZE, &p.diph));
        }
        // Acquisition comes last because an acquired device refuses format and property changes.
        EXPECT_EQ(DI_OK, d->Acquire());
        return d;
    }

    // Pumps the window until the mouse reports records, then a little longer for the stragglers.
    std::vector<DIDEVICEOBJECTDATA> Records(IDirectInputDevice7A* m)
    {
        std::vector<DIDEVICEOBJECTDATA> all;
        // Drains the buffer 16 records at a time. n is reset to 16 after each call because
        // GetDeviceData overwrites it with the count returned, and a call that returns no records
        // ends the loop.
        auto take = [&] {
            DIDEVICEOBJECTDATA r[16];
            DWORD n = 16;
            while (m->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), r, &n, 0) == DI_OK && n > 0) {
                all.insert(all.end(), r, r + n);
                n = 16;
            }
            return !all.empty();
        };
        // The first pump stops as soon as any record arrives. The second pump's predicate never
        // holds, so it runs its full limit of 100 and gathers records that come late, such as the
        // rest of a motion split over several.
        DInput7TestDesk::PumpUntil(take);
        DInput7TestDesk::PumpUntil([&] { take(); return false; }, 100);
        return all;
    }

    static LONG Sum(const std::vector<DIDEVICEOBJECTDATA>& records, DWORD offset)
    {
        LONG sum = 0;
        for (const DIDEVICEOBJECTDATA& r : records)
            if (r.dwOfs == offset)
                sum += (LONG)r.dwData;
        return sum;
    }

    DInput7TestDesk desk_;
    std::unique_ptr<DInput7TestObjects> objects_;
};

// Pairs an X key name for xdotool with the scan code it must set in the keyboard state.
struct KeyCase {
    const char* xname;
    BYTE dik;
};

// Every key the game binds or tests, by its X name.
const std::vector<std::vector<KeyCase>> kKeyGroups = {
    {{"Escape", DIK_ESCAPE}, {"Return", DIK_RETURN}, {"space", DIK_SPACE}, {"Tab", DIK_TAB},
     {"BackSpace", DIK_BACK}, {"Home", DIK_HOME}, {"End", DIK_END}, {"grave", DIK_GRAVE},
     {"Up", DIK_UP}, {"Down", DIK_DOWN}, {"Left", DIK_LEFT}, {"Right", DIK_RIGHT},
     {"Prior", DIK_PRIOR}, {"Next", DIK_NEXT}, {"Shift_L", DIK_LSHIFT}, {"Shift_R", DIK_RSHIFT},
     {"Caps_Lock", DIK_CAPITAL}, {"Control_L", DIK_LCONTROL}, {"Control_R", DIK_RCONTROL}},
    {{"1", DIK_1}, {"2", DIK_2}, {"3", DIK_3}, {"4", DIK_4}, {"5", DIK_5}, {"6", DIK_6}, {"7", DIK_7},
     {"8", DIK_8}, {"9", DIK_9}, {"0", DIK_0}, {"minus", DIK_MINUS}, {"equal", DIK_EQUALS},
     {"F1", DIK_F1}, {"F2", DIK_F2}, {"F3", DIK_F3}, {"F4", DIK_F4}, {"F5", DIK_F5}, {"F10", DIK_F10},
     {"F11", DIK_F11}, {"F12", DIK_F12}},
    {{"q", DIK_Q}, {"w", DIK_W}, {"e", DIK_E}, {"r", DIK_R}, {"t", DIK_T}, {"y", DIK_Y}, {"u", DIK_U},
     {"i", DIK_I}, {"o", DIK_O}, {"p", DIK_P}, {"bracketleft", DIK_LBRACKET}, {"bracketright", DIK_RBRACKET},
     {"a", DIK_A}, {"s", DIK_S}, {"d", DIK_D}, {"f", DIK_F}, {"g", DIK_G}, {"h", DIK_H}, {"j", DIK_J},
     {"k", DIK_K}, {"l", DIK_L}, {"semicolon", DIK_SEMICOLON}, {"apostrophe", DIK_APOSTROPHE}},
    {{"backslash", DIK_BACKSLASH}, {"z", DIK_Z}, {"x", DIK_X}, {"c", DIK_C}, {"v", DIK_V}, {"b", DIK_B},
     {"n", DIK_N}, {"m", DIK_M}, {"comma", DIK_COMMA}, {"period", DIK_PERIOD}, {"slash", DIK_SLASH}},
    {{"KP_Divide", DIK_DIVIDE}, {"KP_Multiply", DIK_MULTIPLY}, {"KP_Home", DIK_NUMPAD7}, {"KP_Up", DIK_NUMPAD8},
     {"KP_Prior", DIK_NUMPAD9}, {"KP_Subtract", DIK_SUBTRACT}, {"KP_Left", DIK_NUMPAD4}, {"KP_Begin", DIK_NUMPAD5},
     {"KP_Right", DIK_NUMPAD6}, {"KP_Add", DIK_ADD}, {"KP_End", DIK_NUMPAD1}, {"KP_Down", DIK_NUMPAD2},
     {"KP_Next", DIK_NUMPAD3}, {"KP_Insert", DIK_NUMPAD0}, {"KP_Delete", DIK_DECIMAL}, {"KP_Enter", DIK_NUMPADENTER}},
};

} // namespace

TEST_F(DInput7Display, RealKeysShowInTheKeyboardStateUnderTheirScanCodes)
{
    IDirectInputDevice7A* k = Foreground(GUID_SysKeyboard);
    ASSERT_NE(nullptr, k);
    BYTE keys[256];
    for (const std::vector<KeyCase>& group : kKeyGroups) {
        // Each name gets a leading space, so "keydown" + names presses the whole group at once,
        // for example "keydown Escape Return ...".
        std::string names;
        for (const KeyCase& c : group)
            names += std::string(" ") + c.xname;
        ASSERT_TRUE(DInput7TestDesk::Xdotool("keydown" + names));
        // A held key reads 0x80 in its byte; the lambda fills keys, and the checks after the pump
        // read it.
        auto allDown = [&] {
            if (k->GetDeviceState(256, keys) != DI_OK)
                return false;
            for (const KeyCase& c : group)
                if (keys[c.dik] != 0x80)
                    return false;
            return true;
        };
        bool down = DInput7TestDesk::PumpUntil(allDown);
        // These checks run even when the pump timed out, so the failure names each key that never
        // came down.
        for (const KeyCase& c : group)
            EXPECT_EQ(0x80, keys[c.dik]) << c.xname;
        // Counting non-zero bytes across all 256 catches an X key that also sets a second code.
        int held = std::accumulate(keys, keys + 256, 0, [](int n, BYTE b) { return n + (b ? 1 : 0); });
        EXPECT_EQ((int)group.size(), held) << "no key shows under a second code";
        ASSERT_TRUE(DInput7TestDesk::Xdotool("keyup" + names));
        // The next group starts only after every byte is back to zero, so a key stuck from this
        // group cannot pass the next group's count.
        bool up = DInput7TestDesk::PumpUntil([&] {
            return k->GetDeviceState(256, keys) == DI_OK && std::all_of(keys, keys + 256, [](BYTE b) { return b == 0; });
        });
        EXPECT_TRUE(down && up) << names;
    }
    DInput7TestDesk::Xdotool("key Caps_Lock"); // pressing it toggled the lock: leave the display as found
}

TEST_F(DInput7Display, RealPointerGivesMotionButtonAndWheelRecords)
{
    IDirectInputDevice7A* m = Foreground(GUID_SysMouse);
    ASSERT_NE(nullptr, m);
    ASSERT_TRUE(desk_.MoveMouse(10, 20)); // from the middle (160, 120)
    std::vector<DIDEVICEOBJECTDATA> moved = Records(m);
    // Going from (160, 120) to (10, 20) is -150 in x and -100 in y, summed over however many
    // records the motion came in.
    EXPECT_EQ(-150, Sum(moved, DIMOFS_X));
    EXPECT_EQ(-100, Sum(moved, DIMOFS_Y));

    struct ButtonCase {
        const char* xbutton;
        DWORD offset;
    } buttons[] = {{"1", DIMOFS_BUTTON0}, {"3", DIMOFS_BUTTON1}, {"2", DIMOFS_BUTTON2}};
    for (const ButtonCase& b : buttons) {
        ASSERT_TRUE(DInput7TestDesk::Xdotool(std::string("click ") + b.xbutton));
        std::vector<DIDEVICEOBJECTDATA> r = Records(m);
        // A click must be exactly one press, 0x80, then one release, 0, at the button's offset,
        // with the press earlier in sequence.
        ASSERT_EQ(2u, r.size()) << "button " << b.xbutton;
        EXPECT_EQ(b.offset, r[0].dwOfs);
        EXPECT_EQ(0x80u, r[0].dwData);
        EXPECT_EQ(b.offset, r[1].dwOfs);
        EXPECT_EQ(0u, r[1].dwData);
        EXPECT_LT(r[0].dwSequence, r[1].dwSequence);
    }

    // X buttons 4 and 5 are the wheel turned away from and toward the user.
    ASSERT_TRUE(DInput7TestDesk::Xdotool("click 4"));
    // One notch gives WHEEL_DELTA, positive away from the user and negative toward.
    EXPECT_EQ(WHEEL_DELTA, Sum(Records(m), DIMOFS_Z));
    ASSERT_TRUE(DInput7TestDesk::Xdotool("click 5"));
    EXPECT_EQ(-WHEEL_DELTA, Sum(Records(m), DIMOFS_Z));
}

TEST_F(DInput7Display, AnAcquiredMouseSeesNothingFromBeforeItsAcquisition)
{
    // The pointer moves before the mouse is acquired, so the buffer read straight after
    // acquisition must not hold that motion.
    ASSERT_TRUE(desk_.MoveMouse(30, 30));
    IDirectInputDevice7A* m = Foreground(GUID_SysMouse);
    DIDEVICEOBJECTDATA r[16];
    DWORD n = 16;
    ASSERT_EQ(DI_OK, m->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), r, &n, 0));
    EXPECT_EQ(0u, n);
}

TEST_F(DInput7Display, ForegroundDevicesNeedTheActiveApplication)
{
    IDirectInputDevice7A* k = Foreground(GUID_SysKeyboard);
    IDirectInputDevice7A* m = Foreground(GUID_SysMouse);
    // The hook takes the active state from the window. The first read on each device reports the
    // loss; after that the device is unacquired and reads report DIERR_NOTACQUIRED.
    Win32Hook_Activate(desk_.Window(), false);
    BYTE keys[256];
    DIMOUSESTATE2 mouse;
    EXPECT_EQ(DIERR_INPUTLOST, k->GetDeviceState(256, keys));
    EXPECT_EQ(DIERR_NOTACQUIRED, k->GetDeviceState(256, keys));
    EXPECT_EQ(DIERR_INPUTLOST, m->GetDeviceState(sizeof(mouse), &mouse));
    // While the window is inactive, neither foreground device can be acquired again.
    EXPECT_EQ(DIERR_OTHERAPPHASPRIO, k->Acquire());
    EXPECT_EQ(DIERR_OTHERAPPHASPRIO, m->Acquire());
    Win32Hook_Activate(desk_.Window(), true);
    EXPECT_EQ(DI_OK, k->Acquire());
    EXPECT_EQ(DI_OK, k->GetDeviceState(256, keys));
}

TEST_F(DInput7Display, FocusLostAndRegainedBetweenReadsStillCostsTheAcquisition)
{
    IDirectInputDevice7A* k = Foreground(GUID_SysKeyboard);
    // A second desk window takes the focus and the first takes it back before any read, so only
    // the focus events in between tell the device it was lost.
    DInput7TestDesk other;
    ASSERT_TRUE(other.Ok());
    ASSERT_TRUE(other.Focus());
    ASSERT_TRUE(desk_.Focus());
    // The predicate never holds, so the pump runs its whole limit.
    DInput7TestDesk::PumpUntil([] { return false; }, 100); // the focus events follow the change
    BYTE keys[256];
    // The focus is back, yet the read reports the loss once, and the device must be acquired again
    // before reads succeed.
    EXPECT_EQ(DIERR_INPUTLOST, k->GetDeviceState(256, keys));
    EXPECT_EQ(DI_OK, k->Acquire());
    EXPECT_EQ(DI_OK, k->GetDeviceState(256, keys));
}
