/*
 * Keeps loaded model roots in a function-local vector that is searched linearly by name, so
 * repeated names get the same frame and only successful loads are stored. DestroyMeshCache deletes
 * each root and empties the list.
 */
#include "game/FMeshCache.h"

#include "engine/CKEMFrame.h"
#include "engine/CKEMSceneLoaderBase.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string name;
    CKEMFrame* root;
};

// In load order, searched from the front by exact name.
std::vector<Entry>& Cache()
{
    static std::vector<Entry> cache;
    return cache;
}

} // namespace

CKEMFrame* GetMesh(const char* name)
{
    if (!name)
        return nullptr;
    for (const Entry& e : Cache())
        if (e.name == name)
            return e.root;
    char path[256];
    snprintf(path, sizeof(path), "media\\models\\%s", name);
    CKEMFrame* root = LoadScene(path);
    if (root)
        Cache().push_back(Entry{name, root});
    return root;
}

void DestroyMeshCache()
{
    for (const Entry& e : Cache())
        delete e.root;
    Cache().clear();
}
