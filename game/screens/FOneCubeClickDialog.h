// A notice over a paused game that resumes it when closed with "back".
#pragma once

#include "engine/ui/CKEMUIDialog.h"

class FOneCubeClickDialog : public CKEMUIDialog {
public:
    explicit FOneCubeClickDialog(CKEMUIControl* parent) : CKEMUIDialog(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;
};
