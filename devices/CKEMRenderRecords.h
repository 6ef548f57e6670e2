// Plain records and engine values that the game fills for the render device.
// The device converts them to the platform's own values, so the numbers below
// are the engine's, not the graphics library's. Layouts are part of the
// contract with the render plug-in and are checked at compile time.
#pragma once

#include "core/CKEMCore.h"

#include <cstddef>
#include <cstdint>

enum CKEMPrimitiveType : int32_t {
    CKEM_PT_POINTLIST = 0,
    CKEM_PT_LINELIST = 1,
    CKEM_PT_LINESTRIP = 2,
    CKEM_PT_TRIANGLELIST = 3,
    CKEM_PT_TRIANGLESTRIP = 4,
    CKEM_PT_TRIANGLEFAN = 5,
};

// Any other value makes CKEMRenderDevice::Render fail.
enum CKEMVertexFormat : int32_t {
    CKEM_VF_VERTEX = 77,        // CKEMVertex
    CKEM_VF_SCREENVERTEX = 90,  // CKEMScreenVertex
};

enum CKEMRenderStateType : int32_t {
    CKEM_RS_DEPTH_ENABLE = 0,
    CKEM_RS_FILL_MODE = 1,
    CKEM_RS_SHADE_MODE = 2,
    CKEM_RS_DEPTH_WRITE_ENABLE = 3,
    CKEM_RS_ALPHA_TEST_ENABLE = 4,
    CKEM_RS_SRC_BLEND = 5,
    CKEM_RS_DEST_BLEND = 6,
    CKEM_RS_CULL_MODE = 7,
    CKEM_RS_DEPTH_FUNC = 8,
    CKEM_RS_ALPHA_REF = 9,
    CKEM_RS_ALPHA_FUNC = 10,
    CKEM_RS_DITHER_ENABLE = 11,
    CKEM_RS_ALPHA_BLEND_ENABLE = 12,
    CKEM_RS_FOG_ENABLE = 13,
    CKEM_RS_SPECULAR_ENABLE = 14,
    CKEM_RS_FOG_COLOR = 15,
    CKEM_RS_FOG_TABLE_MODE = 16,
    CKEM_RS_FOG_START = 17,
    CKEM_RS_FOG_END = 18,
    CKEM_RS_FOG_DENSITY = 19,
    CKEM_RS_DEPTH_BIAS = 20,
    CKEM_RS_RANGE_FOG_ENABLE = 21,
    CKEM_RS_STENCIL_ENABLE = 22,
    CKEM_RS_STENCIL_FAIL = 23,
    CKEM_RS_STENCIL_DEPTH_FAIL = 24,
    CKEM_RS_STENCIL_PASS = 25,
    CKEM_RS_STENCIL_FUNC = 26,
    CKEM_RS_STENCIL_REF = 27,
    CKEM_RS_STENCIL_MASK = 28,
    CKEM_RS_STENCIL_WRITE_MASK = 29,
    CKEM_RS_TEXTURE_FACTOR = 30,
    CKEM_RS_WRAP0 = 31,  // 31 to 38: texture wrap flags of coordinate sets 0 to 7
    CKEM_RS_WRAP1 = 32,
    CKEM_RS_WRAP2 = 33,
    CKEM_RS_WRAP3 = 34,
    CKEM_RS_WRAP4 = 35,
    CKEM_RS_WRAP5 = 36,
    CKEM_RS_WRAP6 = 37,
    CKEM_RS_WRAP7 = 38,
    CKEM_RS_CLIPPING = 39,
    CKEM_RS_LIGHTING = 40,
    CKEM_RS_AMBIENT = 41,
    CKEM_RS_FOG_VERTEX_MODE = 42,
    CKEM_RS_COLOR_VERTEX = 43,
    CKEM_RS_NORMALIZE_NORMALS = 44,
    CKEM_RS_UNUSED45 = 45,  // no meaning: setting it fails
    CKEM_RS_COLORKEY_BLEND_ENABLE = 46,
    CKEM_RS_DIFFUSE_MATERIAL_SOURCE = 47,
    CKEM_RS_SPECULAR_MATERIAL_SOURCE = 48,
    CKEM_RS_AMBIENT_MATERIAL_SOURCE = 49,
    CKEM_RS_EMISSIVE_MATERIAL_SOURCE = 50,
    CKEM_RS_VERTEX_BLEND = 51,
    CKEM_RS_CLIP_PLANE_ENABLE = 52,
    CKEM_RS_COUNT = 53,
};

// Second argument of CKEMRenderDevice::SetRenderState. Each value stands for a
// platform number, so with a state of another enumeration (fill mode, compare
// function) the same numbers select that enumeration's members.
enum CKEMRenderStateValue : int32_t {
    CKEM_RSV_FALSE = 0,
    CKEM_RSV_TRUE = 1,
    CKEM_RSV_BLEND_ZERO = 2,
    CKEM_RSV_BLEND_ONE = 3,
    CKEM_RSV_BLEND_SRC_COLOR = 4,
    CKEM_RSV_BLEND_INV_SRC_COLOR = 5,
    CKEM_RSV_BLEND_SRC_ALPHA = 6,
    CKEM_RSV_BLEND_INV_SRC_ALPHA = 7,
    CKEM_RSV_BLEND_DEST_ALPHA = 8,
    CKEM_RSV_BLEND_INV_DEST_ALPHA = 9,
    CKEM_RSV_BLEND_DEST_COLOR = 10,
    CKEM_RSV_BLEND_INV_DEST_COLOR = 11,
    CKEM_RSV_BLEND_SRC_ALPHA_SAT = 12,
    CKEM_RSV_BLEND_BOTH_SRC_ALPHA = 13,
    CKEM_RSV_BLEND_BOTH_INV_SRC_ALPHA = 14,
    CKEM_RSV_CULL_NONE = 15,
    CKEM_RSV_CULL_CW = 16,
    CKEM_RSV_CULL_CCW = 17,
    CKEM_RSV_MCS_MATERIAL = 18,
    CKEM_RSV_MCS_COLOR1 = 19,  // vertex diffuse colour
    CKEM_RSV_MCS_COLOR2 = 20,  // vertex specular colour
    CKEM_RSV_COUNT = 21,
};

enum CKEMTextureStageStateType : int32_t {
    CKEM_TSS_COLOR_OP = 0,
    CKEM_TSS_COLOR_ARG1 = 1,
    CKEM_TSS_COLOR_ARG2 = 2,
    CKEM_TSS_ALPHA_OP = 3,
    CKEM_TSS_ALPHA_ARG1 = 4,
    CKEM_TSS_ALPHA_ARG2 = 5,
    CKEM_TSS_BUMPENV_MAT00 = 6,
    CKEM_TSS_BUMPENV_MAT01 = 7,
    CKEM_TSS_BUMPENV_MAT10 = 8,
    CKEM_TSS_BUMPENV_MAT11 = 9,
    CKEM_TSS_TEXCOORD_INDEX = 10,
    CKEM_TSS_ADDRESS_U = 11,
    CKEM_TSS_ADDRESS_V = 12,
    CKEM_TSS_BORDER_COLOR = 13,
    CKEM_TSS_MAG_FILTER = 14,
    CKEM_TSS_MIN_FILTER = 15,
    CKEM_TSS_MIP_FILTER = 16,
    CKEM_TSS_MIPMAP_LOD_BIAS = 17,
    CKEM_TSS_MAX_MIP_LEVEL = 18,
    CKEM_TSS_MAX_ANISOTROPY = 19,
    CKEM_TSS_BUMPENV_LSCALE = 20,
    CKEM_TSS_BUMPENV_LOFFSET = 21,
    CKEM_TSS_TEXTURE_TRANSFORM_FLAGS = 22,
    CKEM_TSS_COUNT = 23,
};

enum CKEMTextureStageStateValue : int32_t {
    // Operations
    CKEM_TOP_DISABLE = 0,
    CKEM_TOP_SELECT_ARG1 = 1,
    CKEM_TOP_SELECT_ARG2 = 2,
    CKEM_TOP_MODULATE = 3,
    CKEM_TOP_MODULATE2X = 4,
    CKEM_TOP_MODULATE4X = 5,
    CKEM_TOP_ADD = 6,
    CKEM_TOP_ADD_SIGNED = 7,
    CKEM_TOP_ADD_SIGNED2X = 8,
    CKEM_TOP_SUBTRACT = 9,
    CKEM_TOP_ADD_SMOOTH = 10,
    CKEM_TOP_BLEND_DIFFUSE_ALPHA = 11,
    CKEM_TOP_BLEND_TEXTURE_ALPHA = 12,
    CKEM_TOP_BLEND_FACTOR_ALPHA = 13,
    CKEM_TOP_BLEND_TEXTURE_ALPHA_PM = 14,
    CKEM_TOP_BLEND_CURRENT_ALPHA = 15,
    CKEM_TOP_PREMODULATE = 16,
    CKEM_TOP_MODULATE_ALPHA_ADD_COLOR = 17,
    CKEM_TOP_MODULATE_COLOR_ADD_ALPHA = 18,
    CKEM_TOP_MODULATE_INV_ALPHA_ADD_COLOR = 19,
    CKEM_TOP_MODULATE_INV_COLOR_ADD_ALPHA = 20,
    CKEM_TOP_BUMP_ENV_MAP = 21,
    CKEM_TOP_BUMP_ENV_MAP_LUMINANCE = 22,
    CKEM_TOP_DOT_PRODUCT3 = 23,
    CKEM_TSV_UNUSED24 = 24,  // not mapped
    CKEM_TSV_UNUSED25 = 25,  // not mapped
    // Arguments and modifiers
    CKEM_TA_SELECT_MASK = 26,
    CKEM_TA_DIFFUSE = 27,
    CKEM_TA_CURRENT = 28,
    CKEM_TA_TEXTURE = 29,
    CKEM_TA_TFACTOR = 30,
    CKEM_TA_SPECULAR = 31,
    CKEM_TSV_UNUSED32 = 32,  // not mapped
    CKEM_TA_COMPLEMENT = 33,
    CKEM_TA_ALPHA_REPLICATE = 34,
    // 35 to 40: no caller uses this group; only 37 has a platform value
    CKEM_TSV_RESERVED35 = 35,
    CKEM_TSV_RESERVED36 = 36,
    CKEM_TSV_RESERVED37 = 37,
    CKEM_TSV_RESERVED38 = 38,
    CKEM_TSV_RESERVED39 = 39,
    CKEM_TSV_RESERVED40 = 40,
    // Address modes
    CKEM_TADDRESS_WRAP = 41,
    CKEM_TADDRESS_MIRROR = 42,
    CKEM_TADDRESS_CLAMP = 43,
    CKEM_TADDRESS_BORDER = 44,
    // Minification filters
    CKEM_TFN_POINT = 45,
    CKEM_TFN_LINEAR = 46,
    CKEM_TFN_ANISOTROPIC = 47,
    // Magnification filters
    CKEM_TFG_POINT = 48,
    CKEM_TFG_LINEAR = 49,
    CKEM_TFG_FLAT_CUBIC = 50,
    CKEM_TFG_GAUSSIAN_CUBIC = 51,
    CKEM_TFG_ANISOTROPIC = 52,
    // Mip filters
    CKEM_TFP_NONE = 53,
    CKEM_TFP_POINT = 54,
    CKEM_TFP_LINEAR = 55,
    CKEM_TSV_COUNT = 56,
};

// One draw call, passed by value to CKEMRenderDevice::Render. The device copies
// the vertices, so the caller may reuse its arrays at once.
struct CKEMPrimitiveDesc {
    CKEMPrimitiveType type;
    CKEMVertexFormat format;
    uint32_t vertexCount;
    uint32_t indexCount;       // 0 draws without indices
    const void* vertices;      // vertexCount records of the format
    const uint16_t* indices;   // or null: drawn without indices
};
static_assert(offsetof(CKEMPrimitiveDesc, type) == 0 && offsetof(CKEMPrimitiveDesc, format) == 4 &&
              offsetof(CKEMPrimitiveDesc, vertexCount) == 8 && offsetof(CKEMPrimitiveDesc, indexCount) == 12 &&
              offsetof(CKEMPrimitiveDesc, vertices) == 16 &&
              offsetof(CKEMPrimitiveDesc, indices) == 16 + sizeof(void*),
              "CKEMPrimitiveDesc field order");

// A lit 3D vertex (format 77).
struct CKEMVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse;  // 0xAARRGGBB
    float u0, v0;
    float u1, v1;
};
static_assert(sizeof(CKEMVertex) == 44, "CKEMVertex is 44 bytes");
static_assert(offsetof(CKEMVertex, x) == 0 && offsetof(CKEMVertex, nx) == 12 &&
              offsetof(CKEMVertex, diffuse) == 24 && offsetof(CKEMVertex, u0) == 28 &&
              offsetof(CKEMVertex, u1) == 36,
              "CKEMVertex field order");

// A pre-transformed screen vertex (format 90): x, y in pixels, z depth 0..1.
struct CKEMScreenVertex {
    float x, y, z;
    float rhw;          // reciprocal of w
    uint32_t diffuse;   // 0xAARRGGBB
    uint32_t specular;  // 0xAARRGGBB
    float u0, v0;
    float u1, v1;
};
static_assert(sizeof(CKEMScreenVertex) == 40, "CKEMScreenVertex is 40 bytes");
static_assert(offsetof(CKEMScreenVertex, x) == 0 && offsetof(CKEMScreenVertex, rhw) == 12 &&
              offsetof(CKEMScreenVertex, diffuse) == 16 && offsetof(CKEMScreenVertex, specular) == 20 &&
              offsetof(CKEMScreenVertex, u0) == 24 && offsetof(CKEMScreenVertex, u1) == 32,
              "CKEMScreenVertex field order");

struct CKEMViewport {
    uint32_t x, y, width, height;  // pixels
    float minZ, maxZ;
};
static_assert(sizeof(CKEMViewport) == 24, "CKEMViewport is six 32-bit fields");
static_assert(offsetof(CKEMViewport, width) == 8 && offsetof(CKEMViewport, minZ) == 16,
              "CKEMViewport field order");

enum : int32_t {
    CKEM_LIGHT_DIRECTIONAL = 0,
    CKEM_LIGHT_POINT = 1,
    CKEM_LIGHT_SPOT = 2,
};

struct CKEMLight {
    int32_t type;  // CKEM_LIGHT_DIRECTIONAL, CKEM_LIGHT_POINT or CKEM_LIGHT_SPOT
    CKEMColorRGB diffuse;
    CKEMColorRGB specular;
    CKEMColorRGB ambient;
    CKEMVector3 position;
    CKEMVector3 direction;
    float range;
    float falloff;
    float attenuation0;
    float attenuation1;
    float attenuation2;
    float theta;  // cone angles of a spot light, radians
    float phi;
};
static_assert(sizeof(CKEMLight) == 23 * 4, "CKEMLight is 23 words");
static_assert(offsetof(CKEMLight, diffuse) == 4 && offsetof(CKEMLight, specular) == 16 &&
              offsetof(CKEMLight, ambient) == 28 && offsetof(CKEMLight, position) == 40 &&
              offsetof(CKEMLight, direction) == 52 && offsetof(CKEMLight, range) == 64 &&
              offsetof(CKEMLight, attenuation0) == 72 && offsetof(CKEMLight, phi) == 88,
              "CKEMLight field order");

struct CKEMMaterial {
    CKEMColorRGBA diffuse;
    CKEMColorRGB specular;
    CKEMColorRGB ambient;
    CKEMColorRGB emissive;
    float power;  // specular exponent
};
static_assert(sizeof(CKEMMaterial) == 14 * 4, "CKEMMaterial is 14 words");
static_assert(offsetof(CKEMMaterial, specular) == 16 && offsetof(CKEMMaterial, ambient) == 28 &&
              offsetof(CKEMMaterial, emissive) == 40 && offsetof(CKEMMaterial, power) == 52,
              "CKEMMaterial field order");
