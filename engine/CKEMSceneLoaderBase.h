// Scene loaders turn a model file into a tree of frames (CKEMFrame) with
// meshes and surfaces. LoadScene picks the loader by the file's extension;
// its one caller is the model cache (GetMesh), which keeps what it returns.
#pragma once

class CKEMFrame;

class CKEMSceneLoaderBase {
public:
    virtual ~CKEMSceneLoaderBase() {}
    // The new root frame of the file's model, or null; the caller owns the tree.
    virtual CKEMFrame* Load(const char* path) = 0;

protected:
    CKEMSceneLoaderBase() {}
    CKEMSceneLoaderBase(const CKEMSceneLoaderBase&) = delete;
    CKEMSceneLoaderBase& operator=(const CKEMSceneLoaderBase&) = delete;
};

// By the extension of the path's last component, compared without regard to
// case: "x" loads a DirectX file, "obj" a Wavefront file; no extension or any
// other gives null. The caller owns the returned tree.
CKEMFrame* LoadScene(const char* path);
