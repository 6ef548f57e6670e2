// One drawable piece of a mesh (CKEMMesh::AddSurface).
#pragma once

class CKEMBaseSurface {
public:
    virtual ~CKEMBaseSurface() {}
    // alpha, when not null, replaces the diffuse alpha of the material for this draw only.
    virtual void Render(const float* alpha) = 0;

protected:
    CKEMBaseSurface() {}
    CKEMBaseSurface(const CKEMBaseSurface&) = delete;
    CKEMBaseSurface& operator=(const CKEMBaseSurface&) = delete;
};
