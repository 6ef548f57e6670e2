// How the device plug-ins export their factory: C linkage, default visibility,
// so the program finds it by its plain name with GetProcAddress.
#pragma once

#define CKEM_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
