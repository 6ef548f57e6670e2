// The help overlay over play; the application knows while it is drawn. The
// level waits while it is open.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FPopupPause.h"
#include "game/screens/FScreen.h"

class FHelpDlg : public FScreen<CKEMUIDialog> {
public:
    explicit FHelpDlg(CKEMUIControl* parent) : FScreen(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnLoaded() override;
    int32_t OnPressed(CKEMUIMessage* message) override;
    int32_t OnGainDraw() override;
    int32_t OnLoseDraw() override;

private:
    FPopupPause pause;
};
