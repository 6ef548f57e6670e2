// The keyboard of the input plug-in: the whole key state, read every update,
// and its previous copy; edges between the two become key events.
#pragma once

#include "CKEMDeviceDI7.h"

class CKEMKeyboardDI7 : public CKEMDeviceDI7 {
public:
    HRESULT Create() override;
    // The previous state takes the current one, then the current state is read.
    HRESULT Update() override;

    // Pressed and released events for every changed key, in ascending scan-code order.
    void SendEvents();

    bool IsDown(int code) const { return InRange(code) && (current_[code] & 0x80); }
    bool WasDown(int code) const { return InRange(code) && (previous_[code] & 0x80); }

private:
    static bool InRange(int code) { return code >= 0 && code < 256; }

    BYTE current_[256] = {};
    BYTE previous_[256] = {};
};
