// Asks whether to switch smooth motion off; any answer closes it.
#pragma once

#include "engine/ui/CKEMUIDialog.h"

class FDizzyDlg : public CKEMUIDialog {
public:
    explicit FDizzyDlg(CKEMUIControl* parent) : CKEMUIDialog(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;
};
