// A notice over play that holds the game paused until "back" closes it; opened
// over a popup that paused the game already (the help page), it leaves that
// pause to the popup.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FPopupPause.h"
#include "game/screens/FScreen.h"

class FOneCubeClickDialog : public FScreen<CKEMUIDialog> {
public:
    explicit FOneCubeClickDialog(CKEMUIControl* parent) : FScreen(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnLoaded() override;
    int32_t OnPressed(CKEMUIMessage* message) override;
    int32_t OnRedraw(CKEMUIMessage* message) override;

private:
    FPopupPause pause;
};
