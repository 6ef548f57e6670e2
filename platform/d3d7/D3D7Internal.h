// Classes shared by the DirectDraw/Direct3D 7 stand-in's own sources; not part
// of its interface. Index:
//   GL context and functions ........ D3D7Gl.cpp
//   hooks, faults, trace ............ D3D7Hooks.cpp
//   pixel and vertex formats ........ D3D7Formats.cpp
//   DirectDraw, clipper ............. DDrawObject.cpp
//   surfaces, present ............... DDrawSurface.cpp
//   Direct3D, vertex buffers ........ D3DObject.cpp
//   device: states and calls ........ D3DDevice.cpp
//   device: GL pipeline and drawing . D3DDevicePipeline.cpp
//   D3DX's initialisation ............ D3DX.cpp
#pragma once

#include "D3D.h"
#include "D3DX.h"
#include "TestHooks.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace d3d7 {

// ---- GL context and functions ----------------------------------------------
// One GL context serves the process: made on a hidden window of its own so it
// outlives the game's windows, and made current on a game window to present.
struct GlFunctions {
    PFNGLACTIVETEXTUREPROC ActiveTexture;
    void (*ClientActiveTexture)(GLenum unit);
    PFNGLSECONDARYCOLORPOINTERPROC SecondaryColorPointer;
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer;
    PFNGLPROVOKINGVERTEXPROC ProvokingVertex; // may be null
    bool bgraArrays = false;                   // colour arrays may be given as B, G, R, A bytes
    int textureUnits = 1;
    int maxTextureSize = 256;
};

// Makes the context current (creating it once); false when no display can be had.
bool GlReady();
const GlFunctions& Gl();
// Makes the context current on a window, to present into it.
bool GlBindWindow(SDL_Window* window);
class Device;
// The device whose state the GL context holds; another device must set all of its state again.
extern Device* g_glOwner;
// Something other than the device bound another framebuffer or viewport.
void GlTargetChanged();
// Sets GL's clear values, and opens the write masks, for a Direct3D clear; the buffers it clears.
GLbitfield GlClearValues(DWORD flags, D3DCOLOR color, float z, DWORD stencil);

// ---- Hooks ------------------------------------------------------------------
// 0, or the failure a test asked this call to report.
HRESULT Fault(const char* name);
bool Tracing();
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
HRESULT NextScriptedCooperativeLevel(); // 0 when nothing is queued

struct DisplaySettings {
    std::vector<D3D7HookAdapter> adapters;
    std::vector<D3D7HookMode> modes;
    std::vector<DDPIXELFORMAT> zFormats;
    bool canRenderWindowed = true;
    bool squareOnly = false;
    bool videoMemorySet = false;
    DWORD videoTotal = 0, videoFree = 0;
};
DisplaySettings& Settings();
std::vector<D3D7HookMode> DisplayModes();       // hook list, else the display's
std::vector<DDPIXELFORMAT> ZBufferFormats();    // hook list, else the default
// While draws are recorded: keeps the draw about to be given to GL from the client arrays and
// GL state in force (indices count from the arrays' start, as GL's do).
bool RecordingDraws();
void RecordDraw(GLenum mode, GLint first, GLsizei count, const GLushort* indices, GLsizei indexCount,
                bool topRowFirst);
void CountPresent();
void CountPresentCopy();
bool TopLevelSampling();
// True once a test has read a render target back: pictures are then kept off screen, where they
// stay readable after they are shown.
bool ReadBackWanted();
void CapturePresent(int drawableWidth, int drawableHeight); // reads the window's back buffer when capturing
void TracePresent(int drawableWidth, int drawableHeight);   // the picture's hash for the frame trace, and the frame shots

// ---- Formats ----------------------------------------------------------------
// How a DirectDraw pixel format is held in GL.
struct GlPixelFormat {
    GLenum internalFormat = 0;
    GLenum format = 0;
    GLenum type = 0;
    int bytesPerPixel = 0;
};
// False for a colour format the stand-in does not support.
bool GlFormatOf(const DDPIXELFORMAT& pf, GlPixelFormat* out);
DDPIXELFORMAT RgbFormat(DWORD bits, bool alpha);
// GL depth format of a depth pixel format, or 0.
GLenum GlDepthFormatOf(const DDPIXELFORMAT& pf);
std::vector<DDPIXELFORMAT> TextureFormats();

// Where each part of a flexible vertex format lies within a vertex.
struct VertexLayout {
    DWORD fvf = 0;
    int stride = 0;
    bool transformed = false; // XYZRHW: window pixels
    int normal = -1, diffuse = -1, specular = -1;
    int texCount = 0;
    int tex[8] = {};
};
// False for formats the stand-in does not draw (blend weights, XYZRHW with normals, no position).
bool ParseVertexFormat(DWORD fvf, VertexLayout* out);

// ---- Objects ----------------------------------------------------------------
class Surface;
class Device;
class Direct3D;

// Reference counting shared by every interface object.
template <class Interface>
class RefCounted : public Interface {
public:
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        ULONG left = --refs_;
        if (left == 0)
            Destroy();
        return left;
    }

protected:
    virtual ~RefCounted() = default;
    virtual void Destroy() { delete this; }

private:
    std::atomic<ULONG> refs_{1};
};

class Clipper final : public RefCounted<IDirectDrawClipper> {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override;
    HRESULT SetHWnd(DWORD flags, HWND window) override;
    HRESULT GetHWnd(HWND* window) override;
    HWND window = nullptr;
};

class DirectDraw final : public RefCounted<IDirectDraw7> {
public:
    DirectDraw();
    HRESULT QueryInterface(REFIID iid, void** out) override;
    HRESULT GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps) override;
    HRESULT GetDeviceIdentifier(LPDDDEVICEIDENTIFIER2 identifier, DWORD flags) override;
    HRESULT EnumDisplayModes(DWORD flags, LPDDSURFACEDESC2 filter, LPVOID context,
                             LPDDENUMMODESCALLBACK2 callback) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD flags) override;
    HRESULT RestoreDisplayMode() override;
    HRESULT FlipToGDISurface() override;
    HRESULT CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* out, IUnknown* outer) override;
    HRESULT CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* out, IUnknown* outer) override;
    HRESULT TestCooperativeLevel() override;
    HRESULT GetAvailableVidMem(LPDDSCAPS2 caps, LPDWORD total, LPDWORD free) override;

    // The display taken away: every video-memory surface is lost.
    void LoseSurfaces();
    void Forget(Surface* surface);
    void Adopt(Surface* surface);
    bool Exclusive() const { return exclusive_; }
    HWND Window() const { return window_; }
    // Pixel format of the primary surface: the mode's in full screen, the desktop's (32 bits) in a window.
    DDPIXELFORMAT DisplayFormat() const;
    Direct3D* direct3D = nullptr; // the one Direct3D interface of this object, while it lives
    bool modeChanged = false;     // windowed: the display mode changed under the program

    static std::vector<DirectDraw*>& Live();

private:
    ~DirectDraw() override;
    HRESULT CreatePrimary(const DDSURFACEDESC2& desc, LPDIRECTDRAWSURFACE7* out);

    HWND window_ = nullptr;
    DWORD cooperativeFlags_ = 0;
    bool exclusive_ = false;
    bool modeSet_ = false;
    D3D7HookMode mode_ = {};
    std::vector<Surface*> surfaces_; // every live surface made here (not owned)
    Surface* primary_ = nullptr;
};

enum class SurfaceKind { Primary, BackBuffer, Offscreen, RenderTarget, ZBuffer, Texture };

// A GL texture shared by a texture surface and its mip levels.
struct GlTexture {
    GLuint name = 0;
    int levels = 1;
    int width = 0, height = 0; // of the top level
    // Sampling parameters last given to GL, so that a draw sets only what changed.
    GLint minFilter = -1, magFilter = -1, wrapS = -1, wrapT = -1, maxLevel = -1;
    float lodBias = 0.0f;
    DWORD borderColor = 0;
    ~GlTexture();
};

class Surface final : public RefCounted<IDirectDrawSurface7> {
public:
    Surface(DirectDraw* owner, SurfaceKind kind, const DDSURFACEDESC2& desc);
    HRESULT QueryInterface(REFIID iid, void** out) override;
    HRESULT AddAttachedSurface(LPDIRECTDRAWSURFACE7 surface) override;
    HRESULT DeleteAttachedSurface(DWORD flags, LPDIRECTDRAWSURFACE7 surface) override;
    HRESULT GetAttachedSurface(LPDDSCAPS2 caps, LPDIRECTDRAWSURFACE7* out) override;
    HRESULT SetClipper(LPDIRECTDRAWCLIPPER clipper) override;
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC2 desc) override;
    HRESULT Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event) override;
    HRESULT Unlock(LPRECT rect) override;
    HRESULT Flip(LPDIRECTDRAWSURFACE7 target, DWORD flags) override;
    HRESULT Blt(LPRECT destRect, LPDIRECTDRAWSURFACE7 source, LPRECT sourceRect, DWORD flags,
                LPVOID effects) override;
    HRESULT IsLost() override;
    HRESULT Restore() override;

    // Creates the GL side (render buffers, texture levels); false when GL refuses.
    bool Realize();
    // Attaches a mip level or back buffer made with this surface (takes the reference).
    void AttachOwned(Surface* child);
    void SetTextureLevel(std::shared_ptr<GlTexture> texture, int level);

    SurfaceKind kind;
    DDSURFACEDESC2 desc;
    DirectDraw* owner; // holds a reference
    bool lost = false;
    bool locked = false;
    // Video-memory surfaces are lost with the display; managed and system-memory ones are not.
    bool losable = true;
    // Lockable surfaces: the pixels in their own format. A texture level holds them only while it is
    // locked; GL keeps the texture, and a lock reads the level back from it.
    std::vector<uint8_t> pixels;
    bool uploaded = false; // a texture level GL has pixels of
    LONG pitch = 0;
    std::vector<Surface*> attached; // back buffer, z-buffer, next mip level (each holds a reference)
    Clipper* clipper = nullptr;
    // GL side
    std::shared_ptr<GlTexture> texture; // textures and their mip levels
    int level = 0;
    GLuint framebuffer = 0;             // render targets
    GLuint colorBuffer = 0;             // render targets that are no texture
    GLuint depthBuffer = 0;             // z-buffers
    Surface* depth = nullptr;           // the z-buffer attached to a render target

    // A render target shown whole at its own size is drawn straight into the window that shows it,
    // from the present that finds it so until one that does not: no copy per frame. Null while the
    // picture is drawn off screen.
    HWND shownIn = nullptr;

    // What a clear of the whole target left in it, while nothing has been drawn since: a present
    // that would copy the picture to the window clears the window the same way instead.
    struct WholeClear {
        DWORD flags = 0; // D3DCLEAR_TARGET, with D3DCLEAR_ZBUFFER / D3DCLEAR_STENCIL when cleared too
        D3DCOLOR color = 0;
        float z = 1.0f;
        DWORD stencil = 0;
    };
    std::optional<WholeClear> wholeClear;

    Surface* AttachedDepth() const;
    // Makes this render target GL's drawing target; false when it has none.
    bool BindAsTarget();
    // Off screen the picture is drawn upside down in GL's terms, its top row first in memory, as the
    // driver lays out a window's picture: a frame drawn off screen and one drawn in the window are
    // then rasterised alike, pixel for pixel. (Only after BindAsTarget.)
    bool TopRowFirst() const { return !shownIn; }
    // Takes a finished picture drawn in the window back into the off-screen target, and draws there from now on.
    void LeaveWindow();
    bool IsRenderTarget() const { return framebuffer != 0; }
    bool ReadPixels(std::vector<uint32_t>* out, int* width, int* height);

private:
    ~Surface() override;
    HRESULT Present(HWND window, Surface* source, const RECT& sourceRect, const RECT* clientRect);
    // True when GL's default framebuffer of the window bound now holds the same picture this target would.
    bool WindowMatches() const;
    void Upload();
    // A texture level's pixels as GL holds them (zero before the first upload).
    void Download();
};

class Direct3D final : public RefCounted<IDirect3D7> {
public:
    explicit Direct3D(DirectDraw* owner);
    HRESULT QueryInterface(REFIID iid, void** out) override;
    HRESULT EnumZBufferFormats(REFCLSID device, LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override;
    HRESULT CreateDevice(REFCLSID device, LPDIRECTDRAWSURFACE7 target, LPDIRECT3DDEVICE7* out) override;
    HRESULT CreateVertexBuffer(LPD3DVERTEXBUFFERDESC desc, LPDIRECT3DVERTEXBUFFER7* out, DWORD flags) override;
    DirectDraw* owner; // holds a reference

private:
    ~Direct3D() override;
};

class VertexBuffer final : public RefCounted<IDirect3DVertexBuffer7> {
public:
    VertexBuffer(const D3DVERTEXBUFFERDESC& desc, const VertexLayout& layout);
    HRESULT QueryInterface(REFIID iid, void** out) override;
    HRESULT Lock(DWORD flags, LPVOID* data, LPDWORD size) override;
    HRESULT Unlock() override;
    HRESULT GetVertexBufferDesc(LPD3DVERTEXBUFFERDESC desc) override;

    D3DVERTEXBUFFERDESC desc;
    VertexLayout layout;
    std::vector<uint8_t> data;
    bool locked = false;
};

// Which device kind a GUID names: 0 TnLHal, 1 HAL, 2 RGB, -1 none.
int DeviceKindOf(REFCLSID guid);

// Direct3D 7's state at device creation.
DWORD DefaultRenderState(DWORD state, bool hasDepthBuffer);
DWORD DefaultTextureStageState(DWORD stage, DWORD state);
// False for a state Direct3D 7 does not have, or a value outside its state's range.
bool ValidRenderState(DWORD state, DWORD value);
bool ValidTextureStageState(DWORD state, DWORD value);

constexpr int kStages = 8;
constexpr int kGlLights = 8;
constexpr int kRenderStates = 256;
constexpr int kStageStates = 32;

class Device final : public RefCounted<IDirect3DDevice7> {
public:
    Device(Direct3D* d3d, Surface* target, int kind);
    HRESULT QueryInterface(REFIID iid, void** out) override;
    HRESULT GetCaps(LPD3DDEVICEDESC7 desc) override;
    HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override;
    HRESULT SetViewport(LPD3DVIEWPORT7 viewport) override;
    HRESULT GetViewport(LPD3DVIEWPORT7 viewport) override;
    HRESULT Clear(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, LPDWORD value) override;
    HRESULT SetTexture(DWORD stage, LPDIRECTDRAWSURFACE7 texture) override;
    HRESULT SetMaterial(LPD3DMATERIAL7 material) override;
    HRESULT SetLight(DWORD index, LPD3DLIGHT7 light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override;
    HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE type, LPDIRECT3DVERTEXBUFFER7 buffer, DWORD startVertex,
                            DWORD vertexCount, DWORD flags) override;
    HRESULT DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, LPDIRECT3DVERTEXBUFFER7 buffer, DWORD startVertex,
                                   DWORD vertexCount, LPWORD indices, DWORD indexCount, DWORD flags) override;

    Surface* target; // holds a reference
    static Device* Latest(); // the most recently created live device (read-back)
    // The target, or the way its rows run, changed: the viewport, projection and winding follow it.
    void TargetChanged() { dirty_ |= DirtyTarget | DirtyProjection | DirtyRaster; }

private:
    ~Device() override;

    // Dirty groups of GL state, set by the setters and cleared by the draw that applies them.
    enum Dirty : uint32_t {
        DirtyTarget = 1u << 0,
        DirtyRaster = 1u << 1,
        DirtyDepth = 1u << 2,
        DirtyBlend = 1u << 3,
        DirtyFog = 1u << 4,
        DirtyStencil = 1u << 5,
        DirtyLighting = 1u << 6,
        DirtyMaterial = 1u << 7,
        DirtyLights = 1u << 8,
        DirtyProjection = 1u << 9, // projection matrix and depth range
        DirtyModelview = 1u << 11, // world and view matrices
        DirtyStages = 1u << 10,
        DirtyAll = 0xFFFFFFFFu,
    };

    HRESULT Draw(const char* name, D3DPRIMITIVETYPE type, IDirect3DVertexBuffer7* buffer, DWORD startVertex,
                 DWORD vertexCount, const WORD* indices, DWORD indexCount);
    void TakeGl();
    void ApplyTarget();
    void ApplyRaster();
    void ApplyDepth();
    void ApplyBlend();
    void ApplyFog();
    void ApplyStencil();
    void ApplyProjection(const VertexLayout& layout);
    void ApplyModelview(const VertexLayout& layout);
    void ApplyLighting(const VertexLayout& layout);
    void ApplyStages();
    void ApplySampler(int stage, GlTexture* texture);
    // True when a draw of window-space vertices shows every mip-mapped texture it samples texel for
    // pixel, each pixel's centre on a texel's centre: the picture is then the top level's exactly,
    // however the driver filters it.
    bool TexelsOnPixels(D3DPRIMITIVETYPE type, const VertexLayout& layout, const VertexBuffer* vb, DWORD start,
                        DWORD count, const WORD* indices, DWORD indexCount) const;
    void SetArrays(const VertexLayout& layout, VertexBuffer* vb, DWORD start, DWORD count);
    void MarkDirty(DWORD renderState);

    Direct3D* d3d_; // holds a reference
    Surface* depth_ = nullptr; // holds a reference while attached at creation
    int kind_;
    bool inScene_ = false;
    DWORD renderStates_[kRenderStates] = {};
    DWORD stageStates_[kStages][kStageStates] = {};
    Surface* textures_[kStages] = {}; // each holds a reference
    D3DMATRIX world_, view_, projection_, textureMatrices_[kStages];
    D3DVIEWPORT7 viewport_ = {};
    D3DMATERIAL7 material_ = {};
    std::map<DWORD, D3DLIGHT7> lights_;
    std::vector<DWORD> enabledLights_; // in enabling order; GL light i is the i-th
    uint32_t dirty_ = DirtyAll;
    // Facts about the last draw that decide GL state beyond the dirty groups.
    bool lastTransformed_ = false;
    bool topRowFirst_ = false; // the bound target's rows run top first (off screen)
    DWORD lastFvf_ = 0xFFFFFFFF;
    int lastActiveStages_ = -1;
    bool topLevelOnly_ = false; // the last draw sampled its mip-mapped textures at their top level only
    std::vector<uint8_t> scratch_; // converted vertices of transformed or unusual formats
    std::vector<WORD> rebased_;    // indices moved to the buffer's numbering
    // What the client arrays point at; they are given to GL again only when it changes.
    struct ArrayKey {
        const void* base;
        const void* scratch;
        DWORD fvf;
        int stages;
        uint32_t texSets;
        bool secondary;
        bool operator==(const ArrayKey&) const = default;
    };
    ArrayKey arrays_ = {};
    bool arraysValid_ = false;
};

} // namespace d3d7
