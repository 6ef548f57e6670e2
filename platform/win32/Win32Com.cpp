// COM initialisation of the Win32 stand-in.
#include "Win32Com.h"
#include "Win32ComHooks.h"

namespace {

HRESULT g_coInitializeResult = S_OK;
int g_comInits = 0;

} // namespace

HRESULT CoInitialize(LPVOID reserved)
{
    (void)reserved;
    if (FAILED(g_coInitializeResult))
        return g_coInitializeResult;
    // A second initialisation on the same thread succeeds with S_FALSE, as on Windows.
    return g_comInits++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    if (g_comInits > 0)
        --g_comInits;
}

void Win32Hook_SetCoInitializeResult(HRESULT result) { g_coInitializeResult = result; }
int Win32Hook_ComInitCount() { return g_comInits; }
