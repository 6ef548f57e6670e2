// Test hooks of the DirectX file stand-in. The game never calls these.
#pragma once

#include "platform/win32/Win32Types.h"

// The next `times` calls named `call` ("DirectXFileCreate", "RegisterTemplates",
// "CreateEnumObject", "GetNextDataObject", "GetName", "GetData", "GetNextObject",
// "Resolve") do nothing and return `result`. A call on a data object may also be
// named with its template ("GetData FrameTransformMatrix", "GetName Mesh"); such
// a queue is used before the plain one.
void DXFileHook_QueueResult(const char* call, HRESULT result, int times = 1);
// Forgets queued results.
void DXFileHook_Reset();
// Interface objects handed out and not yet released.
int DXFileHook_LiveObjects();
