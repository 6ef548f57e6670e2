/*
 * Supplies the single shared stand-alone host and the world part of the profile position.
 */
#include "game/FLevelHost.h"

FLevelHost& FLevelHost::StandAlone()
{
    static FLevelHost standAlone;
    return standAlone;
}

int32_t FLevelHost::GetCurrentWorld()
{
    int32_t world = 0, level = 0;
    return GetProfilePosition(&world, &level) ? world : 0;
}
