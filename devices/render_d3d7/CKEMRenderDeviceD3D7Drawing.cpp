// The Direct3D 7 render device: states, matrices, lights, materials, textures
// and drawing through the two dynamic vertex buffers.
#include "devices/render_d3d7/CKEMRenderDeviceD3D7.h"

#include "devices/render_d3d7/CKEMD3D7Log.h"
#include "devices/render_d3d7/CKEMD3D7Matrices.h"
#include "devices/render_d3d7/CKEMD3D7States.h"
#include "devices/render_d3d7/CKEMTextureD3D7.h"

#include <cstring>

namespace {

// Engine RGB colours carry no alpha, so the platform colour gets alpha 1.
D3DCOLORVALUE Opaque(const CKEMColorRGB& c) { return {c.r, c.g, c.b, 1.0f}; }

// The engine's matrices have Direct3D's layout: row-major, used with row vectors.
D3DMATRIX AsD3D(const CKEMMatrix44& m)
{
    D3DMATRIX d;
    // The static_assert stops the build if the two types differ in size. memcpy copies the bytes
    // without aliasing the two types.
    static_assert(sizeof(d) == sizeof(m));
    memcpy(&d, &m, sizeof(d));
    return d;
}

} // namespace

int CKEMRenderDeviceD3D7::BuildViewMatrix(CKEMMatrix44* out, const CKEMVector3* eye, const CKEMVector3* at,
                                          const CKEMVector3* up)
{
    // All four pointers are checked before the matrix is built.
    if (!out || !eye || !at || !up)
        return E_INVALIDARG;
    return CKEMBuildViewMatrix(out, *eye, *at, *up);
}

int CKEMRenderDeviceD3D7::BuildProjectionMatrix(CKEMMatrix44* out, float fov, float aspect, float zNear, float zFar)
{
    return CKEMBuildProjectionMatrix(out, fov, aspect, zNear, zFar);
}

static int SetMatrix(IDirect3DDevice7* device, D3DTRANSFORMSTATETYPE state, CKEMMatrix44& copy,
                     const CKEMMatrix44* matrix)
{
    if (!matrix)
        return E_INVALIDARG;
    // The copy is stored before the device is checked, so it keeps the matrix even when there is
    // no device or SetTransform fails.
    copy = *matrix;
    D3DMATRIX platform = AsD3D(copy);
    if (!device || FAILED(device->SetTransform(state, &platform)))
        return CKEM_FAILED_SET_TRANSFORM_STATE;
    return 0;
}

int CKEMRenderDeviceD3D7::SetViewMatrix(const CKEMMatrix44* m)
{
    return SetMatrix(device, D3DTRANSFORMSTATE_VIEW, viewMatrix, m);
}

int CKEMRenderDeviceD3D7::SetProjectionMatrix(const CKEMMatrix44* m)
{
    return SetMatrix(device, D3DTRANSFORMSTATE_PROJECTION, projectionMatrix, m);
}

int CKEMRenderDeviceD3D7::SetWorldMatrix(const CKEMMatrix44* m)
{
    return SetMatrix(device, D3DTRANSFORMSTATE_WORLD, worldMatrix, m);
}

int CKEMRenderDeviceD3D7::SetTextureMatrix(const CKEMMatrix44* m)
{
    // Only texture stage 0's matrix is set.
    return SetMatrix(device, D3DTRANSFORMSTATE_TEXTURE0, textureMatrix, m);
}

int CKEMRenderDeviceD3D7::SetLight(int index, const CKEMLight* light)
{
    if (!device || !light)
        return CKEM_FAILED_SET_LIGHT;
    D3DLIGHT7 l = {};
    // Another type leaves the platform type unset, which the platform refuses.
    static const D3DLIGHTTYPE types[] = {D3DLIGHT_DIRECTIONAL, D3DLIGHT_POINT, D3DLIGHT_SPOT};
    // Engine types 0, 1 and 2 map to directional, point and spot.
    if (light->type >= 0 && light->type <= 2)
        l.dltType = types[light->type];
    l.dcvDiffuse = Opaque(light->diffuse);
    l.dcvSpecular = Opaque(light->specular);
    l.dcvAmbient = Opaque(light->ambient);
    l.dvPosition = {light->position.x, light->position.y, light->position.z};
    l.dvDirection = {light->direction.x, light->direction.y, light->direction.z};
    l.dvRange = light->range;
    l.dvFalloff = light->falloff;
    l.dvAttenuation0 = light->attenuation0;
    l.dvAttenuation1 = light->attenuation1;
    l.dvAttenuation2 = light->attenuation2;
    l.dvTheta = light->theta;
    l.dvPhi = light->phi;
    if (FAILED(device->SetLight((DWORD)index, &l)))
        return CKEM_FAILED_SET_LIGHT;
    return 0;
}

int CKEMRenderDeviceD3D7::EnableLight(int index, int enable)
{
    // Any nonzero enable counts as TRUE.
    if (!device || FAILED(device->LightEnable((DWORD)index, enable ? TRUE : FALSE)))
        return CKEM_FAILED_SET_LIGHT;
    return 0;
}

int CKEMRenderDeviceD3D7::SetRenderState(CKEMRenderStateType state, CKEMRenderStateValue value)
{
    // The value is mapped here, and the state is mapped in SetRenderStateDword.
    return SetRenderStateDword(state, CKEMMapRenderStateValue(value));
}

int CKEMRenderDeviceD3D7::SetRenderStateDword(CKEMRenderStateType state, uint32_t value)
{
    if (!device || FAILED(device->SetRenderState((D3DRENDERSTATETYPE)CKEMMapRenderState(state), value)))
        return CKEM_FAILED_SET_RENDER_STATE;
    return 0;
}

int CKEMRenderDeviceD3D7::SetRenderStateFloat(CKEMRenderStateType state, float value)
{
    uint32_t bits;
    // Direct3D 7 takes float states as their raw bit pattern in a DWORD. For example, 1.0f is
    // passed as 0x3F800000.
    memcpy(&bits, &value, sizeof(bits));
    return SetRenderStateDword(state, bits);
}

int CKEMRenderDeviceD3D7::SetTextureStageState(uint32_t stage, CKEMTextureStageStateType type,
                                               CKEMTextureStageStateValue value)
{
    if (!device || FAILED(device->SetTextureStageState(stage, (D3DTEXTURESTAGESTATETYPE)CKEMMapTextureStageState(type),
                                                       CKEMMapTextureStageValue(value))))
        return CKEM_FAILED_SET_TEXTURE_STAGE_STATE;
    return 0;
}

int CKEMRenderDeviceD3D7::SetTexture(uint32_t stage, CKEMTexture* texture)
{
    // Only one stage and texture are remembered, so alternating stages always reaches the
    // platform. A repeat of the last binding is skipped.
    if (lastTextureKnown && stage == lastTextureStage && texture == lastTexture)
        return 0;
    lastTextureStage = stage;
    lastTexture = texture;
    lastTextureKnown = true;
    // A texture held as parts has no surface of its own.
    IDirectDrawSurface7* surface = texture ? static_cast<CKEMTextureD3D7*>(texture)->Surface() : nullptr;
    if (!device || FAILED(device->SetTexture(stage, surface))) {
        lastTextureKnown = false; // the platform may still hold the old one
        return CKEM_FAILED_SET_TEXTURE;
    }
    return 0;
}

int CKEMRenderDeviceD3D7::SetMaterial(const CKEMMaterial* material)
{
    if (!device)
        return CKEM_FAILED_SET_MATERIAL;
    D3DMATERIAL7 m = {};
    D3DMATERIAL7* platform = nullptr;
    // A null material is passed on as a null pointer. Diffuse keeps its own alpha, and the other
    // colours are made opaque.
    if (material) {
        m.dcvDiffuse = {material->diffuse.r, material->diffuse.g, material->diffuse.b, material->diffuse.a};
        m.dcvAmbient = Opaque(material->ambient);
        m.dcvSpecular = Opaque(material->specular);
        m.dcvEmissive = Opaque(material->emissive);
        m.dvPower = material->power;
        platform = &m;
    }
    if (FAILED(device->SetMaterial(platform)))
        return CKEM_FAILED_SET_MATERIAL;
    return 0;
}

int CKEMRenderDeviceD3D7::Render(CKEMPrimitiveDesc desc)
{
    // 1.
    CKEMDynamicVertexBuffer* buffer;
    // The vertex format picks the buffer, and with it the vertex size and FVF. Any other format
    // fails.
    if (desc.format == CKEM_VF_VERTEX)
        buffer = &vertexBuffer;
    else if (desc.format == CKEM_VF_SCREENVERTEX)
        buffer = &screenVertexBuffer;
    else
        return E_FAIL;
    // Null vertices are accepted only with a zero count.
    if (!device || (!desc.vertices && desc.vertexCount))
        return E_FAIL;

    // 2. The caller's vertices are copied, so it may reuse its arrays at once.
    uint8_t* room = buffer->Lock(desc.vertexCount);
    if (!room)
        return E_FAIL;
    // Bytes copied are count times vertex size. For example, 100 vertices of 32 bytes copy 3200
    // bytes.
    memcpy(room, desc.vertices, (size_t)desc.vertexCount * buffer->VertexSize());
    // The buffer must be unlocked before the device can draw from it.
    buffer->Unlock();

    // 3.
    D3DPRIMITIVETYPE type = (D3DPRIMITIVETYPE)CKEMMapPrimitiveType(desc.type);
    HRESULT hr;
    // Drawing starts at Start(), the first vertex this Lock handed out. Indices count from that
    // vertex, not from the start of the buffer.
    if (desc.indices && desc.indexCount)
        hr = device->DrawIndexedPrimitiveVB(type, buffer->buffer, buffer->Start(), desc.vertexCount,
                                            const_cast<WORD*>(desc.indices), desc.indexCount, D3DDP_WAIT);
    else
        hr = device->DrawPrimitiveVB(type, buffer->buffer, buffer->Start(), desc.vertexCount, D3DDP_WAIT);

    // 4.
    if (FAILED(hr)) {
        // Both draw paths report a failure as E_FAIL after logging it.
        CKEM_D3D7_LOG("FAILED TO RENDER !!!");
        return E_FAIL;
    }
    return 0;
}
