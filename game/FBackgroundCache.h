// The process-wide store of backgrounds by file name. Screens and the running
// level mark the backgrounds they show as active; the application updates
// every active one in each fixed step and draws them first in each frame,
// under the level and the dialogs. Several may be active at once: they are
// drawn in the order they were first loaded.
#pragma once

class FBackground;

namespace FBackgroundCache {

// The background of that name (compared exactly), loaded on a miss and kept,
// also when its file could not be read.
FBackground* GetOrLoad(const char* name);
// GetOrLoad, then active.
void Activate(const char* name);
// Destroys it, so that the next activation reads the file again.
void Unload(const char* name);
// Every background stays loaded, none is active.
void DeactivateAll();
// The active backgrounds, in cache order.
void UpdateAll(float dt);
void DrawAll(float dt, float blend);
// At program exit.
void DestroyAll();

} // namespace FBackgroundCache
