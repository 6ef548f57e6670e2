// The render device over DirectDraw 7 and Direct3D 7: the plug-in's one
// device object, handed out by CreateRenderDevice. Set-up, frames and device
// loss live in CKEMRenderDeviceD3D7.cpp; states, vertex buffers and drawing in
// CKEMRenderDeviceD3D7Drawing.cpp; its textures are CKEMTextureD3D7.
#pragma once

#include "devices/CKEMRenderDevice.h"
#include "devices/imageloader/CKEMImageLoader.h"
#include "devices/render_d3d7/CKEMD3D7Selection.h"
#include "devices/render_d3d7/CKEMDynamicVertexBuffer.h"
#include "platform/d3d7/D3D.h"

#include <vector>

// Codes of the viewport calls, which the core's table does not name.
inline constexpr int32_t CKEM_FAILED_SET_VIEWPORT = (int32_t)0x8FFF0019;
inline constexpr int32_t CKEM_FAILED_GET_VIEWPORT = (int32_t)0x8FFF001A;

class CKEMRenderDeviceD3D7 final : public CKEMRenderDevice {
public:
    // Kinds of 3D device, in the order they are tried.
    enum DeviceKind { kTnLHal = 0, kHal = 1, kRgb = 2, kDeviceKinds = 3 };
    static constexpr size_t kMaxModes = 100;
    static constexpr size_t kMaxFormats = 50;

    CKEMRenderDeviceD3D7();
    ~CKEMRenderDeviceD3D7() override;

    // ---- Set-up, frames and device loss ----
    int Init(HWND window, int width, int height, int fullScreen) override;
    int InitDevice(HWND window, int width, int height, int fullScreen) override;
    void GetSize(int* width, int* height) override;
    void Release() override;
    int RestoreDeviceObjects() override;
    int InvalidateDeviceObjects() override;
    void Reserved7(int, int, int, int) override {}
    void Reserved8() override {}
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    int ClearTarget() override;
    int BeginFrame() override;
    int EndFrame() override;
    int SetViewport(const CKEMViewport* viewport) override;
    int GetViewport(CKEMViewport* viewport) override;
    void SetClearColor(uint32_t color) override { clearColor = color; }
    uint32_t GetClearColor() override { return clearColor; }
    void SetDefaultColor(uint32_t color) override { defaultColor = color; }
    uint32_t GetDefaultColor() override { return defaultColor; }
    void GetMaxTextureSize(int* width, int* height) override;
    void LogVideoMemory(int unused) override;
    void Reserved39() override {}

    // ---- States, matrices, drawing ----
    int BuildViewMatrix(CKEMMatrix44* out, const CKEMVector3* eye, const CKEMVector3* at,
                        const CKEMVector3* up) override;
    int SetViewMatrix(const CKEMMatrix44* matrix) override;
    int BuildProjectionMatrix(CKEMMatrix44* out, float fov, float aspect, float zNear, float zFar) override;
    int SetProjectionMatrix(const CKEMMatrix44* matrix) override;
    int SetWorldMatrix(const CKEMMatrix44* matrix) override;
    int SetTextureMatrix(const CKEMMatrix44* matrix) override;
    int SetLight(int index, const CKEMLight* light) override;
    int EnableLight(int index, int enable) override;
    int SetRenderState(CKEMRenderStateType state, CKEMRenderStateValue value) override;
    int SetRenderStateDword(CKEMRenderStateType state, uint32_t value) override;
    int SetRenderStateFloat(CKEMRenderStateType state, float value) override;
    int SetTextureStageState(uint32_t stage, CKEMTextureStageStateType type, CKEMTextureStageStateValue value) override;
    int SetTexture(uint32_t stage, CKEMTexture* texture) override;
    int SetMaterial(const CKEMMaterial* material) override;
    int Render(CKEMPrimitiveDesc desc) override;
    int CreateTexture(CKEMTexture** out) override;
    void DestroyTexture(CKEMTexture* texture) override;

    // ---- For the textures ----
    IDirectDraw7* DirectDraw() const { return dd; }
    const D3DDEVICEDESC7& DeviceCaps() const { return deviceDesc; }
    // True for the two hardware devices, whose textures the driver manages.
    bool HardwareDevice() const { return deviceKind != kRgb; }
    CKEMLoadImageFunc LoadImageFunction() const { return loadImage; }
    // A texture whose surface goes away must not stay the remembered binding.
    void ForgetTexture(CKEMTexture* texture);

private:
    // The set-up's steps, in the order InitDevice takes them; each returns 0 or the code InitDevice reports.
    int BindImageLoader();
    int StartCom();
    int CreateDirectDraw();
    int ReadDisplayCaps(int fullScreen);
    int CreateDirect3D();
    void RememberRequest(HWND window, int width, int height, int fullScreen);
    int SetCooperativeLevel();
    int SetFullScreenMode();
    int CreatePrimarySurface();
    int AttachFlipBackBuffer();
    int CreateWindowBackBuffer();
    int CreateDepthAndDevice();
    int ChooseDepthFormat(int kind, DDPIXELFORMAT* format);
    int CreateDepthBuffer(int kind, const DDPIXELFORMAT& format);
    int CreateDeviceOfKind(int kind);
    int SetUpDevice(int kind);
    void AdjustWindow();
    void ClearTables();

    CKEMLoadImageFunc loadImage = nullptr;
    bool comInitialized = false;
    bool cooperativeLevelSet = false;
    bool displayModeSet = false;
    std::vector<CKEMD3D7Adapter> adapters;

    IDirectDraw7* dd = nullptr;
    IDirect3D7* d3d = nullptr;
    IDirectDrawSurface7* primary = nullptr;
    IDirectDrawSurface7* backBuffer = nullptr;
    IDirectDrawClipper* clipper = nullptr;
    IDirectDrawSurface7* depthBuffer = nullptr;
    IDirect3DDevice7* device = nullptr;
    int deviceKind = kTnLHal;

    DDCAPS hardwareCaps;
    DDCAPS emulationCaps;
    DDDEVICEIDENTIFIER2 identifier;
    std::vector<DDSURFACEDESC2> modes;
    std::vector<DDPIXELFORMAT> depthFormats;
    std::vector<DDPIXELFORMAT> stencilFormats;
    D3DDEVICEDESC7 deviceDesc;
    DDSURFACEDESC2 backBufferDesc;

    int width = 0, height = 0, bitsPerPixel = 0;
    uint32_t clearColor = 0, defaultColor = 0;
    int partWidth = 0, partHeight = 0;

    CKEMDynamicVertexBuffer vertexBuffer;       // CKEMVertex, 0x252
    CKEMDynamicVertexBuffer screenVertexBuffer; // CKEMScreenVertex, 0x2C4
    uint32_t lastTextureStage = 0;
    CKEMTexture* lastTexture = nullptr;
    bool lastTextureKnown = true; // false once the remembered texture lost its surface
};
