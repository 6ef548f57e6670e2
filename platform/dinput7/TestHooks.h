// Test hooks of the DirectInput 7 stand-in. The input plug-in never calls
// these; tests use them to script failures and the other programs on the desk.
#pragma once

#include "platform/win32/Win32Types.h"

#include <string>

// The next `times` calls named `call` ("DirectInputCreateEx", "CreateDeviceEx", "SetDataFormat",
// "SetCooperativeLevel", "SetProperty", "Acquire", "Unacquire", "GetDeviceState",
// "GetDeviceData") do nothing and return `result`; queued results are used in order.
void DInput7Hook_QueueResult(const char* call, HRESULT result, int times = 1);

// Another program grabs the keyboard for a moment: every acquired keyboard loses its
// acquisition (its next read reports DIERR_INPUTLOST); acquiring it again succeeds.
void DInput7Hook_TakeKeyboard();

// Another program holds the keyboard: acquired keyboards lose their acquisition and every
// keyboard acquisition is refused (DIERR_OTHERAPPHASPRIO) until it lets go.
void DInput7Hook_HoldKeyboard(bool held);

// One buffered record for every acquired mouse, as the driver would report it: `offset` names
// the object in the standard mouse format (DIMOFS_X ... DIMOFS_BUTTON7); `data` is the relative
// motion, the wheel turn (WHEEL_DELTA a notch) or the button byte (0x80 down, 0 up).
void DInput7Hook_InjectMouse(DWORD offset, LONG data);

// Call trace: one line "Name(args) = 0xXXXXXXXX" per call while on.
void DInput7Hook_SetTrace(bool on);
std::string DInput7Hook_TakeTrace();

// Forgets queued results, the keyboard hold and the trace.
void DInput7Hook_Reset();

// DirectInput objects and devices not yet released.
int DInput7Hook_LiveObjects();
