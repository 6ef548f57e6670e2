// The developer program's keys, read once per drawn frame after loading.
#include "game/Brevant.h"
#include "game/FDialogFiles.h"

#ifdef QUILLMERE_CHEATS

#include "engine/CKEMInput.h"
#include "engine/ui/CKEMUILoader.h"
#include "game/FAchievements.h"
#include "game/FProfile.h"
#include "game/FQuest.h"

namespace {

// DirectInput scan codes.
enum : int {
    // R restarts the running level, X clears the UI cache and C zeroes the frame counters; each of
    // these ends the update at once.
    kKeyR = 0x13,
    kKeyJ = 0x24,
    kKeyX = 0x2D,
    kKeyC = 0x2E,
    kKeyZ = 0x2C,
    kKeyA = 0x1E,
    // F2..F4 are reached as kKeyF1 + 1..3, which works because the four function keys have
    // consecutive scan codes.
    kKeyF1 = 0x3B,
};

// Worlds outside the quest's eight: the puzzle levels.
constexpr int32_t kPuzzleWorlds[] = {100, 101};

bool Pressed(int code)
{
    // False when there is no input device, so every key is ignored then.
    return g_pInputDevice && g_pInputDevice->IsPressed(CKEM_INPUT_KEYBOARD, code);
}

} // namespace

bool Brevant::HandleDeveloperKeys()
{
    if (level && Pressed(kKeyR)) {
        StartLevel();
        return true;
    }
    // J grants every award the profile lacks, and the later keys are still read afterwards.
    if (profile && Pressed(kKeyJ)) {
        for (int32_t id = 0; id < FAchievements::GetAchievementCount(); ++id)
            if (!profile->HasAchievement(id))
                profile->GrantAchievement(id);
    }
    if (Pressed(kKeyX)) {
        CKEMUILoader::ClearCache();
        return true;
    }
    if (Pressed(kKeyC)) {
        updateTimeTotal = 0;
        updateTimeAverage = 0;
        framesTotal = 0;
        fpsAverage = 0;
        updateSeconds = 0;
        fpsSeconds = 0;
        return true;
    }
    if (Pressed(kKeyZ))
        ui.ShowDialog(FDialogFiles::kAllDialogs, nullptr, 1, nullptr, nullptr);
    // A adds a level record for each level of every quest world except the puzzle worlds, then
    // enables the world record at id - 1.
    if (profile && quest && Pressed(kKeyA)) {
        for (int32_t w = 0; w < quest->GetWorldCount(); ++w) {
            const FQuestWorld* world = quest->GetWorld(w);
            const int32_t id = world->GetId();
            if (id == kPuzzleWorlds[0] || id == kPuzzleWorlds[1])
                continue;
            for (int32_t l = 0; l < world->GetLevelCount(); ++l)
                profile->AddLevelRecord(id, world->GetLevel(l)->GetId());
            if (FProfileWorldRecord* record = profile->GetWorldRecord(id - 1))
                record->enabled = 1;
        }
        profile->Save();
    }
    for (int32_t k = 0; k < 4; ++k) {
        if (!profile || !Pressed(kKeyF1 + k))
            continue;
        // F1..F4: the last level of world 2, 4, 6 or 8 just completed.
        const int32_t w = 2 * (k + 1);
        // For F3 (k = 2), world 6 level 9 is selected, world 7 opens at level 1 and profile flag 2
        // is reset.
        profile->SetMapSelection(w, kLevels, 1);
        mapEvents.OpenWorld(w + 1, 1);
        mapEvents.levelOpened = mapEvents.taskCompleted = mapEvents.levelUpgraded = 1;
        profile->ResetFlag(k);
        profile->SetPosition(w, kLevels, 1);
        ui.ShowDialog(FDialogFiles::kMapDialog, nullptr, 1, nullptr, nullptr);
    }
    return false;
}

#endif
