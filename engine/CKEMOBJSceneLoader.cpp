/*
 * Turns a parsed OBJ file into a frame tree. Load parses the path, creates a root frame with the
 * identity matrix and passes each group to AddGroupMesh. AddGroupMesh first gathers an unindexed
 * vertex list for each material range, then turns each non-empty list into a surface with a
 * converted material and a texture id from the resource manager.
 */
#include "engine/CKEMOBJSceneLoader.h"

#include "engine/CKEMFrame.h"
#include "engine/CKEMMesh.h"
#include "engine/CKEMResourceManager.h"
#include "engine/CKEMSurface.h"
#include "engine/ObjFile.h"

#include <algorithm>
#include <vector>

namespace {

// An empty list accepts any index because At then yields null and that attribute stays zero; for
// example, a file without normals still loads, with zero normals.
template <class T>
bool Inside(int32_t index, const std::vector<T>& list)
{
    return list.empty() || (index >= 0 && static_cast<size_t>(index) < list.size());
}

// Only called after Inside has accepted the index, so a non-empty list is indexed without a
// further check.
template <class T>
const T* At(int32_t index, const std::vector<T>& list)
{
    return list.empty() ? nullptr : &list[static_cast<size_t>(index)];
}

} // namespace

CKEMFrame* CKEMOBJSceneLoader::Load(const char* path)
{
    if (!path || !*path)
        return nullptr;
    Obj::File file;
    if (!file.Load(path) || file.groups.empty())
        return nullptr;
    auto* root = new CKEMFrame;
    root->SetMatrix(CKEMMatrix44::one);
    for (const Obj::Group& group : file.groups)
        AddGroupMesh(file, group, root);
    return root;
}

void CKEMOBJSceneLoader::AddGroupMesh(const Obj::File& file, const Obj::Group& group, CKEMFrame* root)
{
    // One list per range in range order, so the second pass can pair lists[r] with ranges[r].
    std::vector<std::vector<CKEMVertex>> lists(group.ranges.size());
    for (size_t r = 0; r < group.ranges.size(); ++r) {
        const Obj::MaterialRange& range = group.ranges[r];
        // A range whose material index lies past the material table gets no vertices, so the
        // second pass skips it and never indexes the table with that value.
        if (range.material >= file.materials.size())
            continue;
        const Obj::Material& m = file.materials[range.material];
        std::vector<CKEMVertex>& list = lists[r];
        list.reserve(4096);
        // Clamping keeps a range that claims more triangles than the file holds from reading past
        // the triangle list.
        const size_t end = std::min<size_t>(range.endTriangle, file.triangles.size());
        for (size_t t = range.firstTriangle; t < end; ++t) {
            const Obj::Triangle& tri = file.triangles[t];
            // A triangle is dropped whole if any corner fails a check, so no partial triangle
            // reaches the list.
            bool inside = true;
            for (int k = 0; k < 3; ++k)
                inside = inside && Inside(tri.position[k], file.positions) && Inside(tri.normal[k], file.normals) &&
                         Inside(tri.texCoord[k], file.texCoords);
            if (!inside)
                continue;
            for (int k = 0; k < 3; ++k) {
                CKEMVertex v{};
                if (const CKEMVector3* p = At(tri.position[k], file.positions))
                    v.x = p->x, v.y = p->y, v.z = p->z;
                if (const CKEMVector3* n = At(tri.normal[k], file.normals))
                    v.nx = n->x, v.ny = n->y, v.nz = n->z;
                v.diffuse = 0xFFFFFFFF;
                if (const CKEMVector2* uv = At(tri.texCoord[k], file.texCoords)) {
                    // Coordinates are divided by the diffuse map scale; a scale of 2 turns u = 1
                    // into 0.5.
                    v.u0 = uv->x / m.mapKdScale.x;
                    v.v0 = uv->y / m.mapKdScale.y;
                }
                list.push_back(v);
            }
        }
    }
    // The mesh is attached before any surface exists, so a group whose ranges all come out empty
    // still adds an empty mesh.
    auto* mesh = new CKEMMesh;
    root->AddGeometry(mesh);
    for (size_t r = 0; r < group.ranges.size(); ++r) {
        if (lists[r].empty())
            continue;
        // Non-empty lists only come from ranges that passed the material check, so this index lies
        // within the table.
        const Obj::Material& m = file.materials[group.ranges[r].material];
        auto* surface = new CKEMSurface;
        surface->vertices = std::move(lists[r]);
        surface->material = ConvertMaterial(m);
        int32_t id = -1;
        // Without a resource manager the id stays -1 and the surface is untextured.
        if (g_pResourceManager)
            g_pResourceManager->LoadTexture(m.diffuseMap.c_str(), &id);
        surface->texture = id;
        // A bound texture replaces the material colour with opaque white, which also overwrites
        // the alpha taken from the transmission filter.
        if (id != -1)
            surface->material.diffuse = CKEMColorRGBA(1, 1, 1, 1);
        mesh->AddSurface(surface);
    }
}

CKEMMaterial CKEMOBJSceneLoader::ConvertMaterial(const Obj::Material& m)
{
    CKEMMaterial out;
    const CKEMColorRGB& tf = m.transmission;
    // Alpha is the mean of the transmission filter; for example, (1, 0.5, 0) gives 0.5.
    out.diffuse = CKEMColorRGBA(m.diffuse.r, m.diffuse.g, m.diffuse.b, (tf.r + tf.g + tf.b) / 3.0f);
    out.specular = CKEMColorRGB(m.specular.r, m.specular.g, m.specular.b);
    out.ambient = CKEMColorRGB(m.ambient.r, m.ambient.g, m.ambient.b);
    // Emissive is always black, whatever the MTL file holds.
    out.emissive = CKEMColorRGB(0, 0, 0);
    out.power = m.specularExponent;
    return out;
}
