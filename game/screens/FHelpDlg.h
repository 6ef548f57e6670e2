// The help overlay over play; the application knows while it is drawn.
#pragma once

#include "engine/ui/CKEMUIDialog.h"

class FHelpDlg : public CKEMUIDialog {
public:
    explicit FHelpDlg(CKEMUIControl* parent) : CKEMUIDialog(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;
};
