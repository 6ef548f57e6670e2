/*
 * Shows the profile's new awards one at a time, with the "award" sound for each. nextIndex counts
 * the awards already shown, and ShowNext raises it before looking the award up. With two new
 * awards, OnLoaded shows the first (index 1), the first "award_ok" shows the second (index 2), and
 * the second "award_ok" goes on to FConfirmDlg. With none, nothing is shown.
 */
#include "game/screens/FNewAchievDlg.h"

#include "engine/ui/CKEMUIImageHolder.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/FAchievements.h"
#include "game/FGameSound.h"
#include "game/FProfile.h"
#include "game/screens/FScreenUtil.h"

#include <new>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FNewAchievDlg, "FNewAchievDlg", CKEMUI_KIND_DIALOG);

int32_t FNewAchievDlg::OnLoaded()
{
    desc = static_cast<CKEMUIStatic*>(FindChild("desc"));
    image = FindChild("achiev_image");
    ShowNext();
    return 0;
}

int32_t FNewAchievDlg::OnActivate() { return 0; }

int32_t FNewAchievDlg::OnPressed(CKEMUIMessage* message)
{
    const std::string_view event = SenderEvent(message);
    if (event == "award_ok") {
        FProfile* profile = CurrentProfile();
        if (profile && nextIndex < profile->GetNewAchievementCount()) {
            ShowNext();
            return 0;
        }
    }
    return FConfirmDlg::OnPressed(message);
}

void FNewAchievDlg::ShowNext()
{
    FProfile* profile = CurrentProfile();
    if (!profile || nextIndex >= profile->GetNewAchievementCount())
        return;
    PlayGameSound("award");
    // The index moves on even when the lookup fails, so an unknown award is skipped after its
    // sound has played.
    FAchievement* award = FAchievements::GetAchievement(profile->GetNewAchievement(nextIndex++));
    if (!award)
        return;
    if (desc)
        desc->SetText(award->GetDesc());
    // The image is set only when the control's class is exactly CKEMUIImageHolder; a derived class
    // does not match.
    if (image && image->GetRuntimeClass() == &CKEMUIImageHolder::classInfo)
        static_cast<CKEMUIImageHolder*>(image)->SetImage(award->GetImage());
}
