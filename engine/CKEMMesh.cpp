/*
 * Deletes every surface with the mesh and draws them in the order they were added, all with the
 * same alpha.
 */
#include "engine/CKEMMesh.h"

#include "engine/CKEMBaseSurface.h"

CKEMMesh::~CKEMMesh()
{
    for (CKEMBaseSurface* surface : surfaces)
        delete surface;
}

void CKEMMesh::AddSurface(CKEMBaseSurface* surface)
{
    if (surface)
        surfaces.push_back(surface);
}

void CKEMMesh::Render(const float* alpha)
{
    for (CKEMBaseSurface* surface : surfaces)
        surface->Render(alpha);
}
