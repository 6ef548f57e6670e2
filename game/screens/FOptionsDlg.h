// The main menu's options: full screen, smooth motion and the two volumes of
// the current profile, which is saved when the screen stops being drawn.
#pragma once

#include "engine/ui/CKEMUIDialog.h"

class FOptionsDlg : public CKEMUIDialog {
public:
    explicit FOptionsDlg(CKEMUIControl* parent) : CKEMUIDialog(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;

    int32_t IsVolumesReady() const { return volumesReady; }

private:
    int32_t volumesReady = 0;
};
