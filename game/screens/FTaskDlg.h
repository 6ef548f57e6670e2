// A task announcement: the popup named by a level file's task ("dialog" or
// "dialog_before"). Its "next_quest" button closes it and starts the quest
// level at the task the map has already chosen.
#pragma once

#include "engine/ui/CKEMUIDialog.h"

class FTaskDlg : public CKEMUIDialog {
public:
    explicit FTaskDlg(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;

protected:
    CKEMUIControl* valLevel;
    CKEMUIControl* valWorld;
};
