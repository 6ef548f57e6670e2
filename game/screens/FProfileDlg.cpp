#include "game/screens/FProfileDlg.h"

#include "engine/ui/CKEMUIListBox.h"
#include "game/Brevant.h"
#include "game/FProfile.h"
#include "game/screens/FScreenUtil.h"

#include <new>
#include <string>

CKEMUI_IMPLEMENT_CLASS(FProfileDlg, "FProfileDlg", CKEMUI_KIND_DIALOG);

FProfileDlg::FProfileDlg(CKEMUIControl* parent) : FListDlg(parent, "profiles", 0) {}

void FProfileDlg::ChooseRow()
{
    CloseTopScreen();
    if (Brevant* app = Brevant::GetSingletonPtr())
        app->SelectProfile(selection);
}

int32_t FProfileDlg::OnPressed(CKEMUIMessage* message)
{
    Brevant* app = Brevant::GetSingletonPtr();
    const std::string event = SenderEvent(message);
    if (event == "ok") {
        ChooseRow();
    } else if (event == "delete" && app) {
        app->DeleteProfile(selection);
        // The list moves its selection back inside and reports it, which updates ours.
        if (list)
            list->RemoveItem(selection);
        app->SelectProfile(selection);
    } else if (event == "create" && app) {
        const bool full = (int32_t)app->GetProfiles().size() >= kMaxProfiles;
        ShowScreen(full ? "notification_delete_nick.xml" : "profile_create_dialog.xml");
    }
    return 1;
}

void FProfileDlg::OnActivate()
{
    Brevant* app = Brevant::GetSingletonPtr();
    if (!app)
        return;
    if (list) {
        list->Clear();
        for (const FProfile* profile : app->GetProfiles())
            list->AddItem(profile->GetName(), 0);
        if (const FProfile* current = app->GetProfile())
            list->SelectItem(current->GetName());
    }
    if (!app->GetProfile())
        ShowScreen("profile_create_dialog.xml");
}
