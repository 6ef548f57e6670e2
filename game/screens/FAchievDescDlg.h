// One award's popup: its picture, name and description. The award comes as
// the dialog's user data.
#pragma once

#include "game/screens/FConfirmDlg.h"

class FAchievDescDlg : public FConfirmDlg {
public:
    explicit FAchievDescDlg(CKEMUIControl* parent) : FConfirmDlg(parent) {}
    CKEMUI_DECLARE_CLASS();

    // The user data is an FAchievement (null shows nothing).
    void SetUserData(void* data) override;
};
