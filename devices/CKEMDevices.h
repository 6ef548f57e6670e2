// The device contracts shared by the game program and the device plug-ins:
// the render device with its records and textures, and the input device with
// its events and listener.
#pragma once

#include "devices/CKEMInputDevice.h"
#include "devices/CKEMRenderDevice.h"
#include "devices/CKEMRenderRecords.h"
#include "devices/CKEMTexture.h"
