// A hint page in a popup frame; its buttons act by their own navigation.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"

class FHintsDlg : public FScreen<CKEMUIDialog> {
public:
    explicit FHintsDlg(CKEMUIControl* parent) : FScreen(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnPressed(CKEMUIMessage*) override { return 1; }
    int32_t OnRedraw(CKEMUIMessage* message) override;
};
