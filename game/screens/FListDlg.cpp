/*
 * Shared base for list popups: it finds its named list box, records the selections the list
 * reports, closes on Escape, and passes double clicks over the list rows to ChooseRow.
 */
#include "game/screens/FListDlg.h"

#include "engine/CKEMInput.h"
#include "engine/ui/CKEMUIListBox.h"
#include "game/screens/FScreenUtil.h"

FListDlg::FListDlg(CKEMUIControl* parent, const char* listName, float scrollBarWidth)
    : FScreen(parent), list(nullptr), selection(-1), listName(listName), scrollBarWidth(scrollBarWidth)
{
}

int32_t FListDlg::OnRedraw(CKEMUIMessage*) { return RedrawDialogFrame(this); }

int32_t FListDlg::OnSelChanged(CKEMUIMessage* message)
{
    // The notification's param is the list's new selection index.
    selection = static_cast<CKEMUINotify*>(message)->param;
    return 1;
}

int32_t FListDlg::OnLoaded()
{
    // A missing child, or one that is not a list box, leaves list null, and double clicks are then
    // ignored.
    list = dynamic_cast<CKEMUIListBox*>(FindChild(listName));
    if (list)
        list->SetScrollBarWidth(scrollBarWidth);
    return 0;
}

int32_t FListDlg::OnKeyDown(CKEMUIMessage* message) { return EscapeCloses(message); }

int32_t FListDlg::OnDoubleClick(CKEMUIMessage* message)
{
    if (!list || message->sender != list || !g_pInputDevice)
        return 1;
    // The list reports double clicks on its scroll bar too: only one over the rows chooses.
    float x = 0, y = 0;
    g_pInputDevice->GetMousePosition(1, &x, &y);
    if (list->HitTest(x, y))
        ChooseRow();
    return 1;
}
