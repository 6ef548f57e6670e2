// Textures of the Direct3D 7 render device.
#include "devices/render_d3d7/CKEMTextureD3D7.h"

#include "devices/imageloader/CKEMImageLoader.h"
#include "devices/render_d3d7/CKEMD3D7Log.h"
#include "devices/render_d3d7/CKEMDataFormat.h"
#include "devices/render_d3d7/CKEMRenderDeviceD3D7.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t PowerOfTwo(uint32_t n)
{
    uint32_t p = 1;
    while (p < n && p < 0x80000000u)
        p <<= 1;
    return p;
}

// Writes every texel of the image through the surface's converter; a surface
// of a format no converter knows is left as it is.
void Fill(IDirectDrawSurface7* surface, const CKEMImage* image)
{
    CKEMSurfaceLocker lock(surface);
    if (!lock.Locked() || !lock.format || !image)
        return;
    uint32_t w = 0, h = 0;
    image->GetSize(w, h);
    uint32_t lw = std::max<DWORD>(1, lock.desc.dwWidth), lh = std::max<DWORD>(1, lock.desc.dwHeight);
    uint32_t setBits = 0;
    if (w <= lw && h <= lh && CKEMDataFormat::PacksArgb(lock.format, &setBits)) {
        // Row by row, the same texels the converter would write one at a time.
        setBits |= image->OpaqueBits();
        for (uint32_t y = 0; y < h; ++y) {
            const uint32_t* from = image->Row(y);
            uint8_t* to = lock.bits + (intptr_t)y * lock.desc.lPitch;
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t texel = from[x] | setBits;
                memcpy(to + (size_t)x * 4, &texel, 4);
            }
        }
        return;
    }
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t c = image->GetTixel(x, y);
            lock.format->SetColor(lock.bits, lock.desc.lPitch, x % lw, y % lh, (uint8_t)(c >> 16), (uint8_t)(c >> 8),
                                  (uint8_t)c, (uint8_t)(c >> 24));
        }
}

} // namespace

CKEMTextureD3D7::CKEMTextureD3D7(CKEMRenderDeviceD3D7* dev, IDirect3DDevice7* d3dDev) : device(dev), d3dDevice(d3dDev)
{
    int w = 0, h = 0;
    device->GetMaxTextureSize(&w, &h);
    partWidth = w ? (uint32_t)w : 256;
    partHeight = h ? (uint32_t)h : 256;
}

CKEMTextureD3D7::~CKEMTextureD3D7()
{
    device->ForgetTexture(this);
    if (surface)
        surface->Release();
    DropHeldImage();
    DeleteParts();
}

void CKEMTextureD3D7::DropHeldImage()
{
    if (image && !callerOwnsImage)
        CKEMDestroyImage(image);
    image = nullptr;
    callerOwnsImage = 0;
}

void CKEMTextureD3D7::DeleteParts()
{
    for (CKEMTexturePart& part : parts)
        delete part.texture;
    parts.clear();
}

int CKEMTextureD3D7::Load(const char* file, const char* alphaFile, int mip, int, int, int)
{
    fileName = file ? file : "";
    alphaFileName = alphaFile ? alphaFile : "";
    mipmaps = mip;
    // A new picture replaces one kept from an earlier load; its first build is no restore.
    DropHeldImage();
    InvalidateDeviceObjects();
    split = 0;
    return RestoreDeviceObjects();
}

int CKEMTextureD3D7::LoadFromImage(CKEMImage* source, int mip, int, int, int)
{
    DropHeldImage();
    image = source;
    mipmaps = mip;
    int result = RestoreDeviceObjects();
    // The caller keeps its image.
    image = nullptr;
    return result;
}

int CKEMTextureD3D7::InvalidateDeviceObjects()
{
    device->ForgetTexture(this);
    if (surface) {
        surface->Release();
        surface = nullptr;
    }
    if (split)
        DeleteParts();
    return 0;
}

int CKEMTextureD3D7::RestoreDeviceObjects()
{
    // 1.
    InvalidateDeviceObjects();

    // 2.
    CKEMImage* picture = image;
    bool held = picture != nullptr;
    if (held) {
        // A picture that came from memory (a compound image's piece) has no name to report, and
        // its first build is no restore.
        if (!fileName.empty())
            CKEM_D3D7_LOG("[TEXTURE] Restoring texture: %s", fileName.c_str());
    } else {
        // A divided texture is rebuilt from its file instead of a picture kept beside its parts:
        // the log names it as it would name the kept picture.
        if (split)
            CKEM_D3D7_LOG("[TEXTURE] Restoring texture: %s", fileName.c_str());
        CKEMLoadImageFunc load = device->LoadImageFunction();
        picture = load ? load(fileName.c_str()) : nullptr;
        if (!picture)
            return CKEM_FAILED_LOAD_TEXTURE;
        if (!alphaFileName.empty())
            if (CKEMImage* alpha = load(alphaFileName.c_str())) {
                picture->AddAlphaFromImage(alpha);
                CKEMDestroyImage(alpha);
            }
    }
    uint32_t w = 0, h = 0;
    picture->GetSize(w, h);

    // 3. Larger than a part: one texture per part, in the loader's order.
    CKEMImage* pieces = nullptr;
    int count = 0;
    int* offsets = nullptr;
    picture->GetDevidedImage(partWidth, partHeight, pieces, count, offsets);
    if (count >= 2) {
        split = 1;
        int result = 0;
        for (int i = 0; i < count; ++i) {
            CKEMTexture* texture = nullptr;
            int created = device->CreateTexture(&texture);
            if (created < 0 || !texture) {
                result = created < 0 ? created : E_OUTOFMEMORY;
                break;
            }
            auto* part = static_cast<CKEMTextureD3D7*>(texture);
            part->CopyFromImage(&pieces[i], 0, 0, 0, 0);
            // The piece goes with the array below; the part must not keep pointing at it.
            part->image = nullptr;
            part->callerOwnsImage = 0;
            uint32_t pw = 0, ph = 0;
            pieces[i].GetSize(pw, ph);
            parts.push_back({(float)offsets[2 * i], (float)offsets[2 * i + 1], (float)pw, (float)ph, texture});
        }
        bitsPerPixel = 32;
        hasAlpha = picture->HasAlpha();
        surfaceWidth = imageWidth = w;
        surfaceHeight = imageHeight = h;
        columns = (w + partWidth - 1) / partWidth;
        rows = (h + partHeight - 1) / partHeight;
        CKEMDestroyImageArray(pieces);
        CKEMDestroyOffsetArray(offsets);
        // The parts hold the picture now. One read from its file here is read again by a later restore,
        // as a whole texture's is, rather than kept beside them; a held one stays held.
        if (!held)
            CKEMDestroyImage(picture);
        return result;
    }

    // 4. Held whole.
    split = 0;
    CKEMDestroyImageArray(pieces);
    CKEMDestroyOffsetArray(offsets);
    bitsPerPixel = 32;
    hasAlpha = picture->HasAlpha();
    kind = hasAlpha ? kA8R8G8B8 : kX8R8G8B8;
    int result = CreateSurface(w, h);
    if (result == kCKEMSurfaceDeviceLost) {
        result = 0; // rebuilt by the next restore
    } else if (result < 0) {
        // Only an image loaded here is ours to free; a held one belongs to its owner.
        if (!held)
            CKEMDestroyImage(picture);
        return result;
    }

    // 5. The rest of a power-of-two surface is transparent black.
    imageWidth = w;
    imageHeight = h;
    if (surface && (surfaceWidth > w || surfaceHeight > h)) {
        CKEMImage* padded = CKEMCreateImage();
        padded->SetSize(surfaceWidth, surfaceHeight);
        padded->SetAlpha(picture->HasAlpha());
        padded->Fill(0);
        padded->Blit(picture);
        if (!held)
            CKEMDestroyImage(picture);
        picture = padded;
        held = false;
    }

    // 6. and 7.
    if (surface) {
        if (mipCount)
            picture->GenerateMipMaps(mipCount);
        CopyPixels(picture);
    }

    // 8.
    if (!held)
        CKEMDestroyImage(picture);
    return result;
}

int CKEMTextureD3D7::CopyFromImage(CKEMImage* source, int, int, int, int)
{
    if (!source)
        return E_FAIL;
    if (image != source)
        DropHeldImage();
    image = source;
    callerOwnsImage = 1;
    bitsPerPixel = 32;
    hasAlpha = source->HasAlpha();
    kind = hasAlpha ? kA8R8G8B8 : kX8R8G8B8;
    uint32_t w = 0, h = 0;
    source->GetSize(w, h);
    if (int result = CreateSurface(w, h))
        return result;
    imageWidth = w;
    imageHeight = h;
    if (mipCount)
        source->GenerateMipMaps(mipCount);
    CopyPixels(source);
    return 0;
}

void CKEMTextureD3D7::CopyPixels(CKEMImage* picture)
{
    Fill(surface, picture);
    // Each mip level is the next attached mip surface.
    DDSCAPS2 caps = {DDSCAPS_TEXTURE | DDSCAPS_MIPMAP, 0, 0, 0};
    IDirectDrawSurface7* level = surface;
    level->AddRef();
    for (uint32_t i = 0; i < mipCount; ++i) {
        IDirectDrawSurface7* next = nullptr;
        HRESULT hr = level->GetAttachedSurface(&caps, &next);
        level->Release();
        level = nullptr;
        if (FAILED(hr))
            break;
        level = next;
        Fill(level, picture->GetMipMapLevel(i));
    }
    if (level)
        level->Release();
}

int CKEMTextureD3D7::CreateSurface(uint32_t w, uint32_t h, DWORD extraCaps)
{
    // 1.
    IDirectDraw7* dd = device->DirectDraw();
    if (!dd)
        return CKEM_FAILED_CREATE_TEXTURE;
    if (FAILED(dd->TestCooperativeLevel())) {
        CKEM_D3D7_LOG("[ERROR] Cannot create surface, becouse device is lost");
        return kCKEMSurfaceDeviceLost;
    }
    if (surface) {
        surface->Release();
        surface = nullptr;
    }

    // 2. The hardware devices' driver manages textures; the software device keeps them in system memory.
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | extraCaps;
    if (device->HardwareDevice())
        desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    else
        desc.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;

    // 3.
    w = PowerOfTwo(w);
    h = PowerOfTwo(h);
    if (device->DeviceCaps().dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_SQUAREONLY)
        w = h = std::max(w, h);

    // 4. 256 x 256 gives 7 halvings: 8 levels down to 2 x 2.
    if (mipmaps) {
        if (mipCount == 0 && !(w & 1) && !(h & 1))
            for (uint32_t a = w, b = h; a > 2 && b > 2 && !(a & 1) && !(b & 1); a /= 2, b /= 2)
                ++mipCount;
        if (mipCount) {
            desc.dwFlags |= DDSD_MIPMAPCOUNT;
            desc.dwMipMapCount = mipCount + 1;
            desc.ddsCaps.dwCaps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
        }
    }
    desc.dwWidth = w;
    desc.dwHeight = h;

    // 5. 32 bits, with the alpha channel when the image has one.
    DDPIXELFORMAT& pf = desc.ddpfPixelFormat;
    pf.dwSize = sizeof(pf);
    pf.dwFlags = DDPF_RGB | (hasAlpha ? DDPF_ALPHAPIXELS : 0);
    pf.dwRGBBitCount = 32;
    pf.dwRBitMask = 0xFF0000;
    pf.dwGBitMask = 0xFF00;
    pf.dwBBitMask = 0xFF;
    pf.dwRGBAlphaBitMask = hasAlpha ? 0xFF000000 : 0;
    if (FAILED(dd->CreateSurface(&desc, &surface, nullptr))) {
        surface = nullptr;
        return CKEM_FAILED_CREATE_TEXTURE;
    }
    surfaceWidth = w;
    surfaceHeight = h;
    return 0;
}

void CKEMTextureD3D7::CreateRenderTarget(int width, int height)
{
    const D3DDEVICEDESC7& caps = device->DeviceCaps();
    CKEM_D3D7_LOG("[RENDER TARGER] Max texture : %dx%d", (int)caps.dwMaxTextureWidth, (int)caps.dwMaxTextureHeight);
    mipmaps = 0;
    mipCount = 0;
    split = 0;
    imageHeight = (uint32_t)height;
    int result = CreateSurface((uint32_t)std::max(width, 1), (uint32_t)std::max(height, 1), DDSCAPS_3DDEVICE);
    if (result)
        CKEM_D3D7_LOG("[RENDER TARGET] Cannot create surface, error code : %d", result);
    else
        CKEM_D3D7_LOG("[RENDER TARGET] Created surface for render target");
}
