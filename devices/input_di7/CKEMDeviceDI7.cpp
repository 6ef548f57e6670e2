/*
 * Wraps one DirectInput 7 device for the keyboard and mouse subclasses. Init records the
 * DirectInput object, window and id, and CreateDevice replaces any device already held.
 * ReadAcquiring runs a subclass's read callback and re-acquires the device when input was lost.
 * Send forwards events, tagged with the device id, to the listener when one is set.
 */
#include "CKEMDeviceDI7.h"

CKEMDeviceDI7::~CKEMDeviceDI7() { CKEMDeviceDI7::Release(); }

HRESULT CKEMDeviceDI7::Init(LPDIRECTINPUT7 directInput, HWND window, int id)
{
    directInput_ = directInput;
    window_ = window;
    id_ = id;
    return S_OK;
}

void CKEMDeviceDI7::Release()
{
    if (!device_)
        return;
    device_->Unacquire();
    device_->Release();
    device_ = nullptr;
}

HRESULT CKEMDeviceDI7::CreateDevice(REFGUID which, const DIDATAFORMAT* format, DWORD cooperation)
{
    // If a step after CreateDeviceEx fails, device_ stays set, so the next Release or the
    // destructor frees it.
    Release();
    if (!directInput_)
        return E_FAIL;
    HRESULT hr = directInput_->CreateDeviceEx(which, IID_IDirectInputDevice7A, (void**)&device_, nullptr);
    if (FAILED(hr))
        return hr;
    hr = device_->SetDataFormat(format);
    if (FAILED(hr))
        return hr;
    return device_->SetCooperativeLevel(window_, cooperation);
}

HRESULT CKEMDeviceDI7::ReadAcquiring(const std::function<HRESULT()>& read, bool* fresh)
{
    *fresh = false;
    if (!device_)
        return E_FAIL;
    HRESULT hr = read();
    // Success and any error other than lost or unacquired input return at once, and only success
    // counts as fresh data.
    if (hr != DIERR_INPUTLOST && hr != DIERR_NOTACQUIRED) {
        *fresh = SUCCEEDED(hr);
        return hr;
    }
    // If this first Acquire succeeds, the loop is skipped and its success code is returned with
    // *fresh still false, so nothing is read this time.
    hr = device_->Acquire();
    while (hr == DIERR_INPUTLOST) {
        hr = device_->Acquire();
        if (hr == DIERR_OTHERAPPHASPRIO)
            return S_OK; // another program has the input: nothing to read this time
        if (FAILED(hr) && hr != DIERR_INPUTLOST)
            return hr;
        if (SUCCEEDED(hr)) {
            hr = read();
            // A read that loses input again goes back round the loop to Acquire.
            if (hr != DIERR_INPUTLOST) {
                *fresh = SUCCEEDED(hr);
                return hr;
            }
        }
    }
    return hr;
}

void CKEMDeviceDI7::Send(int action, int code, float x, float y)
{
    if (!listener_)
        return;
    CKEMInputEvent e = {id_, action, code, x, y, 0};
    listener_->OnInput(&e);
}
