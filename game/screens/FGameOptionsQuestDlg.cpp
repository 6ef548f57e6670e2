#include "game/screens/FGameOptionsQuestDlg.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FGameOptionsQuestDlg, "FGameOptionsQuestDlg", CKEMUI_KIND_DIALOG);

int32_t FGameOptionsQuestDlg::OnMessage(CKEMUIMessage* message)
{
    if (message->type == CKEMUI_MSG_LOADED)
        return 1;
    return FGameOptionsDlg::OnMessage(message);
}
