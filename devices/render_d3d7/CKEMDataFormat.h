// Pixel-format converters of the Direct3D 7 textures: each knows where a pixel
// of its format lies (surface + y * pitch + x * 2 or 4 bytes) and how a colour
// is packed into it. They hold no data; one instance of each serves all
// surfaces. CKEMSurfaceLocker locks a surface and picks the converter that
// matches its pixel format exactly.
#pragma once

#include "platform/d3d7/DDraw.h"

#include <cstdint>

class CKEMDataFormat {
public:
    // Slots 0 and 1: the raw pixel.
    virtual uint32_t GetPixel(const uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y) const = 0;
    virtual void SetPixel(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, uint32_t raw) const = 0;
    // Slot 2: no effect.
    virtual void Reserved2() const {}
    // Slot 3: the colour as floats; only the X8R8G8B8 converter reads it (alpha 1.0).
    virtual void GetColor(const uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, float* r, float* g,
                          float* b, float* a) const;
    // Slot 4: packs a colour given as bytes.
    virtual void SetColor(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, uint8_t r, uint8_t g, uint8_t b,
                          uint8_t a) const = 0;
    // Slot 5: packs a colour given as floats 0..1; only the A8R8G8B8 converter writes it.
    virtual void SetColorF(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, float r, float g, float b,
                           float a) const;
    // Slot 6: the colour with its alpha as floats; only the A8R8G8B8 converter reads it.
    virtual void GetColorRGBA(const uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, float* r, float* g,
                              float* b, float* a) const;

    // The converter for a pixel format, chosen by exact masks; null for any other format.
    static const CKEMDataFormat* For(const DDPIXELFORMAT& format);
    // True for the two 32-bit converters, whose SetColor stores 0xAARRGGBB as it is with *setBits
    // added (opaque alpha where the format has none): whole rows can then be written at once.
    static bool PacksArgb(const CKEMDataFormat* format, uint32_t* setBits);

protected:
    ~CKEMDataFormat() = default;
};

class CKEMDataFormat_16Bit : public CKEMDataFormat {
public:
    uint32_t GetPixel(const uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y) const override;
    void SetPixel(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, uint32_t raw) const override;
};

class CKEMDataFormat_32Bit : public CKEMDataFormat {
public:
    uint32_t GetPixel(const uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y) const override;
    void SetPixel(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, uint32_t raw) const override;
};

// (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4)
class CKEMDataFormat_A4R4G4B4 final : public CKEMDataFormat_16Bit {
public:
    void SetColor(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, uint8_t r, uint8_t g, uint8_t b,
                  uint8_t a) const override;
};

// (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)
class CKEMDataFormat_R5G6B5 final : public CKEMDataFormat_16Bit {
public:
    void SetColor(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, uint8_t r, uint8_t g, uint8_t b,
                  uint8_t a) const override;
};

// a << 24 | r << 16 | g << 8 | b
class CKEMDataFormat_A8R8G8B8 final : public CKEMDataFormat_32Bit {
public:
    void SetColor(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, uint8_t r, uint8_t g, uint8_t b,
                  uint8_t a) const override;
    void SetColorF(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, float r, float g, float b,
                   float a) const override;
    void GetColorRGBA(const uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, float* r, float* g, float* b,
                      float* a) const override;
};

// 0xFF << 24 | r << 16 | g << 8 | b
class CKEMDataFormat_X8R8G8B8 final : public CKEMDataFormat_32Bit {
public:
    void SetColor(uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, uint8_t r, uint8_t g, uint8_t b,
                  uint8_t a) const override;
    void GetColor(const uint8_t* surface, int32_t pitch, uint32_t x, uint32_t y, float* r, float* g, float* b,
                  float* a) const override;
};

// Locks a surface for writing (waiting) for as long as it lives.
class CKEMSurfaceLocker {
public:
    explicit CKEMSurfaceLocker(IDirectDrawSurface7* surface);
    ~CKEMSurfaceLocker();
    CKEMSurfaceLocker(const CKEMSurfaceLocker&) = delete;
    CKEMSurfaceLocker& operator=(const CKEMSurfaceLocker&) = delete;

    bool Locked() const { return bits != nullptr; }

    DDSURFACEDESC2 desc;
    uint8_t* bits = nullptr;
    // Null when the surface's format matches no converter.
    const CKEMDataFormat* format = nullptr;

private:
    IDirectDrawSurface7* surface_;
};
