#include "game/screens/FZenSummaryDlg.h"

#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FGameText.h"
#include "game/FProfile.h"
#include "game/screens/FPuzzleSummaryDlg.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FZenSummaryDlg, "FZenSummaryDlg", CKEMUI_KIND_DIALOG);

int32_t FZenSummaryDlg::OnMessage(CKEMUIMessage* message)
{
    switch (message->type) {
    case CKEMUI_MSG_LOADED:
        OnLoaded();
        return 0;
    case CKEMUI_MSG_ACTIVATE:
        OnActivate();
        return 0;
    default:
        return FConfirmDlg::OnMessage(message);
    }
}

void FZenSummaryDlg::OnLoaded()
{
    profileVal = static_cast<CKEMUIStatic*>(FindChild("profileVal"));
    scoresVal = static_cast<CKEMUIStatic*>(FindChild("scoresVal"));
    totalScoresVal = static_cast<CKEMUIStatic*>(FindChild("totalScoresVal"));
    Brevant* app = Brevant::GetSingletonPtr();
    const bool zen = app && app->GetGameMode() == Brevant::MODE_ZEN;
    FProfile* profile = app ? app->GetProfile() : nullptr;
    int32_t world = -1, level = -1;
    if (app)
        app->GetZenLevel(&world, &level);
    CKEMUIControl* prev = FindChild("prev_zen_level");
    CKEMUIControl* next = FindChild("next_zen_level");
    if (prev) {
        prev->SetVisible(zen);
        if (zen)
            prev->SetEnabled(profile && profile->GetPrevZenRecord(world, level));
    }
    if (next) {
        next->SetVisible(zen);
        if (zen)
            next->SetEnabled(profile && profile->GetNextZenRecord(world, level));
    }
}

void FZenSummaryDlg::OnActivate()
{
    Brevant* app = Brevant::GetSingletonPtr();
    FProfile* profile = app ? app->GetProfile() : nullptr;
    if (!profile)
        return;
    if (profileVal)
        profileVal->SetText(profile->GetName());
    if (scoresVal)
        scoresVal->SetText(FormatText("%d", FPuzzleSummaryDlg::AttemptScore()).c_str());
    if (totalScoresVal)
        totalScoresVal->SetText(FormatText("%d", profile->GetZenScoreTotal()).c_str());
}
