/*
 * Keeps one heap-allocated FBackground per name in a function-local vector, loaded on first
 * request and reused afterwards. Activate, DeactivateAll, UpdateAll and DrawAll walk that vector
 * front to back, so load order is update and draw order. Unload and DestroyAll are the only places
 * that delete backgrounds.
 */
#include "game/FBackgroundCache.h"

#include "devices/CKEMRenderDevice.h"
#include "engine/CKEMRenderer.h"
#include "game/FBackground.h"

#include <string>
#include <vector>

namespace {

struct Entry {
    std::string name;
    FBackground* background; // owned
};

// In insertion order, searched from the front.
std::vector<Entry>& Cache()
{
    static std::vector<Entry> cache;
    return cache;
}

} // namespace

FBackground* FBackgroundCache::GetOrLoad(const char* name)
{
    // A null name becomes the empty key, so it is cached and looked up like any other name.
    const std::string key = name ? name : "";
    for (const Entry& e : Cache())
        if (e.name == key)
            return e.background;
    FBackground* background = new FBackground();
    background->Load(key.c_str());
    // Whatever Load made of the file, the entry is kept, so the next call with the same key finds
    // it and does not load again.
    Cache().push_back(Entry{key, background});
    return background;
}

void FBackgroundCache::Activate(const char* name)
{
    GetOrLoad(name)->active = 1;
}

void FBackgroundCache::Unload(const char* name)
{
    const std::string key = name ? name : "";
    std::vector<Entry>& cache = Cache();
    for (auto e = cache.begin(); e != cache.end(); ++e)
        if (e->name == key) {
            FBackground* background = e->background;
            // Only the first match is removed, and it leaves the cache before it is destroyed, so
            // the cache never holds a deleted pointer.
            cache.erase(e);
            delete background;
            return;
        }
}

void FBackgroundCache::DeactivateAll()
{
    for (const Entry& e : Cache())
        e.background->active = 0;
}

void FBackgroundCache::UpdateAll(float dt)
{
    for (const Entry& e : Cache())
        if (e.background->active)
            e.background->Update(dt);
}

void FBackgroundCache::DrawAll(float dt, float blend)
{
    // Drawn first in the frame: whatever the last frame's 3-D drawing left,
    // the backdrops blend and neither test depth nor cull.
    if (CKEMRenderDevice* d = g_pRenderDevice) {
        d->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_TRUE);
        d->SetRenderState(CKEM_RS_DEPTH_ENABLE, CKEM_RSV_FALSE);
        d->SetRenderState(CKEM_RS_CULL_MODE, CKEM_RSV_CULL_NONE);
    }
    for (const Entry& e : Cache())
        if (e.background->active)
            e.background->Draw(dt, blend, 0, 0);
}

void FBackgroundCache::DestroyAll()
{
    std::vector<Entry> cache;
    // Swapping the entries out first leaves the cache empty before any destructor runs, so a later
    // GetOrLoad starts from an empty cache.
    cache.swap(Cache());
    for (const Entry& e : cache)
        delete e.background;
}
