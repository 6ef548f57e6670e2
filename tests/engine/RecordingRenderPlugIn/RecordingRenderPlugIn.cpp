// A render plug-in for the binding tests: its factory hands out a recording
// device, or null while a test asks it to fail. Built under an accepted plug-in
// name and under a name that differs from it only in letter case.
#include "tests/engine/CKEMRendererTestDevice.h"

namespace {
int createFails = 0;
}

CKEM_PLUGIN_EXPORT CKEMRenderDevice* CreateRenderDevice() { return createFails ? nullptr : new RecordingDevice; }

CKEM_PLUGIN_EXPORT void RecordingRenderPlugIn_FailCreate(int fails) { createFails = fails; }
