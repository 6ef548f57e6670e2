// The Direct3D 7 render device: set-up, window adjustment, frames and device loss.
#include "devices/render_d3d7/CKEMRenderDeviceD3D7.h"

#include "devices/render_d3d7/CKEMD3D7Log.h"
#include "devices/render_d3d7/CKEMTextureD3D7.h"
#include "platform/d3d7/D3DX.h"
#include "platform/win32/Win32.h"

#include <cstring>
#include <new>

namespace {

// Each 3D device kind, in the order they are tried.
const IID* const kDeviceGuids[CKEMRenderDeviceD3D7::kDeviceKinds] = {
    &IID_IDirect3DTnLHalDevice, &IID_IDirect3DHALDevice, &IID_IDirect3DRGBDevice};

// Nulling the pointer after Release lets Release and a repeated InitDevice run over slots that are
// already empty.
template <class T>
void ReleaseInterface(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// Enumeration callback. A null guid is stored zeroed, and CreateDirectDraw turns that back into a
// null guid. Null strings are stored as empty strings. Returning TRUE keeps the enumeration going.
BOOL CollectAdapter(GUID* guid, LPSTR description, LPSTR driverName, LPVOID context, HMONITOR)
{
    CKEMD3D7Adapter adapter;
    memset(&adapter.guid, 0, sizeof(adapter.guid));
    if (guid)
        adapter.guid = *guid;
    adapter.description = description ? description : "";
    adapter.driverName = driverName ? driverName : "";
    static_cast<std::vector<CKEMD3D7Adapter>*>(context)->push_back(adapter);
    return TRUE;
}

// Stops the enumeration once kMaxModes (100) modes are held, so modes never grows past that.
HRESULT CollectMode(LPDDSURFACEDESC2 mode, LPVOID context)
{
    auto* modes = static_cast<std::vector<DDSURFACEDESC2>*>(context);
    if (modes->size() >= CKEMRenderDeviceD3D7::kMaxModes)
        return DDENUMRET_CANCEL; // the table keeps the first ones
    modes->push_back(*mode);
    return DDENUMRET_OK;
}

// The enumeration hands the callback a single context pointer, so both output tables travel
// together.
struct FormatTables {
    std::vector<DDPIXELFORMAT>* depth;
    std::vector<DDPIXELFORMAT>* stencil;
};

// Depth without stencil goes to the depth table, stencil alone to the stencil
// table; formats with both go to neither.
HRESULT CollectDepthFormat(LPDDPIXELFORMAT format, LPVOID context)
{
    auto* tables = static_cast<FormatTables*>(context);
    // dwFlags is compared whole, not bit-tested, so a format carrying any extra flag is skipped. A
    // full table skips further formats, but the enumeration still runs to its end.
    if (format->dwFlags == DDPF_ZBUFFER && tables->depth->size() < CKEMRenderDeviceD3D7::kMaxFormats) {
        tables->depth->push_back(*format);
        int bits = (int)format->dwZBufferBitDepth;
        CKEM_D3D7_LOG("Bitdepth : %d    RGB/A : %d/%d  ", bits, bits, bits);
    } else if (format->dwFlags == DDPF_STENCILBUFFER && tables->stencil->size() < CKEMRenderDeviceD3D7::kMaxFormats) {
        tables->stencil->push_back(*format);
    }
    return DDENUMRET_OK;
}

// GetProcAddress gives a generic function pointer; going through void (*)() says the cast is meant.
template <class F>
F ProcAs(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

bool IsNullGuid(const GUID& g)
{
    // A value-initialized GUID is all zero, the form CollectAdapter gives a missing guid.
    static const GUID zero = {};
    return g == zero;
}

} // namespace

// Plug-in entry point. With nothrow new the caller gets null on allocation failure instead of an
// exception.
CKEM_PLUGIN_EXPORT CKEMRenderDevice* CreateRenderDevice() { return new (std::nothrow) CKEMRenderDeviceD3D7(); }

// Each buffer is tied to one vertex format and sized by its vertex struct. No platform buffers
// exist until RestoreDeviceObjects creates them.
CKEMRenderDeviceD3D7::CKEMRenderDeviceD3D7()
    : vertexBuffer(0x252, sizeof(CKEMVertex)), screenVertexBuffer(0x2C4, sizeof(CKEMScreenVertex))
{
    // The static flag makes D3DX initialize once per process, shared by every device object
    // constructed.
    static bool d3dxReady = false;
    if (!d3dxReady) {
        D3DXInitialize(); // its result does not matter
        d3dxReady = true;
    }
    // Zeroed tables mean the caps and descriptions read as zero before a successful Init.
    ClearTables();
}

CKEMRenderDeviceD3D7::~CKEMRenderDeviceD3D7() { Release(); }

void CKEMRenderDeviceD3D7::ClearTables()
{
    adapters.clear();
    modes.clear();
    depthFormats.clear();
    stencilFormats.clear();
    memset(&hardwareCaps, 0, sizeof(hardwareCaps));
    memset(&emulationCaps, 0, sizeof(emulationCaps));
    memset(&identifier, 0, sizeof(identifier));
    memset(&deviceDesc, 0, sizeof(deviceDesc));
    memset(&backBufferDesc, 0, sizeof(backBufferDesc));
}

int CKEMRenderDeviceD3D7::Init(HWND w, int wide, int high, int full) { return InitDevice(w, wide, high, full); }

// Release first tears down any earlier device, so this can be called again on the same object.
// Each step returns early on failure and leaves what it built for the next Release or the
// destructor to free.
int CKEMRenderDeviceD3D7::InitDevice(HWND w, int wide, int high, int full)
{
    Release();
    if (full)
        CKEM_D3D7_LOG("[GAME] Fullscreen mode...");
    else
        CKEM_D3D7_LOG("[GAME] Windowed mode...");
    if (int result = BindImageLoader())
        return result;
    if (int result = StartCom())
        return result;
    if (int result = CreateDirectDraw())
        return result;
    if (int result = ReadDisplayCaps(full))
        return result;
    if (int result = CreateDirect3D())
        return result;
    // Must come before SetCooperativeLevel, which reads window and fullScreen.
    RememberRequest(w, wide, high, full);
    if (int result = SetCooperativeLevel())
        return result;
    // The mode switch comes before any surface is made, because it replaces width and height,
    // which the back buffer, depth buffer and viewport then use.
    if (fullScreen) {
        if (int result = SetFullScreenMode())
            return result;
    }
    if (int result = CreatePrimarySurface())
        return result;
    // Full screen the back buffer is the flip chain's second surface. In a window it is a separate
    // off-screen surface plus a clipper.
    if (int result = fullScreen ? AttachFlipBackBuffer() : CreateWindowBackBuffer())
        return result;
    if (int result = CreateDepthAndDevice())
        return result;
    // The window is resized only after the device exists, so a failed set-up leaves the window
    // style untouched.
    AdjustWindow();
    // dwSize must be set before GetSurfaceDesc fills the rest.
    backBufferDesc.dwSize = sizeof(backBufferDesc);
    backBuffer->GetSurfaceDesc(&backBufferDesc);
    // Fixed values handed out by GetMaxTextureSize, whatever the device caps say.
    partWidth = 256;
    partHeight = 256;
    return 0;
}

// The image loader is looked up at every set-up.
int CKEMRenderDeviceD3D7::BindImageLoader()
{
    // Each call takes another reference on the library. A missing DLL and a missing export give
    // distinct codes.
    HMODULE imageLoader = LoadLibraryA("CKEMImageLoader.dll");
    if (!imageLoader)
        return CKEM_FAILED_LOAD_DLL;
    loadImage = ProcAs<CKEMLoadImageFunc>(imageLoader, "CKEMLoadImage");
    if (!loadImage)
        return CKEM_FAILED_LOAD_PROC;
    return 0;
}

int CKEMRenderDeviceD3D7::StartCom()
{
    // comInitialized is set only on success, so Release pairs CoUninitialize with exactly the
    // CoInitialize calls that succeeded.
    if (FAILED(CoInitialize(nullptr)))
        return CKEM_FAILED_INIT_COM;
    comInitialized = true;
    return 0;
}

// Binds ddraw.dll, lists the adapters and creates DirectDraw on the chosen one.
int CKEMRenderDeviceD3D7::CreateDirectDraw()
{
    // ddraw.dll is bound at run time. Both exports are required, and either one missing reports
    // the same code.
    HMODULE ddraw = LoadLibraryA("ddraw.dll");
    if (!ddraw)
        return CKEM_NO_DDRAW;
    auto createEx = ProcAs<LPDIRECTDRAWCREATEEX>(ddraw, "DirectDrawCreateEx");
    auto enumerate = ProcAs<LPDIRECTDRAWENUMERATEEXA>(ddraw, "DirectDrawEnumerateExA");
    if (!createEx || !enumerate)
        return CKEM_NO_DDRAW;

    adapters.clear();
    // A failed enumeration and an empty adapter list are both reported as no DirectDraw support.
    if (FAILED(enumerate(CollectAdapter, &adapters, 0)) || adapters.empty())
        return CKEM_NO_DDRAW_SUPPORT;
    CKEMD3D7Adapter& adapter = adapters[CKEMChooseAdapter(adapters)];
    void* created = nullptr;
    // A null guid asks DirectDraw for the primary display driver.
    if (FAILED(createEx(IsNullGuid(adapter.guid) ? nullptr : &adapter.guid, &created, IID_IDirectDraw7, nullptr)))
        return CKEM_FAILED_INIT_DDRAW;
    dd = static_cast<IDirectDraw7*>(created);
    return 0;
}

// The driver's capabilities, its identity and the display modes that can hold a 3D device.
int CKEMRenderDeviceD3D7::ReadDisplayCaps(int full)
{
    // Both caps structures must carry dwSize before GetCaps fills them.
    hardwareCaps.dwSize = emulationCaps.dwSize = sizeof(DDCAPS);
    if (FAILED(dd->GetCaps(&hardwareCaps, &emulationCaps)))
        return CKEM_FAILED_INIT_DDRAW;
    // Only windowed set-up needs the driver to render into a window. Full screen skips this test.
    if (!(hardwareCaps.dwCaps2 & DDCAPS2_CANRENDERWINDOWED) && !full)
        return CKEM_FAILED_GET_DDRAW_INFO;
    if (FAILED(dd->GetDeviceIdentifier(&identifier, 0)))
        return CKEM_FAILED_GET_DDRAW_INFO;
    // The DDSCAPS_3DDEVICE filter limits the enumeration to modes a 3D device can render in.
    DDSURFACEDESC2 holdsDevice = {};
    holdsDevice.dwSize = sizeof(holdsDevice);
    holdsDevice.dwFlags = DDSD_CAPS;
    holdsDevice.ddsCaps.dwCaps = DDSCAPS_3DDEVICE;
    modes.clear();
    if (FAILED(dd->EnumDisplayModes(0, &holdsDevice, &modes, CollectMode)))
        return CKEM_FAILED_GET_DDRAW_INFO;
    return 0;
}

int CKEMRenderDeviceD3D7::CreateDirect3D()
{
    // Direct3D 7 is obtained from the DirectDraw object itself, so it works on the same adapter.
    if (FAILED(dd->QueryInterface(IID_IDirect3D7, (void**)&d3d)))
        return CKEM_FAILED_CREATE_D3D;
    return 0;
}

void CKEMRenderDeviceD3D7::RememberRequest(HWND w, int wide, int high, int full)
{
    // Surfaces from a previous request are dropped before the new size and mode are stored.
    // fullScreen is normalized to 0 or 1.
    ReleaseInterface(backBuffer);
    ReleaseInterface(primary);
    width = wide;
    height = high;
    fullScreen = full ? 1 : 0;
    window = w;
}

int CKEMRenderDeviceD3D7::SetCooperativeLevel()
{
    // Full screen needs exclusive ownership through the window. Windowed runs at normal level
    // without a window. Both ask DirectDraw to set up the FPU for Direct3D.
    HRESULT hr = fullScreen ? dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT |
                                                                     DDSCL_FPUSETUP)
                            : dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL | DDSCL_FPUSETUP);
    if (FAILED(hr))
        return CKEM_FAILED_INIT_DISPLAY_MODE;
    cooperativeLevelSet = true;
    return 0;
}

// Switches the display to the listed mode nearest the asked size; the device takes that mode's size.
int CKEMRenderDeviceD3D7::SetFullScreenMode()
{
    int chosen = CKEMChooseDisplayMode(modes, width, height);
    // A negative index means no listed mode fits.
    if (chosen < 0)
        return CKEM_NO_FULLSCREEN_MODE;
    const DDSURFACEDESC2& mode = modes[chosen];
    // A mode set by an earlier call is undone before the new one is applied.
    if (displayModeSet) {
        dd->RestoreDisplayMode();
        dd->FlipToGDISurface();
    }
    if (FAILED(dd->SetDisplayMode(mode.dwWidth, mode.dwHeight, mode.ddpfPixelFormat.dwRGBBitCount, 0, 0)))
        return CKEM_FAILED_SET_FULLSCREEN_MODE;
    CKEM_D3D7_LOG("setted mode : %dx:%d, bit count : %d", (int)mode.dwWidth, (int)mode.dwHeight,
                  (int)mode.ddpfPixelFormat.dwRGBBitCount);
    displayModeSet = true;
    // The device adopts the mode's size: asking for 1000x700 when the chosen mode is 1024x768
    // leaves width and height at 1024x768.
    width = (int)mode.dwWidth;
    height = (int)mode.dwHeight;
    bitsPerPixel = (int)mode.ddpfPixelFormat.dwRGBBitCount;
    return 0;
}

// Full screen, the primary surface is a flipping chain with one back buffer.
int CKEMRenderDeviceD3D7::CreatePrimarySurface()
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE;
    // In a window the primary is a plain primary surface, and CreateWindowBackBuffer makes the
    // back buffer.
    if (fullScreen) {
        desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
        desc.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    }
    HRESULT hr = dd->CreateSurface(&desc, &primary, nullptr);
    if (FAILED(hr)) {
        CKEM_D3D7_ERROR("[DEBUG INFO] Front Surface - Error code: %X", (unsigned)hr);
        return CKEM_FAILED_CREATE_D3DDEVICE;
    }
    return 0;
}

int CKEMRenderDeviceD3D7::AttachFlipBackBuffer()
{
    // Asks the flip chain for its attached back buffer. The interface it returns is released in
    // Release like any other.
    DDSCAPS2 caps = {DDSCAPS_BACKBUFFER, 0, 0, 0};
    if (FAILED(primary->GetAttachedSurface(&caps, &backBuffer)))
        return CKEM_FAILED_INIT_DISPLAY_MODE;
    return 0;
}

// In a window the frame is drawn off screen and blitted, clipped to the window.
int CKEMRenderDeviceD3D7::CreateWindowBackBuffer()
{
    // The back buffer matches the requested client size and must be usable as a 3D render target.
    DDSURFACEDESC2 back = {};
    back.dwSize = sizeof(back);
    back.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    back.dwWidth = (DWORD)width;
    back.dwHeight = (DWORD)height;
    back.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
    HRESULT hr = dd->CreateSurface(&back, &backBuffer, nullptr);
    if (FAILED(hr)) {
        CKEM_D3D7_ERROR("[DEBUG INFO] Back Surface - Error code: %X", (unsigned)hr);
        return CKEM_FAILED_CREATE_D3DDEVICE;
    }
    // The clipper keeps blits to the primary inside the window. A failure in any of the three
    // calls reports the same code.
    if (FAILED(dd->CreateClipper(0, &clipper, nullptr)) || FAILED(clipper->SetHWnd(0, window)) ||
        FAILED(primary->SetClipper(clipper)))
        return CKEM_FAILED_INIT_DISPLAY_MODE;
    return 0;
}

// Tries each kind of device in turn, each on a depth buffer of its own.
int CKEMRenderDeviceD3D7::CreateDepthAndDevice()
{
    // Kinds are tried in kDeviceGuids order: TnL HAL, then HAL, then RGB. Any nonzero step result
    // aborts the whole set-up. Only a refused CreateDevice moves on to the next kind.
    for (int kind = 0; kind < kDeviceKinds; ++kind) {
        DDPIXELFORMAT format = {};
        if (int result = ChooseDepthFormat(kind, &format))
            return result;
        if (int result = CreateDepthBuffer(kind, format))
            return result;
        if (int result = CreateDeviceOfKind(kind))
            return result;
        if (!device)
            continue; // this kind refused; its depth buffer is gone and the next kind is tried
        return SetUpDevice(kind);
    }
    // Reached only when all three kinds refused a device.
    CKEM_D3D7_ERROR("[DEBUG INFO] iDevice >=  deviceGuids (%d>%d)", (int)kDeviceKinds, (int)kDeviceKinds);
    return CKEM_FAILED_CREATE_D3DDEVICE;
}

// An empty format when the device offers none that fits.
int CKEMRenderDeviceD3D7::ChooseDepthFormat(int kind, DDPIXELFORMAT* format)
{
    // Only the depth table is emptied for each kind. Stencil entries gather across the kinds
    // tried.
    depthFormats.clear();
    FormatTables tables = {&depthFormats, &stencilFormats};
    if (FAILED(d3d->EnumZBufferFormats(*kDeviceGuids[kind], CollectDepthFormat, &tables)))
        return CKEM_FAILED_CREATE_D3DDEVICE;
    int chosen = CKEMChooseDepthFormat(depthFormats);
    if (chosen >= 0)
        *format = depthFormats[chosen];
    return 0;
}

// The depth buffer lives where the device draws: video memory for hardware, system memory for software.
int CKEMRenderDeviceD3D7::CreateDepthBuffer(int kind, const DDPIXELFORMAT& format)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = (DWORD)width;
    desc.dwHeight = (DWORD)height;
    desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | (kind != kRgb ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
    desc.ddpfPixelFormat = format;
    HRESULT hr = dd->CreateSurface(&desc, &depthBuffer, nullptr);
    if (FAILED(hr)) {
        CKEM_D3D7_ERROR("[DEBUG INFO] DDZSurface - Error code: %X", (unsigned)hr);
        return CKEM_FAILED_CREATE_D3DDEVICE;
    }
    // The surface must be attached to the back buffer before CreateDevice, so the device takes it
    // as its depth buffer. If the attach fails, the surface is released so depthBuffer is null
    // again.
    int bits = (int)format.dwZBufferBitDepth;
    CKEM_D3D7_LOG("Created with : Alpha : %d RGBbitcound : %d ZBufferbitcount : %d", bits, bits, bits);
    if (FAILED(hr = backBuffer->AddAttachedSurface(depthBuffer))) {
        CKEM_D3D7_ERROR("[DEBUG INFO] AddAttachedSurface - Error code: %X", (unsigned)hr);
        ReleaseInterface(depthBuffer);
        return CKEM_FAILED_CREATE_D3DDEVICE;
    }
    return 0;
}

// 0 with no device when this kind is refused and its depth buffer came off cleanly.
int CKEMRenderDeviceD3D7::CreateDeviceOfKind(int kind)
{
    // The device renders into backBuffer and finds the depth buffer attached to it.
    HRESULT hr = d3d->CreateDevice(*kDeviceGuids[kind], backBuffer, &device);
    if (!FAILED(hr))
        return 0;
    device = nullptr;
    CKEM_D3D7_ERROR("[DEBUG INFO] Unable to create device (Error code %X)", (unsigned)hr);
    // If the depth buffer cannot be detached, set-up stops, because the next kind would attach a
    // second one.
    if (FAILED(hr = backBuffer->DeleteAttachedSurface(0, depthBuffer))) {
        CKEM_D3D7_ERROR("[DEBUG INFO] DeleteAttachedSurface - Error code: %X", (unsigned)hr);
        return CKEM_FAILED_CREATE_D3DDEVICE;
    }
    ReleaseInterface(depthBuffer);
    return 0;
}

int CKEMRenderDeviceD3D7::SetUpDevice(int kind)
{
    // deviceKind is what HardwareDevice() reports to the textures.
    deviceKind = kind;
    CKEM_D3D7_LOG("[DEBUG INFO] Device created!");
    HRESULT hr = device->GetCaps(&deviceDesc);
    if (FAILED(hr)) {
        CKEM_D3D7_ERROR("[DEBUG INFO] GetCaps - Error code: %X", (unsigned)hr);
        return CKEM_FAILED_CREATE_D3DDEVICE;
    }
    // The initial viewport covers the whole back buffer with depth 0 to 1.
    D3DVIEWPORT7 viewport = {0, 0, (DWORD)width, (DWORD)height, 0.0f, 1.0f};
    if (FAILED(device->SetViewport(&viewport)))
        return CKEM_FAILED_INIT_DISPLAY_MODE;
    return 0;
}

void CKEMRenderDeviceD3D7::AdjustWindow()
{
    DWORD style = (DWORD)GetWindowLongA(window, GWL_STYLE);
    if (fullScreen) {
        // Full screen the style is only rewritten. Size and position are left to the display mode.
        SetWindowLongA(window, GWL_STYLE, (LONG)CKEMFullScreenStyle(style));
        return;
    }
    style = CKEMWindowedStyle(style);
    SetWindowLongA(window, GWL_STYLE, (LONG)style);
    // The rectangle starts as the client size and AdjustWindowRectEx grows it by borders, caption
    // and menu. For example, 800x600 becomes a larger outer rectangle whose width and height
    // SetWindowPos applies without moving the window.
    RECT rect = {0, 0, width, height};
    AdjustWindowRectEx(&rect, style, GetMenu(window) != nullptr, (DWORD)GetWindowLongA(window, GWL_EXSTYLE));
    CKEM_D3D7_LOG("Adjusted to: %d,%d:%d,%d", (int)rect.left, (int)rect.top, (int)rect.right, (int)rect.bottom);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOACTIVATE);
    // The outer size is read back from the window so the placement works on the rectangle the
    // system actually applied.
    RECT placed = {0, 0, 0, 0};
    GetWindowRect(window, &placed);
    CKEM_D3D7_LOG("Window size is: %d - %d", (int)(placed.right - placed.left), (int)(placed.bottom - placed.top));
    RECT workArea = {0, 0, 0, 0};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    POINT at = CKEMPlaceInWorkArea(placed, workArea);
    // The second SetWindowPos only moves the window to the point computed inside the work area.
    SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CKEM_D3D7_LOG("Window pos is: %d - %d", (int)at.x, (int)at.y);
}

void CKEMRenderDeviceD3D7::Release()
{
    // Teardown runs in reverse of set-up: vertex buffers first, then device and surfaces, then the
    // display mode and cooperative level, then Direct3D, DirectDraw and COM.
    InvalidateDeviceObjects();
    ReleaseInterface(device);
    ReleaseInterface(depthBuffer);
    ReleaseInterface(clipper);
    ReleaseInterface(backBuffer);
    ReleaseInterface(primary);
    // The display is restored only if this object changed the mode.
    if (dd && displayModeSet) {
        dd->RestoreDisplayMode();
        dd->FlipToGDISurface();
    }
    displayModeSet = false;
    // Drops exclusive mode only if it was taken.
    if (dd && cooperativeLevelSet)
        dd->SetCooperativeLevel(window, DDSCL_NORMAL);
    cooperativeLevelSet = false;
    ReleaseInterface(d3d);
    ReleaseInterface(dd);
    if (comInitialized)
        CoUninitialize();
    comInitialized = false;
    ClearTables();
    // A new platform device has nothing bound.
    lastTextureStage = 0;
    lastTexture = nullptr;
    lastTextureKnown = true;
}

int CKEMRenderDeviceD3D7::RestoreDeviceObjects()
{
    // Any old platform buffers are released first. This still returns 0 if a Create fails, and
    // Render for that buffer's format then returns E_FAIL.
    if (int result = InvalidateDeviceObjects())
        return result;
    vertexBuffer.Create(d3d);
    screenVertexBuffer.Create(d3d);
    CKEM_D3D7_LOG("Restored!");
    return 0;
}

int CKEMRenderDeviceD3D7::InvalidateDeviceObjects()
{
    // The dynamic buffers are the only objects recreated on restore, so they are all that must go
    // before device loss is handled.
    vertexBuffer.Release();
    screenVertexBuffer.Release();
    CKEM_D3D7_LOG("Invalidated!");
    return 0;
}

void CKEMRenderDeviceD3D7::GetSize(int* w, int* h)
{
    // Either pointer may be null, and that output is then skipped.
    if (w)
        *w = width;
    if (h)
        *h = height;
}

void CKEMRenderDeviceD3D7::GetMaxTextureSize(int* w, int* h)
{
    if (w)
        *w = partWidth;
    if (h)
        *h = partHeight;
}

int CKEMRenderDeviceD3D7::ClearTarget()
{
    // Clears colour and depth together, depth to 1.0, the far end of the viewport's range.
    if (!device || FAILED(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColor, 1.0f, 0)))
        return CKEM_FAILED_CLEAR_TARGET;
    return 0;
}

int CKEMRenderDeviceD3D7::BeginFrame()
{
    // Discard is marked before any check, so the first draw of the next scene restarts both
    // buffers even when this call fails.
    vertexBuffer.MarkDiscard();
    screenVertexBuffer.MarkDiscard();
    if (!dd || !device)
        return CKEM_NO_3DDEVICE;
    // TestCooperativeLevel tells whether the surfaces are still usable before the scene begins.
    HRESULT hr = dd->TestCooperativeLevel();
    // Another program holds the display: the frame is skipped and its drawing fails quietly.
    if (hr == DDERR_NOEXCLUSIVEMODE || hr == DDERR_EXCLUSIVEMODEALREADYSET)
        return 0;
    // A changed display mode means the surfaces are lost. The caller gets a device-lost code and
    // must set up again.
    if (hr == DDERR_WRONGMODE)
        return CKEM_3DDEVICE_LOST;
    if (FAILED(device->BeginScene()))
        return CKEM_3DDEVICE_LOST;
    return 0;
}

int CKEMRenderDeviceD3D7::EndFrame()
{
    if (!device || !primary)
        return CKEM_NO_3DDEVICE;
    device->EndScene();
    // Full screen, the flip chain swaps front and back. The HRESULT is returned as the result.
    if (fullScreen)
        return primary->Flip(nullptr, DDFLIP_WAIT);
    // In a window the back buffer is copied to where the client area sits on screen. With the
    // client at (100,50) and 800x600, the target is 100,50 to 900,650.
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    RECT target = {origin.x, origin.y, origin.x + width, origin.y + height};
    RECT source = {0, 0, width, height};
    return primary->Blt(&target, backBuffer, &source, DDBLT_WAIT, nullptr);
}

int CKEMRenderDeviceD3D7::SetViewport(const CKEMViewport* viewport)
{
    if (!device || !viewport)
        return CKEM_FAILED_SET_VIEWPORT;
    // The engine viewport maps field for field onto D3DVIEWPORT7.
    D3DVIEWPORT7 v = {viewport->x, viewport->y, viewport->width, viewport->height, viewport->minZ, viewport->maxZ};
    if (FAILED(device->SetViewport(&v)))
        return CKEM_FAILED_SET_VIEWPORT;
    return 0;
}

int CKEMRenderDeviceD3D7::GetViewport(CKEMViewport* viewport)
{
    D3DVIEWPORT7 v;
    if (!device || !viewport || FAILED(device->GetViewport(&v)))
        return CKEM_FAILED_GET_VIEWPORT;
    *viewport = {v.dwX, v.dwY, v.dwWidth, v.dwHeight, v.dvMinZ, v.dvMaxZ};
    return 0;
}

void CKEMRenderDeviceD3D7::LogVideoMemory(int)
{
    DWORD total = 0, available = 0;
    // Counts only local video memory. Without DirectDraw both values stay 0 and are still logged.
    DDSCAPS2 caps = {DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM, 0, 0, 0};
    if (dd)
        dd->GetAvailableVidMem(&caps, &total, &available);
    CKEM_D3D7_LOG("Video mem test, total : %d, available : %d", (int)total, (int)available);
}

int CKEMRenderDeviceD3D7::CreateTexture(CKEMTexture** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = new (std::nothrow) CKEMTextureD3D7(this, device);
    return 0;
}

void CKEMRenderDeviceD3D7::DestroyTexture(CKEMTexture* texture) { delete texture; }

void CKEMRenderDeviceD3D7::ForgetTexture(CKEMTexture* texture)
{
    // Clearing lastTextureKnown makes the next SetTexture call the platform even for the same
    // pointer and stage.
    if (lastTexture == texture)
        lastTextureKnown = false;
}
