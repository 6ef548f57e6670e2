#include "game/screens/FNewAchievDlg.h"

#include "engine/ui/CKEMUIImageHolder.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FGameSound.h"
#include "game/FProfile.h"

#include <cstring>
#include <new>

CKEMUI_IMPLEMENT_CLASS(FNewAchievDlg, "FNewAchievDlg", CKEMUI_KIND_DIALOG);

namespace {

FProfile* CurrentProfile()
{
    Brevant* app = Brevant::GetSingletonPtr();
    return app ? app->GetProfile() : nullptr;
}

} // namespace

int32_t FNewAchievDlg::OnMessage(CKEMUIMessage* message)
{
    switch (message->type) {
    case CKEMUI_MSG_LOADED:
        desc = static_cast<CKEMUIStatic*>(FindChild("desc"));
        image = FindChild("achiev_image");
        ShowNext();
        return 0;
    case CKEMUI_MSG_ACTIVATE:
        return 0;
    case CKEMUI_MSG_NOTIFY: {
        auto* notify = static_cast<CKEMUINotify*>(message);
        if (notify->code != CKEMUI_NOTIFY_PRESSED || !notify->sender ||
            std::strcmp(notify->sender->GetEvent(), "award_ok") != 0)
            break;
        FProfile* profile = CurrentProfile();
        if (profile && nextIndex < profile->GetNewAchievementCount()) {
            ShowNext();
            return 0;
        }
        return OnPressed(message);
    }
    default:
        break;
    }
    return FConfirmDlg::OnMessage(message);
}

void FNewAchievDlg::ShowNext()
{
    FProfile* profile = CurrentProfile();
    if (!profile || nextIndex >= profile->GetNewAchievementCount())
        return;
    PlayGameSound("award");
    FAchievement* award = FAchievements::GetAchievement(profile->GetNewAchievement(nextIndex++));
    if (!award)
        return;
    if (desc)
        desc->SetText(award->GetDesc());
    if (image && image->GetRuntimeClass() == &CKEMUIImageHolder::classInfo)
        static_cast<CKEMUIImageHolder*>(image)->SetImage(award->GetImage());
}
