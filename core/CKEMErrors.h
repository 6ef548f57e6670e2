// Engine result codes. Every fallible engine, device and runtime operation
// returns a signed 32-bit result: non-negative for success, negative for
// failure. The engine's own codes carry 0x8FFF in the upper 16 bits.
#pragma once

#include "core/CKEMExport.h"

#include <cstdint>

inline constexpr int32_t CKEM_NO_3DDEVICE = (int32_t)0x8FFF0001;
inline constexpr int32_t CKEM_FAILED_RESET_3DDEVICE = (int32_t)0x8FFF0002;
inline constexpr int32_t CKEM_NO_FULLSCREEN_MODE = (int32_t)0x8FFF0003;
inline constexpr int32_t CKEM_FAILED_SET_FULLSCREEN_MODE = (int32_t)0x8FFF0004;
inline constexpr int32_t CKEM_3DDEVICE_LOST = (int32_t)0x8FFF0005;
inline constexpr int32_t CKEM_FAILED_CLEAR_TARGET = (int32_t)0x8FFF000A;
inline constexpr int32_t CKEM_FAILED_BEGIN_FRAME = (int32_t)0x8FFF000B;
inline constexpr int32_t CKEM_FAILED_END_FRAME = (int32_t)0x8FFF000C;
inline constexpr int32_t CKEM_FAILED_SET_TRANSFORM_STATE = (int32_t)0x8FFF000D;
inline constexpr int32_t CKEM_FAILED_SET_RENDER_STATE = (int32_t)0x8FFF000E;
inline constexpr int32_t CKEM_FAILED_SET_TEXTURE_STAGE_STATE = (int32_t)0x8FFF000F;
inline constexpr int32_t CKEM_FAILED_SET_TEXTURE = (int32_t)0x8FFF0010;
inline constexpr int32_t CKEM_FAILED_SET_LIGHT = (int32_t)0x8FFF0011;
inline constexpr int32_t CKEM_FAILED_INVALIDATE_DEVICE = (int32_t)0x8FFF0012;
inline constexpr int32_t CKEM_FAILED_RESTORE_DEVICE = (int32_t)0x8FFF0013;
inline constexpr int32_t CKEM_FAILED_RENDER = (int32_t)0x8FFF0014;
inline constexpr int32_t CKEM_FAILED_LOAD_TEXTURE = (int32_t)0x8FFF0015;
inline constexpr int32_t CKEM_FAILED_CREATE_TEXTURE = (int32_t)0x8FFF0016;
inline constexpr int32_t CKEM_FAILED_GET_TEXTURE_DESC = (int32_t)0x8FFF0017;
// Named only by the game program's own table, not by CKEMGetErrorDescription.
inline constexpr int32_t CKEM_FAILED_SET_MATERIAL = (int32_t)0x8FFF0018;
inline constexpr int32_t CKEM_NO_D3D = (int32_t)0x8FFF0064;
inline constexpr int32_t CKEM_FAILED_CREATE_D3D = (int32_t)0x8FFF0065;
inline constexpr int32_t CKEM_FAILED_CREATE_D3DDEVICE = (int32_t)0x8FFF0066;
inline constexpr int32_t CKEM_NO_DDRAW = (int32_t)0x8FFF006E;
inline constexpr int32_t CKEM_NO_DDRAW_SUPPORT = (int32_t)0x8FFF006F;
inline constexpr int32_t CKEM_FAILED_GET_DDRAW_INFO = (int32_t)0x8FFF0070;
inline constexpr int32_t CKEM_FAILED_INIT_DDRAW = (int32_t)0x8FFF0071;
inline constexpr int32_t CKEM_FAILED_INIT_DISPLAY_MODE = (int32_t)0x8FFF0072;
inline constexpr int32_t CKEM_INVALID_ARGS = (int32_t)0x8FFF00C8;
inline constexpr int32_t CKEM_FAILED_INIT_COM = (int32_t)0x8FFF00C9;
inline constexpr int32_t CKEM_FAILED_LOAD_DLL = (int32_t)0x8FFF00CA;
inline constexpr int32_t CKEM_FAILED_LOAD_PROC = (int32_t)0x8FFF00CB;
inline constexpr int32_t CKEM_NO_INPUT_DEVICE = (int32_t)0x8FFF012C;
inline constexpr int32_t CKEM_NO_FILE = (int32_t)0x8FFF01F4;

// The name of an engine code ("CKEM_3DDEVICE_LOST"), or "Unknown error" for
// any other value. The text is static; never free it.
CKEM_API const char* CKEMGetErrorDescription(int32_t code);
