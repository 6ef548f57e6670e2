// The keyboard-and-mouse device that the input plug-in hands out from its one
// export, CreateInputDevice. The game polls it once per drawn frame; during
// Update it reports every key or button edge and every mouse move to its one
// listener, and between updates the game asks it for key, button and mouse
// states directly. This header is a contract shared by the program and the
// plug-in: slot order and record layouts must not change.
#pragma once

#include "devices/CKEMPluginExport.h"
#include "platform/win32/Win32Types.h"

#include <cstddef>
#include <cstdint>

// Values of CKEMInputEvent::device and of the device argument of the queries.
enum : int32_t {
    CKEM_INPUT_KEYBOARD = 0,
    CKEM_INPUT_MOUSE = 1,
};

// Values of CKEMInputEvent::action (1 is never sent).
enum : int32_t {
    CKEM_INPUT_PRESSED = 0,
    CKEM_INPUT_RELEASED = 2,
    CKEM_INPUT_MOVED = 3,
};

// One keyboard or mouse event. It lives only for the listener call; the
// listener may change it (the input manager writes the command into it).
struct CKEMInputEvent {
    int32_t device;   // CKEM_INPUT_KEYBOARD or CKEM_INPUT_MOUSE
    int32_t action;   // CKEM_INPUT_PRESSED, CKEM_INPUT_RELEASED or CKEM_INPUT_MOVED
    int32_t code;     // scan code 0..255 (1 Escape, 28 Enter, 57 Space, 200 Up...), mouse button 0..7, 0 for a move
    float x;          // mouse events: position in client pixels after the update; 0 for keys
    float y;
    int32_t command;  // 0 from the device; the input manager stamps it from its bindings
};
static_assert(sizeof(CKEMInputEvent) == 24, "CKEMInputEvent is six 32-bit fields");
static_assert(offsetof(CKEMInputEvent, device) == 0 && offsetof(CKEMInputEvent, action) == 4 &&
              offsetof(CKEMInputEvent, code) == 8 && offsetof(CKEMInputEvent, x) == 12 &&
              offsetof(CKEMInputEvent, y) == 16 && offsetof(CKEMInputEvent, command) == 20,
              "CKEMInputEvent field order");

// Receiver of the device's events (the input manager, and after it the interface manager).
class CKEMInputListener {
public:
    virtual ~CKEMInputListener() {}
    // Called from CKEMInputDevice::Update for each event; the event may be changed.
    virtual void OnInput(CKEMInputEvent* event) = 0;
};

class CKEMInputDevice {
public:
    // Deletes mouse and keyboard and releases the platform input.
    virtual ~CKEMInputDevice() {}

    // Sets up keyboard and mouse. clip (client pixels, or null) bounds the mouse
    // position. Returns 0 or the platform's error unchanged.
    virtual int Init(HINSTANCE instance, HWND window, int fullScreen, int useCursor, const RECT* clip) = 0;
    // Reads the keyboard, then the mouse (the first error is returned before any
    // event is sent), then sends keyboard events, then mouse events to the listener.
    virtual int Update() = 0;
    virtual void Release() = 0;
    // Full screen takes the cursor position as it is; a window converts it to client coordinates.
    virtual void SetFullscreen(int fullScreen) = 0;
    // The one listener of keyboard and mouse; null sends nothing.
    virtual void SetListener(CKEMInputListener* listener) = 0;
    virtual int IsInitialized() = 0;

    // Key (device 0, code 0..255) or button (device 1, code 0..7) states; any other device gives 0.
    virtual int IsDown(int device, int code) = 0;
    // Down now and not before the last Update.
    virtual int IsPressed(int device, int code) = 0;
    // Up now and down before the last Update.
    virtual int IsReleased(int device, int code) = 0;

    // device must be 1 (the mouse), else E_FAIL.
    virtual int GetMousePosition(int device, float* x, float* y) = 0;
    // device 1 only, else E_FAIL; sets the current and the previous position.
    virtual int SetMousePosition(int device, float x, float y) = 0;
    virtual int SetMouseRect(const RECT* clip) = 0;
    // Wheel notches since Init, and of the last Update (positive away from the user).
    virtual int GetWheel(float* out) = 0;
    virtual int GetWheelDelta(float* out) = 0;

protected:
    CKEMInputDevice() {}
    CKEMInputDevice(const CKEMInputDevice&) = delete;
    CKEMInputDevice& operator=(const CKEMInputDevice&) = delete;
};

// The input plug-in's one export, found with GetProcAddress(module, "CreateInputDevice"):
// no arguments, a new device or null. The caller deletes it through its destructor.
CKEM_PLUGIN_EXPORT CKEMInputDevice* CreateInputDevice();
typedef CKEMInputDevice* (*CKEMCreateInputDeviceFunc)();
