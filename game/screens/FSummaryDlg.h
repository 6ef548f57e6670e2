// A plain score popup: the popup base's behaviour under its own class name, and the running
// level's score in "scores" when the layout has that label.
#pragma once

#include "game/screens/FConfirmDlg.h"

class FSummaryDlg : public FConfirmDlg {
public:
    explicit FSummaryDlg(CKEMUIControl* parent) : FConfirmDlg(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;
};
