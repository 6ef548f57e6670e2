// Test hooks of the COM basics. The game never calls these.
#pragma once

#include "Win32Types.h"

// Makes CoInitialize return `result` (S_OK restores success).
void Win32Hook_SetCoInitializeResult(HRESULT result);
// CoInitialize calls not yet matched by CoUninitialize.
int Win32Hook_ComInitCount();
