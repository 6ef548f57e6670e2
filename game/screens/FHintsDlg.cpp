#include "game/screens/FHintsDlg.h"

#include "game/screens/FScreenUtil.h"

#include <cstring>
#include <new>

CKEMUI_IMPLEMENT_CLASS(FHintsDlg, "FHintsDlg", CKEMUI_KIND_DIALOG);

int32_t FHintsDlg::OnMessage(CKEMUIMessage* message)
{
    if (NotifyCode(message) == CKEMUI_NOTIFY_PRESSED)
        return 1;
    if (message->type == CKEMUI_MSG_REDRAW)
        return RedrawDialogFrame(this);
    return CKEMUIDialog::OnMessage(message);
}
