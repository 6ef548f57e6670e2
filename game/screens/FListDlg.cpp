#include "game/screens/FListDlg.h"

#include "engine/CKEMInput.h"
#include "engine/ui/CKEMUIListBox.h"
#include "game/screens/FScreenUtil.h"

FListDlg::FListDlg(CKEMUIControl* parent, const char* listName, float scrollBarWidth)
    : CKEMUIDialog(parent), list(nullptr), selection(-1), listName(listName), scrollBarWidth(scrollBarWidth)
{
}

int32_t FListDlg::OnMessage(CKEMUIMessage* message)
{
    switch (message->type) {
    case CKEMUI_MSG_REDRAW:
        return RedrawDialogFrame(this);
    case CKEMUI_MSG_NOTIFY:
        switch (NotifyCode(message)) {
        case CKEMUI_NOTIFY_PRESSED:
            return OnPressed(message);
        case CKEMUI_NOTIFY_DOUBLE_CLICK:
            return OnDoubleClick(message);
        case CKEMUI_NOTIFY_SEL_CHANGED:
            selection = static_cast<CKEMUINotify*>(message)->param;
            return 1;
        default:
            break;
        }
        break;
    case CKEMUI_MSG_ACTIVATE:
        OnActivate();
        return 0;
    case CKEMUI_MSG_LOADED:
        list = dynamic_cast<CKEMUIListBox*>(FindChild(listName));
        if (list)
            list->SetScrollBarWidth(scrollBarWidth);
        return 0;
    case CKEMUI_MSG_KEYBOARD_KEY_DOWN:
        return EscapeCloses(message);
    default:
        break;
    }
    return CKEMUIDialog::OnMessage(message);
}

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
