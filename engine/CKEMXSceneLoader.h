// Loads a DirectX .X file through the DirectX file interface: frames with
// their matrices and names, meshes expanded to one vertex per triangle corner
// with normals, texture coordinates and the first material, and the matrix
// keys of animation sets. Chosen by LoadScene for the extension "x".
#pragma once

#include "engine/CKEMSceneLoaderBase.h"

class CKEMXSceneLoader : public CKEMSceneLoaderBase {
public:
    // The root is the file's first top-level frame; later top-level frames
    // become its children. Null when the file cannot be opened, holds no
    // frame, or its enumeration stops with an error.
    CKEMFrame* Load(const char* path) override;
};
