// Shared by the model targets: the input as a model file of one extension,
// loaded into a frame tree on a recording device (textures are found from the
// game's working directory) and freed.
#pragma once

#include "FuzzInput.h"
#include "FuzzRenderer.h"

#include "engine/CKEMFrame.h"
#include "engine/CKEMResourceManager.h"
#include "engine/CKEMSceneLoaderBase.h"

#include <memory>

inline void FuzzLoadModel(const char* fileName, const uint8_t* data, size_t size)
{
    FuzzRecordingRenderer();
    const std::string path = FuzzWrite(fileName, data, size);
    CKEMResourceManager manager(nullptr);
    manager.AddSearchPath(CKEMResourceManager::kImageFolders, "media\\images\\");
    std::unique_ptr<CKEMFrame> root(LoadScene(path.c_str()));
}
