// Anything a frame draws (CKEMFrame::AddGeometry). The frame has already set
// its world matrix when Render runs; the geometry sets textures and materials
// itself and leaves lights and render states to the caller.
#pragma once

class CKEMBaseGeometry {
public:
    virtual ~CKEMBaseGeometry() {}
    // alpha, when not null, replaces the diffuse alpha of every material drawn.
    virtual void Render(const float* alpha) = 0;

protected:
    CKEMBaseGeometry() {}
    CKEMBaseGeometry(const CKEMBaseGeometry&) = delete;
    CKEMBaseGeometry& operator=(const CKEMBaseGeometry&) = delete;
};
