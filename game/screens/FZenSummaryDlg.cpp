/*
 * Summarises a zen attempt. OnLoaded finds the three value labels and, in zen mode only, shows the
 * previous and next zen level arrows with their caption, enabling each only when the profile has a
 * record on that side. OnActivate then writes the profile's name, the attempt's score and the zen
 * score total into whichever labels exist.
 */
#include "game/screens/FZenSummaryDlg.h"

#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FGameText.h"
#include "game/FProfile.h"
#include "game/screens/FPuzzleSummaryDlg.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FZenSummaryDlg, "FZenSummaryDlg", CKEMUI_KIND_DIALOG);

int32_t FZenSummaryDlg::OnLoaded()
{
    profileVal = static_cast<CKEMUIStatic*>(FindChild("profileVal"));
    scoresVal = static_cast<CKEMUIStatic*>(FindChild("scoresVal"));
    totalScoresVal = static_cast<CKEMUIStatic*>(FindChild("totalScoresVal"));
    Brevant* app = App();
    const bool zen = app && app->GetGameMode() == Brevant::MODE_ZEN;
    FProfile* profile = CurrentProfile();
    // Stays at -1 when there is no app, so the neighbour lookups get no real position.
    int32_t world = -1, level = -1;
    if (app)
        app->GetZenLevel(&world, &level);
    CKEMUIControl* prev = FindChild("prev_zen_level");
    CKEMUIControl* next = FindChild("next_zen_level");
    if (prev) {
        prev->SetVisible(zen);
        // Outside zen the arrow is only hidden, and its enabled state is left as the layout set
        // it.
        if (zen)
            prev->SetEnabled(profile && profile->GetPrevZenRecord(world, level));
    }
    if (next) {
        next->SetVisible(zen);
        if (zen)
            next->SetEnabled(profile && profile->GetNextZenRecord(world, level));
    }
    // Their caption goes with them.
    if (CKEMUIControl* caption = FindChild("arrows"))
        caption->SetVisible(zen);
    return 0;
}

int32_t FZenSummaryDlg::OnActivate()
{
    FProfile* profile = CurrentProfile();
    // Without a profile the labels keep the layout's text.
    if (!profile)
        return 0;
    if (profileVal)
        profileVal->SetText(profile->GetName());
    if (scoresVal)
        scoresVal->SetText(FormatText("%d", FPuzzleSummaryDlg::AttemptScore()).c_str());
    if (totalScoresVal)
        totalScoresVal->SetText(FormatText("%d", profile->GetZenScoreTotal()).c_str());
    return 0;
}
