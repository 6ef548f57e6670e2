// The settings tables the application reads at start, each from the same
// bytes: "config.ini", "groups.ini", "arrow_pos.ini", "task_dialogs.ini",
// "arcade.ini" and "achiev.ini". A value read is kept within what the game can
// use: rows grown for misses never exceed the tallest board.
#include "FuzzInput.h"

#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FArcadeList.h"
#include "game/FLevelSettings.h"
#include "platform/win32/TestHooks.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Its save folder in the scratch folder.
    static const bool hooked = (Win32Hook_SetAppDataFolder(FuzzFolder().c_str()), true);
    (void)hooked;
    const std::string path = FuzzWrite("input.ini", data, size);
    auto app = std::make_unique<Brevant>(nullptr);
    app->LoadConfig(path.c_str());
    if (app->GetLinesPerMisses() > FLevelSettings::kMaxLinesPerMiss)
        __builtin_trap();
    app->LoadArrowPositions(path.c_str());
    app->LoadTaskDialogs(path.c_str());
    FColorGroup groups[6];
    LoadColorGroups(path.c_str(), groups);
    FArcadeList list;
    list.Load(path.c_str());
    FAchievements::Load(path.c_str());
    FAchievements::Clear();
    return 0;
}
