/*
 * Shows the profile list on top of FListDlg, whose list and selection index every action here
 * uses. OnActivate rebuilds the rows from the app's profiles in the app's order, so a row index is
 * also a profile index for SelectProfile and DeleteProfile.
 */
#include "game/screens/FProfileDlg.h"

#include "engine/ui/CKEMUIListBox.h"
#include "game/Brevant.h"
#include "game/FDialogFiles.h"
#include "game/FProfile.h"
#include "game/screens/FScreenUtil.h"

#include <new>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FProfileDlg, "FProfileDlg", CKEMUI_KIND_DIALOG);

FProfileDlg::FProfileDlg(CKEMUIControl* parent) : FListDlg(parent, "profiles", 0) {}

void FProfileDlg::ChooseRow()
{
    // The screens close first, then the selected profile becomes current.
    CloseScreensTo("");
    if (Brevant* app = App())
        app->SelectProfile(selection);
}

int32_t FProfileDlg::OnPressed(CKEMUIMessage* message)
{
    Brevant* app = App();
    const std::string_view event = SenderEvent(message);
    if (event == "ok") {
        ChooseRow();
    } else if (event == "delete" && app) {
        // The app deletes first; after the list has adjusted the selection, that new index is
        // selected in the app.
        app->DeleteProfile(selection);
        // The list moves its selection back inside and reports it, which updates ours.
        if (list)
            list->RemoveItem(selection);
        app->SelectProfile(selection);
    } else if (event == "create" && app) {
        // At eight or more profiles a notification opens instead of the new-player screen.
        const bool full = (int32_t)app->GetProfiles().size() >= kMaxProfiles;
        OpenScreen(full ? FDialogFiles::kNotificationDeleteNick : FDialogFiles::kProfileCreateDialog);
    }
    return 1;
}

int32_t FProfileDlg::OnActivate()
{
    Brevant* app = App();
    if (!app)
        return 0;
    if (list) {
        // Rows are cleared and re-added so that indices keep matching the app's profile order.
        list->Clear();
        for (const FProfile* profile : app->GetProfiles())
            list->AddItem(profile->GetName(), 0);
        if (const FProfile* current = app->GetProfile())
            list->SelectItem(current->GetName());
    }
    // With no current profile the new-player screen opens at once.
    if (!app->GetProfile())
        OpenScreen(FDialogFiles::kProfileCreateDialog);
    return 0;
}
