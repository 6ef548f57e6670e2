/*
 * Gives FBackgroundHost::Get an application-backed host that forwards each question to the Brevant
 * singleton and its profile, falling back to the base class's stand-alone answers when either is
 * absent. A host passed to Install takes over until Install(nullptr) restores this one.
 */
#include "game/FBackgroundHost.h"

#include "game/Brevant.h"
#include "game/FProfile.h"

namespace {

FBackgroundHost* g_installed = nullptr;

constexpr int32_t kLastWorld = 8;
constexpr int32_t kLastLevel = 9;

// The application's answers; the stand-alone ones while there is no application.
class ApplicationHost : public FBackgroundHost {
public:
    const FGameSettings& GetGameSettings() override
    {
        Brevant* app = App();
        return app ? app->GetGameSettings() : FBackgroundHost::GetGameSettings();
    }
    bool IsLevelEnded() override
    {
        Brevant* app = App();
        // Any non-zero levelEnded counts as ended; with no application the level is never ended.
        return app && app->GetShared().levelEnded != 0;
    }
    int32_t GetGameMode() override
    {
        Brevant* app = App();
        return app ? app->GetGameMode() : 0;
    }
    bool GetQuestLevel(int32_t* level) override
    {
        FProfile* profile = Profile();
        if (!profile)
            return false;
        // Only the level is asked for; the other two outputs are passed as null.
        profile->GetPosition(nullptr, level, nullptr);
        return true;
    }
    bool IsQuestComplete() override
    {
        FProfile* profile = Profile();
        // Completion depends only on the record for world kLastWorld, level kLastLevel having at
        // least one task done; a missing record or profile means not complete.
        const FProfileLevelRecord* last = profile ? profile->FindLevelRecord(kLastWorld, kLastLevel) : nullptr;
        return last && last->CountTasksDone() > 0;
    }

private:
    static Brevant* App() { return Brevant::GetSingletonPtr(); }
    static FProfile* Profile()
    {
        Brevant* app = App();
        return app ? app->GetProfile() : nullptr;
    }
};

} // namespace

FBackgroundHost& FBackgroundHost::Get()
{
    // Built on the first Get, even when a host is already installed.
    static ApplicationHost application;
    return g_installed ? *g_installed : application;
}

void FBackgroundHost::Install(FBackgroundHost* host)
{
    g_installed = host;
}
