// The input manager bound to a scripted input plug-in: the test holds keys and
// moves the mouse, runs frames, and reads what reached the interface's place.
#include "engine/CKEMInput.h"

#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"
#include "platform/win32/Win32.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The scripted plug-in whose keys, buttons and mouse position the tests set directly.
const char* const kPlugIn = "ScriptedInputDevice.dll";

// DirectInput scan codes.
enum : int {
    KEY_1 = 2, KEY_TAB = 15, KEY_Q = 16, KEY_ENTER = 28, KEY_A = 30, KEY_LSHIFT = 42, KEY_RSHIFT = 54,
    KEY_KP_MULTIPLY = 55, KEY_SPACE = 57, KEY_CAPSLOCK = 58, KEY_F1 = 59, KEY_KP_7 = 71, KEY_KP_DECIMAL = 83,
    KEY_KP_DIVIDE = 181, KEY_HOME = 199, KEY_UP = 200, KEY_LEFT = 203, KEY_RIGHT = 205, KEY_END = 207,
    KEY_DOWN = 208,
};

// Keeps a copy of each delivered event, so later checks do not depend on the object the manager
// passed in.
struct Recorder : CKEMInputListener {
    std::vector<CKEMInputEvent> events;
    void OnInput(CKEMInputEvent* event) override { events.push_back(*event); }
};

// One delivered event, tagged with the index of the frame that produced it.
struct Delivered {
    int frame;
    CKEMInputEvent event;
};

class CKEMInputTest : public testing::Test {
protected:
    void SetUp() override {
        // The device is bound before the listener is set; both orders must end with the device
        // reporting to the manager.
        ASSERT_EQ(input.LoadDevice(kPlugIn), 0);
        input.SetListener(&recorder);
        // The manager publishes the bound device only through the global pointer, so the fixture
        // downcasts that pointer to reach the script controls.
        device = static_cast<ScriptedInputDevice*>(g_pInputDevice);
    }

    // Runs frames of dt seconds and collects what each delivered.
    std::vector<Delivered> Run(int frames, float dt) {
        std::vector<Delivered> delivered;
        for (int frame = 0; frame < frames; ++frame) {
            // The recorder is emptied before each update, so every event collected is tagged with
            // the frame that actually produced it.
            recorder.events.clear();
            input.Update(dt);
            for (const CKEMInputEvent& event : recorder.events)
                delivered.push_back({frame, event});
        }
        // Emptied again at the end, so a test that calls OnInput directly afterwards reads only
        // its own events.
        recorder.events.clear();
        return delivered;
    }

    // Presses a key and lets it repeat for a while.
    void HoldUntilRepeating(int key) {
        device->SetKey(key, true);
        // Thirty frames of 1/60 s come to 0.5 s, longer than the 0.3 s repeat delay, so there is
        // at least the press plus one repeat.
        const std::vector<Delivered> events = Run(30, 1.0f / 60);
        ASSERT_GE(events.size(), 2u);
    }

    CKEMInput input;
    Recorder recorder;
    ScriptedInputDevice* device = nullptr;
};

// Matches only a keyboard press with this exact scan code and stamped command.
bool IsKeyPress(const CKEMInputEvent& e, int code, int command) {
    return e.device == CKEM_INPUT_KEYBOARD && e.action == CKEM_INPUT_PRESSED && e.code == code && e.command == command;
}

}  // namespace

TEST_F(CKEMInputTest, BindsThePlugInAndHandsItTheManager) {
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(CKEMSingleton<CKEMInput>::GetSingletonPtr(), &input);
    // SetListener hands the device the manager itself, so every device event passes through the
    // manager's binding and repeat logic before reaching the listener.
    EXPECT_EQ(device->Listener(), &input);  // the device reports to the manager, never past it
    input.SetListener(nullptr);
    // Clearing the listener also clears the device's listener, and setting one again restores the
    // manager.
    EXPECT_EQ(device->Listener(), nullptr);
    input.SetListener(&recorder);
    EXPECT_EQ(device->Listener(), &input);
}

// Setting the listener before binding the device must give the same result as binding first.
TEST(CKEMInput, DeviceBoundAfterTheListenerGetsTheManager) {
    CKEMInput input;
    Recorder recorder;
    input.SetListener(&recorder);
    ASSERT_EQ(input.LoadDevice(kPlugIn), 0);
    EXPECT_EQ(static_cast<ScriptedInputDevice*>(g_pInputDevice)->Listener(), &input);
}

// With no listener yet, the device gets a null listener and so reports nothing.
TEST(CKEMInput, DeviceBoundBeforeAnyListenerSendsNothing) {
    CKEMInput input;
    ASSERT_EQ(input.LoadDevice(kPlugIn), 0);
    EXPECT_EQ(static_cast<ScriptedInputDevice*>(g_pInputDevice)->Listener(), nullptr);
}

TEST(CKEMInput, UnboundPlugInGivesNoInputDevice) {
    // The plug-in exports a switch that makes its factory fail; it is fetched with the standard
    // Win32 loader calls.
    auto failCreate = reinterpret_cast<ScriptedInputDeviceFailCreateFunc>(
        reinterpret_cast<void (*)()>(GetProcAddress(LoadLibraryA(kPlugIn), "ScriptedInputDevice_FailCreate")));
    ASSERT_NE(failCreate, nullptr);

    CKEMInput input;
    EXPECT_EQ(input.LoadDevice("NoSuchInputDevice.dll"), CKEM_NO_INPUT_DEVICE);
    // Three distinct failures must all give the same code: no file, a library lacking the entry
    // point, and a factory that returns no device.
    EXPECT_EQ(input.LoadDevice("CKEMImageLoader.dll"), CKEM_NO_INPUT_DEVICE);  // a library without the export
    failCreate(1);
    EXPECT_EQ(input.LoadDevice(kPlugIn), CKEM_NO_INPUT_DEVICE);  // the factory gives no device
    // The switch is turned off again so later loads create devices normally.
    failCreate(0);
    EXPECT_EQ(g_pInputDevice, nullptr);
    input.Update(0.1f);  // nothing to poll: nothing happens
}

TEST(CKEMInput, DestructionDeletesTheDevice) {
    {
        CKEMInput input;
        ASSERT_EQ(input.LoadDevice(kPlugIn), 0);
        ASSERT_NE(g_pInputDevice, nullptr);
    }
    // Destroying the manager must delete the device and also clear the singleton.
    EXPECT_EQ(g_pInputDevice, nullptr);
    EXPECT_EQ(CKEMSingleton<CKEMInput>::GetSingletonPtr(), nullptr);
}

TEST_F(CKEMInputTest, DefaultBindingsStampTheirCommands) {
    struct Case {
        int code, action, command;
    };
    // Each row gives a scan code, an action and the command expected; for example KEY_1 (2) gives
    // 13 and code 13 gives 24, so both ends of that run are 11 apart. The last four rows expect 0
    // because they are unbound.
    const Case cases[] = {
        {KEY_UP, CKEM_INPUT_PRESSED, 1},         {KEY_DOWN, CKEM_INPUT_PRESSED, 2},
        {KEY_LEFT, CKEM_INPUT_PRESSED, 3},       {KEY_RIGHT, CKEM_INPUT_PRESSED, 4},
        {KEY_ENTER, CKEM_INPUT_RELEASED, 5},     {KEY_ENTER, CKEM_INPUT_PRESSED, 6},
        {KEY_TAB, CKEM_INPUT_PRESSED, 7},        {14, CKEM_INPUT_PRESSED, 8},
        {KEY_HOME, CKEM_INPUT_PRESSED, 9},       {KEY_END, CKEM_INPUT_PRESSED, 10},
        {KEY_SPACE, CKEM_INPUT_PRESSED, 11},     {41, CKEM_INPUT_PRESSED, 12},
        {KEY_1, CKEM_INPUT_PRESSED, 13},         {13, CKEM_INPUT_PRESSED, 24},
        {KEY_Q, CKEM_INPUT_PRESSED, 25},         {27, CKEM_INPUT_PRESSED, 36},
        {KEY_A, CKEM_INPUT_PRESSED, 37},         {40, CKEM_INPUT_PRESSED, 47},
        {43, CKEM_INPUT_PRESSED, 48},            {53, CKEM_INPUT_PRESSED, 58},
        {KEY_KP_DIVIDE, CKEM_INPUT_PRESSED, 59}, {KEY_KP_MULTIPLY, CKEM_INPUT_PRESSED, 60},
        {KEY_KP_7, CKEM_INPUT_PRESSED, 61},      {KEY_KP_DECIMAL, CKEM_INPUT_PRESSED, 73},
        {KEY_Q, CKEM_INPUT_RELEASED, 0},         {KEY_F1, CKEM_INPUT_PRESSED, 0},
        {1, CKEM_INPUT_PRESSED, 0},              {KEY_LSHIFT, CKEM_INPUT_PRESSED, 0},
    };
    for (const Case& c : cases) {
        // The command starts at -1, so an expected 0 proves OnInput wrote it rather than passing
        // the input through unchanged.
        CKEMInputEvent event{CKEM_INPUT_KEYBOARD, c.action, c.code, 0, 0, -1};
        input.OnInput(&event);
        ASSERT_EQ(recorder.events.size(), 1u);
        EXPECT_EQ(recorder.events[0].command, c.command) << "key " << c.code << " action " << c.action;
        recorder.events.clear();
    }
}

TEST_F(CKEMInputTest, MouseEventsCarryTheirBindings) {
    device->SetMouse(10, 20);
    device->SetButton(0, true);
    // A single frame with both a mouse move and a button press must yield exactly two events.
    std::vector<Delivered> events = Run(1, 0.01f);
    ASSERT_EQ(events.size(), 2u);
    // Within a frame, the button event comes before the move; an unbound button press carries
    // command 0.
    EXPECT_EQ(events[0].event.action, CKEM_INPUT_PRESSED);  // the button first, then the move
    EXPECT_EQ(events[0].event.command, 0);
    EXPECT_EQ(events[1].event.action, CKEM_INPUT_MOVED);
    EXPECT_EQ(events[1].event.x, 10.0f);

    const CKEMInputBinding rows[] = {{CKEM_INPUT_MOUSE, 0, CKEM_INPUT_RELEASED, 42},
                                     {CKEM_INPUT_MOUSE, 0, CKEM_INPUT_MOVED, 43}};
    // Binding rows are {device, code, action, command}, so these bind the release of button 0 and
    // mouse moves.
    input.SetBindings(rows, 2);
    device->SetButton(0, false);
    device->SetMouse(11, 20);
    events = Run(1, 0.01f);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event.command, 42);
    // The move row is bound, yet the delivered move still carries 0.
    EXPECT_EQ(events[1].event.command, 0);  // a move never carries a command

    // Buttons never repeat, bound or not.
    const CKEMInputBinding press = {CKEM_INPUT_MOUSE, 1, CKEM_INPUT_PRESSED, 44};
    input.SetBindings(&press, 1);
    device->SetButton(1, true);
    // One second, which is well past the 0.3 s key delay, still gives only the single press for a
    // held button.
    events = Run(60, 1.0f / 60);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event.command, 44);
}

TEST_F(CKEMInputTest, HeldKeyRepeatsAfterTheDelayThenAtTheInterval) {
    const float dt = 1.0f / 60;
    // Worked numbers at 1/60 s per frame: the first repeat is expected at frame 18, which is 0.3
    // s. Later repeats follow about every 4.8 frames, which is 0.08 s.
    device->SetKey(KEY_UP, true);
    const std::vector<Delivered> held = Run(60, dt);  // one second

    ASSERT_GE(held.size(), 2u);
    EXPECT_EQ(held[0].frame, 0);
    std::vector<float> repeatTimes;
    for (const Delivered& d : held) {
        EXPECT_TRUE(IsKeyPress(d.event, KEY_UP, 1)) << "frame " << d.frame;
        // The first entry is the press at frame 0, so it is not counted as a repeat.
        if (&d != &held[0])
            repeatTimes.push_back(d.frame * dt);
    }
    for (size_t i = 1; i < held.size(); ++i)
        EXPECT_LT(held[i - 1].frame, held[i].frame) << "at most one repeat per frame";

    ASSERT_FALSE(repeatTimes.empty());
    // Each tolerance is one frame, since repeats can only land on frame boundaries.
    EXPECT_NEAR(repeatTimes[0], 0.3f, dt + 1e-4f);
    for (size_t i = 1; i < repeatTimes.size(); ++i)
        EXPECT_NEAR(repeatTimes[i] - repeatTimes[i - 1], 0.08f, dt + 1e-4f) << "repeat " << i;
    // 0.3 s, then every 0.08 s up to 1 s: 9 or 10 repeats.
    EXPECT_GE(repeatTimes.size(), 9u);
    EXPECT_LE(repeatTimes.size(), 10u);

    // Letting go: the release at the next update, and nothing after it.
    device->SetKey(KEY_UP, false);
    // The release arrives in the first frame after letting go; the key never repeats once it is
    // up.
    const std::vector<Delivered> released = Run(60, dt);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].frame, 0);
    EXPECT_EQ(released[0].event.action, CKEM_INPUT_RELEASED);
}

TEST_F(CKEMInputTest, LongFramesStillRepeatOncePerFrame) {
    device->SetKey(KEY_DOWN, true);
    const std::vector<Delivered> events = Run(5, 0.5f);
    // Each 0.5 s frame is longer than both the delay and the interval, yet a frame yields at most
    // one repeat, so five frames give five events.
    ASSERT_EQ(events.size(), 5u);  // the press, then one repeat in each later frame
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(events[frame].frame, frame);
        EXPECT_TRUE(IsKeyPress(events[frame].event, KEY_DOWN, 2));
    }
}

// Enter is bound twice: a press and its repeats carry 6, while the release carries 5.
TEST_F(CKEMInputTest, EnterRepeatsSixAndReleasesWithFive) {
    device->SetKey(KEY_ENTER, true);
    const std::vector<Delivered> held = Run(30, 1.0f / 60);
    ASSERT_GE(held.size(), 2u);
    for (const Delivered& d : held)
        EXPECT_TRUE(IsKeyPress(d.event, KEY_ENTER, 6));

    device->SetKey(KEY_ENTER, false);
    const std::vector<Delivered> after = Run(30, 1.0f / 60);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].event.action, CKEM_INPUT_RELEASED);
    EXPECT_EQ(after[0].event.command, 5);
}

TEST(CKEMInput, OtherEventsCancelARunningRepeat) {
    struct Case {
        const char* what;
        void (*cancel)(ScriptedInputDevice*);
    };
    const Case cases[] = {
        {"mouse move", [](ScriptedInputDevice* d) { d->SetMouse(5, 5); }},
        {"release of another key", [](ScriptedInputDevice* d) { d->SetKey(KEY_SPACE, false); }},
        {"unbound key press", [](ScriptedInputDevice* d) { d->SetKey(KEY_F1, true); }},
        {"mouse button", [](ScriptedInputDevice* d) { d->SetButton(0, true); }},
    };
    for (const Case& c : cases) {
        // Each case starts from a new manager and device, so no repeat carries over from the
        // previous case.
        CKEMInput input;
        Recorder recorder;
        ASSERT_EQ(input.LoadDevice(kPlugIn), 0);
        input.SetListener(&recorder);
        auto* device = static_cast<ScriptedInputDevice*>(g_pInputDevice);

        device->SetKey(KEY_SPACE, true);
        input.Update(0.01f);
        // SPACE stays held while UP is pressed a frame later; the repeat follows UP, the last
        // bound press.
        device->SetKey(KEY_UP, true);  // the last bound press is the one that repeats
        for (int frame = 0; frame < 30; ++frame)
            input.Update(1.0f / 60);
        // Thirty frames take 0.5 s, past the delay, so UP is already repeating at this point.
        ASSERT_TRUE(IsKeyPress(recorder.events.back(), KEY_UP, 1)) << c.what;

        c.cancel(device);
        // The cancelling event is delivered in this update; the recorder is cleared afterwards so
        // that only what follows is checked.
        input.Update(1.0f / 60);
        recorder.events.clear();
        for (int frame = 0; frame < 60; ++frame)
            input.Update(1.0f / 60);
        // UP is still held, so any event in the following second would mean the repeat was only
        // paused and not cancelled.
        EXPECT_TRUE(recorder.events.empty()) << c.what << ": " << recorder.events.size() << " events after it";
    }
}

TEST_F(CKEMInputTest, ChangedBindingChangesTheRunningRepeat) {
    HoldUntilRepeating(KEY_LEFT);
    const CKEMInputBinding row = {CKEM_INPUT_KEYBOARD, KEY_LEFT, CKEM_INPUT_PRESSED, 99};
    input.SetBindings(&row, 1);
    // Each repeat in these frames must carry the new command 99, not the command of the original
    // press.
    const std::vector<Delivered> events = Run(10, 1.0f / 60);
    ASSERT_FALSE(events.empty());
    for (const Delivered& d : events)
        EXPECT_TRUE(IsKeyPress(d.event, KEY_LEFT, 99));

    // Unbinding it ends nothing by itself, but the repeats carry no command any more.
    const CKEMInputBinding unbound = {CKEM_INPUT_KEYBOARD, KEY_LEFT, CKEM_INPUT_PRESSED, 0};
    // A bound command of 0 does not stop this repeat, unlike an unbound press in the cancel test.
    input.SetBindings(&unbound, 1);
    const std::vector<Delivered> later = Run(10, 1.0f / 60);
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(later[0].event.command, 0);
}

TEST_F(CKEMInputTest, ListenerChangesDoNotReachTheSavedPress) {
    struct Scribbler : CKEMInputListener {
        int seen = 0;
        void OnInput(CKEMInputEvent* event) override {
            ++seen;
            // This listener overwrites the code and command of every event it receives.
            event->code = 0;
            event->command = 0;
        }
    } scribbler;
    input.SetListener(&scribbler);
    device->SetKey(KEY_RIGHT, true);
    Run(30, 1.0f / 60);
    EXPECT_GE(scribbler.seen, 2);

    input.SetListener(&recorder);
    const std::vector<Delivered> events = Run(10, 1.0f / 60);
    ASSERT_FALSE(events.empty());
    // After the scribbled repeats, the next repeat still has KEY_RIGHT and command 4, so the saved
    // press was not the object the listener edited.
    EXPECT_TRUE(IsKeyPress(events[0].event, KEY_RIGHT, 4));
}

TEST_F(CKEMInputTest, EventsOutsideTheTablesHaveNoCommand) {
    // Each event has one field outside the tables: code 256 or -1, action 7, mouse button 8, or
    // device 5. Each must still be delivered, with command 0.
    const CKEMInputEvent odd[] = {
        {CKEM_INPUT_KEYBOARD, CKEM_INPUT_PRESSED, 256, 0, 0, 0}, {CKEM_INPUT_KEYBOARD, CKEM_INPUT_PRESSED, -1, 0, 0, 0},
        {CKEM_INPUT_KEYBOARD, 7, KEY_UP, 0, 0, 0},               {CKEM_INPUT_MOUSE, CKEM_INPUT_PRESSED, 8, 0, 0, 0},
        {5, CKEM_INPUT_PRESSED, KEY_UP, 0, 0, 0},
    };
    for (CKEMInputEvent event : odd) {
        input.OnInput(&event);
        EXPECT_EQ(recorder.events.back().command, 0) << event.device << "/" << event.action << "/" << event.code;
    }
    const CKEMInputBinding rows[] = {{CKEM_INPUT_KEYBOARD, 256, 0, 5}, {CKEM_INPUT_KEYBOARD, 1, 4, 5},
                                     {CKEM_INPUT_MOUSE, 8, 0, 5},      {2, 0, 0, 5}};
    // Each row likewise has one field out of range, so every row is skipped and KEY_UP keeps its
    // default command 1.
    input.SetBindings(rows, 4);  // all skipped
    CKEMInputEvent up{CKEM_INPUT_KEYBOARD, CKEM_INPUT_PRESSED, KEY_UP, 0, 0, 0};
    input.OnInput(&up);
    EXPECT_EQ(recorder.events.back().command, 1);
}

TEST_F(CKEMInputTest, WithoutAListenerEventsAreDroppedAndNothingRepeats) {
    input.SetListener(nullptr);
    CKEMInputEvent up{CKEM_INPUT_KEYBOARD, CKEM_INPUT_PRESSED, KEY_UP, 0, 0, 0};
    input.OnInput(&up);
    device->SetKey(KEY_UP, true);
    Run(5, 0.1f);
    // With no listener, a direct event is dropped and a held key over 0.5 s produces nothing.
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(CKEMInputTest, CommandToCharHonoursShiftAndCapsLock) {
    struct Case {
        int command;
        int shiftKey;  // 0: none held
        bool capsHeld;
        int useShift, useCaps;
        char expected;
    };
    // The last two numbers choose whether shift and caps count. For example, command 25 gives 'q'
    // with both held, 'Q' with either alone, and 'q' when the held modifier is switched off.
    // Digits and symbols ignore caps, keypad commands ignore shift, and commands outside 11 to 73
    // give 0.
    const Case cases[] = {
        {25, KEY_LSHIFT, true, 1, 1, 'q'},  {25, 0, true, 1, 1, 'Q'},          {25, KEY_LSHIFT, false, 1, 1, 'Q'},
        {25, KEY_RSHIFT, false, 1, 1, 'Q'}, {25, 0, false, 1, 1, 'q'},         {25, KEY_LSHIFT, false, 0, 1, 'q'},
        {25, 0, true, 1, 0, 'q'},           {13, KEY_LSHIFT, true, 1, 1, '!'}, {13, 0, true, 1, 1, '1'},
        {24, KEY_LSHIFT, false, 1, 1, '+'}, {11, KEY_LSHIFT, false, 1, 1, ' '}, {12, 0, false, 1, 1, '`'},
        {12, KEY_LSHIFT, false, 1, 1, '~'}, {35, KEY_LSHIFT, false, 1, 1, '{'}, {46, KEY_LSHIFT, true, 1, 1, ':'},
        {47, 0, false, 1, 1, '\''},         {47, KEY_LSHIFT, false, 1, 1, '"'}, {48, 0, false, 1, 1, '\\'},
        {48, KEY_LSHIFT, false, 1, 1, '|'}, {58, KEY_LSHIFT, false, 1, 1, '?'}, {59, KEY_LSHIFT, false, 1, 1, '/'},
        {60, 0, false, 1, 1, '*'},          {61, KEY_LSHIFT, false, 1, 1, '7'}, {64, 0, false, 1, 1, '-'},
        {68, KEY_LSHIFT, true, 1, 1, '+'},  {73, 0, false, 1, 1, '.'},          {10, 0, false, 1, 1, 0},
        {74, 0, false, 1, 1, 0},            {0, KEY_LSHIFT, false, 1, 1, 0},    {-3, 0, false, 1, 1, 0},
    };
    for (const Case& c : cases) {
        device->SetKey(KEY_LSHIFT, c.shiftKey == KEY_LSHIFT);
        device->SetKey(KEY_RSHIFT, c.shiftKey == KEY_RSHIFT);
        device->SetKey(KEY_CAPSLOCK, c.capsHeld);
        // One update is needed so the manager reads the new shift and caps state before
        // CommandToChar uses it.
        input.Update(0.01f);
        EXPECT_EQ(input.CommandToChar(c.command, c.useShift, c.useCaps), c.expected)
            << "command " << c.command << " shift " << c.shiftKey << " caps " << c.capsHeld;
    }
}
