#include "game/screens/FHintsDlg.h"

#include "game/screens/FDialogFrame.h"
#include "game/screens/FPopupCommon.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FHintsDlg, "FHintsDlg", CKEMUI_KIND_DIALOG);

int32_t FHintsDlg::OnMessage(CKEMUIMessage* message)
{
    if (PressedEvent(message))
        return 1;
    if (message->type == CKEMUI_MSG_REDRAW)
        return RedrawDialogFrame(this);
    return CKEMUIDialog::OnMessage(message);
}
