/*
 * Supplies the page logic of FArcadePuzzleDlg from the application's arcade list and the current
 * profile's puzzle records. While the list is drawn, the background cache is switched to the
 * arcade backdrop alone. On activation in puzzle mode, a set confirm flag pauses the game, opens
 * kArcadeConfirm once and is then cleared.
 */
#include "game/screens/FArcadeDlg2.h"

#include "game/Brevant.h"
#include "game/FArcadeList.h"
#include "game/FBackgroundCache.h"
#include "game/FDialogFiles.h"
#include "game/FProfileFlag.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FArcadeDlg2, "FArcadeDlg2", CKEMUI_KIND_DIALOG);

int32_t FArcadeDlg2::OnGainDraw()
{
    // The page is refreshed before the backdrop is switched.
    Refresh();
    // Deactivating every cached background first leaves the arcade backdrop as the only active
    // one.
    FBackgroundCache::DeactivateAll();
    FBackgroundCache::Activate(FDialogFiles::kArcadeback);
    return 0;
}

int32_t FArcadeDlg2::OnLoseDraw()
{
    FBackgroundCache::Unload(FDialogFiles::kArcadeback);
    return 0;
}

int32_t FArcadeDlg2::OnActivate()
{
    Brevant* app = App();
    FProfile* profile = CurrentProfile();
    // The notice needs an application, a profile, puzzle mode and a non-zero flag; clearing the
    // flag stops it from appearing on later activations.
    if (app && profile && app->GetGameMode() == Brevant::MODE_PUZZLE && profile->GetFlag(kFlagPuzzleConfirm) != 0) {
        app->SetPaused(1);
        OpenScreen(FDialogFiles::kArcadeConfirm, {.owner = this});
        // Saved with the puzzle page when a level starts.
        profile->SetFlag(kFlagPuzzleConfirm, 0);
    }
    for (const char* name : {"scores0", "target0", "next_level"}) {
        CKEMUIControl* label = FindChild(name);
        // Only labels that have at least one element get their first element's three text colours
        // set to one value.
        if (label && label->GetElementCount() > 0)
            label->GetElement(0)->textColor.Init(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    }
    return 1;
}

void FArcadeDlg2::StartLevel(int32_t world, int32_t level)
{
    // Nothing starts without an application.
    if (Brevant* app = App())
        app->StartPuzzleLevel(world, level);
}

std::map<FProfile::Key, FProfilePuzzleRecord>* FArcadeDlg2::GetPuzzleRecords()
{
    FProfile* profile = CurrentProfile();
    return profile ? &profile->GetPuzzleRecords() : nullptr;
}

FArcadeEntry* FArcadeDlg2::FindLevel(int32_t world, int32_t level)
{
    Brevant* app = App();
    return app && app->GetArcadeList() ? app->GetArcadeList()->FindEntry(world, level) : nullptr;
}

FProfilePuzzleRecord* FArcadeDlg2::FindPuzzleRecord(int32_t world, int32_t level)
{
    FProfile* profile = CurrentProfile();
    return profile ? profile->FindPuzzleRecord(world, level) : nullptr;
}
