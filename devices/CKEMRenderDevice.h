// The render device the game draws through. The render plug-in implements it
// and hands one instance out from its export CreateRenderDevice; the game keeps
// it in a process-wide pointer, calls it only through these virtual operations,
// reads the full-screen flag and the matrix copies below directly, and deletes
// it through the destructor. Slot order and data members are the contract with
// the plug-in and must not change.
//
// Calling order: CreateRenderDevice -> Init -> RestoreDeviceObjects -> per frame
// BeginFrame, SetClearColor, ClearTarget, state/matrix/texture/Render calls,
// EndFrame. After BeginFrame reported CKEM_3DDEVICE_LOST, or to change the
// screen mode: InvalidateDeviceObjects, Init with the new mode, RestoreDeviceObjects.
// Every failing operation returns a negative code and leaves the device usable.
#pragma once

#include "core/CKEMCore.h"
#include "devices/CKEMPluginExport.h"
#include "devices/CKEMRenderRecords.h"
#include "devices/CKEMTexture.h"
#include "platform/win32/Win32Types.h"

#include <cstdint>

class CKEMRenderDevice {
public:
    // Slot 0. The game deletes the device through it at shutdown.
    virtual ~CKEMRenderDevice() {}

    // The only entry for the first start and for every change of screen mode.
    virtual int Init(HWND window, int width, int height, int fullScreen) = 0;
    // The full set-up behind Init.
    virtual int InitDevice(HWND window, int width, int height, int fullScreen) = 0;
    // Back-buffer size.
    virtual void GetSize(int* width, int* height) = 0;
    // Tears everything down.
    virtual void Release() = 0;
    // Creates the device's own resources after Init.
    virtual int RestoreDeviceObjects() = 0;
    // Releases them before a reset.
    virtual int InvalidateDeviceObjects() = 0;
    // No effect.
    virtual void Reserved7(int a, int b, int c, int d) = 0;
    virtual void Reserved8() = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;

    // Clears colour to the clear colour and depth to 1.0; CKEM_FAILED_CLEAR_TARGET.
    virtual int ClearTarget() = 0;
    // CKEM_3DDEVICE_LOST when the device is lost.
    virtual int BeginFrame() = 0;
    // Ends the scene and presents it.
    virtual int EndFrame() = 0;
    virtual int SetViewport(const CKEMViewport* viewport) = 0;
    virtual int GetViewport(CKEMViewport* viewport) = 0;
    virtual void SetClearColor(uint32_t color) = 0;  // 0xAARRGGBB
    virtual uint32_t GetClearColor() = 0;
    // A colour kept for the caller; the 2D drawing takes it as the default corner colour.
    virtual void SetDefaultColor(uint32_t color) = 0;
    virtual uint32_t GetDefaultColor() = 0;

    // Writes a left-handed look-at matrix into out without setting it; E_INVALIDARG for a degenerate view.
    virtual int BuildViewMatrix(CKEMMatrix44* out, const CKEMVector3* eye, const CKEMVector3* at,
                                const CKEMVector3* up) = 0;
    // Keeps a copy in viewMatrix and sets it.
    virtual int SetViewMatrix(const CKEMMatrix44* matrix) = 0;
    // Writes a left-handed perspective matrix into out without setting it; E_INVALIDARG when degenerate.
    virtual int BuildProjectionMatrix(CKEMMatrix44* out, float fov, float aspect, float zNear, float zFar) = 0;
    // Keeps a copy in projectionMatrix and sets it.
    virtual int SetProjectionMatrix(const CKEMMatrix44* matrix) = 0;
    // Keeps a copy in worldMatrix and sets it.
    virtual int SetWorldMatrix(const CKEMMatrix44* matrix) = 0;
    // Keeps a copy in textureMatrix and sets it for stage 0.
    virtual int SetTextureMatrix(const CKEMMatrix44* matrix) = 0;

    // A device without lights reports E_FAIL.
    virtual int SetLight(int index, const CKEMLight* light) {
        (void)index;
        (void)light;
        return E_FAIL;
    }
    virtual int EnableLight(int index, int enable) {
        (void)index;
        (void)enable;
        return E_FAIL;
    }

    virtual int SetRenderState(CKEMRenderStateType state, CKEMRenderStateValue value) = 0;
    // The value goes to the platform unmapped (colours, reference values).
    virtual int SetRenderStateDword(CKEMRenderStateType state, uint32_t value) = 0;
    virtual int SetRenderStateFloat(CKEMRenderStateType state, float value) = 0;
    virtual int SetTextureStageState(uint32_t stage, CKEMTextureStageStateType type,
                                     CKEMTextureStageStateValue value) = 0;
    // texture may be null (no texture on that stage).
    virtual int SetTexture(uint32_t stage, CKEMTexture* texture) = 0;
    // material may be null.
    virtual int SetMaterial(const CKEMMaterial* material) = 0;
    // 0, or E_FAIL on any failure (also for a format other than 77 and 90).
    virtual int Render(CKEMPrimitiveDesc desc) = 0;

    // A new texture bound to this device in *out (null when memory runs out); always 0.
    // The caller owns it and deletes it through its destructor.
    virtual int CreateTexture(CKEMTexture** out) = 0;
    // Deletes a non-null texture.
    virtual void DestroyTexture(CKEMTexture* texture) = 0;
    // The texture part size: larger images are held as parts of this size.
    virtual void GetMaxTextureSize(int* width, int* height) = 0;
    virtual void LogVideoMemory(int unused) {
        (void)unused;
        // The log exists for the whole run of the game; a bare device in a tool may have none.
        if (CKEMLog* log = CKEMSingleton<CKEMLog>::GetSingletonPtr())
            log->PrintLog("RD");
    }
    virtual void Reserved39() = 0;

    HWND window = nullptr;  // set by Init
    int32_t fullScreen = 0;  // 1 while the device runs full screen
    CKEMMatrix44 viewMatrix = CKEMMatrix44::zero;        // copy of the last SetViewMatrix (picking reads it)
    CKEMMatrix44 projectionMatrix = CKEMMatrix44::zero;  // copy of the last SetProjectionMatrix (picking: m0, m5)
    CKEMMatrix44 worldMatrix = CKEMMatrix44::zero;
    CKEMMatrix44 textureMatrix = CKEMMatrix44::zero;

protected:
    CKEMRenderDevice() {}
    CKEMRenderDevice(const CKEMRenderDevice&) = delete;
    CKEMRenderDevice& operator=(const CKEMRenderDevice&) = delete;
};

// The render plug-in's one export, found with GetProcAddress(module, "CreateRenderDevice"):
// no arguments, a new device or null.
CKEM_PLUGIN_EXPORT CKEMRenderDevice* CreateRenderDevice();
typedef CKEMRenderDevice* (*CKEMCreateRenderDeviceFunc)();
