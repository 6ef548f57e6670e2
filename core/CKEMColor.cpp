/*
 * Holds the colour constants and the setters, and converts between float channels and packed
 * 0xAARRGGBB. Unpacking scales each byte by 1/255; packing truncates each channel times 255 and
 * keeps only its low byte. Clamp and += both go through Set.
 */
#include "core/CKEMColor.h"

#include <cmath>

const CKEMColorRGBA CKEMColorRGBA::one(1.0f, 1.0f, 1.0f, 1.0f);
const CKEMColorRGBA CKEMColorRGBA::zero(0.0f, 0.0f, 0.0f, 0.0f);

namespace {

constexpr float kByteToUnit = 1.0f / 255.0f;

// The channel times 255, truncated toward zero; a value out of the 32-bit
// range (or NaN) gives the processor's "indefinite" 0x80000000, whose low
// byte is 0, instead of undefined behaviour.
uint32_t ChannelByte(float channel)
{
    // The product is taken in double so that the range test below is exact before the integer
    // cast. For example, 0.999 gives 254.745, which truncates to 254.
    double scaled = std::trunc((double)channel * 255.0);
    if (!(scaled >= -2147483648.0 && scaled < 2147483648.0))
        return 0;
    // The cast goes through int32_t so that a negative channel wraps: -0.5 gives -127, whose low
    // byte is 0x81 (129).
    return (uint32_t)(int32_t)scaled & 0xFF;
}

float Clamp01(float v)
{
    if (v > 1.0f)
        return 1.0f;
    if (v < 0.0f)
        return 0.0f;
    return v;
}

} // namespace

CKEMColorRGB& CKEMColorRGB::Set(float r_, float g_, float b_)
{
    r = r_;
    g = g_;
    b = b_;
    return *this;
}

CKEMColorRGB& CKEMColorRGB::Zero() { return Set(0.0f, 0.0f, 0.0f); }

CKEMColorRGBA::CKEMColorRGBA(uint32_t packed) { Set(packed); }

CKEMColorRGBA& CKEMColorRGBA::Set(float r_, float g_, float b_, float a_)
{
    r = r_;
    g = g_;
    b = b_;
    a = a_;
    return *this;
}

CKEMColorRGBA& CKEMColorRGBA::Set(uint32_t packed)
{
    // Alpha needs no mask because the shift leaves only the top byte. For example, 0x80FF0000
    // gives r 1, g 0, b 0 and a about 0.502.
    return Set((float)((packed >> 16) & 0xFF) * kByteToUnit, (float)((packed >> 8) & 0xFF) * kByteToUnit,
               (float)(packed & 0xFF) * kByteToUnit, (float)(packed >> 24) * kByteToUnit);
}

CKEMColorRGBA::operator uint32_t() const
{
    return ChannelByte(a) << 24 | ChannelByte(r) << 16 | ChannelByte(g) << 8 | ChannelByte(b);
}

CKEMColorRGBA& CKEMColorRGBA::Clamp() { return Set(Clamp01(r), Clamp01(g), Clamp01(b), Clamp01(a)); }

CKEMColorRGBA& CKEMColorRGBA::operator+=(const CKEMColorRGBA& c) { return Set(r + c.r, g + c.g, b + c.b, a + c.a); }
