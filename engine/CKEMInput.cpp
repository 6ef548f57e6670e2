// The input manager: plug-in binding, key bindings, auto-repeat and typed characters.
#include "engine/CKEMInput.h"

#include "platform/win32/Win32.h"

#include <cctype>
#include <cstring>
#include <vector>

CKEMInputDevice* g_pInputDevice = nullptr;

namespace {

// DirectInput scan codes the manager itself tests.
const int32_t kKeyEnter = 28;
const int32_t kKeyLeftShift = 42;
const int32_t kKeyRightShift = 54;
const int32_t kKeyCapsLock = 58;

// A run of consecutive scan codes bound, on press, to consecutive commands.
struct BindingRun {
    int32_t firstCode, lastCode, firstCommand;
};

const BindingRun kDefaultRuns[] = {
    {200, 200, 1}, {208, 208, 2}, {203, 203, 3}, {205, 205, 4},  // Up, Down, Left, Right
    {15, 15, 7}, {14, 14, 8}, {199, 199, 9}, {207, 207, 10},      // Tab, Backspace, Home, End
    {57, 57, 11}, {41, 41, 12},                                   // Space, grave accent
    {2, 13, 13},    // "1" ... "0", "-", "="
    {16, 27, 25},   // Q ... P, "[", "]"
    {30, 40, 37},   // A ... L, ";", "'"
    {43, 53, 48},   // "\", Z ... M, ",", ".", "/"
    {181, 181, 59}, {55, 55, 60},  // keypad "/", "*"
    {71, 83, 61},   // keypad 7, 8, 9, "-", 4, 5, 6, "+", 1, 2, 3, 0, "."
};

std::vector<CKEMInputBinding> DefaultBindings() {
    std::vector<CKEMInputBinding> rows;
    for (const BindingRun& run : kDefaultRuns)
        for (int32_t code = run.firstCode; code <= run.lastCode; ++code)
            rows.push_back({CKEM_INPUT_KEYBOARD, code, CKEM_INPUT_PRESSED, run.firstCommand + code - run.firstCode});
    // Enter sends 6 when pressed (and repeating) and 5 when let go.
    rows.push_back({CKEM_INPUT_KEYBOARD, kKeyEnter, CKEM_INPUT_RELEASED, 5});
    rows.push_back({CKEM_INPUT_KEYBOARD, kKeyEnter, CKEM_INPUT_PRESSED, 6});
    return rows;
}

// Characters of commands 11 to 73, plain and shifted.
const int32_t kFirstCharCommand = 11;
const char kPlainChars[] = " `1234567890-=qwertyuiop[]asdfghjkl;'\\zxcvbnm,./" "/*" "789-456+1230.";
const char kShiftedChars[] = " ~!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL:\"|ZXCVBNM<>?" "/*" "789-456+1230.";
static_assert(sizeof kPlainChars == 63 + 1 && sizeof kShiftedChars == 63 + 1, "one character per command 11..73");

// Events come from a plug-in: anything outside the tables has no command.
template <size_t Codes>
int32_t Lookup(const int32_t (&table)[Codes][4], int32_t code, int32_t action) {
    if (code < 0 || code >= int32_t(Codes) || action < 0 || action >= 4)
        return 0;
    return table[code][action];
}

}  // namespace

CKEMInput::CKEMInput()
    : listener(nullptr),
      repeatState(REPEAT_IDLE),
      repeatDelay(0.3f),
      repeatInterval(0.08f),
      repeatTimer(0.0f),
      repeatEvent() {
    std::memset(keyBindings, 0, sizeof keyBindings);
    std::memset(mouseBindings, 0, sizeof mouseBindings);
    const std::vector<CKEMInputBinding> defaults = DefaultBindings();
    SetBindings(defaults.data(), uint32_t(defaults.size()));
}

CKEMInput::~CKEMInput() {
    delete g_pInputDevice;
    g_pInputDevice = nullptr;
}

int32_t CKEMInput::LoadDevice(const char* file) {
    HMODULE module = LoadLibraryA(file);
    if (!module)
        return CKEM_NO_INPUT_DEVICE;
    // Through void (*)(): the generic function type that may stand for any other.
    auto create = reinterpret_cast<CKEMCreateInputDeviceFunc>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "CreateInputDevice")));
    if (!create)
        return CKEM_NO_INPUT_DEVICE;
    CKEMInputDevice* device = create();
    if (!device)
        return CKEM_NO_INPUT_DEVICE;
    // A second binding replaces the first device instead of losing it.
    delete g_pInputDevice;
    g_pInputDevice = device;
    if (listener)
        g_pInputDevice->SetListener(this);
    return 0;
}

void CKEMInput::SetListener(CKEMInputListener* receiver) {
    listener = receiver;
    if (g_pInputDevice)
        g_pInputDevice->SetListener(receiver ? this : nullptr);
}

void CKEMInput::SetBindings(const CKEMInputBinding* rows, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const CKEMInputBinding& row = rows[i];
        if (row.action < 0 || row.action >= 4)
            continue;
        if (row.device == CKEM_INPUT_KEYBOARD && row.code >= 0 && row.code < 256)
            keyBindings[row.code][row.action] = row.command;
        else if (row.device == CKEM_INPUT_MOUSE && row.code >= 0 && row.code < 8)
            mouseBindings[row.code][row.action] = row.command;
    }
}

int32_t CKEMInput::CommandOf(const CKEMInputEvent& event) const {
    if (event.device == CKEM_INPUT_KEYBOARD)
        return Lookup(keyBindings, event.code, event.action);
    if (event.device == CKEM_INPUT_MOUSE && event.action != CKEM_INPUT_MOVED)
        return Lookup(mouseBindings, event.code, event.action);
    return 0;
}

void CKEMInput::Process(CKEMInputEvent* event, bool arm) {
    if (!listener)
        return;
    event->command = CommandOf(*event);
    if (arm) {
        // Only bound key presses repeat; every other event ends a running repeat.
        if (event->command != 0 && event->device == CKEM_INPUT_KEYBOARD && event->action == CKEM_INPUT_PRESSED) {
            repeatState = REPEAT_WAITING;
            repeatTimer = 0.0f;
            repeatEvent = *event;
        } else {
            repeatState = REPEAT_IDLE;
        }
    }
    listener->OnInput(event);
}

void CKEMInput::OnInput(CKEMInputEvent* event) {
    if (event)
        Process(event, true);
}

void CKEMInput::SendRepeat() {
    // A copy, stamped again from the tables: a binding changed meanwhile changes the command,
    // and whatever the listener writes into it never reaches the saved press.
    CKEMInputEvent repeat = repeatEvent;
    Process(&repeat, false);
}

void CKEMInput::Update(float dt) {
    if (!g_pInputDevice)
        return;
    g_pInputDevice->Update();
    if (repeatState != REPEAT_IDLE && !g_pInputDevice->IsDown(repeatEvent.device, repeatEvent.code))
        repeatState = REPEAT_IDLE;
    if (repeatState == REPEAT_WAITING && repeatTimer >= repeatDelay) {
        repeatTimer -= repeatDelay;
        SendRepeat();
        repeatState = REPEAT_RUNNING;
    } else if (repeatState == REPEAT_RUNNING && repeatTimer >= repeatInterval) {
        repeatTimer -= repeatInterval;
        SendRepeat();
    }
    // Counted after the test: this frame's time shows from the next update on.
    repeatTimer += dt;
}

char CKEMInput::CommandToChar(int32_t command, int32_t useShift, int32_t useCaps) {
    const int32_t index = command - kFirstCharCommand;
    if (index < 0 || index >= int32_t(sizeof kPlainChars - 1))
        return 0;
    auto held = [](int32_t code) { return g_pInputDevice && g_pInputDevice->IsDown(CKEM_INPUT_KEYBOARD, code); };
    const bool shift = useShift && (held(kKeyLeftShift) || held(kKeyRightShift));
    const bool caps = useCaps && held(kKeyCapsLock);
    const char plain = kPlainChars[index];
    if (std::isalpha(static_cast<unsigned char>(plain)))
        return shift != caps ? kShiftedChars[index] : plain;
    return shift ? kShiftedChars[index] : plain;
}
