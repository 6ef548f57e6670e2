// A background's world for tests: a host whose answers the test sets (the
// settings with the animation switch, the level-won flag, the game mode and the profile's quest
// level), installed for the fixture's life, in a scratch working folder with
// the backgrounds' and animations' folders.
#pragma once

#include "game/FBackground.h"
#include "game/FBackgroundCache.h"
#include "game/FBackgroundHost.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <string>

namespace backgroundtest {

struct TestHost : FBackgroundHost {
    const FGameSettings& GetGameSettings() override { return gameSettings; }
    bool IsLevelEnded() override { return levelEnded; }
    int32_t GetGameMode() override { return mode; }
    bool GetQuestLevel(int32_t* level) override
    {
        *level = questLevel;
        return hasProfile;
    }
    bool IsQuestComplete() override { return questComplete; }

    FGameSettings gameSettings;
    bool levelEnded = false;
    int32_t mode = 0, questLevel = 1;
    bool hasProfile = true, questComplete = false;
};

// The host installed, and the two folders in the working directory.
class InstalledHost {
public:
    InstalledHost()
    {
        // Backgrounds that other tests' levels activated are not this test's.
        FBackgroundCache::DestroyAll();
        std::filesystem::create_directories("media/backgrounds");
        std::filesystem::create_directories("media/animations");
        FBackgroundHost::Install(&host);
    }
    ~InstalledHost()
    {
        FBackgroundCache::DestroyAll();
        FBackgroundHost::Install(nullptr);
    }

    // A background file of these layers.
    static void WriteBackground(const std::string& name, const std::string& layers)
    {
        ScratchFolder::Write("media/backgrounds/" + name, "<background>" + layers + "</background>");
    }
    static void WriteAnimation(const std::string& name, const std::string& body)
    {
        ScratchFolder::Write("media/animations/" + name, "<animation>" + body + "</animation>");
    }

    TestHost host;
};

struct ScratchBase {
    ScratchFolder folder;
};

// The same in a scratch working folder of its own.
class HostedFolder : public ScratchBase, public InstalledHost {};

} // namespace backgroundtest
