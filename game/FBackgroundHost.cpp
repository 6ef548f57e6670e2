#include "game/FBackgroundHost.h"

#include "game/Brevant.h"
#include "game/FProfile.h"

namespace {

FBackgroundHost* g_installed = nullptr;

constexpr int32_t kLastWorld = 8;
constexpr int32_t kLastLevel = 9;

Brevant* App()
{
    return Brevant::GetSingletonPtr();
}

FProfile* Profile()
{
    Brevant* app = App();
    return app ? app->GetProfile() : nullptr;
}

} // namespace

FBackgroundHost& FBackgroundHost::Get()
{
    static FBackgroundHost application;
    return g_installed ? *g_installed : application;
}

void FBackgroundHost::Install(FBackgroundHost* host)
{
    g_installed = host;
}

bool FBackgroundHost::IsAnimOn()
{
    Brevant* app = App();
    return !app || app->IsAnimOn() != 0;
}

bool FBackgroundHost::IsLevelEnded()
{
    Brevant* app = App();
    return app && app->IsLevelEnded() != 0;
}

int32_t FBackgroundHost::GetGameMode()
{
    Brevant* app = App();
    return app ? app->GetGameMode() : 0;
}

bool FBackgroundHost::GetQuestLevel(int32_t* level)
{
    FProfile* profile = Profile();
    if (!profile)
        return false;
    profile->GetPosition(nullptr, level, nullptr);
    return true;
}

bool FBackgroundHost::IsQuestComplete()
{
    FProfile* profile = Profile();
    const FProfileLevelRecord* last = profile ? profile->FindLevelRecord(kLastWorld, kLastLevel) : nullptr;
    return last && last->CountTasksDone() > 0;
}
