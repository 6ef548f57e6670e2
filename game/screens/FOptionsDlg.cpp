#include "game/screens/FOptionsDlg.h"

#include "game/screens/FScreenUtil.h"
#include "game/screens/FGameOptionsDlg.h"
#include "game/screens/FScreenUtil.h"

#include <cstring>
#include <new>

CKEMUI_IMPLEMENT_CLASS(FOptionsDlg, "FOptionsDlg", CKEMUI_KIND_DIALOG);

int32_t FOptionsDlg::OnMessage(CKEMUIMessage* message)
{
    if (NotifyCode(message) == CKEMUI_NOTIFY_PRESSED) {
        const char* event = SenderEvent(message);
        FGameOptionsDlg::PressSwitch(message->sender, event);
        return 1;
    }
    switch (message->type) {
    case CKEMUI_MSG_REDRAW:
        return RedrawDialogFrame(this);
    case CKEMUI_MSG_ACTIVATE:
        FGameOptionsDlg::ShowSettings(this, false);
        volumesReady = 1;
        return 0;
    case CKEMUI_MSG_UPDATE:
        OnUpdate(message);
        FGameOptionsDlg::ApplyVolumes(this, volumesReady);
        return 0;
    case CKEMUI_MSG_LOOSE_DRAW:
        FGameOptionsDlg::SaveProfile();
        return 1;
    default:
        return CKEMUIDialog::OnMessage(message);
    }
}
