// Pixel-format converters and the surface locker.
#include "devices/render_d3d7/CKEMDataFormat.h"

#include <cstring>

namespace {

uint8_t* At(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, uint32_t bytes)
{
    // y * pitch is formed in intptr_t so a negative pitch keeps its sign. x and y are not checked
    // against the surface size.
    return surface + (intptr_t)y * pitch + (size_t)x * bytes;
}

const uint8_t* At(const uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, uint32_t bytes)
{
    return surface + (intptr_t)y * pitch + (size_t)x * bytes;
}

bool Masks(const DDPIXELFORMAT& f, DWORD a, DWORD r, DWORD g, DWORD b)
{
    // All four masks must match exactly. One extra or missing bit rejects the format.
    return f.dwRGBAlphaBitMask == a && f.dwRBitMask == r && f.dwGBitMask == g && f.dwBBitMask == b;
}

// One stateless instance per format. For hands out these addresses, and PacksArgb recognises a
// converter only by comparing against them.
const CKEMDataFormat_A4R4G4B4 g_a4r4g4b4;
const CKEMDataFormat_R5G6B5 g_r5g6b5;
const CKEMDataFormat_A8R8G8B8 g_a8r8g8b8;
const CKEMDataFormat_X8R8G8B8 g_x8r8g8b8;

} // namespace

// These defaults write nothing, so on a converter that does not override them the output variables
// keep whatever they held.
void CKEMDataFormat::GetColor(const uint8_t*, int32_t, uint32_t, uint32_t, float*, float*, float*, float*) const {}
void CKEMDataFormat::SetColorF(uint8_t*, int32_t, uint32_t, uint32_t, float, float, float, float) const {}
void CKEMDataFormat::GetColorRGBA(const uint8_t*, int32_t, uint32_t, uint32_t, float*, float*, float*, float*) const {}

const CKEMDataFormat* CKEMDataFormat::For(const DDPIXELFORMAT& f)
{
    bool alpha = (f.dwFlags & DDPF_ALPHAPIXELS) != 0;
    // The bit count picks the 16-bit or 32-bit mask sets. The alpha flag then decides which set
    // inside it is compared.
    if (f.dwRGBBitCount == 16) {
        if (alpha)
            return Masks(f, 0xF000, 0x0F00, 0x00F0, 0x000F) ? &g_a4r4g4b4 : nullptr;
        // Without alpha only the colour masks are compared, and the format's alpha mask is not
        // looked at.
        return f.dwRBitMask == 0xF800 && f.dwGBitMask == 0x07E0 && f.dwBBitMask == 0x001F ? &g_r5g6b5 : nullptr;
    }
    if (alpha)
        return Masks(f, 0xFF000000, 0xFF0000, 0xFF00, 0xFF) ? &g_a8r8g8b8 : nullptr;
    return f.dwRBitMask == 0xFF0000 && f.dwGBitMask == 0xFF00 && f.dwBBitMask == 0xFF ? &g_x8r8g8b8 : nullptr;
}

bool CKEMDataFormat::PacksArgb(const CKEMDataFormat* format, uint32_t* setBits)
{
    // *setBits is written only when true is returned. On false it keeps its old value.
    if (format == &g_a8r8g8b8)
        *setBits = 0;
    else if (format == &g_x8r8g8b8)
        *setBits = 0xFF000000u;
    else
        return false;
    return true;
}

uint32_t CKEMDataFormat_16Bit::GetPixel(const uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y) const
{
    uint16_t v;
    // memcpy reads the two bytes without needing the address to be aligned for uint16_t.
    memcpy(&v, At(surface, pitch, x, y, 2), 2);
    return v;
}

void CKEMDataFormat_16Bit::SetPixel(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, uint32_t raw) const
{
    // The upper 16 bits of raw are dropped.
    uint16_t v = (uint16_t)raw;
    memcpy(At(surface, pitch, x, y, 2), &v, 2);
}

uint32_t CKEMDataFormat_32Bit::GetPixel(const uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y) const
{
    uint32_t v;
    memcpy(&v, At(surface, pitch, x, y, 4), 4);
    return v;
}

void CKEMDataFormat_32Bit::SetPixel(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, uint32_t raw) const
{
    memcpy(At(surface, pitch, x, y, 4), &raw, 4);
}

void CKEMDataFormat_A4R4G4B4::SetColor(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, uint8_t r, uint8_t g,
                                       uint8_t b, uint8_t a) const
{
    // Each channel keeps its top 4 bits: a=0xFF, r=0xFF, g=0x80, b=0x10 packs to 0xFF81.
    SetPixel(surface, pitch, x, y, (uint32_t)(a >> 4) << 12 | (uint32_t)(r >> 4) << 8 | (uint32_t)(g >> 4) << 4 | (b >> 4));
}

void CKEMDataFormat_R5G6B5::SetColor(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, uint8_t r, uint8_t g,
                                     uint8_t b, uint8_t) const
{
    // Red and blue keep 5 bits and green keeps 6: r=g=b=0x80 packs to 0x8000 | 0x400 | 0x10 =
    // 0x8410.
    SetPixel(surface, pitch, x, y, (uint32_t)(r >> 3) << 11 | (uint32_t)(g >> 2) << 5 | (b >> 3));
}

void CKEMDataFormat_A8R8G8B8::SetColor(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, uint8_t r, uint8_t g,
                                       uint8_t b, uint8_t a) const
{
    SetPixel(surface, pitch, x, y, (uint32_t)a << 24 | (uint32_t)r << 16 | (uint32_t)g << 8 | b);
}

void CKEMDataFormat_A8R8G8B8::SetColorF(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, float r, float g,
                                        float b, float a) const
{
    // The float-to-byte cast truncates, so 0.5 becomes 127, not 128.
    SetColor(surface, pitch, x, y, (uint8_t)(r * 255.0f), (uint8_t)(g * 255.0f), (uint8_t)(b * 255.0f),
             (uint8_t)(a * 255.0f));
}

void CKEMDataFormat_A8R8G8B8::GetColorRGBA(const uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, float* r,
                                           float* g, float* b, float* a) const
{
    // Each byte is divided by 255, so a stored 0x80 reads back as about 0.502.
    uint32_t c = GetPixel(surface, pitch, x, y);
    *a = (c >> 24) / 255.0f;
    *r = ((c >> 16) & 0xFF) / 255.0f;
    *g = ((c >> 8) & 0xFF) / 255.0f;
    *b = (c & 0xFF) / 255.0f;
}

void CKEMDataFormat_X8R8G8B8::SetColor(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, uint8_t r, uint8_t g,
                                       uint8_t b, uint8_t) const
{
    // The alpha argument is ignored and the top byte is always 0xFF, matching the setBits that
    // PacksArgb reports for this converter.
    SetPixel(surface, pitch, x, y, 0xFF000000u | (uint32_t)r << 16 | (uint32_t)g << 8 | b);
}

void CKEMDataFormat_X8R8G8B8::GetColor(const uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, float* r,
                                       float* g, float* b, float* a) const
{
    // Alpha is reported as 1.0 whatever the stored top byte holds.
    uint32_t c = GetPixel(surface, pitch, x, y);
    *r = ((c >> 16) & 0xFF) / 255.0f;
    *g = ((c >> 8) & 0xFF) / 255.0f;
    *b = (c & 0xFF) / 255.0f;
    *a = 1.0f;
}

CKEMSurfaceLocker::CKEMSurfaceLocker(IDirectDrawSurface7* surface) : surface_(surface)
{
    // Lock needs dwSize set in a zeroed description. If the surface is null or Lock fails, bits
    // stays null.
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (!surface_ || FAILED(surface_->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr)))
        return;
    bits = static_cast<uint8_t*>(desc.lpSurface);
    // format can be null while bits is set: Locked() is then true but there is no converter, so
    // callers must check both.
    format = CKEMDataFormat::For(desc.ddpfPixelFormat);
}

CKEMSurfaceLocker::~CKEMSurfaceLocker()
{
    // bits is set only after a successful Lock, so the surface is unlocked only when it was really
    // locked.
    if (bits)
        surface_->Unlock(nullptr);
}
