#include "game/FLevelHost.h"

namespace {

FLevelHost* installed = nullptr;

} // namespace

FLevelHost::~FLevelHost()
{
    if (installed == this)
        installed = nullptr;
}

void FLevelHost::Install() { installed = this; }

FLevelHost& FLevelHost::Get()
{
    static FLevelHost standAlone;
    return installed ? *installed : standAlone;
}
