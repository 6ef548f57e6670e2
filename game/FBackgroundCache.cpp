#include "game/FBackgroundCache.h"

#include "devices/CKEMRenderDevice.h"
#include "engine/CKEMRenderer.h"
#include "game/FBackground.h"

#include <memory>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string name;
    std::unique_ptr<FBackground> background;
};

// In insertion order, searched from the front. What DestroyAll has not
// destroyed goes with the process's static objects.
std::vector<Entry>& Cache()
{
    static std::vector<Entry> cache;
    return cache;
}

} // namespace

FBackground* FBackgroundCache::GetOrLoad(const char* name)
{
    const std::string key = name ? name : "";
    for (const Entry& e : Cache())
        if (e.name == key)
            return e.background.get();
    auto background = std::make_unique<FBackground>();
    background->Load(key.c_str());
    FBackground* loaded = background.get();
    Cache().push_back(Entry{key, std::move(background)});
    return loaded;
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
            // Out of the list first: nothing finds a background while it is destroyed.
            std::unique_ptr<FBackground> background = std::move(e->background);
            cache.erase(e);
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
    cache.swap(Cache());
}
