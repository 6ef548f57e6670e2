/*
 * Gives a board its level's host, or the stand-alone one without a level.
 */
#include "game/FModelBase.h"

#include "game/FLevel.h"
#include "game/FLevelHost.h"

FLevelHost& FModelBase::Host() const
{
    return level ? level->GetHost() : FLevelHost::StandAlone();
}
