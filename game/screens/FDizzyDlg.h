// Asks whether to switch smooth motion off; any answer closes it.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"

class FDizzyDlg : public FScreen<CKEMUIDialog> {
public:
    explicit FDizzyDlg(CKEMUIControl* parent) : FScreen(parent) {}
    CKEMUI_DECLARE_CLASS();

    // Any answer closes the popup; "dizzy_yes" switches smooth motion off first.
    int32_t OnPressed(CKEMUIMessage* message) override;
    int32_t OnRedraw(CKEMUIMessage* message) override;
    int32_t OnActivate() override;
    int32_t OnLoseDraw() override;
    int32_t OnUpdate(CKEMUIMessage* message) override;
};
