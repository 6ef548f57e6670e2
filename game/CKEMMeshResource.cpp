/*
 * Preloads one named model into the mesh cache; a null name becomes empty.
 */
#include "game/CKEMMeshResource.h"

#include "game/FMeshCache.h"

CKEMMeshResource::CKEMMeshResource(const char* name) : name(name ? name : "") {}

void CKEMMeshResource::Load() { GetMesh(name.c_str()); }
