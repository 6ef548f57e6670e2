#include "game/screens/FTaskDlg.h"

#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/screens/FScreenUtil.h"

#include <cstring>

CKEMUI_IMPLEMENT_CLASS(FTaskDlg, "FTaskDlg", CKEMUI_KIND_DIALOG);

FTaskDlg::FTaskDlg(CKEMUIControl* parent) : CKEMUIDialog(parent), valLevel(nullptr), valWorld(nullptr) {}

int32_t FTaskDlg::OnMessage(CKEMUIMessage* message)
{
    switch (message->type) {
    case CKEMUI_MSG_REDRAW:
        return RedrawDialogFrame(this);
    case CKEMUI_MSG_LOADED:
        valLevel = FindChild("ValLevel");
        valWorld = FindChild("ValWorld");
        return 1;
    case CKEMUI_MSG_UPDATE: {
        OnUpdate(message);
        Brevant* app = Brevant::GetSingletonPtr();
        if (app && app->GetQuest())
            for (CKEMUIControl* value : {valLevel, valWorld})
                if (auto* label = dynamic_cast<CKEMUIStatic*>(value))
                    label->SetText("");
        return 1;
    }
    case CKEMUI_MSG_NOTIFY:
        if (CKEMUIControl* sender = PressedSender(message)) {
            if (std::strcmp(sender->GetEvent(), "next_quest") == 0) {
                if (Brevant* app = Brevant::GetSingletonPtr())
                    app->StartQuestLevel(0);
                // The announcement goes first, so the end of the level comes back to the map, not to it.
                if (CKEMUI* ui = CKEMUI::GetSingletonPtr()) {
                    ui->CloseTo("");
                    ui->ShowDialog("game_dialog.xml", nullptr, 1, nullptr, nullptr);
                }
            }
            return 1;
        }
        break;
    default:
        break;
    }
    return CKEMUIDialog::OnMessage(message);
}
