// The DirectDraw object: adapters, caps, display modes, cooperative levels,
// surface creation, clippers and the cooperative-level test.
#include "D3D7Internal.h"

#include "platform/win32/Win32Display.h"
#include "platform/win32/Win32Sdl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Our own identifiers; nothing outside this process compares them.
const IID IID_IDirectDraw7 = {0x5a1e7d01, 0x0d3d, 0x4c07, {0x9a, 0x71, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
const IID IID_IDirect3D7 = {0x5a1e7d01, 0x0d3d, 0x4c07, {0x9a, 0x71, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}};
const IID IID_IDirect3DTnLHalDevice = {0x5a1e7d01, 0x0d3d, 0x4c07, {0x9a, 0x71, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10}};
const IID IID_IDirect3DHALDevice = {0x5a1e7d01, 0x0d3d, 0x4c07, {0x9a, 0x71, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11}};
const IID IID_IDirect3DRGBDevice = {0x5a1e7d01, 0x0d3d, 0x4c07, {0x9a, 0x71, 0x00, 0x00, 0x00, 0x00, 0x00, 0x12}};

namespace d3d7 {

namespace {

// A non-empty adapter list in the settings replaces the single default adapter. The list is
// returned by value, and enumeration and DirectDrawCreateEx each build it again.
std::vector<D3D7HookAdapter> Adapters()
{
    if (!Settings().adapters.empty())
        return Settings().adapters;
    return {{"Primary Display Driver", "display"}};
}

// Adapter i > 0 is named by a GUID of its own; the primary one by a null GUID.
GUID AdapterGuid(size_t index)
{
    // The index goes into the last byte of Data4, so indices 0 to 255 give distinct GUIDs. Index 0
    // is only reported by GetDeviceIdentifier, and DirectDrawCreateEx does not accept it.
    GUID g = {0x5a1e7d02, 0x0d3d, 0x4c07, {0x9a, 0x71, 0, 0, 0, 0, 0, 0}};
    g.Data4[7] = (BYTE)index;
    return g;
}

// This is a rough per-pixel size for the video memory estimate: 24 bits or more count as 4 bytes
// and anything less counts as 2, so a 1024x768 32-bit surface counts as 3,145,728 bytes.
DWORD BytesOf(const DDPIXELFORMAT& pf) { return pf.dwRGBBitCount >= 24 ? 4 : 2; }

// A null window is never minimised. The Win32 iconic state is checked first, then the SDL window's
// own minimised flag for windows that SDL backs.
bool Minimised(HWND window)
{
    if (!window)
        return false;
    if (IsIconic(window))
        return true;
    SDL_Window* sdl = Win32_GetSDLWindow(window);
    return sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MINIMIZED);
}

// This counts the halvings until both sides reach 1, which is the longest mip chain. For 256x64 it
// gives 9 levels (256, 128, 64, 32, 16, 8, 4, 2, 1 on the longer side), and for 100x60 it gives 7.
int PowerOfTwoLevels(DWORD w, DWORD h)
{
    int levels = 1;
    while (w > 1 || h > 1) {
        w = std::max<DWORD>(1, w / 2);
        h = std::max<DWORD>(1, h / 2);
        ++levels;
    }
    return levels;
}

} // namespace

// The result indexes the CreateDevice fault names and becomes the Device's kind; -1 marks a GUID
// that is not one of the three device identifiers.
int DeviceKindOf(REFCLSID guid)
{
    if (guid == IID_IDirect3DTnLHalDevice)
        return 0;
    if (guid == IID_IDirect3DHALDevice)
        return 1;
    if (guid == IID_IDirect3DRGBDevice)
        return 2;
    return -1;
}

// ---- Clipper ----------------------------------------------------------------
HRESULT Clipper::QueryInterface(REFIID, void** out)
{
    if (out)
        *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT Clipper::SetHWnd(DWORD flags, HWND w)
{
    (void)flags;
    if (HRESULT hr = Fault("SetHWnd"))
        return hr;
    // A null window is accepted and clears the clipper; a non-null handle must name an existing
    // window.
    if (w && !IsWindow(w))
        return DDERR_INVALIDPARAMS;
    window = w;
    return DD_OK;
}

HRESULT Clipper::GetHWnd(HWND* w)
{
    if (!w)
        return DDERR_INVALIDPARAMS;
    *w = window;
    return DD_OK;
}

// ---- DirectDraw -------------------------------------------------------------
std::vector<DirectDraw*>& DirectDraw::Live()
{
    // This is a registry of every live DirectDraw in the process. Exclusive-mode checks and the
    // video memory estimate walk it across all objects, not just one.
    static std::vector<DirectDraw*> live;
    return live;
}

DirectDraw::DirectDraw() { Live().push_back(this); }

DirectDraw::~DirectDraw()
{
    // Releasing DirectDraw gives the display back, as on Windows.
    if (modeSet_)
        Win32_LeaveFullScreen(window_);
    auto& live = Live();
    // The object removes itself from the registry so that later exclusive and memory checks never
    // visit it.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

HRESULT DirectDraw::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (HRESULT hr = Fault("QueryInterface"))
        return hr;
    if (iid == IID_IDirectDraw7) {
        AddRef();
        *out = static_cast<IDirectDraw7*>(this);
        return DD_OK;
    }
    // A single Direct3D object is made on the first request and shared. Later requests AddRef that
    // same object, and its destructor clears this pointer again.
    if (iid == IID_IDirect3D7) {
        if (direct3D)
            direct3D->AddRef();
        else
            direct3D = new Direct3D(this);
        *out = static_cast<IDirect3D7*>(direct3D);
        return DD_OK;
    }
    return E_NOINTERFACE;
}

HRESULT DirectDraw::GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps)
{
    if (HRESULT hr = Fault("GetCaps"))
        return hr;
    if (!driverCaps && !emulationCaps)
        return DDERR_INVALIDPARAMS;
    // If GetAvailableVidMem fails, its result is not checked and both figures stay 0 in the
    // reported caps.
    DWORD total = 0, free = 0;
    GetAvailableVidMem(nullptr, &total, &free);
    if (driverCaps) {
        // The caller's dwSize survives the memset; every other field is rebuilt.
        DWORD size = driverCaps->dwSize;
        memset(driverCaps, 0, sizeof(*driverCaps));
        driverCaps->dwSize = size;
        driverCaps->dwCaps2 = Settings().canRenderWindowed ? DDCAPS2_CANRENDERWINDOWED : 0;
        driverCaps->dwVidMemTotal = total;
        driverCaps->dwVidMemFree = free;
        driverCaps->ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_TEXTURE | DDSCAPS_ZBUFFER | DDSCAPS_MIPMAP |
                                     DDSCAPS_FLIP | DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY;
    }
    if (emulationCaps) {
        DWORD size = emulationCaps->dwSize;
        memset(emulationCaps, 0, sizeof(*emulationCaps));
        emulationCaps->dwSize = size;
    }
    return DD_OK;
}

HRESULT DirectDraw::GetDeviceIdentifier(LPDDDEVICEIDENTIFIER2 identifier, DWORD flags)
{
    (void)flags;
    if (HRESULT hr = Fault("GetDeviceIdentifier"))
        return hr;
    if (!identifier)
        return DDERR_INVALIDPARAMS;
    memset(identifier, 0, sizeof(*identifier));
    // The renderer string is read only when GL is ready; otherwise the description falls back to
    // "OpenGL".
    const char* renderer = GlReady() ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : nullptr;
    snprintf(identifier->szDriver, sizeof(identifier->szDriver), "libGL.so.1");
    snprintf(identifier->szDescription, sizeof(identifier->szDescription), "%s", renderer ? renderer : "OpenGL");
    // Every DirectDraw reports the adapter-0 GUID, whichever adapter it was created for.
    identifier->guidDeviceIdentifier = AdapterGuid(0);
    return DD_OK;
}

HRESULT DirectDraw::EnumDisplayModes(DWORD flags, LPDDSURFACEDESC2 filter, LPVOID context,
                                     LPDDENUMMODESCALLBACK2 callback)
{
    (void)flags;
    if (HRESULT hr = Fault("EnumDisplayModes"))
        return hr;
    if (!callback)
        return DDERR_INVALIDPARAMS;
    // A filter field is compared only when its DDSD flag is set, so a null filter or a filter with
    // no flags lists every mode.
    for (const D3D7HookMode& m : DisplayModes()) {
        if (filter && (filter->dwFlags & DDSD_WIDTH) && filter->dwWidth != m.width)
            continue;
        if (filter && (filter->dwFlags & DDSD_HEIGHT) && filter->dwHeight != m.height)
            continue;
        if (filter && (filter->dwFlags & DDSD_PIXELFORMAT) &&
            filter->ddpfPixelFormat.dwRGBBitCount != m.bitsPerPixel)
            continue;
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
        desc.dwWidth = m.width;
        desc.dwHeight = m.height;
        // The masks come from the 16-bit or 32-bit RGB format, and the bit count is then
        // overwritten with the mode's own value, so a 24-bit mode carries 32-bit masks with a
        // count of 24.
        desc.ddpfPixelFormat = RgbFormat(m.bitsPerPixel == 16 ? 16 : 32, false);
        desc.ddpfPixelFormat.dwRGBBitCount = m.bitsPerPixel;
        // The pitch is packed with no row padding, for example 800 pixels at 16 bits gives 1600
        // bytes.
        desc.lPitch = (LONG)(m.width * (m.bitsPerPixel / 8));
        desc.dwRefreshRate = 60;
        if (callback(&desc, context) == DDENUMRET_CANCEL)
            break;
    }
    return DD_OK;
}

HRESULT DirectDraw::SetCooperativeLevel(HWND window, DWORD flags)
{
    if (HRESULT hr = Fault("SetCooperativeLevel"))
        return hr;
    bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    bool normal = (flags & DDSCL_NORMAL) != 0;
    // Exactly one of DDSCL_EXCLUSIVE and DDSCL_NORMAL must be set; both or neither is invalid.
    if (exclusive == normal)
        return DDERR_INVALIDPARAMS;
    // Exclusive mode needs DDSCL_FULLSCREEN and a real window, because SetDisplayMode and Flip
    // later present into that window.
    if (exclusive && (!(flags & DDSCL_FULLSCREEN) || !IsWindow(window)))
        return DDERR_INVALIDPARAMS;
    if (window && !IsWindow(window))
        return DDERR_INVALIDPARAMS;
    // Only one live DirectDraw may hold exclusive mode; this object may set it again over its own.
    if (exclusive)
        for (DirectDraw* other : Live())
            if (other != this && other->exclusive_)
                return DDERR_EXCLUSIVEMODEALREADYSET;
    // Dropping to normal mode gives back a display mode this object set, before the new flags are
    // stored.
    if (!exclusive && modeSet_)
        RestoreDisplayMode();
    cooperativeFlags_ = flags;
    exclusive_ = exclusive;
    window_ = window;
    return DD_OK;
}

HRESULT DirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD flags)
{
    (void)refreshRate;
    (void)flags;
    if (HRESULT hr = Fault("SetDisplayMode"))
        return hr;
    if (!exclusive_)
        return DDERR_NOEXCLUSIVEMODE;
    // The width, height and bit depth must match a listed mode exactly; the refresh rate and flags
    // play no part.
    std::vector<D3D7HookMode> modes = DisplayModes();
    bool known = std::any_of(modes.begin(), modes.end(), [&](const D3D7HookMode& m) {
        return m.width == width && m.height == height && m.bitsPerPixel == bitsPerPixel;
    });
    if (!known)
        return DDERR_INVALIDMODE;
    if (!Win32_EnterFullScreen(window_, (int)width, (int)height))
        return DDERR_GENERIC;
    modeSet_ = true;
    mode_ = {width, height, bitsPerPixel};
    // A successful mode set clears the wrong-mode state that TestCooperativeLevel reports.
    modeChanged = false;
    return DD_OK;
}

HRESULT DirectDraw::RestoreDisplayMode()
{
    if (modeSet_)
        Win32_LeaveFullScreen(window_);
    modeSet_ = false;
    return DD_OK;
}

HRESULT DirectDraw::FlipToGDISurface() { return DD_OK; }

DDPIXELFORMAT DirectDraw::DisplayFormat() const
{
    // The 16-bit format is used only while a 16-bit display mode is set; otherwise surfaces
    // default to 32-bit.
    return RgbFormat(modeSet_ && mode_.bitsPerPixel == 16 ? 16 : 32, false);
}

HRESULT DirectDraw::CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* out, IUnknown* outer)
{
    if (!desc || !out || outer)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!(desc->dwFlags & DDSD_CAPS))
        return DDERR_INVALIDCAPS;
    DWORD caps = desc->ddsCaps.dwCaps;
    // Primary surfaces take their own path, with their own fault name and size rules, before any
    // width or height is checked.
    if (caps & DDSCAPS_PRIMARYSURFACE)
        return CreatePrimary(*desc, out);

    // When several caps are set, the fault name follows this order: z-buffer, then texture, then
    // 3D device, then plain off-screen.
    const char* fault = (caps & DDSCAPS_ZBUFFER)          ? "CreateSurface.ZBuffer"
                        : (caps & DDSCAPS_TEXTURE)        ? "CreateSurface.Texture"
                        : (caps & DDSCAPS_3DDEVICE)       ? "CreateSurface.BackBuffer"
                                                          : "CreateSurface.Offscreen";
    if (HRESULT hr = Fault(fault))
        return hr;
    if (!(desc->dwFlags & DDSD_WIDTH) || !(desc->dwFlags & DDSD_HEIGHT) || desc->dwWidth == 0 ||
        desc->dwHeight == 0)
        return DDERR_INVALIDPARAMS;
    if (!GlReady())
        return DDERR_NODIRECTDRAWHW;
    // Every non-primary kind, not only textures, is limited to GL's maximum texture size.
    DWORD maxSize = (DWORD)Gl().maxTextureSize;
    if (desc->dwWidth > maxSize || desc->dwHeight > maxSize)
        return DDERR_TOOBIGSIZE;

    DDSURFACEDESC2 d = *desc;
    d.dwFlags |= DDSD_PIXELFORMAT;
    bool systemMemory = (caps & DDSCAPS_SYSTEMMEMORY) != 0;
    // Surfaces outside system memory are marked as video memory, which makes GetAvailableVidMem
    // count them and, for most kinds, makes them losable.
    if (!systemMemory)
        d.ddsCaps.dwCaps |= DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;

    if (caps & DDSCAPS_ZBUFFER) {
        // A z-buffer must name a depth format GL supports; it never falls back to the display
        // format.
        if (!(desc->dwFlags & DDSD_PIXELFORMAT) || !GlDepthFormatOf(desc->ddpfPixelFormat))
            return DDERR_INVALIDPIXELFORMAT;
        Surface* z = new Surface(this, SurfaceKind::ZBuffer, d);
        z->losable = !systemMemory;
        if (!z->Realize()) {
            z->Release();
            return DDERR_OUTOFMEMORY;
        }
        *out = z;
        return DD_OK;
    }

    // Colour surfaces without a pixel format take the current display format.
    if (!(desc->dwFlags & DDSD_PIXELFORMAT))
        d.ddpfPixelFormat = DisplayFormat();
    if (!GlFormatOf(d.ddpfPixelFormat, nullptr))
        return DDERR_INVALIDPIXELFORMAT;

    if (caps & DDSCAPS_TEXTURE) {
        // With the square-only setting on, a 256x128 texture is refused while 256x256 is accepted.
        if (Settings().squareOnly && d.dwWidth != d.dwHeight)
            return DDERR_INVALIDPARAMS;
        int levels = 1;
        // A mip chain is built only when both MIPMAP and COMPLEX are set. The count then defaults
        // to the full chain, and an explicit count must lie between 1 and that maximum.
        if ((caps & DDSCAPS_MIPMAP) && (caps & DDSCAPS_COMPLEX)) {
            int most = PowerOfTwoLevels(d.dwWidth, d.dwHeight);
            levels = (desc->dwFlags & DDSD_MIPMAPCOUNT) ? (int)desc->dwMipMapCount : most;
            if (levels < 1 || levels > most)
                return DDERR_INVALIDPARAMS;
        }
        bool managed = (d.ddsCaps.dwCaps2 & DDSCAPS2_TEXTUREMANAGE) != 0;
        auto texture = std::make_shared<GlTexture>();
        texture->levels = levels;
        Surface* top = nullptr;
        Surface* previous = nullptr;
        // Each level halves the size, never below 1. A 256x64 texture with 4 levels gives 256x64,
        // 128x32, 64x16 and 32x8, and all levels share one GlTexture.
        for (int i = 0; i < levels; ++i) {
            DDSURFACEDESC2 ld = d;
            ld.dwWidth = std::max<DWORD>(1, d.dwWidth >> i);
            ld.dwHeight = std::max<DWORD>(1, d.dwHeight >> i);
            if (levels > 1) {
                ld.dwFlags |= DDSD_MIPMAPCOUNT;
                // Each level reports how many levels remain from itself down, so the top of 4 says
                // 4 and the last says 1.
                ld.dwMipMapCount = (DWORD)(levels - i);
                ld.ddsCaps.dwCaps |= DDSCAPS_MIPMAP;
            }
            // Only the top level keeps DDSCAPS_3DDEVICE, so only level 0 can get a framebuffer.
            if (i > 0)
                ld.ddsCaps.dwCaps &= ~(DWORD)DDSCAPS_3DDEVICE;
            Surface* s = new Surface(this, SurfaceKind::Texture, ld);
            // Managed textures are never marked lost, and neither are textures in system memory.
            s->losable = !systemMemory && !managed;
            s->SetTextureLevel(texture, i);
            // On failure, releasing the top surface also releases every level already attached
            // beneath it.
            if (!s->Realize()) {
                s->Release();
                if (top)
                    top->Release();
                return DDERR_OUTOFMEMORY;
            }
            // Each level is owned by the one above it, so GetAttachedSurface on a level finds the
            // next smaller one.
            if (previous)
                previous->AttachOwned(s);
            else
                top = s;
            previous = s;
        }
        *out = top;
        return DD_OK;
    }

    // Anything that is not a z-buffer, texture or primary must ask for DDSCAPS_OFFSCREENPLAIN;
    // adding DDSCAPS_3DDEVICE makes it a render target with a framebuffer instead of CPU pixels.
    if (!(caps & DDSCAPS_OFFSCREENPLAIN))
        return DDERR_INVALIDCAPS;
    Surface* s = new Surface(this, (caps & DDSCAPS_3DDEVICE) ? SurfaceKind::RenderTarget : SurfaceKind::Offscreen, d);
    s->losable = !systemMemory;
    if (!s->Realize()) {
        s->Release();
        return DDERR_OUTOFMEMORY;
    }
    *out = s;
    return DD_OK;
}

HRESULT DirectDraw::CreatePrimary(const DDSURFACEDESC2& desc, LPDIRECTDRAWSURFACE7* out)
{
    if (HRESULT hr = Fault("CreateSurface.Primary"))
        return hr;
    // A primary needs SetCooperativeLevel first. Each DirectDraw holds one primary at a time, and
    // Forget clears the slot when that primary is destroyed.
    if (cooperativeFlags_ == 0)
        return DDERR_NOCOOPERATIVELEVELSET;
    if (primary_)
        return DDERR_PRIMARYSURFACEALREADYEXISTS;
    DWORD caps = desc.ddsCaps.dwCaps;
    bool flipping = (caps & DDSCAPS_FLIP) != 0;
    DWORD backBuffers = (desc.dwFlags & DDSD_BACKBUFFERCOUNT) ? desc.dwBackBufferCount : 0;
    // A flipping primary needs COMPLEX, 1 to 3 back buffers and exclusive mode.
    if (flipping && (!(caps & DDSCAPS_COMPLEX) || backBuffers < 1 || backBuffers > 3))
        return DDERR_INVALIDPARAMS;
    if (flipping && !exclusive_)
        return DDERR_NOEXCLUSIVEMODE;
    if (!GlReady())
        return DDERR_NODIRECTDRAWHW;

    DDSURFACEDESC2 d = desc;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | (flipping ? DDSD_BACKBUFFERCOUNT : 0);
    // The primary matches the display mode this object set; otherwise it matches the desktop, or
    // 1024x768 when SDL cannot report the desktop.
    if (modeSet_) {
        d.dwWidth = mode_.width;
        d.dwHeight = mode_.height;
    } else {
        SDL_DisplayMode desktop = {};
        if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
            desktop.w = 1024;
            desktop.h = 768;
        }
        d.dwWidth = (DWORD)desktop.w;
        d.dwHeight = (DWORD)desktop.h;
    }
    d.ddpfPixelFormat = DisplayFormat();
    // The primary itself gets no GL storage; Realize does nothing for it, and Flip and Blt draw
    // into the window instead.
    d.ddsCaps.dwCaps |= DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM | (flipping ? DDSCAPS_FRONTBUFFER : 0);
    Surface* primary = new Surface(this, SurfaceKind::Primary, d);

    Surface* previous = primary;
    for (DWORD i = 0; i < backBuffers; ++i) {
        DDSURFACEDESC2 bd = d;
        bd.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        // Only the first back buffer carries DDSCAPS_BACKBUFFER, which GetAttachedSurface matches,
        // and Flip always presents attached.front(), which is that buffer.
        bd.ddsCaps.dwCaps = (d.ddsCaps.dwCaps & ~(DWORD)(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER)) |
                            (i == 0 ? DDSCAPS_BACKBUFFER : 0);
        Surface* back = new Surface(this, SurfaceKind::BackBuffer, bd);
        if (!back->Realize()) {
            back->Release();
            primary->Release();
            return DDERR_OUTOFMEMORY;
        }
        previous->AttachOwned(back);
        previous = back;
    }
    // The slot is filled only after every back buffer is realised; on failure the primary's
    // release frees the chain built so far.
    primary_ = primary;
    *out = primary;
    return DD_OK;
}

HRESULT DirectDraw::CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* out, IUnknown* outer)
{
    (void)flags;
    if (HRESULT hr = Fault("CreateClipper"))
        return hr;
    if (!out || outer)
        return DDERR_INVALIDPARAMS;
    *out = new Clipper();
    return DD_OK;
}

HRESULT DirectDraw::TestCooperativeLevel()
{
    // A nonzero scripted result takes precedence over every real check.
    if (HRESULT hr = NextScriptedCooperativeLevel())
        return hr;
    if (exclusive_) {
        // A minimised full-screen program has given the display away: its surfaces are lost.
        if (Minimised(window_)) {
            // Each call made while minimised marks the losable surfaces lost again, so Restore
            // keeps failing until the window comes back.
            LoseSurfaces();
            return DDERR_NOEXCLUSIVEMODE;
        }
        return DD_OK;
    }
    // A windowed program reports another object's exclusive mode before any display mode change.
    for (DirectDraw* other : Live())
        if (other != this && other->exclusive_)
            return DDERR_EXCLUSIVEMODEALREADYSET;
    return modeChanged ? DDERR_WRONGMODE : DD_OK;
}

HRESULT DirectDraw::GetAvailableVidMem(LPDDSCAPS2 caps, LPDWORD total, LPDWORD free)
{
    (void)caps;
    if (HRESULT hr = Fault("GetAvailableVidMem"))
        return hr;
    if (!total && !free)
        return DDERR_INVALIDPARAMS;
    // Without configured figures, the total is 64 MiB, and the free amount is that total minus the
    // estimated size of every video-memory surface of every live DirectDraw, clamped at 0. Each
    // mip level counts separately.
    DWORD t = 64u << 20, f = t;
    if (Settings().videoMemorySet) {
        t = Settings().videoTotal;
        f = Settings().videoFree;
    } else {
        DWORD used = 0;
        for (DirectDraw* dd : Live())
            for (Surface* s : dd->surfaces_)
                if (s->desc.ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY)
                    used += s->desc.dwWidth * s->desc.dwHeight * BytesOf(s->desc.ddpfPixelFormat);
        f = used < t ? t - used : 0;
    }
    if (total)
        *total = t;
    if (free)
        *free = f;
    return DD_OK;
}

void DirectDraw::LoseSurfaces()
{
    // Only losable surfaces are marked lost, but every surface drops its window, so nothing keeps
    // drawing straight into the window after a loss.
    for (Surface* s : surfaces_) {
        if (s->losable)
            s->lost = true;
        // A restored target starts off screen; its next whole present puts it back into the window.
        s->shownIn = nullptr;
    }
}

void DirectDraw::Adopt(Surface* surface) { surfaces_.push_back(surface); }

void DirectDraw::Forget(Surface* surface)
{
    // The Surface constructor and destructor call Adopt and Forget, so this list holds exactly the
    // live surfaces. Clearing primary_ lets CreatePrimary succeed again.
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), surface), surfaces_.end());
    if (primary_ == surface)
        primary_ = nullptr;
}

} // namespace d3d7

using namespace d3d7;

extern "C" HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, LPVOID context, DWORD flags)
{
    (void)flags;
    if (HRESULT hr = Fault("DirectDrawEnumerateExA"))
        return hr;
    if (!callback)
        return DDERR_INVALIDPARAMS;
    std::vector<D3D7HookAdapter> adapters = Adapters();
    for (size_t i = 0; i < adapters.size(); ++i) {
        GUID guid = AdapterGuid(i);
        // The strings are copied so that the callback gets writable char pointers, as its
        // signature demands.
        std::string description = adapters[i].description, name = adapters[i].driverName;
        // The first adapter is passed with a null GUID and every later one with its own GUID; a
        // FALSE return stops the walk.
        if (!callback(i == 0 ? nullptr : &guid, description.data(), name.data(), context, nullptr))
            break;
    }
    return DD_OK;
}

extern "C" HRESULT DirectDrawCreateEx(GUID* adapter, LPVOID* out, REFIID iid, IUnknown* outer)
{
    if (HRESULT hr = Fault("DirectDrawCreateEx"))
        return hr;
    if (!out || outer)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (iid != IID_IDirectDraw7)
        return E_NOINTERFACE;
    // A null GUID selects the primary adapter. A non-null GUID must match an adapter of index 1 or
    // higher, so even the adapter-0 GUID is refused.
    if (adapter) {
        size_t count = Adapters().size();
        bool known = false;
        for (size_t i = 1; i < count; ++i)
            known = known || *adapter == AdapterGuid(i);
        if (!known)
            return DDERR_INVALIDPARAMS;
    }
    if (!GlReady())
        return DDERR_NODIRECTDRAWHW;
    *out = static_cast<IDirectDraw7*>(new DirectDraw());
    return DD_OK;
}
