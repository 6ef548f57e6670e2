// The dialog browser of level designers (kAllDialogs, opened by a developer
// key of the build with cheats): every entry of the dialog folder in the list
// "dlgs"; a double click on a row opens that file's dialog, out of context.
#pragma once

#include "game/screens/FListDlg.h"

class FAllDlg : public FListDlg {
public:
    explicit FAllDlg(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    // "ok" closes the browser.
    int32_t OnPressed(CKEMUIMessage* message) override;
    // Fills the list from the dialog folder.
    int32_t OnActivate() override;

protected:
    void ChooseRow() override;
};
