// One DirectInput device of the input plug-in, the base of its keyboard and
// mouse: creation on the DirectInput object, reading with re-acquisition, and
// the listener that receives the device's events.
#pragma once

#include "devices/CKEMInputDevice.h"
#include "platform/dinput7/DInput7.h"

#include <functional>

class CKEMDeviceDI7 {
public:
    CKEMDeviceDI7() {}
    // Unacquires and releases the DirectInput device.
    virtual ~CKEMDeviceDI7();

    // Binds the device to the DirectInput object (kept, not owned) and the window; 0.
    virtual HRESULT Init(LPDIRECTINPUT7 directInput, HWND window, int id);
    // Creates and acquires the platform device; the platform's error, or 0.
    virtual HRESULT Create() = 0;
    // Reads the device's new state; events are sent afterwards, by the owner.
    virtual HRESULT Update() = 0;
    virtual void Release();

    void SetListener(CKEMInputListener* listener) { listener_ = listener; }

    CKEMDeviceDI7(const CKEMDeviceDI7&) = delete;
    CKEMDeviceDI7& operator=(const CKEMDeviceDI7&) = delete;

protected:
    // Releases the previous device, then CreateDeviceEx, SetDataFormat, SetCooperativeLevel.
    HRESULT CreateDevice(REFGUID which, const DIDATAFORMAT* format, DWORD cooperation);

    // Runs `read`; lost input is acquired again. *fresh tells whether `read` delivered new data:
    // a successful re-acquisition reports success without any.
    HRESULT ReadAcquiring(const std::function<HRESULT()>& read, bool* fresh);

    void Send(int action, int code, float x, float y);

    int id_ = 0; // 0 keyboard, 1 mouse
    LPDIRECTINPUT7 directInput_ = nullptr;
    LPDIRECTINPUTDEVICE7 device_ = nullptr;
    HWND window_ = nullptr;
    CKEMInputListener* listener_ = nullptr;
};
