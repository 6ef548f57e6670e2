// The DirectInput object, its entry point, the identifiers and the standard data formats.
#include "DInput7Internal.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <new>

// Our own identifiers; only their identity matters.
const GUID IID_IDirectInput7A = {0x51D10700, 0x4B45, 0x4D01, {0x44, 0x49, 0x37, 0x00, 0x00, 0x00, 0x00, 0x01}};
const GUID IID_IDirectInputDevice7A = {0x51D10701, 0x4B45, 0x4D01, {0x44, 0x49, 0x37, 0x00, 0x00, 0x00, 0x00, 0x02}};
const GUID GUID_SysKeyboard = {0x51D10710, 0x4B45, 0x4D01, {0x44, 0x49, 0x37, 0x00, 0x00, 0x00, 0x00, 0x10}};
const GUID GUID_SysMouse = {0x51D10711, 0x4B45, 0x4D01, {0x44, 0x49, 0x37, 0x00, 0x00, 0x00, 0x00, 0x11}};
const GUID GUID_XAxis = {0x51D10720, 0x4B45, 0x4D01, {0x44, 0x49, 0x37, 0x00, 0x00, 0x00, 0x00, 0x20}};
const GUID GUID_YAxis = {0x51D10721, 0x4B45, 0x4D01, {0x44, 0x49, 0x37, 0x00, 0x00, 0x00, 0x00, 0x21}};
const GUID GUID_ZAxis = {0x51D10722, 0x4B45, 0x4D01, {0x44, 0x49, 0x37, 0x00, 0x00, 0x00, 0x00, 0x22}};
const GUID GUID_Button = {0x51D10723, 0x4B45, 0x4D01, {0x44, 0x49, 0x37, 0x00, 0x00, 0x00, 0x00, 0x23}};
const GUID GUID_Key = {0x51D10724, 0x4B45, 0x4D01, {0x44, 0x49, 0x37, 0x00, 0x00, 0x00, 0x00, 0x24}};
const GUID DIPROP_BUFFERSIZE = {0x51D10730, 0x4B45, 0x4D01, {0x44, 0x49, 0x37, 0x00, 0x00, 0x00, 0x00, 0x30}};

namespace {

// One entry per key code 0..255 whose offset is the code itself, so key k is byte k of the
// 256-byte state. Every entry is optional.
constexpr std::array<DIOBJECTDATAFORMAT, 256> KeyboardObjects()
{
    std::array<DIOBJECTDATAFORMAT, 256> objects = {};
    for (DWORD key = 0; key < 256; ++key)
        objects[key] = {&GUID_Key, key, DIDFT_BUTTON | DIDFT_OPTIONAL | DIDFT_MAKEINSTANCE(key), 0};
    return objects;
}

// X, Y and Z axes come first, then Buttons buttons from DIMOFS_BUTTON0 on. Z and every button from
// the third on are optional, so only X, Y and the first two buttons are required. Buttons = 4
// gives 7 entries and 8 gives 11.
template <int Buttons>
constexpr std::array<DIOBJECTDATAFORMAT, 3 + Buttons> MouseObjects()
{
    std::array<DIOBJECTDATAFORMAT, 3 + Buttons> objects = {};
    objects[0] = {&GUID_XAxis, DIMOFS_X, DIDFT_AXIS | DIDFT_MAKEINSTANCE(0), 0};
    objects[1] = {&GUID_YAxis, DIMOFS_Y, DIDFT_AXIS | DIDFT_MAKEINSTANCE(1), 0};
    objects[2] = {&GUID_ZAxis, DIMOFS_Z, DIDFT_AXIS | DIDFT_OPTIONAL | DIDFT_MAKEINSTANCE(2), 0};
    for (int b = 0; b < Buttons; ++b) {
        DWORD optional = b >= 2 ? DIDFT_OPTIONAL : 0;
        objects[3 + b] = {&GUID_Button, (DWORD)(DIMOFS_BUTTON0 + b), DIDFT_BUTTON | optional | DIDFT_MAKEINSTANCE(b), 0};
    }
    return objects;
}

// The arrays have static storage, so the data formats below can keep pointers into them.
constexpr auto kKeyboardObjects = KeyboardObjects();
constexpr auto kMouseObjects = MouseObjects<4>();
constexpr auto kMouse2Objects = MouseObjects<8>();

// Counts SDL focus-lost window events since start; read through dinput7::FocusLosses.
uint64_t g_focusLosses = 0;

int FocusWatch(void*, SDL_Event* e)
{
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        ++g_focusLosses;
    return 1;
}

class DirectInput final : public IDirectInput7A {
public:
    DirectInput() { dinput7::CountLive(1); }

    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        return dinput7::QueryOwnInterface(this, IID_IDirectInput7A, iid, out);
    }

    ULONG AddRef() override { return ++refs_; }

    // Deletes the object when the count reaches zero and takes back the CountLive(1) of the
    // constructor.
    ULONG Release() override
    {
        ULONG left = --refs_;
        if (left == 0) {
            dinput7::CountLive(-1);
            delete this;
        }
        return left;
    }

    // The name given to dinput7::Call is "unknown" for any GUID other than the two system devices.
    // The checks run in this order: a null out fails first, then *out is cleared so each later
    // failure leaves it null, then aggregation, the device GUID and the interface are checked
    // before a device is made.
    HRESULT CreateDeviceEx(REFGUID device, REFIID iid, void** out, void* outer) override
    {
        bool keyboard = device == GUID_SysKeyboard;
        const char* name = keyboard ? "SysKeyboard" : device == GUID_SysMouse ? "SysMouse" : "unknown";
        return dinput7::Call("CreateDeviceEx", name, [&]() -> HRESULT {
            if (!out)
                return DIERR_INVALIDPARAM;
            *out = nullptr;
            if (outer)
                return DIERR_NOAGGREGATION;
            if (!keyboard && !(device == GUID_SysMouse))
                return DIERR_DEVICENOTREG;
            if (!(iid == IID_IDirectInputDevice7A))
                return DIERR_NOINTERFACE;
            IDirectInputDevice7A* created = dinput7::NewDevice(this, keyboard);
            if (!created)
                return DIERR_OUTOFMEMORY;
            *out = created;
            return DI_OK;
        });
    }

private:
    // Starts at 1 for the reference handed to the caller.
    ULONG refs_ = 1;
};

} // namespace

// The keyboard state is 256 bytes, one for each key object; the mouse formats use the size of
// their state structures.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS, 256,
                                     (DWORD)kKeyboardObjects.size(), kKeyboardObjects.data()};
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS,
                                  sizeof(DIMOUSESTATE), (DWORD)kMouseObjects.size(), kMouseObjects.data()};
const DIDATAFORMAT c_dfDIMouse2 = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS,
                                   sizeof(DIMOUSESTATE2), (DWORD)kMouse2Objects.size(), kMouse2Objects.data()};

namespace dinput7 {

uint64_t FocusLosses() { return g_focusLosses; }

void WatchFocus()
{
    // Re-registered each time: SDL forgets its watchers when its event part is shut down.
    SDL_DelEventWatch(FocusWatch, nullptr);
    // Deleting first keeps the watcher from being added twice while SDL still holds it.
    SDL_AddEventWatch(FocusWatch, nullptr);
}

} // namespace dinput7

// The version is formatted as hex for the label given to dinput7::Call; instance is not used. Only
// DIRECTINPUT_VERSION exactly is accepted: a higher one fails with DIERR_OLDDIRECTINPUTVERSION and
// a lower one with DIERR_BETADIRECTINPUTVERSION.
HRESULT DirectInputCreateEx(HINSTANCE instance, DWORD version, REFIID iid, void** out, void* outer)
{
    (void)instance;
    char args[32];
    snprintf(args, sizeof(args), "0x%04X", (unsigned)version);
    return dinput7::Call("DirectInputCreateEx", args, [&]() -> HRESULT {
        if (!out)
            return DIERR_INVALIDPARAM;
        *out = nullptr;
        if (outer)
            return DIERR_NOAGGREGATION;
        if (version > DIRECTINPUT_VERSION)
            return DIERR_OLDDIRECTINPUTVERSION;
        if (version < DIRECTINPUT_VERSION)
            return DIERR_BETADIRECTINPUTVERSION;
        if (!(iid == IID_IDirectInput7A))
            return DIERR_NOINTERFACE;
        DirectInput* created = new (std::nothrow) DirectInput;
        if (!created)
            return DIERR_OUTOFMEMORY;
        // Registered only after the object exists, so each successful creation puts the focus
        // watcher back in place.
        dinput7::WatchFocus();
        *out = static_cast<IDirectInput7A*>(created);
        return DI_OK;
    });
}
