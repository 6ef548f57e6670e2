// Float colours, nominally 0 to 1 per channel. An RGBA colour converts to and
// from the packed 0xAARRGGBB value of vertices, clear colours and images.
#pragma once

#include "core/CKEMExport.h"

#include <cstdint>
#include <type_traits>

class CKEM_API CKEMColorRGB {
public:
    CKEMColorRGB() = default;
    constexpr CKEMColorRGB(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}

    CKEMColorRGB& Set(float r_, float g_, float b_);
    CKEMColorRGB& Zero();

    float r, g, b;
};

class CKEM_API CKEMColorRGBA {
public:
    CKEMColorRGBA() = default;
    constexpr CKEMColorRGBA(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    CKEMColorRGBA(uint32_t packed); // 0xAARRGGBB

    CKEMColorRGBA& Set(float r_, float g_, float b_, float a_);
    CKEMColorRGBA& Set(uint32_t packed); // each byte times 1/255
    // Packs each channel times 255, truncated; only the low byte of each
    // counts and nothing is clamped (1.5 packs as 126): Clamp first when a
    // channel may leave 0..1.
    operator uint32_t() const;
    CKEMColorRGBA& Clamp();
    CKEMColorRGBA& operator+=(const CKEMColorRGBA& c); // no clamping

    static const CKEMColorRGBA one;
    static const CKEMColorRGBA zero;

    float r, g, b, a;
};

static_assert(sizeof(CKEMColorRGB) == 12 && std::is_trivially_copyable_v<CKEMColorRGB>);
static_assert(sizeof(CKEMColorRGBA) == 16 && std::is_trivially_copyable_v<CKEMColorRGBA>);
