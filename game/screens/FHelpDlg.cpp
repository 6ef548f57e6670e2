#include "game/screens/FHelpDlg.h"

#include "game/Brevant.h"
#include "game/screens/FScreenUtil.h"

#include <cstring>
#include <new>

CKEMUI_IMPLEMENT_CLASS(FHelpDlg, "FHelpDlg", CKEMUI_KIND_DIALOG);

int32_t FHelpDlg::OnMessage(CKEMUIMessage* message)
{
    if (NotifyCode(message) == CKEMUI_NOTIFY_PRESSED) {
        const char* event = SenderEvent(message);
        if (!std::strcmp(event, "supa_back"))
            CloseTopScreen();
        return 1;
    }
    if (message->type == CKEMUI_MSG_GAIN_DRAW || message->type == CKEMUI_MSG_LOOSE_DRAW) {
        if (Brevant* app = Brevant::GetSingletonPtr())
            app->SetHelpShown(message->type == CKEMUI_MSG_GAIN_DRAW);
        return 0;
    }
    return CKEMUIDialog::OnMessage(message);
}
