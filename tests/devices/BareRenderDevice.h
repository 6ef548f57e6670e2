// The least render device: every pure operation answered with success and
// nothing done, so a test can call the interface's own defaults or override
// only what it needs.
#pragma once

#include "devices/CKEMRenderDevice.h"

// Overrides every operation of CKEMRenderDevice except SetLight, EnableLight and LogVideoMemory.
// Those three keep the interface's own definitions, which RenderDeviceDefaults and
// DefaultVideoMemoryReportGoesToTheLog exercise. The data members are left as the base class sets
// them up.
class BareRenderDevice : public CKEMRenderDevice {
public:
    // Every int-returning operation here answers 0, the success value, as opposed to the E_FAIL
    // that the interface's defaults give.
    int Init(HWND, int, int, int) override { return 0; }
    int InitDevice(HWND, int, int, int) override { return 0; }
    void GetSize(int*, int*) override {}
    void Release() override {}
    int RestoreDeviceObjects() override { return 0; }
    int InvalidateDeviceObjects() override { return 0; }
    void Reserved7(int, int, int, int) override {}
    void Reserved8() override {}
    // With width and height both 0, code that sizes anything from the device gets an empty area
    // rather than a garbage one.
    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }
    int ClearTarget() override { return 0; }
    int BeginFrame() override { return 0; }
    int EndFrame() override { return 0; }
    int SetViewport(const CKEMViewport*) override { return 0; }
    int GetViewport(CKEMViewport*) override { return 0; }
    void SetClearColor(uint32_t) override {}
    uint32_t GetClearColor() override { return 0; }
    void SetDefaultColor(uint32_t) override {}
    uint32_t GetDefaultColor() override { return 0; }
    int BuildViewMatrix(CKEMMatrix44*, const CKEMVector3*, const CKEMVector3*, const CKEMVector3*) override {
        return 0;
    }
    int SetViewMatrix(const CKEMMatrix44*) override { return 0; }
    int BuildProjectionMatrix(CKEMMatrix44*, float, float, float, float) override { return 0; }
    int SetProjectionMatrix(const CKEMMatrix44*) override { return 0; }
    int SetWorldMatrix(const CKEMMatrix44*) override { return 0; }
    int SetTextureMatrix(const CKEMMatrix44*) override { return 0; }
    int SetRenderState(CKEMRenderStateType, CKEMRenderStateValue) override { return 0; }
    int SetRenderStateDword(CKEMRenderStateType, uint32_t) override { return 0; }
    int SetRenderStateFloat(CKEMRenderStateType, float) override { return 0; }
    int SetTextureStageState(uint32_t, CKEMTextureStageStateType, CKEMTextureStageStateValue) override {
        return 0;
    }
    int SetTexture(uint32_t, CKEMTexture*) override { return 0; }
    int SetMaterial(const CKEMMaterial*) override { return 0; }
    int Render(CKEMPrimitiveDesc) override { return 0; }
    // The out pointer is always written, with null, so a caller never reads an unset texture
    // pointer; out itself must not be null.
    int CreateTexture(CKEMTexture** out) override {
        *out = nullptr;
        return 0;
    }
    // The device creates no textures, so there is nothing to free; any pointer passed, null
    // included, is ignored.
    void DestroyTexture(CKEMTexture*) override {}
    void GetMaxTextureSize(int*, int*) override {}
    void Reserved39() override {}
};
