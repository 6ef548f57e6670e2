/*
 * Lists the entries of media/dialogs by name; choosing a row opens the screen of that name, and
 * "ok" closes screens back to the "" target.
 */
#include "game/screens/FAllDlg.h"

#include "engine/ui/CKEMUIListBox.h"
#include "game/screens/FScreenUtil.h"

#include <filesystem>
#include <new>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FAllDlg, "FAllDlg", CKEMUI_KIND_DIALOG);

FAllDlg::FAllDlg(CKEMUIControl* parent) : FListDlg(parent, "dlgs", 20) {}

int32_t FAllDlg::OnPressed(CKEMUIMessage* message)
{
    const std::string_view event = SenderEvent(message);
    if (event == "ok")
        CloseScreensTo("");
    return 1;
}

int32_t FAllDlg::OnActivate()
{
    if (!list)
        return 0;
    // The list is cleared first, so an unreadable folder leaves it empty.
    list->Clear();
    std::error_code error;
    std::filesystem::directory_iterator entries("media/dialogs", error);
    if (error)
        return 0;
    // The folder's own two entries come first, as a folder listing gives them.
    list->AddItem(".", 0);
    list->AddItem("..", 0);
    // Entries come in the order the file system gives them.
    for (const auto& entry : entries)
        list->AddItem(entry.path().filename().string().c_str(), 0);
    return 0;
}

void FAllDlg::ChooseRow()
{
    // The text of the selected row, "." and ".." included, is passed to OpenScreen as it stands.
    if (const CKEMUIListBoxItem* row = list->GetItem(selection))
        OpenScreen(row->text);
}
