// The one call the render plug-in makes into the D3DX utility library.
#pragma once

#include "platform/win32/Win32Types.h"

extern "C" HRESULT D3DXInitialize();
