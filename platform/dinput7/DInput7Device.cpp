// Keyboard and mouse devices over the Win32 stand-in's event hub.
//
// A device's objects are numbered: the keyboard's 256 keys by DIK_ code; the
// mouse's X, Y and Z axes as 0, 1, 2 and its buttons 0 to 7 as 3 to 10. The
// application's data format maps each object to an offset in its own record.
#include "DInput7Internal.h"
#include "TestHooks.h"

#include "platform/win32/EventHub.h"
#include "platform/win32/Win32.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <new>
#include <vector>

namespace {

constexpr int kMouseAxes = 3;
constexpr int kMouseButtons = 8;
constexpr int kMouseObjects = kMouseAxes + kMouseButtons;
constexpr int kKeys = 256;
constexpr int kHubBatch = 64;

class Device;
// Every device adds itself here in its constructor and removes itself in its destructor, so the
// test hooks can reach all live devices; the entries hold no references.
std::vector<Device*> g_devices;
// Set by DInput7Hook_HoldKeyboard; while true, NoticeLoss drops any acquired keyboard and Acquire
// refuses every keyboard.
bool g_keyboardHeld = false;

// Each test accepts either bit of its pair, so MatchObject checks both to reject a type that
// claims to be an axis and a button at once.
bool IsAxis(DWORD type) { return (type & DIDFT_AXIS) != 0; }
bool IsButton(DWORD type) { return (type & DIDFT_BUTTON) != 0; }

// One class serves both kinds, fixed by keyboard_ at construction; every API method goes through
// Run so queued test results and tracing apply, and mouse reads pull hub events lazily through
// Intake.
class Device final : public IDirectInputDevice7A {
public:
    // Starts with one reference, a reference held on the DirectInput object, every object
    // unmapped, no format and the non-exclusive background level.
    Device(IDirectInput7A* owner, bool keyboard) : owner_(owner), keyboard_(keyboard)
    {
        owner_->AddRef();
        offsets_.assign(keyboard ? kKeys : kMouseObjects, -1);
        g_devices.push_back(this);
        dinput7::CountLive(1);
    }

    // Reached from Release when the count hits zero; it drops the owner reference the constructor
    // took.
    ~Device()
    {
        g_devices.erase(std::find(g_devices.begin(), g_devices.end(), this));
        owner_->Release();
        dinput7::CountLive(-1);
    }

    bool IsKeyboard() const { return keyboard_; }
    bool IsAcquired() const { return acquired_; }

    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        return dinput7::QueryOwnInterface(this, IID_IDirectInputDevice7A, iid, out);
    }

    ULONG AddRef() override { return ++refs_; }

    ULONG Release() override
    {
        // The count after the decrement is returned; at 0 the object is already deleted and must
        // not be touched.
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT SetDataFormat(const DIDATAFORMAT* format) override
    {
        // The name only labels the trace; standard and custom formats are validated alike by
        // ApplyFormat.
        const char* name = format == &c_dfDIKeyboard ? "keyboard"
                         : format == &c_dfDIMouse    ? "mouse"
                         : format == &c_dfDIMouse2   ? "mouse2"
                                                     : "custom";
        return Run("SetDataFormat", name, [&] { return ApplyFormat(format); });
    }

    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override
    {
        char args[24];
        snprintf(args, sizeof(args), "0x%X", (unsigned)flags);
        return Run("SetCooperativeLevel", args, [&]() -> HRESULT {
            if (acquired_)
                return DIERR_ACQUIRED;
            // Exactly one bit of each pair must be set, and nothing above 0x1F: 0x6
            // (non-exclusive, foreground) passes, 0x3 (both exclusive and non-exclusive) or 0x2
            // (no foreground/background bit) fails.
            bool exclusive = flags & DISCL_EXCLUSIVE, shared = flags & DISCL_NONEXCLUSIVE;
            bool foreground = flags & DISCL_FOREGROUND, background = flags & DISCL_BACKGROUND;
            if (exclusive == shared || foreground == background || (flags & ~0x1Fu))
                return DIERR_INVALIDPARAM;
            if (!IsWindow(window))
                return DIERR_INVALIDPARAM;
            if (keyboard_ && exclusive && background)
                return DIERR_UNSUPPORTED; // nobody may keep the whole keyboard from the desk
            // Window and flags change only on success; a rejected call leaves the previous level
            // in force.
            window_ = window;
            cooperation_ = flags;
            return DI_OK;
        });
    }

    HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override
    {
        bool bufferSize = property == DIPROP_BUFFERSIZE;
        std::string args = bufferSize ? "BUFFERSIZE" : "unknown";
        // The trace shows the size only when the header has a DIPROPDWORD's size; the body checks
        // the header again.
        if (bufferSize && header && header->dwSize == sizeof(DIPROPDWORD))
            args += ", " + std::to_string(reinterpret_cast<const DIPROPDWORD*>(header)->dwData);
        return Run("SetProperty", args, [&]() -> HRESULT {
            // The header is checked before the property kind, so a bad header gives
            // DIERR_INVALIDPARAM even for an unknown property.
            if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER))
                return DIERR_INVALIDPARAM;
            if (!bufferSize)
                return DIERR_UNSUPPORTED;
            if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE || header->dwObj != 0)
                return DIERR_INVALIDPARAM;
            if (acquired_)
                return DIERR_ACQUIRED;
            // Zero turns buffering off: Record stops queuing and GetDeviceData answers
            // DIERR_NOTBUFFERED.
            bufferSize_ = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
            return DI_OK;
        });
    }

    HRESULT Acquire() override
    {
        return Run("Acquire", "", [&]() -> HRESULT {
            if (!formatSet_)
                return DIERR_INVALIDPARAM;
            // Run before the already-acquired test, so a device that lost the focus since its
            // acquisition is dropped and acquired afresh instead of answering DI_NOEFFECT; lost_
            // is cleared below, so that loss is never reported.
            NoticeLoss();
            if (acquired_)
                return DI_NOEFFECT;
            if ((cooperation_ & DISCL_FOREGROUND) && !(IsWindow(window_) && Win32Hub_AppActive()))
                return DIERR_OTHERAPPHASPRIO;
            if (keyboard_ && g_keyboardHeld)
                return DIERR_OTHERAPPHASPRIO;
            // focusLosses_ snapshots the count here, letting NoticeLoss see a focus loss later
            // even after the focus returned.
            dinput7::WatchFocus();
            acquired_ = true;
            lost_ = false;
            focusLosses_ = dinput7::FocusLosses();
            hubPosition_ = Win32Hub_MouseSequenceEnd(); // only what happens from now on
            pending_.clear();
            overflowed_ = false;
            std::fill(std::begin(motion_), std::end(motion_), 0);
            // Buttons already down are taken from the hub's mask so the first state is right; SDL
            // button n is bit n-1, so SDL button 1 reads bit 0.
            uint32_t held = Win32Hub_MouseButtons();
            for (int sdl = 1; sdl <= 32; ++sdl) {
                int b = dinput7::ButtonFromSdl(sdl);
                if (b >= 0)
                    buttons_[b] = (held & (1u << (sdl - 1))) ? 0x80 : 0;
            }
            return DI_OK;
        });
    }

    HRESULT Unacquire() override
    {
        return Run("Unacquire", "", [&]() -> HRESULT {
            // lost_ is cleared too, so after Unacquire a read reports DIERR_NOTACQUIRED, not a
            // pending DIERR_INPUTLOST.
            if (!acquired_)
                return DI_NOEFFECT;
            acquired_ = false;
            lost_ = false;
            pending_.clear();
            return DI_OK;
        });
    }

    HRESULT GetDeviceState(DWORD size, LPVOID data) override
    {
        return Run("GetDeviceState", std::to_string(size), [&]() -> HRESULT {
            // size must equal the format's dwDataSize exactly; a larger buffer is rejected too.
            if (!data || !formatSet_ || size != dataSize_)
                return DIERR_INVALIDPARAM;
            HRESULT hr = CheckAcquired();
            if (FAILED(hr))
                return hr;
            BYTE* out = static_cast<BYTE*>(data);
            // Bytes no object maps to stay zero.
            memset(out, 0, size);
            if (keyboard_)
                ReadKeys(out);
            else
                ReadMouseState(out);
            return DI_OK;
        });
    }

    HRESULT GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* records, LPDWORD count, DWORD flags) override
    {
        return Run("GetDeviceData", count ? std::to_string(*count) : "null", [&]() -> HRESULT {
            // Only 16-byte records and DIGDD_PEEK are accepted; buffering is checked before the
            // device kind, so an unbuffered keyboard gets DIERR_NOTBUFFERED.
            if (recordSize != sizeof(DIDEVICEOBJECTDATA) || !count || (flags & ~(DWORD)DIGDD_PEEK))
                return DIERR_INVALIDPARAM;
            if (bufferSize_ == 0)
                return DIERR_NOTBUFFERED;
            if (keyboard_)
                return DIERR_UNSUPPORTED; // the hub keeps the key state, not key events
            HRESULT hr = CheckAcquired();
            if (FAILED(hr)) {
                *count = 0;
                return hr;
            }
            // Hub events are taken first so the read includes everything gathered up to now.
            Intake();
            // Asking for 2 with 5 pending copies the 2 oldest and leaves 3; asking for 0 takes
            // none but still reports and clears an overflow.
            DWORD n = std::min<DWORD>(*count, (DWORD)pending_.size());
            if (records)
                std::copy(pending_.begin(), pending_.begin() + n, records);
            // A null records pointer without DIGDD_PEEK just discards the n oldest records.
            if (!(flags & DIGDD_PEEK))
                pending_.erase(pending_.begin(), pending_.begin() + n);
            *count = n;
            // The overflow is reported once, by whichever read comes next, a peek included.
            bool overflowed = overflowed_;
            overflowed_ = false;
            return overflowed ? DI_BUFFEROVERFLOW : DI_OK;
        });
    }

    // The acquisition ends as if another program had taken the device.
    void Lose()
    {
        // lost_ makes the next read report DIERR_INPUTLOST once; pending records are dropped with
        // the acquisition.
        if (!acquired_)
            return;
        acquired_ = false;
        lost_ = true;
        pending_.clear();
    }

    // A record reported by the driver (test hook), after what the hub already holds.
    void Inject(int object, LONG value)
    {
        // A foreground device that lost the focus is dropped first and gets no record.
        NoticeLoss();
        if (!acquired_)
            return;
        Intake();
        // The time comes from SDL_GetTicks in milliseconds; the record updates the immediate state
        // as well as the buffer.
        Record(object, value, SDL_GetTicks(), (DWORD)Win32Hub_MouseSequenceEnd());
    }

private:
    HRESULT Run(const char* call, const std::string& args, const std::function<HRESULT()>& body)
    {
        // Trace arguments start with the device kind, for example "mouse, 16".
        return dinput7::Call(call, std::string(keyboard_ ? "keyboard" : "mouse") + (args.empty() ? "" : ", ") + args,
                             body);
    }

    // The device object a format entry names, or -1.
    int MatchObject(const DIOBJECTDATAFORMAT& entry) const
    {
        // The instance sits in bits 8 to 23 of dwType: DIDFT_BUTTON | DIDFT_MAKEINSTANCE(0x1E)
        // names key DIK_A.
        int instance = DIDFT_GETINSTANCE(entry.dwType);
        if (keyboard_) {
            // Keyboard entries must be button-only with an instance below 256 and a null or
            // GUID_Key guid.
            if (!IsButton(entry.dwType) || IsAxis(entry.dwType) || instance >= kKeys)
                return -1;
            return !entry.pguid || *entry.pguid == GUID_Key ? instance : -1;
        }
        // A mouse axis instance must agree with its guid when one is given: instance 1 accepts
        // only GUID_YAxis.
        if (IsAxis(entry.dwType) && !IsButton(entry.dwType) && instance < kMouseAxes) {
            const GUID* axes[] = {&GUID_XAxis, &GUID_YAxis, &GUID_ZAxis};
            return !entry.pguid || *entry.pguid == *axes[instance] ? instance : -1;
        }
        // Button instance n becomes object 3 + n, so instance 2 is object 5.
        if (IsButton(entry.dwType) && !IsAxis(entry.dwType) && instance < kMouseButtons)
            return !entry.pguid || *entry.pguid == GUID_Button ? kMouseAxes + instance : -1;
        return -1;
    }

    HRESULT ApplyFormat(const DIDATAFORMAT* format)
    {
        if (acquired_)
            return DIERR_ACQUIRED;
        if (!format || format->dwSize != sizeof(DIDATAFORMAT) || format->dwObjSize != sizeof(DIOBJECTDATAFORMAT) ||
            format->dwDataSize % 4 != 0 || (format->dwNumObjs && !format->rgodf))
            return DIERR_INVALIDPARAM;
        if (!keyboard_ && (format->dwFlags & DIDF_ABSAXIS))
            return DIERR_UNSUPPORTED; // the mouse reports movement only
        // Built aside and committed only when every entry passes, so a rejected format leaves the
        // previous mapping, size and formatSet_ unchanged.
        std::vector<int> offsets(offsets_.size(), -1);
        for (DWORD i = 0; i < format->dwNumObjs; ++i) {
            const DIOBJECTDATAFORMAT& entry = format->rgodf[i];
            int object = MatchObject(entry);
            // An entry naming no object of this device, or one an earlier entry already mapped, is
            // skipped when optional and otherwise rejects the whole format.
            if (object < 0 || offsets[object] >= 0) {
                if (entry.dwType & DIDFT_OPTIONAL)
                    continue;
                return DIERR_INVALIDPARAM;
            }
            bool axis = !keyboard_ && object < kMouseAxes;
            DWORD width = axis ? 4 : 1;
            // Axes take an aligned 4-byte LONG, keys and buttons one byte, inside the record: with
            // dwDataSize 16 an axis at offset 12 fits, one at 16 does not.
            if ((axis && entry.dwOfs % 4 != 0) || entry.dwOfs + width > format->dwDataSize)
                return DIERR_INVALIDPARAM;
            offsets[object] = (int)entry.dwOfs;
        }
        offsets_ = offsets;
        dataSize_ = format->dwDataSize;
        formatSet_ = true;
        return DI_OK;
    }

    // A foreground device loses its acquisition with the focus, even if the focus came back since.
    void NoticeLoss()
    {
        if (!acquired_)
            return;
        // A held keyboard is lost whatever its level; the focus checks apply only to foreground
        // devices, and a changed loss count drops it even while the application is active again.
        bool gone = keyboard_ && g_keyboardHeld;
        if (cooperation_ & DISCL_FOREGROUND)
            gone = gone || !IsWindow(window_) || !Win32Hub_AppActive() || dinput7::FocusLosses() != focusLosses_;
        if (gone)
            Lose();
    }

    HRESULT CheckAcquired()
    {
        NoticeLoss();
        if (acquired_)
            return DI_OK;
        // lost_ is cleared once reported, so DIERR_INPUTLOST appears once, then DIERR_NOTACQUIRED.
        if (lost_) {
            lost_ = false;
            return DIERR_INPUTLOST;
        }
        return DIERR_NOTACQUIRED;
    }

    void ReadKeys(BYTE* out) const
    {
        // The hub's state is indexed by SDL scancode; each held scancode with a DIK_ code sets
        // 0x80 at that key's mapped offset.
        const uint8_t* held = Win32Hub_KeyboardState();
        for (int scancode = 0; scancode < 512; ++scancode) {
            BYTE key = held[scancode] ? dinput7::DikFromScancode(scancode) : 0;
            if (key && offsets_[key] >= 0)
                out[offsets_[key]] = 0x80;
        }
    }

    void ReadMouseState(BYTE* out)
    {
        // Intake first, so buttons give the current state and axes the summed movement of all hub
        // events.
        Intake();
        for (int axis = 0; axis < kMouseAxes; ++axis)
            if (offsets_[axis] >= 0)
                memcpy(out + offsets_[axis], &motion_[axis], sizeof(LONG));
        for (int b = 0; b < kMouseButtons; ++b)
            if (offsets_[kMouseAxes + b] >= 0)
                out[offsets_[kMouseAxes + b]] = buttons_[b];
        std::fill(std::begin(motion_), std::end(motion_), 0); // axes report movement since the last state
    }

    // One object's change: kept for the immediate state and, when buffered, as a record.
    void Record(int object, LONG value, DWORD time, DWORD sequence)
    {
        if (object < 0 || object >= kMouseObjects)
            return;
        // Axes accumulate: motions of 3 and -1 give lX 2 in the next state; buttons keep only the
        // latest byte.
        if (object < kMouseAxes)
            motion_[object] += value;
        else
            buttons_[object - kMouseAxes] = (BYTE)value;
        // The immediate state is updated even when the object is unmapped or buffering is off; the
        // mapped offset becomes the record's dwOfs.
        if (bufferSize_ == 0 || offsets_[object] < 0)
            return;
        pending_.push_back({(DWORD)offsets_[object], (DWORD)value, time, sequence});
    }

    // Moves the mouse events the hub gathered since the last look into this device.
    void Intake()
    {
        if (keyboard_)
            return;
        if (Win32Hub_MouseSequenceEnd() - hubPosition_ > 4096)
            overflowed_ = true; // the hub's ring dropped events this device never saw
        Win32HubMouseEvent events[kHubBatch];
        int n;
        // hubPosition_ is passed by address so each batch continues where the last stopped; the
        // loop runs until the hub returns none.
        while ((n = Win32Hub_ReadMouseEvents(&hubPosition_, events, kHubBatch)) > 0) {
            for (int i = 0; i < n; ++i) {
                const Win32HubMouseEvent& e = events[i];
                DWORD sequence = (DWORD)e.sequence;
                switch (e.kind) {
                case Win32HubMouseEvent::Motion:
                    // Zero components are skipped; a diagonal motion gives two records with the
                    // same sequence.
                    if (e.dx)
                        Record(0, e.dx, e.timeMs, sequence);
                    if (e.dy)
                        Record(1, e.dy, e.timeMs, sequence);
                    break;
                case Win32HubMouseEvent::Wheel:
                    if (e.wheel)
                        Record(2, e.wheel * WHEEL_DELTA, e.timeMs, sequence);
                    break;
                case Win32HubMouseEvent::Button: {
                    int b = dinput7::ButtonFromSdl(e.button);
                    // SDL buttons without a DirectInput number are dropped.
                    if (b >= 0)
                        Record(kMouseAxes + b, e.down ? 0x80 : 0, e.timeMs, sequence);
                    break;
                }
                default:
                    break;
                }
            }
        }
    }

    IDirectInput7A* owner_;
    bool keyboard_;
    ULONG refs_ = 1;
    std::vector<int> offsets_; // per device object: offset in the application's record, or -1
    bool formatSet_ = false;
    DWORD dataSize_ = 0;
    HWND window_ = nullptr;
    // The level a device has until SetCooperativeLevel succeeds.
    DWORD cooperation_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    DWORD bufferSize_ = 0;
    bool acquired_ = false;
    bool lost_ = false; // a loss not yet reported to a read
    // Focus-loss count at the last Acquire; any difference means the focus was lost while
    // acquired.
    uint64_t focusLosses_ = 0;
    // Hub mouse sequence position read up to.
    uint64_t hubPosition_ = 0;
    // Buffered records, oldest first; emptied on Acquire, Unacquire and loss.
    std::deque<DIDEVICEOBJECTDATA> pending_;
    // Cleared by the next GetDeviceData, which reports it.
    bool overflowed_ = false;
    // Movement summed since the last Acquire or GetDeviceState.
    LONG motion_[kMouseAxes] = {};
    BYTE buttons_[kMouseButtons] = {};
};

} // namespace

namespace dinput7 {

IDirectInputDevice7A* NewDevice(IDirectInput7A* owner, bool keyboard)
{
    // Yields null instead of throwing when allocation fails; only a constructed device is
    // registered.
    return new (std::nothrow) Device(owner, keyboard);
}

} // namespace dinput7

void DInput7Hook_TakeKeyboard()
{
    // Lose ignores keyboards that are not acquired.
    for (Device* d : g_devices)
        if (d->IsKeyboard())
            d->Lose();
}

void DInput7Hook_HoldKeyboard(bool held)
{
    // Letting go only clears the flag; keyboards lost earlier must be acquired again.
    g_keyboardHeld = held;
    if (held)
        DInput7Hook_TakeKeyboard();
}

void DInput7Hook_InjectMouse(DWORD offset, LONG data)
{
    int object;
    // Standard offsets map to objects: X 0 to 0, Z 8 to 2, DIMOFS_BUTTON3 15 to 6; others, such as
    // 2 or 20, do nothing.
    if (offset <= DIMOFS_Z && offset % 4 == 0)
        object = (int)(offset / 4);
    else if (offset >= DIMOFS_BUTTON0 && offset <= DIMOFS_BUTTON7)
        object = kMouseAxes + (int)(offset - DIMOFS_BUTTON0);
    else
        return;
    for (Device* d : g_devices)
        if (!d->IsKeyboard())
            d->Inject(object, data);
}
