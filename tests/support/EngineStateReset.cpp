// The engine's and the platform's process-wide state, cleared after every test of a
// program that links the engine.
#include "engine/CKEMInput.h"
#include "engine/CKEMRenderer.h"
#include "engine/ui/CKEMUILoader.h"
#include "platform/win32/TestHooks.h"
#include "tests/support/ProcessReset.h"

namespace {

void ResetEngineState()
{
    // Parsed dialogs are kept by relative name: the next test's folder must not be answered from ours.
    CKEMUILoader::ClearCache();
    CKEMUILoader::SetDialogFolder("");
    // Devices a fixture owned are gone with it.
    g_pInputDevice = nullptr;
    g_pRenderDevice = nullptr;
    Win32Hook_SetManualClock(false);
    Win32Hook_SetAppDataFolder(nullptr);
}

const testsupport::RegisterProcessReset registered(ResetEngineState);

} // namespace
