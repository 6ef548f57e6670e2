// The input plug-in's device: a keyboard and a mouse over DirectInput 7,
// handed out by CreateInputDevice. The plug-in does not log.
#pragma once

#include "CKEMKeyboardDI7.h"
#include "CKEMMouseDI7.h"

class CKEMInputDeviceDI7 : public CKEMInputDevice {
public:
    CKEMInputDeviceDI7() {}
    ~CKEMInputDeviceDI7() override;

    int Init(HINSTANCE instance, HWND window, int fullScreen, int useCursor, const RECT* clip) override;
    int Update() override;
    void Release() override;
    void SetFullscreen(int fullScreen) override;
    void SetListener(CKEMInputListener* listener) override;
    int IsInitialized() override { return initialized_; }

    int IsDown(int device, int code) override;
    int IsPressed(int device, int code) override;
    int IsReleased(int device, int code) override;

    int GetMousePosition(int device, float* x, float* y) override;
    int SetMousePosition(int device, float x, float y) override;
    int SetMouseRect(const RECT* clip) override;
    int GetWheel(float* out) override;
    int GetWheelDelta(float* out) override;

private:
    // Down now (now) or before the last update (!now), for either device.
    bool Down(int device, int code, bool now) const;

    HINSTANCE instance_ = nullptr;
    LPDIRECTINPUT7 directInput_ = nullptr;
    HWND window_ = nullptr;
    CKEMKeyboardDI7* keyboard_ = nullptr;
    CKEMMouseDI7* mouse_ = nullptr;
    int initialized_ = 0;
    // Kept for a keyboard and mouse made after the listener was set.
    CKEMInputListener* listener_ = nullptr;
};
