/*
 * Keeps two 256-byte key-state snapshots. Update moves the current snapshot into the previous one,
 * then replaces it with a new read when one arrives. SendEvents reports each key whose byte went
 * between zero and nonzero as pressed or released. Create must run first to open the device and
 * zero both snapshots.
 */
#include "CKEMKeyboardDI7.h"

#include <cstring>

HRESULT CKEMKeyboardDI7::Create()
{
    HRESULT hr = CreateDevice(GUID_SysKeyboard, &c_dfDIKeyboard, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    if (FAILED(hr))
        return hr;
    memset(current_, 0, sizeof(current_));
    memset(previous_, 0, sizeof(previous_));
    // An inactive window cannot have the keyboard yet; Update acquires it once it can.
    device_->Acquire();
    return S_OK;
}

HRESULT CKEMKeyboardDI7::Update()
{
    // Copied before the read, so an update without fresh state leaves both snapshots equal and
    // sends no events.
    memcpy(previous_, current_, sizeof(current_));
    BYTE state[256];
    bool fresh;
    HRESULT hr = ReadAcquiring([&] { return device_->GetDeviceState(sizeof(state), state); }, &fresh);
    // Only a fresh read replaces current_, so a failed read keeps the last known keys.
    if (fresh)
        memcpy(current_, state, sizeof(current_));
    return hr;
}

void CKEMKeyboardDI7::SendEvents()
{
    for (int code = 0; code < 256; ++code) {
        if (current_[code] && !previous_[code])
            Send(CKEM_INPUT_PRESSED, code, 0.0f, 0.0f);
        else if (!current_[code] && previous_[code])
            Send(CKEM_INPUT_RELEASED, code, 0.0f, 0.0f);
    }
}
