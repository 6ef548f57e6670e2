// A notice over a paused game that resumes it when closed with "back".
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"

class FOneCubeClickDialog : public FScreen<CKEMUIDialog> {
public:
    explicit FOneCubeClickDialog(CKEMUIControl* parent) : FScreen(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnPressed(CKEMUIMessage* message) override;
    int32_t OnRedraw(CKEMUIMessage* message) override;
};
