// A texture of the Direct3D 7 render device: an image of the image loader
// turned into a DirectDraw texture surface (32 bits, with mip levels when
// asked), or, when larger than the device's part size, into part textures.
// Only CKEMRenderDeviceD3D7::CreateTexture makes them. After a device reset
// the owner calls RestoreDeviceObjects, which reloads the image from its files
// (or divides the held image again) and rebuilds the surface or the parts.
#pragma once

#include "devices/CKEMTexture.h"
#include "platform/d3d7/D3D.h"

#include <string>

class CKEMImage;
class CKEMRenderDeviceD3D7;

// Surface creation while the device is lost reports this; the restore then succeeds without a surface.
inline constexpr int32_t kCKEMSurfaceDeviceLost = (int32_t)0xFFFF3242;

class CKEMTextureD3D7 final : public CKEMTexture {
public:
    // Converter kinds of the pixel format.
    enum Kind { kA4R4G4B4 = 0, kR5G6B5 = 1, kA8R8G8B8 = 2, kX8R8G8B8 = 3 };

    CKEMTextureD3D7(CKEMRenderDeviceD3D7* device, IDirect3DDevice7* d3dDevice);
    ~CKEMTextureD3D7() override;

    int Load(const char* file, const char* alphaFile, int mipmaps, int, int, int) override;
    int LoadFromImage(CKEMImage* image, int mipmaps, int, int, int) override;
    int Reserved3(int, int, int, int, int, int) override { return E_FAIL; }
    int CopyFromImage(CKEMImage* image, int, int, int, int) override;
    int GetWidth() override { return (int)surfaceWidth; }
    int GetHeight() override { return (int)surfaceHeight; }
    int InvalidateDeviceObjects() override;
    int RestoreDeviceObjects() override;
    int IsSplit() override { return split; }
    void CreateRenderTarget(int width, int height) override;

    // The surface to draw with; null for a texture held as parts.
    IDirectDrawSurface7* Surface() const { return surface; }
    uint32_t MipCount() const { return mipCount; }

private:
    // Creates the surface for w x h (rounded up to powers of two); 0, kCKEMSurfaceDeviceLost or CKEM_FAILED_CREATE_TEXTURE.
    int CreateSurface(uint32_t w, uint32_t h, DWORD extraCaps = 0);
    // Writes every texel of the image into the surface, then each mip level into its own level.
    void CopyPixels(CKEMImage* image);
    void DeleteParts();
    void DropHeldImage();

    int32_t split = 0;
    int32_t callerOwnsImage = 0;
    CKEMRenderDeviceD3D7* device;
    IDirect3DDevice7* d3dDevice;
    CKEMImage* image = nullptr; // the held image
    std::string fileName;
    std::string alphaFileName; // empty: none
    int mipmaps = 0;
    IDirectDrawSurface7* surface = nullptr;
    uint32_t bitsPerPixel = 32;
    int hasAlpha = 0;
    int kind = kX8R8G8B8;
    uint32_t surfaceWidth = 0, surfaceHeight = 0;
    uint32_t mipCount = 0;
};
