#include "game/screens/FOneCubeClickDialog.h"

#include "game/Brevant.h"
#include "game/screens/FDialogFrame.h"
#include "game/screens/FPopupCommon.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FOneCubeClickDialog, "FOneCubeClickDialog", CKEMUI_KIND_DIALOG);

int32_t FOneCubeClickDialog::OnMessage(CKEMUIMessage* message)
{
    if (const char* event = PressedEvent(message)) {
        if (std::strcmp(event, "back"))
            return 0;
        if (Brevant* app = Brevant::GetSingletonPtr())
            app->SetPaused(0);
        CloseTopDialog();
        return 1;
    }
    if (message->type == CKEMUI_MSG_REDRAW)
        return RedrawDialogFrame(this);
    return CKEMUIDialog::OnMessage(message);
}
