// A window, a DirectDraw object and a Direct3D device set up as the render
// plug-in does it, plus helpers to draw and read pixels back.
#pragma once

#include "platform/d3d7/D3D.h"
#include "platform/d3d7/TestHooks.h"
#include "platform/win32/Win32.h"
#include "tests/platform/d3d7/D3D7PixelFormats.h"
#include "tests/support/ColourNear.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace d3d7test {

// Builds a windowed Direct3D 7 rendering set-up for tests, with helpers to draw into it, show it
// and read its pixels back. Rig's constructor makes a window whose client area is the asked size,
// a DirectDraw object, the screen's primary surface, an off-screen back buffer the HAL device
// renders into, a clipper on the window, an optional z-buffer attached before the device, and one
// 1000-vertex buffer for each of the two vertex layouts. A failed step leaves the later members
// null, so Ready must hold before Clear, DrawScreen, DrawLit, Present or Read are used. Texture
// fills a surface by passing each 0xAARRGGBB texel through a packing function such as Pack565, and
// LevelledTexture builds a mip chain whose lower levels differ in colour from its checkered top.
inline HWND MakeWindow(int width = 320, int height = 240)
{
    testsupport::RegisterPlainWindowClass("D3D7TestWindow");
    // AdjustWindowRect grows the rectangle by the caption and border of this style, so the client
    // area, not the outer window, comes out width by height.
    RECT r = {0, 0, width, height};
    DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
    AdjustWindowRect(&r, style, FALSE);
    // The window sits at (20, 20) on the screen with no parent, menu or instance handle; if
    // creation fails the handle is null.
    return CreateWindowExA(0, "D3D7TestWindow", "d3d7", style, 20, 20, r.right - r.left, r.bottom - r.top,
                           nullptr, nullptr, nullptr, nullptr);
}

using testsupport::Pump;
using testsupport::PushWindowEvent;

// The screen vertex of the game: XYZRHW | DIFFUSE | SPECULAR | TEX2.
struct ScreenVertex {
    // The member order follows the vertex format's layout because DrawFrom copies the vector's
    // bytes straight into the vertex buffer; x and y are already window pixels, since the format
    // is pre-transformed.
    float x, y, z, rhw;
    DWORD diffuse, specular;
    float u0, v0, u1, v1;
};
constexpr DWORD kScreenFvf = 0x2C4;
// The lit vertex of the game: XYZ | NORMAL | DIFFUSE | TEX2.
struct Vertex {
    // The member order follows kVertexFvf for the same byte copy; position and normal go through
    // the device's transform and lighting.
    float x, y, z, nx, ny, nz;
    DWORD diffuse;
    float u0, v0, u1, v1;
};
constexpr DWORD kVertexFvf = 0x252;

// A windowed set-up: primary, off-screen back buffer, clipper, 24-bit z-buffer, device.
class Rig {
public:
    // Each failing step returns early and leaves the later members null; width and height are set
    // only once the window exists.
    explicit Rig(int width = 64, int height = 64, bool withDepth = true, DWORD depthBits = 24)
    {
        window = MakeWindow(width, height);
        if (!window)
            return;
        this->width = width;
        this->height = height;
        if (FAILED(DirectDrawCreateEx(nullptr, (void**)&dd, IID_IDirectDraw7, nullptr)))
            return;
        dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL | DDSCL_FPUSETUP);
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS;
        // The primary is the whole screen, so it takes no size of its own.
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE;
        if (FAILED(dd->CreateSurface(&desc, &primary, nullptr)))
            return;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = (DWORD)width;
        desc.dwHeight = (DWORD)height;
        // The back buffer has the client size and 3D-device caps, so the device can render into
        // it; Present copies it to the window.
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
        if (FAILED(dd->CreateSurface(&desc, &back, nullptr)))
            return;
        // The clipper is bound to the window and set on the primary, so Present's blit stays
        // within the window's visible part.
        dd->CreateClipper(0, &clipper, nullptr);
        clipper->SetHWnd(0, window);
        primary->SetClipper(clipper);
        dd->QueryInterface(IID_IDirect3D7, (void**)&d3d);
        // The z-buffer is attached to the back buffer before CreateDevice, because the device
        // takes its depth buffer from the render target's attachments; with withDepth false,
        // zbuffer stays null and Clear leaves depth alone.
        if (withDepth) {
            DDSURFACEDESC2 zd = {};
            zd.dwSize = sizeof(zd);
            zd.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
            zd.dwWidth = (DWORD)width;
            zd.dwHeight = (DWORD)height;
            zd.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
            zd.ddpfPixelFormat = DepthFormat(depthBits);
            if (FAILED(dd->CreateSurface(&zd, &zbuffer, nullptr)) || FAILED(back->AddAttachedSurface(zbuffer)))
                return;
        }
        if (FAILED(d3d->CreateDevice(IID_IDirect3DHALDevice, back, &device)))
            return;
        // Both buffers hold 1000 vertices, so a draw must stay within that count: DrawFrom copies
        // count times the vertex size into them.
        D3DVERTEXBUFFERDESC vbd = {sizeof(vbd), 0, kScreenFvf, 1000};
        d3d->CreateVertexBuffer(&vbd, &screenVb, 0);
        vbd.dwFVF = kVertexFvf;
        d3d->CreateVertexBuffer(&vbd, &vertexVb, 0);
    }

    // The vertex buffers and the device are released before the surfaces, the clipper and the
    // objects they came from; members a failed constructor left null are skipped, and the window
    // goes last.
    ~Rig()
    {
        for (IUnknown* u : std::initializer_list<IUnknown*>{screenVb, vertexVb, device, zbuffer, clipper, back,
                                                            primary, d3d, dd})
            if (u)
                u->Release();
        if (window)
            DestroyWindow(window);
    }

    // Only the objects made last are checked, because any earlier failure returns before they
    // exist.
    bool Ready() const { return device && screenVb && vertexVb; }

    void Clear(DWORD color)
    {
        // The depth clear is requested only when a z-buffer was attached; depth goes to 1.0, the
        // far end.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | (zbuffer ? D3DCLEAR_ZBUFFER : 0), color, 1.0f, 0);
    }

    HRESULT DrawScreen(D3DPRIMITIVETYPE type, const std::vector<ScreenVertex>& v,
                       const std::vector<WORD>& indices = {})
    {
        return DrawFrom(screenVb, type, v.data(), v.size(), sizeof(ScreenVertex), indices);
    }

    HRESULT DrawLit(D3DPRIMITIVETYPE type, const std::vector<Vertex>& v, const std::vector<WORD>& indices = {})
    {
        return DrawFrom(vertexVb, type, v.data(), v.size(), sizeof(Vertex), indices);
    }

    // A screen-space rectangle from (x0, y0) to (x1, y1), texture coordinates 0..u, 0..v.
    static std::vector<ScreenVertex> Quad(float x0, float y0, float x1, float y1, DWORD color, float z = 0.5f,
                                          float u = 1.0f, float v = 1.0f, DWORD specular = 0)
    {
        // The vertices run top-left, top-right, bottom-left, bottom-right, which a triangle strip
        // turns into two triangles covering the rectangle; both coordinate sets match, so u = 2
        // tiles the texture twice across.
        return {{x0, y0, z, 1.0f, color, specular, 0, 0, 0, 0},
                {x1, y0, z, 1.0f, color, specular, u, 0, u, 0},
                {x0, y1, z, 1.0f, color, specular, 0, v, 0, v},
                {x1, y1, z, 1.0f, color, specular, u, v, u, v}};
    }

    // Shows the back buffer's top-left w x h in the window's client area, as the render plug-in does.
    HRESULT Present(int w, int h)
    {
        POINT origin = {0, 0};
        // The primary spans the whole screen, so the client origin is converted to screen
        // coordinates first.
        ClientToScreen(window, &origin);
        RECT screen = {origin.x, origin.y, origin.x + w, origin.y + h};
        RECT part = {0, 0, w, h};
        // The source and the destination are both w by h, so nothing is stretched; DDBLT_WAIT
        // waits for a busy blitter instead of returning.
        return primary->Blt(&screen, back, &part, DDBLT_WAIT, nullptr);
    }
    HRESULT Present() { return Present(width, height); }

    std::vector<uint32_t> Read()
    {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        // A size other than the rig's is reported as a failure, but the pixels are still returned.
        EXPECT_TRUE(D3D7Hook_ReadRenderTarget(&pixels, &w, &h));
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        return pixels;
    }

    // Pixels are row-major, width per row; the mask drops the top byte so that alpha never counts.
    // For example, x 3, y 2 at width 64 reads index 131.
    uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) const { return pixels[(size_t)y * width + x] & 0xFFFFFF; }

    // A texture surface of the given format filled from 0xAARRGGBB texels by `pack`.
    template <class Pack>
    IDirectDrawSurface7* Texture(int w, int h, const DDPIXELFORMAT& pf, const std::vector<uint32_t>& texels, Pack pack,
                                 int mipLevels = 1)
    {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = (DWORD)w;
        desc.dwHeight = (DWORD)h;
        desc.ddpfPixelFormat = pf;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        // With texture management, DirectDraw keeps the surface and uploads it to the device as it
        // is needed.
        desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
        // A chain of more than one level becomes a complex mip surface; only the top level is
        // filled here, and the lower ones are left to the caller, as LevelledTexture does.
        if (mipLevels > 1) {
            desc.dwFlags |= DDSD_MIPMAPCOUNT;
            desc.dwMipMapCount = (DWORD)mipLevels;
            desc.ddsCaps.dwCaps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
        }
        IDirectDrawSurface7* tex = nullptr;
        if (FAILED(dd->CreateSurface(&desc, &tex, nullptr)))
            return nullptr;
        DDSURFACEDESC2 locked = {};
        locked.dwSize = sizeof(locked);
        // If the lock fails, the texture is still returned, unfilled.
        if (FAILED(tex->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr)))
            return tex;
        // This is 4 bytes per texel for 32-bit formats and 2 for 16-bit ones. The first that many
        // bytes of each packed value in memory are stored, and rows advance by lPitch, which can
        // exceed w * bytes. texels must hold w * h entries.
        int bytes = (int)pf.dwRGBBitCount / 8;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t raw = pack(texels[(size_t)y * w + x]);
                memcpy((uint8_t*)locked.lpSurface + (size_t)y * locked.lPitch + (size_t)x * bytes, &raw, bytes);
            }
        tex->Unlock(nullptr);
        return tex;
    }

    HWND window = nullptr;
    int width = 0, height = 0;
    IDirectDraw7* dd = nullptr;
    IDirect3D7* d3d = nullptr;
    IDirectDrawSurface7* primary = nullptr;
    IDirectDrawSurface7* back = nullptr;
    IDirectDrawSurface7* zbuffer = nullptr;
    IDirectDrawClipper* clipper = nullptr;
    IDirect3DDevice7* device = nullptr;
    IDirect3DVertexBuffer7* screenVb = nullptr;
    IDirect3DVertexBuffer7* vertexVb = nullptr;

private:
    HRESULT DrawFrom(IDirect3DVertexBuffer7* vb, D3DPRIMITIVETYPE type, const void* data, size_t count, size_t size,
                     const std::vector<WORD>& indices)
    {
        void* p = nullptr;
        // DISCARDCONTENTS lets the driver hand out fresh memory rather than wait for earlier draws
        // still reading the old contents.
        if (HRESULT hr = vb->Lock(DDLOCK_WAIT | DDLOCK_DISCARDCONTENTS, &p, nullptr); FAILED(hr))
            return hr;
        memcpy(p, data, count * size);
        vb->Unlock();
        if (indices.empty())
            return device->DrawPrimitiveVB(type, vb, 0, (DWORD)count, 0);
        // Every index must be below count; the const_cast is there only because the call takes a
        // non-const pointer.
        return device->DrawIndexedPrimitiveVB(type, vb, 0, (DWORD)count, const_cast<WORD*>(indices.data()),
                                              (DWORD)indices.size(), 0);
    }
};

inline uint32_t Pack8888(uint32_t c) { return c; }
inline uint32_t Pack565(uint32_t c)
{
    // Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha. For example,
    // 0xFFE0A040 gives 28 << 11 | 40 << 5 | 8 = 0xE508.
    return (((c >> 16) & 0xFF) >> 3) << 11 | (((c >> 8) & 0xFF) >> 2) << 5 | ((c & 0xFF) >> 3);
}
inline uint32_t Pack4444(uint32_t c)
{
    // Keeps the top 4 bits of each channel. For example, 0xFFE0A040 gives 0xFEA4.
    return ((c >> 24) >> 4) << 12 | (((c >> 16) & 0xFF) >> 4) << 8 | (((c >> 8) & 0xFF) >> 4) << 4 | ((c & 0xFF) >> 4);
}

// Channels of two colours differ by at most `tolerance`; alpha is not compared.
inline constexpr auto& Near = testsupport::ColourNear;

// A 64 x 64 texture with every mip level: a checker at the top level, each level below a colour
// of its own, so that any level but the top shows in the picture.
inline IDirectDrawSurface7* LevelledTexture(Rig& rig)
{
    // The checker alternates every 4 texels. For example, x 5, y 2 gives 1 + 0 = 1, which is odd,
    // so the texel is 0xFFE0A040.
    std::vector<uint32_t> checker(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checker[(size_t)y * 64 + x] = ((x / 4 + y / 4) % 2) ? 0xFFE0A040 : 0xFF2050C0;
    IDirectDrawSurface7* top = rig.Texture(64, 64, Format(32, 0, 0xFF0000, 0xFF00, 0xFF), checker, Pack8888, 7);
    if (!top)
        return nullptr;
    IDirectDrawSurface7* level = top;
    // The extra reference lets the loop release every level it steps off, the top included, while
    // the caller keeps the creation reference.
    level->AddRef();
    for (int i = 1; i < 7; ++i) {
        DDSCAPS2 caps = {DDSCAPS_TEXTURE | DDSCAPS_MIPMAP, 0, 0, 0};
        IDirectDrawSurface7* next = nullptr;
        // GetAttachedSurface adds a reference to next, which the next pass or the final Release
        // gives back; a null next ends the walk early.
        level->GetAttachedSurface(&caps, &next);
        level->Release();
        level = next;
        if (!level)
            break;
        DDSURFACEDESC2 d = {};
        d.dwSize = sizeof(d);
        level->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
        for (DWORD y = 0; y < d.dwHeight; ++y)
            for (DWORD x = 0; x < d.dwWidth; ++x) {
                // Levels 1 to 6 are 32 down to 1 texels wide, and their green rises with the
                // level: i 1 gives 0xFF003010 and i 2 gives 0xFF006010, unlike both checker
                // colours.
                const uint32_t colour = 0xFF000000u | (0x30u * (uint32_t)i) << 8 | 0x10;
                // Each texel is four bytes because the chain is 32-bit, and rows step by the
                // level's own pitch.
                memcpy((uint8_t*)d.lpSurface + (size_t)y * d.lPitch + x * 4, &colour, 4);
            }
        level->Unlock(nullptr);
    }
    if (level)
        level->Release();
    return top;
}

} // namespace d3d7test
