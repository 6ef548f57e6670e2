// The game's popup: the shared dialog frame, every key swallowed, and any press
// closes it and goes on to the dialog that opened it (which decides by the
// pressed control's event word, e.g. "confirm_yes"). Many game popups derive from it.
#pragma once

#include "engine/ui/CKEMUIDialogConfirm.h"
#include "game/screens/FScreen.h"

class FConfirmDlg : public FScreen<CKEMUIDialogConfirm> {
public:
    explicit FConfirmDlg(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    int32_t OnRedraw(CKEMUIMessage* message) override;
    // Handled, nothing done: the keyboard stays with the popup.
    int32_t OnKeyDown(CKEMUIMessage* message) override;
    // Closes the popup and hands the press to its owner; handled.
    int32_t OnPressed(CKEMUIMessage* message) override;

protected:
    int32_t reserved;
};
