/*
 * Fills an award popup's children from the award given as user data; each child is looked up by
 * name and skipped when absent.
 */
#include "game/screens/FAchievDescDlg.h"

#include "engine/ui/CKEMUIImageHolder.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/FAchievements.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FAchievDescDlg, "FAchievDescDlg", CKEMUI_KIND_DIALOG);

void FAchievDescDlg::SetUserData(void* data)
{
    // The base gets the data first, even when it is null.
    FConfirmDlg::SetUserData(data);
    auto* award = static_cast<FAchievement*>(data);
    if (!award)
        return;
    if (CKEMUIControl* desc = FindChild("desc"))
        static_cast<CKEMUIStatic*>(desc)->SetText(award->GetDesc());
    if (CKEMUIControl* name = FindChild("name"))
        static_cast<CKEMUIStatic*>(name)->SetText(award->GetName());
    CKEMUIControl* image = FindChild("achiev_image");
    // The runtime class is compared exactly, so a subclass of the image holder is not filled.
    if (image && image->GetRuntimeClass() == &CKEMUIImageHolder::classInfo)
        static_cast<CKEMUIImageHolder*>(image)->SetImage(award->GetImage());
}
