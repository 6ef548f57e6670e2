// A popup that closes on any press inside it and hands the press on to the
// dialog that opened it, which decides by the pressed button's event word.
#pragma once

#include "engine/ui/CKEMUIDialog.h"

class CKEMUIDialogConfirm : public CKEMUIDialog {
public:
    explicit CKEMUIDialogConfirm(CKEMUIControl* parent);
    ~CKEMUIDialogConfirm() override;
    CKEMUI_DECLARE_CLASS();

    // Any press closes the top dialog and goes on to the owner; always handled.
    int32_t OnMessage(CKEMUIMessage* message) override;
    // The owner becomes the parent, so the confirm dialog's own notifications reach it.
    void SetOwner(CKEMUIDialog* owner) override;

    int32_t OnPressed(CKEMUIMessage* message);
};
