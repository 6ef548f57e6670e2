// The main menu's options: full screen, smooth motion and the two volumes of
// the current profile, which is saved when the screen stops being drawn.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"

class FOptionsDlg : public FScreen<CKEMUIDialog> {
public:
    explicit FOptionsDlg(CKEMUIControl* parent) : FScreen(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnPressed(CKEMUIMessage* message) override;
    int32_t OnRedraw(CKEMUIMessage* message) override;
    int32_t OnActivate() override;
    int32_t OnUpdate(CKEMUIMessage* message) override;
    int32_t OnLoseDraw() override;

    int32_t IsVolumesReady() const { return volumesReady; }

private:
    int32_t volumesReady = 0;
};
