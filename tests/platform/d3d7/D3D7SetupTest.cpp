// The DirectDraw side of the stand-in: enumeration, cooperative levels,
// surfaces, device loss, full screen and injected faults.
#include "tests/platform/d3d7/D3D7TestKit.h"

#include "platform/win32/Win32Display.h"
#include "platform/win32/Win32Sdl.h"

#include <SDL.h>

#include <string>

using namespace d3d7test;

namespace {

// Every test starts and ends with D3D7Hook_Reset, so adapters, modes, caps, faults and queued
// results set through the hooks in one test do not carry into the next; the enumeration test, for
// instance, relies on seeing a single adapter before it sets any.
class D3D7Display : public ::testing::Test {
protected:
    void SetUp() override { D3D7Hook_Reset(); }
    void TearDown() override { D3D7Hook_Reset(); }
};

// These empty fixtures only sort the tests into groups by topic; each one shares the parent's
// SetUp and TearDown.
class D3D7EnumerationDisplay : public D3D7Display {};
class D3D7CooperativeLevelDisplay : public D3D7Display {};
class D3D7SurfaceDisplay : public D3D7Display {};
class D3D7DeviceLossDisplay : public D3D7Display {};
class D3D7FullScreenDisplay : public D3D7Display {};

// One adapter as CollectAdapter saw it. nullGuid is needed because a null GUID is stored as a
// zeroed guid, which the flag alone tells apart from a real one.
struct AdapterSeen {
    bool nullGuid;
    GUID guid;
    std::string description;
};

// Callback for DirectDrawEnumerateExA: context must point to a std::vector<AdapterSeen>. The GUID
// and description are copied out, so the test keeps no pointer the enumerator handed over.
// Returning TRUE asks for the next adapter.
BOOL CollectAdapter(GUID* guid, LPSTR description, LPSTR, LPVOID context, HMONITOR)
{
    AdapterSeen seen = {guid == nullptr, guid ? *guid : GUID{}, description};
    static_cast<std::vector<AdapterSeen>*>(context)->push_back(seen);
    return TRUE;
}

// Callback for EnumDisplayModes: context must point to a std::vector<DDSURFACEDESC2>. Each mode's
// description is copied whole, and DDENUMRET_OK keeps the enumeration going.
HRESULT CollectMode(LPDDSURFACEDESC2 desc, LPVOID context)
{
    static_cast<std::vector<DDSURFACEDESC2>*>(context)->push_back(*desc);
    return DDENUMRET_OK;
}

// Same pattern for pixel formats. It serves both EnumZBufferFormats and EnumTextureFormats.
HRESULT CollectFormat(LPDDPIXELFORMAT pf, LPVOID context)
{
    static_cast<std::vector<DDPIXELFORMAT>*>(context)->push_back(*pf);
    return DDENUMRET_OK;
}

// Makes a DirectDraw object on the default adapter (null GUID). A failure is only an EXPECT, so
// the test goes on with dd still null unless the call set it; callers that use the result check it
// or rely on Ready.
IDirectDraw7* CreateDirectDraw()
{
    IDirectDraw7* dd = nullptr;
    EXPECT_EQ(DirectDrawCreateEx(nullptr, (void**)&dd, IID_IDirectDraw7, nullptr), DD_OK);
    return dd;
}

// A primary surface with one back buffer, chained for flipping and usable as a 3D device target.
// The cooperative-level test shows CreateSurface refuses it with DDERR_NOEXCLUSIVEMODE at normal
// level.
DDSURFACEDESC2 FlipChainDesc()
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    return desc;
}

// Full screen as the render plug-in sets it up: exclusive level, 800 x 600 x 32, flip chain, device.
struct FullScreenRig {
    // Steps run in order and stop at the first surface that cannot be made, leaving device null so
    // Ready is false. SetCooperativeLevel and SetDisplayMode are only expected to succeed, so
    // their failure is reported but the set-up carries on.
    explicit FullScreenRig(HWND w) : window(w)
    {
        dd = CreateDirectDraw();
        EXPECT_EQ(dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
        EXPECT_EQ(dd->SetDisplayMode(800, 600, 32, 0, 0), DD_OK);
        DDSURFACEDESC2 chain = FlipChainDesc();
        if (FAILED(dd->CreateSurface(&chain, &primary, nullptr)))
            return;
        DDSCAPS2 backCaps = {DDSCAPS_BACKBUFFER, 0, 0, 0};
        if (FAILED(primary->GetAttachedSurface(&backCaps, &back)))
            return;
        dd->QueryInterface(IID_IDirect3D7, (void**)&d3d);
        d3d->CreateDevice(IID_IDirect3DHALDevice, back, &device);
    }
    // Releases in reverse order of creation, the device first and DirectDraw last. It skips
    // members left null by a set-up that stopped early. The flip test relies on this release
    // handing the display back.
    ~FullScreenRig()
    {
        for (IUnknown* u : std::initializer_list<IUnknown*>{device, d3d, back, primary, dd})
            if (u)
                u->Release();
    }
    // True only when every step through CreateDevice succeeded.
    bool Ready() const { return device != nullptr; }

    HWND window;
    IDirectDraw7* dd = nullptr;
    IDirectDrawSurface7* primary = nullptr;
    IDirectDrawSurface7* back = nullptr;
    IDirect3D7* d3d = nullptr;
    IDirect3DDevice7* device = nullptr;
};

} // namespace

// ---- Enumeration ------------------------------------------------------------------

TEST_F(D3D7EnumerationDisplay, OnePrimaryAdapterByDefaultAndHookedOnesByGuid)
{
    std::vector<AdapterSeen> seen;
    // With no hooks there is exactly one adapter: it comes with a null GUID and a description
    // containing "Primary".
    ASSERT_EQ(DirectDrawEnumerateExA(CollectAdapter, &seen, 0), DD_OK);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].nullGuid);
    EXPECT_NE(seen[0].description.find("Primary"), std::string::npos);

    // With two hooked adapters, the second has a real GUID that DirectDrawCreateEx accepts. XOR
    // with 0xFFFF flips the low 16 bits of Data1, which gives a GUID no longer equal to it, and
    // that one is refused with DDERR_INVALIDPARAMS.
    D3D7Hook_SetAdapters({{"Primary Display Driver", "display"}, {"Second Card", "card2"}});
    seen.clear();
    DirectDrawEnumerateExA(CollectAdapter, &seen, 0);
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_FALSE(seen[1].nullGuid);
    IDirectDraw7* dd = nullptr;
    EXPECT_EQ(DirectDrawCreateEx(&seen[1].guid, (void**)&dd, IID_IDirectDraw7, nullptr), DD_OK);
    ASSERT_NE(dd, nullptr);
    dd->Release();
    GUID unknown = seen[1].guid;
    unknown.Data1 ^= 0xFFFF;
    EXPECT_EQ(DirectDrawCreateEx(&unknown, (void**)&dd, IID_IDirectDraw7, nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(D3D7EnumerationDisplay, ModesIncludeBothDepthsOf800x600)
{
    IDirectDraw7* dd = CreateDirectDraw();
    ASSERT_NE(dd, nullptr);
    std::vector<DDSURFACEDESC2> modes;
    ASSERT_EQ(dd->EnumDisplayModes(0, nullptr, &modes, CollectMode), DD_OK);
    // A mode counts only if its size and bit count match and its format carries DDPF_RGB.
    auto has = [&](DWORD w, DWORD h, DWORD bits) {
        for (const auto& m : modes)
            if (m.dwWidth == w && m.dwHeight == h && m.ddpfPixelFormat.dwRGBBitCount == bits &&
                (m.ddpfPixelFormat.dwFlags & DDPF_RGB))
                return true;
        return false;
    };
    EXPECT_TRUE(has(800, 600, 16));
    EXPECT_TRUE(has(800, 600, 32));
    EXPECT_TRUE(has(640, 480, 32));

    // Once a list is hooked, enumeration reports exactly that list in that order: two modes, the
    // second 1024 wide.
    D3D7Hook_SetDisplayModes({{640, 480, 32}, {1024, 768, 32}});
    modes.clear();
    dd->EnumDisplayModes(0, nullptr, &modes, CollectMode);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[1].dwWidth, 1024u);
    dd->Release();
}

TEST_F(D3D7EnumerationDisplay, DepthFormatsForEveryDeviceAndTextureFormatsOfBothDepths)
{
    Rig s;
    ASSERT_TRUE(s.Ready());
    // Every one of the three device kinds gives the same three depth formats, in this order:
    // 16-bit depth, 24-bit depth, then a format with 8 stencil bits.
    for (const IID* device : {&IID_IDirect3DTnLHalDevice, &IID_IDirect3DHALDevice, &IID_IDirect3DRGBDevice}) {
        std::vector<DDPIXELFORMAT> formats;
        ASSERT_EQ(s.d3d->EnumZBufferFormats(*device, CollectFormat, &formats), D3D_OK);
        ASSERT_EQ(formats.size(), 3u);
        EXPECT_EQ(formats[0].dwFlags, (DWORD)DDPF_ZBUFFER);
        EXPECT_EQ(formats[0].dwZBufferBitDepth, 16u);
        EXPECT_EQ(formats[1].dwFlags, (DWORD)DDPF_ZBUFFER);
        EXPECT_EQ(formats[1].dwZBufferBitDepth, 24u);
        EXPECT_EQ(formats[2].dwFlags, (DWORD)(DDPF_ZBUFFER | DDPF_STENCILBUFFER));
        EXPECT_EQ(formats[2].dwStencilBitDepth, 8u);
    }
    std::vector<DDPIXELFORMAT> unknown;
    // An IID that names no device kind is rejected.
    EXPECT_NE(s.d3d->EnumZBufferFormats(IID_IDirectDraw7, CollectFormat, &unknown), D3D_OK);

    std::vector<DDPIXELFORMAT> textures;
    ASSERT_EQ(s.device->EnumTextureFormats(CollectFormat, &textures), D3D_OK);
    // Matching on bit count, alpha mask and red mask is enough to tell the four layouts checked
    // below apart: 32-bit with and without alpha, 16-bit 565, and 16-bit with 4-bit channels.
    auto has = [&](DWORD bits, DWORD a, DWORD r) {
        for (const auto& f : textures)
            if (f.dwRGBBitCount == bits && f.dwRGBAlphaBitMask == a && f.dwRBitMask == r)
                return true;
        return false;
    };
    EXPECT_TRUE(has(32, 0xFF000000, 0xFF0000));
    EXPECT_TRUE(has(32, 0, 0xFF0000));
    EXPECT_TRUE(has(16, 0, 0xF800));
    EXPECT_TRUE(has(16, 0xF000, 0x0F00));
}

// By default the caps allow windowed rendering, textures at least 256 wide and textures that are
// not square. The two hooks below turn both of these around.
TEST_F(D3D7EnumerationDisplay, CapsFollowTheHooks)
{
    Rig s;
    ASSERT_TRUE(s.Ready());
    DDCAPS hw = {}, hel = {};
    hw.dwSize = hel.dwSize = sizeof(DDCAPS);
    ASSERT_EQ(s.dd->GetCaps(&hw, &hel), DD_OK);
    EXPECT_TRUE(hw.dwCaps2 & DDCAPS2_CANRENDERWINDOWED);
    D3DDEVICEDESC7 caps;
    ASSERT_EQ(s.device->GetCaps(&caps), D3D_OK);
    EXPECT_GE(caps.dwMaxTextureWidth, 256u);
    EXPECT_FALSE(caps.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_SQUAREONLY);

    D3D7Hook_SetWindowedRendering(false);
    D3D7Hook_SetSquareOnlyTextures(true);
    s.dd->GetCaps(&hw, nullptr);
    EXPECT_FALSE(hw.dwCaps2 & DDCAPS2_CANRENDERWINDOWED);
    s.device->GetCaps(&caps);
    EXPECT_TRUE(caps.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_SQUAREONLY);
    // With square-only textures set, an 8 x 4 texture is refused, and Texture returns null.
    EXPECT_EQ(s.Texture(8, 4, Format(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF), std::vector<uint32_t>(32), Pack8888),
              nullptr);

    // The hook sets the reported numbers directly: 32u << 20 is 33554432 bytes total, with 12345
    // free.
    D3D7Hook_SetVideoMemory(32u << 20, 12345);
    DWORD total = 0, free = 0;
    DDSCAPS2 vidmem = {DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM, 0, 0, 0};
    ASSERT_EQ(s.dd->GetAvailableVidMem(&vidmem, &total, &free), DD_OK);
    EXPECT_EQ(total, 32u << 20);
    EXPECT_EQ(free, 12345u);
}

TEST_F(D3D7EnumerationDisplay, EveryDeviceKindCanBeCreatedAndEachCanBeMadeToFail)
{
    Rig s;
    ASSERT_TRUE(s.Ready());
    for (const IID* kind : {&IID_IDirect3DTnLHalDevice, &IID_IDirect3DHALDevice, &IID_IDirect3DRGBDevice}) {
        IDirect3DDevice7* device = nullptr;
        ASSERT_EQ(s.d3d->CreateDevice(*kind, s.back, &device), D3D_OK);
        device->Release();
    }
    // The fault name picks one device kind. TnL HAL fails with the injected code, while HAL, asked
    // for right after, still succeeds.
    D3D7Hook_FailCall("CreateDevice.TnLHal", DDERR_OUTOFMEMORY);
    IDirect3DDevice7* device = nullptr;
    EXPECT_EQ(s.d3d->CreateDevice(IID_IDirect3DTnLHalDevice, s.back, &device), DDERR_OUTOFMEMORY);
    EXPECT_EQ(s.d3d->CreateDevice(IID_IDirect3DHALDevice, s.back, &device), D3D_OK);
    device->Release();
    // A surface that is no render target cannot carry a device.
    EXPECT_NE(s.d3d->CreateDevice(IID_IDirect3DHALDevice, s.primary, &device), D3D_OK);
}

TEST_F(D3D7EnumerationDisplay, InjectedFaultsLastTheirCount)
{
    // A count of 1 fails exactly one call. The GetCaps fault below, set without a count, failed on
    // both calls, and only D3D7Hook_ClearFaults ended it.
    D3D7Hook_FailCall("DirectDrawCreateEx", DDERR_NODIRECTDRAWHW, 1);
    IDirectDraw7* dd = nullptr;
    EXPECT_EQ(DirectDrawCreateEx(nullptr, (void**)&dd, IID_IDirectDraw7, nullptr), DDERR_NODIRECTDRAWHW);
    ASSERT_EQ(DirectDrawCreateEx(nullptr, (void**)&dd, IID_IDirectDraw7, nullptr), DD_OK);
    D3D7Hook_FailCall("GetCaps", E_FAIL);
    DDCAPS caps = {};
    caps.dwSize = sizeof(caps);
    EXPECT_EQ(dd->GetCaps(&caps, nullptr), E_FAIL);
    EXPECT_EQ(dd->GetCaps(&caps, nullptr), E_FAIL);
    D3D7Hook_ClearFaults();
    EXPECT_EQ(dd->GetCaps(&caps, nullptr), DD_OK);
    dd->Release();
}

// ---- Cooperative levels -------------------------------------------------------------

TEST_F(D3D7CooperativeLevelDisplay, ExclusiveNeedsFullScreenAndAWindow)
{
    // Order of the rules: with no level set, a primary cannot be made. Exclusive needs
    // DDSCL_FULLSCREEN and a window, and SetDisplayMode needs exclusive. Normal level accepts a
    // null window, yet a flip chain still needs exclusive.
    HWND window = MakeWindow();
    IDirectDraw7* dd = CreateDirectDraw();
    DDSURFACEDESC2 primary = {};
    primary.dwSize = sizeof(primary);
    primary.dwFlags = DDSD_CAPS;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_EQ(dd->CreateSurface(&primary, &surface, nullptr), DDERR_NOCOOPERATIVELEVELSET);
    EXPECT_EQ(dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dd->SetDisplayMode(800, 600, 32, 0, 0), DDERR_NOEXCLUSIVEMODE);
    ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL | DDSCL_FPUSETUP), DD_OK);
    DDSURFACEDESC2 chain = FlipChainDesc();
    EXPECT_EQ(dd->CreateSurface(&chain, &surface, nullptr), DDERR_NOEXCLUSIVEMODE);
    EXPECT_EQ(dd->TestCooperativeLevel(), DD_OK);
    dd->Release();
    DestroyWindow(window);
}

// Only one object can hold exclusive level. b can drop to normal level, and its
// TestCooperativeLevel reports the other owner until a is released. 801 x 600 is not a listed
// mode, so it gives DDERR_INVALIDMODE.
TEST_F(D3D7CooperativeLevelDisplay, OneExclusiveOwnerAtATime)
{
    HWND window = MakeWindow();
    IDirectDraw7* a = CreateDirectDraw();
    IDirectDraw7* b = CreateDirectDraw();
    ASSERT_EQ(a->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT), DD_OK);
    EXPECT_EQ(b->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_EXCLUSIVEMODEALREADYSET);
    ASSERT_EQ(b->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    EXPECT_EQ(b->TestCooperativeLevel(), DDERR_EXCLUSIVEMODEALREADYSET);
    EXPECT_EQ(a->SetDisplayMode(801, 600, 32, 0, 0), DDERR_INVALIDMODE);
    EXPECT_EQ(a->SetDisplayMode(800, 600, 32, 0, 0), DD_OK);
    EXPECT_EQ(a->TestCooperativeLevel(), DD_OK);
    a->Release();
    EXPECT_EQ(b->TestCooperativeLevel(), DD_OK);
    b->Release();
    DestroyWindow(window);
}

// Queued results are handed out one per call, first queued first. After the queue is empty, the
// real result (DD_OK at normal level) comes back.
TEST_F(D3D7CooperativeLevelDisplay, ScriptedResultsComeFirstInOrder)
{
    IDirectDraw7* dd = CreateDirectDraw();
    dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
    D3D7Hook_QueueCooperativeLevel(DDERR_NOEXCLUSIVEMODE);
    D3D7Hook_QueueCooperativeLevel(DDERR_WRONGMODE);
    EXPECT_EQ(dd->TestCooperativeLevel(), DDERR_NOEXCLUSIVEMODE);
    EXPECT_EQ(dd->TestCooperativeLevel(), DDERR_WRONGMODE);
    EXPECT_EQ(dd->TestCooperativeLevel(), DD_OK);
    dd->Release();
}

// ---- Surfaces -----------------------------------------------------------------------

TEST_F(D3D7SurfaceDisplay, LockedPixelsStayInTheSurfaceFormat)
{
    Rig s;
    ASSERT_TRUE(s.Ready());
    // The texels form a grey ramp, texels[i] = 0xFF000000 | i * 0x101010; for example texels[5] =
    // 0xFF505050. They are stored packed as 565.
    const DDPIXELFORMAT rgb565 = Format(16, 0, 0xF800, 0x07E0, 0x001F);
    std::vector<uint32_t> texels(16);
    for (int i = 0; i < 16; ++i)
        texels[i] = 0xFF000000u | (uint32_t)(i * 0x101010);
    IDirectDrawSurface7* tex = s.Texture(4, 4, rgb565, texels, Pack565);
    ASSERT_NE(tex, nullptr);

    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    RECT inner = {1, 1, 3, 3};
    ASSERT_EQ(tex->Lock(&inner, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, 0xF800u);
    // Four 16-bit texels per row need at least 8 bytes of pitch.
    EXPECT_GE(desc.lPitch, 8);
    uint16_t raw;
    // Locking a rectangle points lpSurface at its top-left corner. In a 4-wide texture, (1, 1) is
    // index 1 * 4 + 1 = 5.
    memcpy(&raw, desc.lpSurface, 2); // texel (1, 1)
    EXPECT_EQ(raw, (uint16_t)Pack565(texels[5]));
    // A locked surface cannot be locked again, and a second unlock fails. The rectangle {2, 2, 5,
    // 3} reaches x = 5, past a width of 4. The back buffer refuses any lock.
    EXPECT_EQ(tex->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(tex->Unlock(nullptr), DD_OK);
    EXPECT_EQ(tex->Unlock(nullptr), DDERR_NOTLOCKED);
    RECT outside = {2, 2, 5, 3};
    EXPECT_EQ(tex->Lock(&outside, &desc, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
    EXPECT_EQ(s.back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_CANTLOCKSURFACE);
    tex->Release();

    // A 24-bit texture format is refused, so Texture returns null.
    EXPECT_EQ(s.Texture(4, 4, Format(24, 0, 0xFF0000, 0xFF00, 0xFF), texels, Pack8888), nullptr);
}

TEST_F(D3D7SurfaceDisplay, MipChainHalvesDownToTheLastLevel)
{
    Rig s;
    ASSERT_TRUE(s.Ready());
    IDirectDrawSurface7* tex =
        s.Texture(256, 256, Format(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF), std::vector<uint32_t>(256 * 256),
                  Pack8888, 8);
    ASSERT_NE(tex, nullptr);
    DDSCAPS2 mip = {DDSCAPS_TEXTURE | DDSCAPS_MIPMAP, 0, 0, 0};
    IDirectDrawSurface7* level = tex;
    // The extra reference lets the loop release every level the same way, the top one included,
    // since GetAttachedSurface hands back each next level for the loop to release.
    level->AddRef();
    std::vector<DWORD> sizes;
    for (;;) {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        level->GetSurfaceDesc(&desc);
        sizes.push_back(desc.dwWidth);
        IDirectDrawSurface7* next = nullptr;
        HRESULT hr = level->GetAttachedSurface(&mip, &next);
        level->Release();
        if (hr == DDERR_NOTFOUND)
            break;
        ASSERT_EQ(hr, DD_OK);
        level = next;
    }
    // Asking for 8 levels from 256 gives sizes down to 2, not down to 1.
    EXPECT_EQ(sizes, (std::vector<DWORD>{256, 128, 64, 32, 16, 8, 4, 2}));
    tex->Release();
}

TEST_F(D3D7SurfaceDisplay, DepthBufferAttachmentRules)
{
    // With false as the third argument, the rig's own device reports depth test off, as checked
    // below.
    Rig s(64, 64, false);
    ASSERT_TRUE(s.Ready());
    // Makes a 16-bit depth surface of the given size and expects the creation to succeed.
    auto depth = [&](DWORD w, DWORD h) {
        DDSURFACEDESC2 zd = {};
        zd.dwSize = sizeof(zd);
        zd.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        zd.dwWidth = w;
        zd.dwHeight = h;
        zd.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
        zd.ddpfPixelFormat = DepthFormat(16);
        IDirectDrawSurface7* z = nullptr;
        EXPECT_EQ(s.dd->CreateSurface(&zd, &z, nullptr), DD_OK);
        return z;
    };
    IDirectDrawSurface7* small = depth(32, 32);
    IDirectDrawSurface7* fits = depth(64, 64);
    // Attachment rules: a depth buffer smaller than the 64 x 64 back buffer is refused. Detaching
    // one that is not attached fails, attaching one twice fails, and lookup returns the very
    // pointer that was attached.
    EXPECT_EQ(s.back->AddAttachedSurface(small), DDERR_CANNOTATTACHSURFACE);
    EXPECT_EQ(s.back->DeleteAttachedSurface(0, fits), DDERR_SURFACENOTATTACHED);
    ASSERT_EQ(s.back->AddAttachedSurface(fits), DD_OK);
    EXPECT_EQ(s.back->AddAttachedSurface(fits), DDERR_SURFACEALREADYATTACHED);
    DDSCAPS2 zcaps = {DDSCAPS_ZBUFFER, 0, 0, 0};
    IDirectDrawSurface7* found = nullptr;
    ASSERT_EQ(s.back->GetAttachedSurface(&zcaps, &found), DD_OK);
    EXPECT_EQ(found, fits);
    found->Release();

    // Depth test is on by default only for a device made with a z-buffer attached.
    IDirect3DDevice7* withZ = nullptr;
    ASSERT_EQ(s.d3d->CreateDevice(IID_IDirect3DHALDevice, s.back, &withZ), D3D_OK);
    DWORD z = 99;
    withZ->GetRenderState(D3DRENDERSTATE_ZENABLE, &z);
    EXPECT_EQ(z, (DWORD)D3DZB_TRUE);
    s.device->GetRenderState(D3DRENDERSTATE_ZENABLE, &z);
    EXPECT_EQ(z, (DWORD)D3DZB_FALSE);
    withZ->Release();

    EXPECT_EQ(s.back->DeleteAttachedSurface(0, fits), DD_OK);
    small->Release();
    fits->Release();
}

// ---- Device loss --------------------------------------------------------------------

TEST_F(D3D7DeviceLossDisplay, WindowedLossReportsWrongModeAndLosesVideoMemory)
{
    Rig s;
    ASSERT_TRUE(s.Ready());
    IDirectDrawSurface7* managed =
        s.Texture(4, 4, Format(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF), std::vector<uint32_t>(16), Pack8888);
    ASSERT_EQ(s.dd->TestCooperativeLevel(), DD_OK);
    // After a windowed loss the level reports DDERR_WRONGMODE, and the depth buffer, back buffer,
    // BeginScene and Blt all report lost surfaces.
    D3D7Hook_LoseDevice();
    EXPECT_EQ(s.dd->TestCooperativeLevel(), DDERR_WRONGMODE);
    EXPECT_EQ(s.zbuffer->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(s.back->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(managed->IsLost(), DD_OK); // the driver keeps managed textures
    EXPECT_EQ(s.device->BeginScene(), DDERR_SURFACELOST);
    RECT whole = {0, 0, 64, 64};
    EXPECT_EQ(s.primary->Blt(nullptr, s.back, &whole, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    managed->Release();

    // A new set-up works again.
    Rig again;
    ASSERT_TRUE(again.Ready());
    EXPECT_EQ(again.dd->TestCooperativeLevel(), DD_OK);
    EXPECT_EQ(again.device->BeginScene(), D3D_OK);
    EXPECT_EQ(again.device->EndScene(), D3D_OK);
}

TEST_F(D3D7DeviceLossDisplay, MinimisedFullScreenWindowGivesTheDisplayAway)
{
    HWND window = MakeWindow();
    {
        FullScreenRig fs(window);
        ASSERT_TRUE(fs.Ready());
        EXPECT_EQ(fs.primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);

        // Minimising takes exclusive level away. Restoring gives the level back, but the surfaces
        // stay lost until Restore is called on the primary. After that, BeginScene on the device
        // drawing to the back buffer works again.
        PushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
        ASSERT_TRUE(IsIconic(window));
        EXPECT_EQ(fs.dd->TestCooperativeLevel(), DDERR_NOEXCLUSIVEMODE);
        PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
        EXPECT_EQ(fs.dd->TestCooperativeLevel(), DD_OK);
        EXPECT_EQ(fs.device->BeginScene(), DDERR_SURFACELOST);
        EXPECT_EQ(fs.primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
        EXPECT_EQ(fs.primary->Restore(), DD_OK);
        EXPECT_EQ(fs.device->BeginScene(), D3D_OK);
        fs.device->EndScene();
    }
    DestroyWindow(window);
}

// ---- Full screen and presenting ----------------------------------------------------

TEST_F(D3D7FullScreenDisplay, FlipScalesTheModeIntoTheDisplayAndMapsTheMouse)
{
    // The window starts at 320 x 240, and full screen turns its client area into the 800 x 600
    // mode.
    HWND window = MakeWindow(320, 240);
    RECT before;
    GetWindowRect(window, &before);
    auto fs = std::make_unique<FullScreenRig>(window);
    ASSERT_TRUE(fs->Ready());
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    fs->back->GetSurfaceDesc(&desc);
    EXPECT_EQ(desc.dwWidth, 800u);
    EXPECT_EQ(desc.dwHeight, 600u);
    IDirect3DDevice7* device = fs->device;
    IDirectDrawSurface7* primary = fs->primary;

    // Blue everywhere, red in the mode's top-left quarter.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    D3DRECT quarter = {0, 0, 400, 300};
    device->Clear(1, &quarter, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    D3D7Hook_CapturePresents(true);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    // The flip is captured at the display's size, with the mode scaled into viewport v. Points a
    // quarter of v in from its edges fall inside the mode's red top-left quarter or in blue.
    ASSERT_TRUE(D3D7Hook_LastPresent(&shown, &w, &h));
    SDL_Rect display;
    SDL_GetDisplayBounds(0, &display);
    ASSERT_EQ(w, display.w);
    ASSERT_EQ(h, display.h);
    Win32Viewport v = Win32_PresentViewport(window);
    // Alpha is masked off, so only 0xRRGGBB is compared.
    auto at = [&](int x, int y) { return shown[(size_t)y * w + x] & 0xFFFFFF; };
    EXPECT_EQ(at(v.x + v.width / 4, v.y + v.height / 4), 0xFF0000u);
    EXPECT_EQ(at(v.x + v.width * 3 / 4, v.y + v.height / 4), 0x0000FFu);
    EXPECT_EQ(at(v.x + v.width / 4, v.y + v.height * 3 / 4), 0x0000FFu);

    // The mouse in the middle of the display is in the middle of the mode (of a pop-up window,
    // as the program makes it in full screen).
    SetWindowLongA(window, GWL_STYLE, (LONG)(WS_POPUP | WS_VISIBLE));
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(Win32_GetSDLWindow(window));
    motion.motion.x = v.x + v.width / 2;
    motion.motion.y = v.y + v.height / 2;
    SDL_PushEvent(&motion);
    Pump();
    POINT cursor = {};
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_NEAR(cursor.x, 400, 1);
    EXPECT_NEAR(cursor.y, 300, 1);

    // Once the display is given back, the window is no longer full screen and returns to where it
    // stood before.
    fs.reset(); // releasing DirectDraw gives the display back
    EXPECT_FALSE(Win32_IsFullScreen(window));
    RECT after;
    GetWindowRect(window, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    DestroyWindow(window);
}

TEST_F(D3D7FullScreenDisplay, WindowedBltShowsTheBackBufferInTheClientArea)
{
    // A windowed Blt into the client area's screen rectangle counts as exactly one present, at the
    // back buffer's own 64 x 48 size.
    Rig s(64, 48);
    ASSERT_TRUE(s.Ready());
    s.Clear(0xFF00FF00);
    D3DRECT corner = {0, 0, 8, 8};
    s.device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    D3D7Hook_CapturePresents(true);
    POINT origin = {0, 0};
    ClientToScreen(s.window, &origin);
    RECT screen = {origin.x, origin.y, origin.x + 64, origin.y + 48};
    RECT whole = {0, 0, 64, 48};
    int presents = D3D7Hook_PresentCount();
    ASSERT_EQ(s.primary->Blt(&screen, s.back, &whole, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(D3D7Hook_PresentCount(), presents + 1);
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(D3D7Hook_LastPresent(&shown, &w, &h));
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 48);
    // D3DRECT {0, 0, 8, 8} excludes its right and bottom edges. So (0, 0) and (7, 7) are red,
    // while (8, 8) and the far corner (63, 47) keep the green clear.
    EXPECT_EQ(shown[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown[(size_t)7 * 64 + 7] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown[(size_t)8 * 64 + 8] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(shown[(size_t)47 * 64 + 63] & 0xFFFFFF, 0x00FF00u);
}
