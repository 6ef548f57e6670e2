// The Direct3D 7 device: caps, viewport, clear, scenes and the state setters.
// The GL side of drawing is in D3DDevicePipeline.cpp.
#include "D3D7Internal.h"

#include <algorithm>
#include <cstring>

namespace d3d7 {

namespace {

// Most recently constructed device, returned by Device::Latest. The destructor clears it only when
// the dying device is still the one held, so destroying an older device leaves a newer pointer in
// place.
Device* g_latest = nullptr;

// Value-initialisation zeroes all sixteen entries, and the loop then sets the four diagonal
// entries to 1.
D3DMATRIX Identity()
{
    D3DMATRIX m = {};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    return m;
}

// What the target holds after a clear, given what a whole clear left in it before (nothing drawn since).
std::optional<Surface::WholeClear> WholeClearAfter(std::optional<Surface::WholeClear> before, bool coversAll,
                                                   DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    // No record is returned when the clear missed part of the surface. None is returned either
    // when the clear left colour alone and no earlier whole clear is on record. Example: a
    // whole-surface Z-only clear after a whole target clear keeps the earlier colour and adds the
    // Z flag.
    if (!coversAll || (!(flags & D3DCLEAR_TARGET) && !before))
        return std::nullopt; // the colours are not known
    // What this clear leaves out keeps what the clear before left.
    Surface::WholeClear after = before.value_or(Surface::WholeClear{});
    // Only the three clear bits are kept, and bits from the earlier record stay set. So a later
    // stencil-only clear still reports the target and depth values recorded before it.
    after.flags |= flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
    if (flags & D3DCLEAR_TARGET)
        after.color = color;
    if (flags & D3DCLEAR_ZBUFFER)
        after.z = z;
    if (flags & D3DCLEAR_STENCIL)
        after.stencil = stencil;
    return after;
}

// Maps the device kind given to the constructor to a trace label. Kinds 0, 1 and 2 pick the three
// names in order, the same numbering GetCaps tests.
const char* DeviceName(int kind)
{
    static const char* names[] = {"TnLHal", "HAL", "RGB"};
    return names[kind];
}

} // namespace

Device* Device::Latest() { return g_latest; }

// Takes a reference on the Direct3D object, the render target and the depth surface attached to
// the target, if there is one. The destructor releases all three.
Device::Device(Direct3D* d3d, Surface* t, int kind) : target(t), d3d_(d3d), kind_(kind)
{
    d3d_->AddRef();
    target->AddRef();
    depth_ = target->AttachedDepth();
    if (depth_)
        depth_->AddRef();
    for (DWORD s = 0; s < kRenderStates; ++s)
        renderStates_[s] = DefaultRenderState(s, depth_ != nullptr);
    for (DWORD stage = 0; stage < kStages; ++stage)
        for (DWORD s = 0; s < kStageStates; ++s)
            stageStates_[stage][s] = DefaultTextureStageState(stage, s);
    world_ = view_ = projection_ = Identity();
    for (D3DMATRIX& m : textureMatrices_)
        m = Identity();
    // The viewport starts as the whole target with a depth range of 0 to 1.
    viewport_ = {0, 0, target->desc.dwWidth, target->desc.dwHeight, 0.0f, 1.0f};
    g_latest = this;
    Trace("CreateDevice %s", DeviceName(kind));
}

Device::~Device()
{
    // Drops the reference held for each stage that still has a texture bound.
    for (Surface*& t : textures_)
        if (t)
            t->Release();
    if (depth_)
        depth_->Release();
    target->Release();
    d3d_->Release();
    if (g_latest == this)
        g_latest = nullptr;
    // Clears the shared GL owner if it is this device, so that pointer does not outlive the
    // object.
    if (g_glOwner == this)
        g_glOwner = nullptr;
}

// Every IID is refused: the out pointer is nulled when one is given, and E_NOINTERFACE is
// returned.
HRESULT Device::QueryInterface(REFIID, void** out)
{
    if (out)
        *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT Device::GetCaps(LPD3DDEVICEDESC7 desc)
{
    // A nonzero result from Fault for this call's name is returned at once, before argument checks
    // or any state change. The other public calls follow the same pattern.
    if (HRESULT hr = Fault("Device.GetCaps"))
        return hr;
    if (!desc)
        return DDERR_INVALIDPARAMS;
    // The structure is zeroed first, so every cap not set below reads as absent.
    memset(desc, 0, sizeof(*desc));
    // Only kind 0 reports hardware transform and lighting. The device GUID below follows the same
    // kind numbering.
    desc->dwDevCaps = D3DDEVCAPS_HWRASTERIZATION | (kind_ == 0 ? D3DDEVCAPS_HWTRANSFORMANDLIGHT : 0);
    for (D3DPRIMCAPS* caps : {&desc->dpcLineCaps, &desc->dpcTriCaps}) {
        caps->dwSize = sizeof(D3DPRIMCAPS);
        // Line and triangle caps get the same texture caps, and the square-only bit follows a
        // runtime setting.
        caps->dwTextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_ALPHA |
                              (Settings().squareOnly ? D3DPTEXTURECAPS_SQUAREONLY : 0);
    }
    desc->dwDeviceRenderBitDepth = 16 | 32;
    desc->dwDeviceZBufferBitDepth = 16 | 24 | 32;
    desc->dwMinTextureWidth = desc->dwMinTextureHeight = 1;
    // Maximum texture size and aspect ratio both come from GL's reported maximum texture size, and
    // simultaneous textures come from its texture unit count. These values therefore depend on the
    // GL driver.
    desc->dwMaxTextureWidth = desc->dwMaxTextureHeight = (DWORD)Gl().maxTextureSize;
    desc->dwMaxTextureRepeat = 8192;
    desc->dwMaxTextureAspectRatio = (DWORD)Gl().maxTextureSize;
    desc->dwMaxAnisotropy = 1;
    desc->wMaxTextureBlendStages = kStages;
    desc->wMaxSimultaneousTextures = (WORD)Gl().textureUnits;
    desc->dwMaxActiveLights = kGlLights;
    desc->deviceGUID = kind_ == 0 ? IID_IDirect3DTnLHalDevice : kind_ == 1 ? IID_IDirect3DHALDevice
                                                                            : IID_IDirect3DRGBDevice;
    return D3D_OK;
}

HRESULT Device::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context)
{
    if (!callback)
        return DDERR_INVALIDPARAMS;
    // Each format is passed as a local copy. Enumeration stops at the first DDENUMRET_CANCEL and
    // still returns D3D_OK.
    for (DDPIXELFORMAT format : TextureFormats())
        if (callback(&format, context) == DDENUMRET_CANCEL)
            break;
    return D3D_OK;
}

HRESULT Device::SetViewport(LPD3DVIEWPORT7 viewport)
{
    if (HRESULT hr = Fault("SetViewport"))
        return hr;
    // Rejects empty viewports and ones that run past the target. The sums are done in 64 bits so a
    // large offset cannot wrap around and pass. Example: dwX 0xFFFFFFFF with dwWidth 2 sums to
    // 0x100000001, which exceeds any width.
    if (!viewport || viewport->dwWidth == 0 || viewport->dwHeight == 0 ||
        (uint64_t)viewport->dwX + viewport->dwWidth > target->desc.dwWidth ||
        (uint64_t)viewport->dwY + viewport->dwHeight > target->desc.dwHeight)
        return DDERR_INVALIDPARAMS;
    Trace("SetViewport %u %u %u %u", viewport->dwX, viewport->dwY, viewport->dwWidth, viewport->dwHeight);
    viewport_ = *viewport;
    // A new viewport affects both the GL target setup and the projection, so both groups are
    // flagged for the draw path to set again.
    dirty_ |= DirtyTarget | DirtyProjection;
    return D3D_OK;
}

HRESULT Device::GetViewport(LPD3DVIEWPORT7 viewport)
{
    if (HRESULT hr = Fault("GetViewport"))
        return hr;
    if (!viewport)
        return DDERR_INVALIDPARAMS;
    *viewport = viewport_;
    return D3D_OK;
}

HRESULT Device::Clear(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil)
{
    if (HRESULT hr = Fault("Clear"))
        return hr;
    // At least one of target, Z or stencil must be requested, and Z or stencil also requires a
    // depth surface.
    if (!(flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
        return DDERR_INVALIDPARAMS;
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depth_)
        return DDERR_INVALIDPARAMS;
    if (target->lost)
        return DDERR_SURFACELOST;
    Trace("Clear 0x%x 0x%08x", flags, color);
    // This device takes GL before the target is bound and any GL clear call is made.
    TakeGl();
    // The earlier whole-clear record is saved before binding and clearing, so WholeClearAfter can
    // merge it with this clear.
    std::optional<Surface::WholeClear> before = target->wholeClear;
    target->BindAsTarget();
    const GLbitfield mask = GlClearValues(flags, color, z, stencil);
    // Direct3D clears the viewport, or the given rectangles within it.
    LONG vx1 = (LONG)viewport_.dwX, vy1 = (LONG)viewport_.dwY;
    LONG vx2 = vx1 + (LONG)viewport_.dwWidth, vy2 = vy1 + (LONG)viewport_.dwHeight;
    D3DRECT whole = {vx1, vy1, vx2, vy2};
    // With no rectangles given, the viewport itself is cleared as a single rectangle.
    if (!rects || count == 0) {
        rects = &whole;
        count = 1;
    }
    int height = (int)target->desc.dwHeight;
    const bool topRowFirst = target->TopRowFirst();
    bool coversAll = false;
    glEnable(GL_SCISSOR_TEST);
    for (DWORD i = 0; i < count; ++i) {
        // Each rectangle is clipped to the viewport. Rectangles that end up empty are skipped and
        // never count toward coversAll.
        LONG x1 = std::max(rects[i].x1, vx1), y1 = std::max(rects[i].y1, vy1);
        LONG x2 = std::min(rects[i].x2, vx2), y2 = std::min(rects[i].y2, vy2);
        if (x1 >= x2 || y1 >= y2)
            continue;
        // Direct3D rows run top down, so when the surface stores its bottom row first the scissor
        // y is flipped. Example: height 480 and a rectangle from y1 100 to y2 200 give scissor y
        // 280 with height 100.
        glScissor(x1, topRowFirst ? y1 : height - y2, x2 - x1, y2 - y1);
        glClear(mask);
        // Set only when a single clipped rectangle spans the whole surface. Several rectangles
        // that together cover it do not count.
        coversAll = coversAll || (x1 <= 0 && y1 <= 0 && x2 >= (LONG)target->desc.dwWidth && y2 >= height);
    }
    // The scissor test is switched off again so later GL work is not clipped to the last
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    target->wholeClear = WholeClearAfter(before, coversAll, flags, color, z, stencil);
    // Depth, stencil and target are flagged so the draw path sets them again after the clear's GL
    // calls.
    dirty_ |= DirtyDepth | DirtyStencil | DirtyTarget;
    return D3D_OK;
}

HRESULT Device::BeginScene()
{
    if (HRESULT hr = Fault("BeginScene"))
        return hr;
    // Scenes do not nest. Beginning a scene only sets a flag and makes no GL call.
    if (inScene_)
        return D3DERR_SCENE_IN_SCENE;
    if (target->lost)
        return DDERR_SURFACELOST;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    if (HRESULT hr = Fault("EndScene"))
        return hr;
    // Ending a scene that was never begun fails. The lost-surface check happens only in
    // BeginScene.
    if (!inScene_)
        return D3DERR_SCENE_NOT_IN_SCENE;
    inScene_ = false;
    return D3D_OK;
}

// Maps a render state to the dirty groups the draw path must set again. States not listed are
// stored without flagging anything.
void Device::MarkDirty(DWORD state)
{
    switch (state) {
    case D3DRENDERSTATE_ZENABLE:
    case D3DRENDERSTATE_ZWRITEENABLE:
    case D3DRENDERSTATE_ZFUNC:
    case D3DRENDERSTATE_ZBIAS:
        dirty_ |= DirtyDepth;
        break;
    case D3DRENDERSTATE_FILLMODE:
    case D3DRENDERSTATE_SHADEMODE:
    case D3DRENDERSTATE_CULLMODE:
        dirty_ |= DirtyRaster;
        break;
    case D3DRENDERSTATE_ALPHATESTENABLE:
    case D3DRENDERSTATE_SRCBLEND:
    case D3DRENDERSTATE_DESTBLEND:
    case D3DRENDERSTATE_ALPHAREF:
    case D3DRENDERSTATE_ALPHAFUNC:
    case D3DRENDERSTATE_DITHERENABLE:
    case D3DRENDERSTATE_ALPHABLENDENABLE:
        dirty_ |= DirtyBlend;
        break;
    case D3DRENDERSTATE_FOGENABLE:
    case D3DRENDERSTATE_FOGCOLOR:
    case D3DRENDERSTATE_FOGTABLEMODE:
    case D3DRENDERSTATE_FOGSTART:
    case D3DRENDERSTATE_FOGEND:
    case D3DRENDERSTATE_FOGDENSITY:
    case D3DRENDERSTATE_FOGVERTEXMODE:
        dirty_ |= DirtyFog;
        break;
    case D3DRENDERSTATE_STENCILENABLE:
    case D3DRENDERSTATE_STENCILFAIL:
    case D3DRENDERSTATE_STENCILZFAIL:
    case D3DRENDERSTATE_STENCILPASS:
    case D3DRENDERSTATE_STENCILFUNC:
    case D3DRENDERSTATE_STENCILREF:
    case D3DRENDERSTATE_STENCILMASK:
    case D3DRENDERSTATE_STENCILWRITEMASK:
        dirty_ |= DirtyStencil;
        break;
    case D3DRENDERSTATE_TEXTUREFACTOR:
        dirty_ |= DirtyStages;
        break;
    case D3DRENDERSTATE_SPECULARENABLE:
    case D3DRENDERSTATE_LIGHTING:
    case D3DRENDERSTATE_AMBIENT:
    case D3DRENDERSTATE_COLORVERTEX:
    case D3DRENDERSTATE_LOCALVIEWER:
    case D3DRENDERSTATE_NORMALIZENORMALS:
    case D3DRENDERSTATE_DIFFUSEMATERIALSOURCE:
    case D3DRENDERSTATE_SPECULARMATERIALSOURCE:
    case D3DRENDERSTATE_AMBIENTMATERIALSOURCE:
    case D3DRENDERSTATE_EMISSIVEMATERIALSOURCE:
        // Lighting-related states flag the material group as well as lighting.
        dirty_ |= DirtyLighting | DirtyMaterial;
        break;
    default:
        break; // accepted and kept; nothing of GL follows from it
    }
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    if (HRESULT hr = Fault("SetRenderState"))
        return hr;
    if (!ValidRenderState(state, value))
        return DDERR_INVALIDPARAMS;
    Trace("SetRenderState %u %u", (unsigned)state, value);
    // Storing a value equal to the current one returns early with no dirty bit set, though the
    // trace above still records the call.
    if (renderStates_[state] == value)
        return D3D_OK;
    renderStates_[state] = value;
    MarkDirty(state);
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value)
{
    // A state index past the table is rejected before it is read. The stored value is then checked
    // again with ValidRenderState.
    if (!value || state >= kRenderStates || !ValidRenderState(state, renderStates_[state]))
        return DDERR_INVALIDPARAMS;
    *value = renderStates_[state];
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value)
{
    if (HRESULT hr = Fault("SetTextureStageState"))
        return hr;
    if (stage >= kStages || !ValidTextureStageState(state, value))
        return DDERR_INVALIDPARAMS;
    Trace("SetTextureStageState %u %u %u", stage, (unsigned)state, value);
    // Unlike SetRenderState there is no early return for an unchanged value, so every accepted
    // call flags the stage group.
    stageStates_[stage][state] = value;
    // D3DTSS_ADDRESS is also written to the U and V entries, so later reads of either one show it.
    if (state == D3DTSS_ADDRESS) {
        // One state for both directions.
        stageStates_[stage][D3DTSS_ADDRESSU] = value;
        stageStates_[stage][D3DTSS_ADDRESSV] = value;
    }
    dirty_ |= DirtyStages;
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, LPDWORD value)
{
    if (!value || stage >= kStages || state >= kStageStates || !ValidTextureStageState(state, stageStates_[stage][state]))
        return DDERR_INVALIDPARAMS;
    *value = stageStates_[stage][state];
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, LPDIRECTDRAWSURFACE7 texture)
{
    if (HRESULT hr = Fault("SetTexture"))
        return hr;
    Surface* surface = static_cast<Surface*>(texture);
    // Only level-0 texture surfaces may be bound; a null pointer unbinds the stage.
    if (stage >= kStages || (surface && (surface->kind != SurfaceKind::Texture || surface->level != 0)))
        return DDERR_INVALIDPARAMS;
    Trace("SetTexture %u %s", stage, surface ? "texture" : "null");
    // The new texture is referenced before the old one is released. Rebinding the same surface
    // therefore never drops its count to zero in between.
    if (surface)
        surface->AddRef();
    if (textures_[stage])
        textures_[stage]->Release();
    textures_[stage] = surface;
    dirty_ |= DirtyStages;
    return D3D_OK;
}

HRESULT Device::SetMaterial(LPD3DMATERIAL7 material)
{
    if (HRESULT hr = Fault("SetMaterial"))
        return hr;
    if (!material)
        return DDERR_INVALIDPARAMS;
    Trace("SetMaterial");
    material_ = *material;
    dirty_ |= DirtyMaterial;
    return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, LPD3DLIGHT7 light)
{
    if (HRESULT hr = Fault("SetLight"))
        return hr;
    // Only light types from D3DLIGHT_POINT to D3DLIGHT_DIRECTIONAL are accepted. The index may be
    // any DWORD, and lights_ holds one entry per index used.
    if (!light || light->dltType < D3DLIGHT_POINT || light->dltType > D3DLIGHT_DIRECTIONAL)
        return DDERR_INVALIDPARAMS;
    Trace("SetLight %u %u", index, (unsigned)light->dltType);
    lights_[index] = *light;
    dirty_ |= DirtyLights;
    return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable)
{
    if (HRESULT hr = Fault("LightEnable"))
        return hr;
    Trace("LightEnable %u %d", index, enable ? 1 : 0);
    // enabledLights_ keeps indices in the order they were enabled, with no duplicates and at most
    // kGlLights entries.
    auto on = std::find(enabledLights_.begin(), enabledLights_.end(), index);
    if (!enable) {
        if (on != enabledLights_.end())
            enabledLights_.erase(on);
        // Disabling flags the lights group even when the index was not enabled.
        dirty_ |= DirtyLights;
        return D3D_OK;
    }
    // Enabling a light that is already on succeeds with no change and no dirty flag.
    if (on != enabledLights_.end())
        return D3D_OK;
    // The cap is checked before a default light is created, so a refused enable stores nothing.
    if (enabledLights_.size() >= (size_t)kGlLights)
        return D3DERR_TOOMANYLIGHTS;
    if (!lights_.count(index)) {
        // Enabling a light never set gives Direct3D's default: white, shining along +z.
        D3DLIGHT7 light = {};
        light.dltType = D3DLIGHT_DIRECTIONAL;
        light.dcvDiffuse = {1.0f, 1.0f, 1.0f, 0.0f};
        light.dvDirection = {0.0f, 0.0f, 1.0f};
        lights_[index] = light;
    }
    enabledLights_.push_back(index);
    dirty_ |= DirtyLights;
    return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix)
{
    if (HRESULT hr = Fault("SetTransform"))
        return hr;
    if (!matrix)
        return DDERR_INVALIDPARAMS;
    switch (state) {
    case D3DTRANSFORMSTATE_WORLD:
        world_ = *matrix;
        dirty_ |= DirtyModelview;
        break;
    case D3DTRANSFORMSTATE_VIEW:
        view_ = *matrix;
        // Changing the view also flags lights, so the draw path sets them again under the new
        // view.
        dirty_ |= DirtyModelview | DirtyLights;
        break;
    case D3DTRANSFORMSTATE_PROJECTION:
        projection_ = *matrix;
        dirty_ |= DirtyProjection;
        break;
    default:
        // Texture matrices 0 to 7 are stored at their offset from TEXTURE0; any other state value
        // is rejected.
        if (state < D3DTRANSFORMSTATE_TEXTURE0 || state > D3DTRANSFORMSTATE_TEXTURE7)
            return DDERR_INVALIDPARAMS;
        // Kept; texture transforms only act with TEXTURETRANSFORMFLAGS, which nothing here draws with.
        textureMatrices_[state - D3DTRANSFORMSTATE_TEXTURE0] = *matrix;
        break;
    }
    // The trace is written only after a transform has been accepted.
    Trace("SetTransform %u", (unsigned)state);
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix)
{
    if (!matrix)
        return DDERR_INVALIDPARAMS;
    switch (state) {
    case D3DTRANSFORMSTATE_WORLD:
        *matrix = world_;
        return D3D_OK;
    case D3DTRANSFORMSTATE_VIEW:
        *matrix = view_;
        return D3D_OK;
    case D3DTRANSFORMSTATE_PROJECTION:
        *matrix = projection_;
        return D3D_OK;
    default:
        // Uses the same TEXTURE0 to TEXTURE7 range and offset as SetTransform.
        if (state < D3DTRANSFORMSTATE_TEXTURE0 || state > D3DTRANSFORMSTATE_TEXTURE7)
            return DDERR_INVALIDPARAMS;
        *matrix = textureMatrices_[state - D3DTRANSFORMSTATE_TEXTURE0];
        return D3D_OK;
    }
}

// flags is unused here; the call goes to Draw with a null index pointer and an index count of 0.
HRESULT Device::DrawPrimitiveVB(D3DPRIMITIVETYPE type, LPDIRECT3DVERTEXBUFFER7 buffer, DWORD startVertex,
                                DWORD vertexCount, DWORD flags)
{
    (void)flags;
    return Draw("DrawPrimitiveVB", type, buffer, startVertex, vertexCount, nullptr, 0);
}

HRESULT Device::DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, LPDIRECT3DVERTEXBUFFER7 buffer, DWORD startVertex,
                                       DWORD vertexCount, LPWORD indices, DWORD indexCount, DWORD flags)
{
    (void)flags;
    // The indexed form requires an index pointer, which Draw receives together with indexCount.
    if (!indices)
        return DDERR_INVALIDPARAMS;
    return Draw("DrawIndexedPrimitiveVB", type, buffer, startVertex, vertexCount, indices, indexCount);
}

} // namespace d3d7
