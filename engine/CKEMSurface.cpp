/*
 * Draws one surface: binds its texture and material on the global render device, then submits its
 * system-memory vertex and index arrays as a triangle list.
 */
#include "engine/CKEMSurface.h"

#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"

CKEMSurface::CKEMSurface()
    : texture(-1)
    , material{CKEMColorRGBA(1, 1, 1, 1), CKEMColorRGB(0, 0, 0), CKEMColorRGB(1, 1, 1), CKEMColorRGB(0, 0, 0), 0.0f}
{
}

void CKEMSurface::Render(const float* alpha)
{
    CKEMRenderDevice* device = g_pRenderDevice;
    if (!device || vertices.empty())
        return;

    // Without a resource manager the surface draws untextured even when it holds an id.
    CKEMTexture* bound = (texture != -1 && g_pResourceManager) ? g_pResourceManager->GetTexture(texture) : nullptr;
    device->SetTexture(0, bound);

    if (alpha) {
        CKEMMaterial faded = material;
        faded.diffuse.a = *alpha;
        device->SetMaterial(&faded);
    } else {
        device->SetMaterial(&material);
    }

    CKEMPrimitiveDesc desc;
    desc.type = CKEM_PT_TRIANGLELIST;
    desc.format = CKEM_VF_VERTEX;
    desc.vertexCount = static_cast<uint32_t>(vertices.size());
    desc.vertices = vertices.data();
    desc.indexCount = static_cast<uint32_t>(indices.size());
    // An empty index list goes to the device as null with a count of zero, the unindexed case.
    desc.indices = indices.empty() ? nullptr : indices.data();
    device->Render(desc);

    // Only a texture this call bound is unbound, so later untextured draws do not inherit it.
    if (bound)
        device->SetTexture(0, nullptr);
}
