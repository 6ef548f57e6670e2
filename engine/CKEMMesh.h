// A geometry made of surfaces, drawn in the order they were added. The scene
// loaders fill meshes from model files; the mesh owns its surfaces.
#pragma once

#include "engine/CKEMBaseGeometry.h"

#include <vector>

class CKEMBaseSurface;

class CKEMMesh : public CKEMBaseGeometry {
public:
    CKEMMesh() {}
    // Deletes every surface.
    ~CKEMMesh() override;

    // Appends and takes ownership; null is ignored.
    void AddSurface(CKEMBaseSurface* surface);
    // Every surface with the same alpha, in order.
    void Render(const float* alpha) override;

    std::vector<CKEMBaseSurface*> surfaces;
};
