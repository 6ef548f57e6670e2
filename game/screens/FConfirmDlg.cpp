#include "game/screens/FConfirmDlg.h"

#include "game/screens/FScreenUtil.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FConfirmDlg, "FConfirmDlg", CKEMUI_KIND_DIALOG);

FConfirmDlg::FConfirmDlg(CKEMUIControl* parent) : CKEMUIDialogConfirm(parent), reserved(0) {}

int32_t FConfirmDlg::OnMessage(CKEMUIMessage* message)
{
    switch (message->type) {
    case CKEMUI_MSG_REDRAW:
        return RedrawDialogFrame(this);
    case CKEMUI_MSG_KEYBOARD_KEY_DOWN:
        return OnKeyDown(message);
    case CKEMUI_MSG_NOTIFY:
        if (NotifyCode(message) == CKEMUI_NOTIFY_PRESSED)
            return OnPressed(message);
        break;
    default:
        break;
    }
    return CKEMUIDialog::OnMessage(message);
}

int32_t FConfirmDlg::OnKeyDown(CKEMUIMessage*) { return 1; }
