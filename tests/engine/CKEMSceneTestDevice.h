// The renderer's recording device, extended to keep what 3D drawing hands it:
// world matrices, materials, matrices it is asked to build, and every lit
// triangle list with the texture bound at the time. The pictures themselves
// are checked with the real plug-in in the Display tests.
#pragma once

#include "engine/CKEMRenderer.h"
#include "tests/engine/CKEMRendererTestDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

class SceneRecordingDevice : public RecordingDevice {
public:
    struct Draw3D {
        CKEMPrimitiveType type;
        CKEMVertexFormat format;
        std::vector<CKEMVertex> vertices;
        std::vector<uint16_t> indices;
        CKEMTexture* texture;
        CKEMMaterial material;  // the last one set
        CKEMMatrix44 world;     // the last one set
    };

    int SetWorldMatrix(const CKEMMatrix44* m) override
    {
        worldMatrix = *m;
        worlds.push_back(*m);
        return 0;
    }
    int SetMaterial(const CKEMMaterial* m) override
    {
        if (m)
            material = *m;
        materials.push_back(m ? *m : CKEMMaterial{});
        return 0;
    }
    int SetTexture(uint32_t stage, CKEMTexture* texture) override
    {
        textureCalls.push_back(texture);
        return RecordingDevice::SetTexture(stage, texture);
    }
    int Render(CKEMPrimitiveDesc desc) override
    {
        if (desc.format != CKEM_VF_VERTEX)
            return RecordingDevice::Render(desc);
        Draw3D draw{desc.type, desc.format, {}, {}, bound, material, worldMatrix};
        const CKEMVertex* v = static_cast<const CKEMVertex*>(desc.vertices);
        draw.vertices.assign(v, v + desc.vertexCount);
        if (desc.indices)
            draw.indices.assign(desc.indices, desc.indices + desc.indexCount);
        drawn.push_back(draw);
        return 0;
    }
    // Writes a recognisable matrix (the eye's x in m12, fov in m0) unless told to refuse.
    int BuildViewMatrix(CKEMMatrix44* out, const CKEMVector3* eye, const CKEMVector3*, const CKEMVector3*) override
    {
        if (refuseBuild) {
            *out = CKEMMatrix44::zero;
            return E_INVALIDARG;
        }
        out->Identity();
        out->m12 = eye->x;
        return 0;
    }
    int BuildProjectionMatrix(CKEMMatrix44* out, float fov, float, float, float) override
    {
        if (refuseBuild) {
            *out = CKEMMatrix44::zero;
            return E_INVALIDARG;
        }
        out->Identity();
        out->m0 = fov;
        return 0;
    }

    std::vector<CKEMMatrix44> worlds;
    std::vector<CKEMMaterial> materials;
    std::vector<CKEMTexture*> textureCalls;
    std::vector<Draw3D> drawn;
    CKEMMaterial material{};
    bool refuseBuild = false;
};

// Element by element within 1e-4.
inline ::testing::AssertionResult SameMatrix(const CKEMMatrix44& a, const CKEMMatrix44& b)
{
    const float* x = &a.m0;
    const float* y = &b.m0;
    for (int i = 0; i < 16; ++i)
        if (std::fabs(x[i] - y[i]) > 1e-4f)
            return ::testing::AssertionFailure() << "element " << i << ": " << x[i] << " != " << y[i];
    return ::testing::AssertionSuccess();
}

// A renderer that owns a scene recording device, bound as the process's device.
class SceneDeviceTest : public testing::Test {
protected:
    SceneDeviceTest() : device(new SceneRecordingDevice) { g_pRenderDevice = device; }
    CKEMRenderer renderer;  // deletes the device
    SceneRecordingDevice* device;
};
