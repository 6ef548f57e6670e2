// A hint page in a popup frame; its buttons act by their own navigation.
#pragma once

#include "engine/ui/CKEMUIDialog.h"

class FHintsDlg : public CKEMUIDialog {
public:
    explicit FHintsDlg(CKEMUIControl* parent) : CKEMUIDialog(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;
};
