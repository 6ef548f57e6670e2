// Builds a scene from a Wavefront OBJ file: one root frame (identity matrix)
// holding one mesh per group, with one surface per material range of the
// group. Every triangle corner is its own vertex; surfaces carry no index
// list. Chosen by LoadScene for the extension "obj".
#pragma once

#include "devices/CKEMRenderRecords.h"
#include "engine/CKEMSceneLoaderBase.h"

namespace Obj {
class File;
struct Group;
struct Material;
} // namespace Obj

class CKEMOBJSceneLoader : public CKEMSceneLoaderBase {
public:
    // Null for a null or empty path, a file that cannot be opened, or one without a group.
    CKEMFrame* Load(const char* path) override;

    // The mesh of one group, added to root also when it has no surface. A
    // triangle with a corner index outside a list that has entries is left out.
    static void AddGroupMesh(const Obj::File& file, const Obj::Group& group, CKEMFrame* root);
    // The MTL values as a render material: the mean of the transmission filter is the diffuse alpha.
    static CKEMMaterial ConvertMaterial(const Obj::Material& m);
};
