/*
 * Runs the task announcement dialog. OnLoaded finds the level and world labels, OnUpdate blanks
 * them while a quest is running, and the "next_quest" button starts the quest level and replaces
 * the open screens with the game dialog.
 */
#include "game/screens/FTaskDlg.h"

#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FDialogFiles.h"
#include "game/screens/FScreenUtil.h"

#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FTaskDlg, "FTaskDlg", CKEMUI_KIND_DIALOG);

FTaskDlg::FTaskDlg(CKEMUIControl* parent) : FScreen(parent), valLevel(nullptr), valWorld(nullptr) {}

int32_t FTaskDlg::OnRedraw(CKEMUIMessage*) { return RedrawDialogFrame(this); }

int32_t FTaskDlg::OnLoaded()
{
    valLevel = FindChild("ValLevel");
    valWorld = FindChild("ValWorld");
    return 1;
}

int32_t FTaskDlg::OnUpdate(CKEMUIMessage* message)
{
    CKEMUIControl::OnUpdate(message);
    Brevant* app = App();
    // During a quest both labels are cleared on every update; a missing or non-static control is
    // skipped through the null dynamic_cast.
    if (app && app->GetQuest())
        for (CKEMUIControl* value : {valLevel, valWorld})
            if (auto* label = dynamic_cast<CKEMUIStatic*>(value))
                label->SetText("");
    return 1;
}

int32_t FTaskDlg::OnPressed(CKEMUIMessage* message)
{
    if (!message->sender)
        return PassOn(message);
    const std::string_view event = SenderEvent(message);
    // Any other event is accepted and ignored with 1.
    if (event == "next_quest") {
        if (Brevant* app = App())
            app->StartQuestLevel(0);
        // The announcement goes first, so the end of the level comes back to the map, not to it.
        CloseScreensTo("");
        OpenScreen(FDialogFiles::kGameDialog);
    }
    return 1;
}
