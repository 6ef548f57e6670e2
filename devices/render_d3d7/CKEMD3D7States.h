// The fixed tables that turn the engine's values (primitive types, render
// states and their values, texture-stage states and their values) into
// Direct3D 7 values. A value without an entry maps to kCKEMUnmapped, which the
// platform rejects, so the call reports its own failure code.
#pragma once

#include "platform/d3d7/D3D.h"

#include <cstdint>

inline constexpr DWORD kCKEMUnmapped = 0x7FFFFFFF;

DWORD CKEMMapPrimitiveType(int32_t type);
DWORD CKEMMapRenderState(int32_t state);
DWORD CKEMMapRenderStateValue(int32_t value);
DWORD CKEMMapTextureStageState(int32_t state);
DWORD CKEMMapTextureStageValue(int32_t value);
