// A task announcement: the popup named by a level file's task ("dialog" or
// "dialog_before"). Its "next_quest" button closes it and starts the quest
// level at the task the map has already chosen.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"

class FTaskDlg : public FScreen<CKEMUIDialog> {
public:
    explicit FTaskDlg(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    int32_t OnRedraw(CKEMUIMessage* message) override;
    int32_t OnLoaded() override;
    int32_t OnUpdate(CKEMUIMessage* message) override;
    int32_t OnPressed(CKEMUIMessage* message) override;

protected:
    CKEMUIControl* valLevel;
    CKEMUIControl* valWorld;
};
