/*
 * The DirectInput 7 input device of the plug-in. Init creates the DirectInput object and then a
 * keyboard and a mouse that share it and the window. Update reads both devices and only then lets
 * each send its events, and Release tears everything down. The listener is kept here and handed to
 * each device, so it can be set before or after Init. Key queries compare the state read by the
 * latest Update with the one before it.
 */
#include "CKEMInputDeviceDI7.h"

#include <new>

// Because of nothrow, a failed allocation gives null instead of throwing.
CKEMInputDevice* CreateInputDevice() { return new (std::nothrow) CKEMInputDeviceDI7; }

CKEMInputDeviceDI7::~CKEMInputDeviceDI7() { CKEMInputDeviceDI7::Release(); }

int CKEMInputDeviceDI7::Init(HINSTANCE instance, HWND window, int fullScreen, int useCursor, const RECT* clip)
{
    // Init can run again: any earlier devices and DirectInput object are freed first.
    Release();
    instance_ = instance;
    window_ = window;
    HRESULT hr = DirectInputCreateEx(instance, DIRECTINPUT_VERSION, IID_IDirectInput7A, (void**)&directInput_, nullptr);
    if (FAILED(hr))
        return hr;
    // listener_ is handed on here, so a listener set before Init reaches both devices.
    keyboard_ = new CKEMKeyboardDI7;
    keyboard_->Init(directInput_, window, CKEM_INPUT_KEYBOARD);
    keyboard_->SetListener(listener_);
    mouse_ = new CKEMMouseDI7(fullScreen, useCursor);
    mouse_->Init(directInput_, window, CKEM_INPUT_MOUSE);
    mouse_->SetListener(listener_);
    // After a failed Create both devices stay allocated and initialized_ stays 0. The next Init,
    // Release or the destructor frees them.
    hr = keyboard_->Create();
    if (FAILED(hr))
        return hr;
    hr = mouse_->Create();
    if (FAILED(hr))
        return hr;
    if (clip)
        mouse_->SetClip(*clip);
    initialized_ = 1;
    return hr;
}

int CKEMInputDeviceDI7::Update()
{
    if (!keyboard_ || !mouse_)
        return E_FAIL;
    // Both reads must succeed before either device sends anything, so a failed read sends no
    // events from either device for this update.
    HRESULT hr = keyboard_->Update();
    if (FAILED(hr))
        return hr;
    hr = mouse_->Update();
    if (FAILED(hr))
        return hr;
    keyboard_->SendEvents();
    mouse_->SendEvents();
    return S_OK;
}

void CKEMInputDeviceDI7::Release()
{
    delete mouse_;
    mouse_ = nullptr;
    delete keyboard_;
    keyboard_ = nullptr;
    if (directInput_)
        directInput_->Release();
    directInput_ = nullptr;
    initialized_ = 0;
}

void CKEMInputDeviceDI7::SetFullscreen(int fullScreen)
{
    if (mouse_)
        mouse_->SetFullScreen(fullScreen);
}

void CKEMInputDeviceDI7::SetListener(CKEMInputListener* listener)
{
    listener_ = listener;
    if (keyboard_)
        keyboard_->SetListener(listener);
    if (mouse_)
        mouse_->SetListener(listener);
}

// now picks the current state, otherwise the previous update's state. An unknown device, or one
// not yet created, reads as up.
bool CKEMInputDeviceDI7::Down(int device, int code, bool now) const
{
    if (device == CKEM_INPUT_KEYBOARD && keyboard_)
        return now ? keyboard_->IsDown(code) : keyboard_->WasDown(code);
    if (device == CKEM_INPUT_MOUSE && mouse_)
        return now ? mouse_->IsDown(code) : mouse_->WasDown(code);
    return false;
}

int CKEMInputDeviceDI7::IsDown(int device, int code) { return Down(device, code, true); }

// For example, a key down now but up at the previous update gives 1, while a key held through both
// gives 0.
int CKEMInputDeviceDI7::IsPressed(int device, int code) { return Down(device, code, true) && !Down(device, code, false); }

int CKEMInputDeviceDI7::IsReleased(int device, int code) { return !Down(device, code, true) && Down(device, code, false); }

int CKEMInputDeviceDI7::GetMousePosition(int device, float* x, float* y)
{
    // The device check comes first, so a call for the keyboard gets E_FAIL even with null
    // pointers.
    if (device != CKEM_INPUT_MOUSE || !mouse_)
        return E_FAIL;
    if (!x || !y)
        return E_INVALIDARG;
    mouse_->GetPosition(x, y);
    return S_OK;
}

int CKEMInputDeviceDI7::SetMousePosition(int device, float x, float y)
{
    if (device != CKEM_INPUT_MOUSE || !mouse_)
        return E_FAIL;
    mouse_->SetPosition(x, y);
    return S_OK;
}

int CKEMInputDeviceDI7::SetMouseRect(const RECT* clip)
{
    if (!clip)
        return E_INVALIDARG;
    if (!mouse_)
        return E_FAIL;
    mouse_->SetClip(*clip);
    return S_OK;
}

int CKEMInputDeviceDI7::GetWheel(float* out)
{
    // Without a mouse the wheel reads 0 and the call still succeeds.
    if (!out)
        return E_INVALIDARG;
    *out = mouse_ ? mouse_->GetWheel() : 0.0f;
    return S_OK;
}

int CKEMInputDeviceDI7::GetWheelDelta(float* out)
{
    if (!out)
        return E_INVALIDARG;
    *out = mouse_ ? mouse_->GetWheelDelta() : 0.0f;
    return S_OK;
}
