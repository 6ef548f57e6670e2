// Test hooks of the Win32 stand-in. The game never calls these; tests and the
// CKEM_ environment variables use them to script the platform.
#pragma once

#include "Win32Types.h"

#include <cstdint>
#include <string>

// Clock: in manual mode QueryPerformanceCounter returns a value that only the test moves.
void Win32Hook_SetManualClock(bool manual);
void Win32Hook_AdvanceClock(double seconds);
void Win32Hook_SetFrequencyFails(bool fails);

// Local time: a fixed value for GetLocalTime, or null to use the real time again.
void Win32Hook_SetLocalTime(const SYSTEMTIME* fixed);

// Message boxes: the last one shown and how many were shown.
struct Win32HookMessageBox {
    std::string text;
    std::string caption;
    UINT type = 0;
    int count = 0;
};
Win32HookMessageBox Win32Hook_LastMessageBox();

// Debug output collected since the last call.
std::string Win32Hook_TakeDebugOutput();

// Makes LoadLibraryA fail for one module name (exact), or for none with null.
void Win32Hook_FailLoadLibrary(const char* name);

// Sends WM_ACTIVATEAPP as a focus change would.
void Win32Hook_Activate(HWND window, bool active);

// Shell commands captured instead of run when CKEM_HEADLESS=1.
std::string Win32Hook_LastShellExecute();
// ShellExecuteA calls since the program started.
int Win32Hook_ShellExecuteCount();

// The folder SHGetFolderPathA reports; empty makes it fail. Null restores the default.
void Win32Hook_SetAppDataFolder(const char* folder);

// Reads CKEM_CLOCK_SCALE, CKEM_CLOCK_STEP and CKEM_FRAME_TRACE again (they are read once,
// at the first reading of the counter) and starts their clock from the present moment.
void Win32Hook_ReadClockEnvironment();
