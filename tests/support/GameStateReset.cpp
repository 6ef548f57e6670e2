// The game's process-wide caches, cleared after every test of a program that links the game
// (after the application is gone, as at the game's exit).
#include "game/FAchievements.h"
#include "game/FBackgroundCache.h"
#include "game/FMeshCache.h"
#include "tests/support/ProcessReset.h"

namespace {

void ResetGameState()
{
    FAchievements::Clear();
    FBackgroundCache::DestroyAll();
    DestroyMeshCache();
}

const testsupport::RegisterProcessReset registered(ResetGameState);

} // namespace
