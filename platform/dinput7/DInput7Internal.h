// Shared by the DirectInput 7 stand-in's own sources; not part of its interface.
#pragma once

#include "DInput7.h"

#include <cstdint>
#include <functional>
#include <string>

namespace dinput7 {

// The DIK_ code of an SDL scancode; 0 for a key DirectInput does not number.
BYTE DikFromScancode(int scancode);

// The DirectInput button (0 left, 1 right, 2 middle, 3.. extra) of an SDL button; -1 for none.
int ButtonFromSdl(int button);

// Runs one API call: a queued test result stands in for `body`; the trace records the outcome.
HRESULT Call(const char* name, const std::string& args, const std::function<HRESULT()>& body);

// Focus losses seen by the event pump so far; a foreground device acquired before one is lost.
uint64_t FocusLosses();
void WatchFocus();

// An object answers only for its own interface, with one more reference.
inline HRESULT QueryOwnInterface(IUnknown* self, REFIID own, REFIID iid, void** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (iid != own)
        return E_NOINTERFACE;
    self->AddRef();
    *out = self;
    return S_OK;
}

// Counts DirectInput objects and devices alive.
void CountLive(int delta);

IDirectInputDevice7A* NewDevice(IDirectInput7A* owner, bool keyboard);

} // namespace dinput7
