/*
 * Picks a scene loader from the extension of the path's last component and returns the frame tree
 * that loader builds; the loader itself is freed on return.
 */
#include "engine/CKEMSceneLoaderBase.h"

#include "engine/CKEMOBJSceneLoader.h"
#include "engine/CKEMXSceneLoader.h"

#include <cstring>
#include <memory>
#include <strings.h>

CKEMFrame* LoadScene(const char* path)
{
    if (!path)
        return nullptr;
    // The extension belongs to the last component: a dot in a folder name is none.
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    const char* dot = strrchr(name, '.');
    if (!dot)
        return nullptr;
    std::unique_ptr<CKEMSceneLoaderBase> loader;
    // strcasecmp lets "model.X" and "model.OBJ" match. "a.b/model" has no dot after its last
    // separator, so it gives null.
    if (strcasecmp(dot + 1, "x") == 0)
        loader = std::make_unique<CKEMXSceneLoader>();
    else if (strcasecmp(dot + 1, "obj") == 0)
        loader = std::make_unique<CKEMOBJSceneLoader>();
    else
        return nullptr;
    return loader->Load(path);
}
