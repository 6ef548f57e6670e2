#include "game/screens/FDizzyDlg.h"

#include "game/Brevant.h"
#include "game/screens/FScreenUtil.h"

#include <cstring>
#include <new>

CKEMUI_IMPLEMENT_CLASS(FDizzyDlg, "FDizzyDlg", CKEMUI_KIND_DIALOG);

int32_t FDizzyDlg::OnMessage(CKEMUIMessage* message)
{
    if (NotifyCode(message) == CKEMUI_NOTIFY_PRESSED) {
        const char* event = SenderEvent(message);
        if (!*event)
            return 0;
        if (!std::strcmp(event, "dizzy_yes"))
            if (Brevant* app = Brevant::GetSingletonPtr())
                app->SetSmoothOn(0);
        CloseTopScreen();
        return 1;
    }
    switch (message->type) {
    case CKEMUI_MSG_REDRAW:
        return RedrawDialogFrame(this);
    case CKEMUI_MSG_ACTIVATE:
    case CKEMUI_MSG_LOOSE_DRAW:
        return 1;
    case CKEMUI_MSG_UPDATE:
        OnUpdate(message);
        return 0;
    default:
        return CKEMUIDialog::OnMessage(message);
    }
}
