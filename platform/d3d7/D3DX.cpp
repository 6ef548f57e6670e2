// The D3DX utility library's initialisation: nothing of D3DX is used beyond it.
#include "D3DX.h"

extern "C" HRESULT D3DXInitialize() { return S_OK; }
