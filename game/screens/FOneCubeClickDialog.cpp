#include "game/screens/FOneCubeClickDialog.h"

#include "game/Brevant.h"
#include "game/screens/FScreenUtil.h"

#include <cstring>
#include <new>

CKEMUI_IMPLEMENT_CLASS(FOneCubeClickDialog, "FOneCubeClickDialog", CKEMUI_KIND_DIALOG);

int32_t FOneCubeClickDialog::OnMessage(CKEMUIMessage* message)
{
    if (NotifyCode(message) == CKEMUI_NOTIFY_PRESSED) {
        const char* event = SenderEvent(message);
        if (std::strcmp(event, "back"))
            return 0;
        if (Brevant* app = Brevant::GetSingletonPtr())
            app->SetPaused(0);
        CloseTopScreen();
        return 1;
    }
    if (message->type == CKEMUI_MSG_REDRAW)
        return RedrawDialogFrame(this);
    return CKEMUIDialog::OnMessage(message);
}
