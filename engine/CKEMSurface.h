// One triangle list with one texture and one material, drawn through the
// render device. The scene loaders fill the fields directly. Vertex and
// index data stay in system memory and go to the device on every draw.
#pragma once

#include "devices/CKEMRenderRecords.h"
#include "engine/CKEMBaseSurface.h"

#include <cstdint>
#include <vector>

class CKEMSurface : public CKEMBaseSurface {
public:
    // No texture, white material without specular, emissive or power.
    CKEMSurface();

    // Binds the texture (an unknown or released id draws untextured), sets the
    // material (its diffuse alpha replaced by *alpha when given, on a copy),
    // draws the triangles and unbinds the texture. World matrix, lights and
    // render states are the caller's. Without vertices nothing is drawn.
    void Render(const float* alpha) override;

    std::vector<CKEMVertex> vertices;
    // Empty: the vertices are drawn as they stand, three per triangle.
    std::vector<uint16_t> indices;
    int32_t texture;  // resource manager id, -1 for none
    CKEMMaterial material;
};
