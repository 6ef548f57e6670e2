// The scripted input device's plug-in exports.
#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"

namespace {
// Any nonzero value makes each later CreateInputDevice return null until
// ScriptedInputDevice_FailCreate sets zero again.
int createFails = 0;
}

CKEM_PLUGIN_EXPORT CKEMInputDevice* CreateInputDevice() {
    return createFails ? nullptr : new ScriptedInputDevice;
}

CKEM_PLUGIN_EXPORT void ScriptedInputDevice_FailCreate(int fails) { createFails = fails; }
