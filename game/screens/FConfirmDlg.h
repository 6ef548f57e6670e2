// The game's popup: the shared dialog frame, every key swallowed, and any press
// closes it and goes on to the dialog that opened it (which decides by the
// pressed control's event word, e.g. "confirm_yes"). Many game popups derive from it.
#pragma once

#include "engine/ui/CKEMUIDialogConfirm.h"

class FConfirmDlg : public CKEMUIDialogConfirm {
public:
    explicit FConfirmDlg(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;
    // Handled, nothing done: the keyboard stays with the popup.
    int32_t OnKeyDown(CKEMUIMessage* message);

protected:
    int32_t reserved;
};
