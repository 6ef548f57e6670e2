// A plug-in-like library for the log tests: it reaches the log only through
// the core library's singleton, as the render plug-in does.
#include "core/CKEMCore.h"

extern "C" __attribute__((visibility("default"))) void CorePluginLog(const char* text)
{
    CKEMSingleton<CKEMLog>::GetSingletonPtr()->PrintLog("[PLUGIN] %s", text);
}

extern "C" __attribute__((visibility("default"))) CKEMLog* CorePluginLogInstance()
{
    return CKEMSingleton<CKEMLog>::GetSingletonPtr();
}
