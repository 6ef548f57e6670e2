#include "game/screens/FArcadeDlg2.h"

#include "engine/ui/CKEMUI.h"
#include "game/Brevant.h"
#include "game/FArcadeList.h"
#include "game/FBackgroundCache.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FArcadeDlg2, "FArcadeDlg2", CKEMUI_KIND_DIALOG);

namespace {

FProfile* CurrentProfile()
{
    Brevant* app = Brevant::GetSingletonPtr();
    return app ? app->GetProfile() : nullptr;
}

constexpr int32_t kPuzzleConfirmFlag = 15;

} // namespace

int32_t FArcadeDlg2::OnMessage(CKEMUIMessage* message)
{
    switch (message->type) {
    case CKEMUI_MSG_ACTIVATE:
        OnActivate();
        return 1;
    case CKEMUI_MSG_GAIN_DRAW:
        Refresh();
        FBackgroundCache::DeactivateAll();
        FBackgroundCache::Activate("arcadeback.xml");
        return 0;
    case CKEMUI_MSG_LOOSE_DRAW:
        FBackgroundCache::Unload("arcadeback.xml");
        return 0;
    default:
        return FArcadePuzzleDlg::OnMessage(message);
    }
}

void FArcadeDlg2::OnActivate()
{
    Brevant* app = Brevant::GetSingletonPtr();
    FProfile* profile = CurrentProfile();
    if (app && profile && app->GetGameMode() == Brevant::MODE_PUZZLE && profile->GetFlag(kPuzzleConfirmFlag) != 0) {
        app->SetPaused(1);
        if (CKEMUI* ui = CKEMUI::GetSingletonPtr())
            ui->ShowDialog("arcade_confirm.xml", this, 1, nullptr, nullptr);
        // Saved with the puzzle page when a level starts.
        profile->SetFlag(kPuzzleConfirmFlag, 0);
    }
    for (const char* name : {"scores0", "target0", "next_level"}) {
        CKEMUIControl* label = FindChild(name);
        if (label && label->GetElementCount() > 0)
            label->GetElement(0)->textColor.Init(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    }
}

void FArcadeDlg2::StartLevel(int32_t world, int32_t level)
{
    if (Brevant* app = Brevant::GetSingletonPtr())
        app->StartPuzzleLevel(world, level);
}

std::map<FProfile::Key, FProfilePuzzleRecord>* FArcadeDlg2::GetPuzzleRecords()
{
    FProfile* profile = CurrentProfile();
    return profile ? &profile->GetPuzzleRecords() : nullptr;
}

FArcadeEntry* FArcadeDlg2::FindLevel(int32_t world, int32_t level)
{
    Brevant* app = Brevant::GetSingletonPtr();
    return app && app->GetArcadeList() ? app->GetArcadeList()->FindEntry(world, level) : nullptr;
}

FProfilePuzzleRecord* FArcadeDlg2::FindPuzzleRecord(int32_t world, int32_t level)
{
    FProfile* profile = CurrentProfile();
    return profile ? profile->FindPuzzleRecord(world, level) : nullptr;
}
