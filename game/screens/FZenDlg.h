// The zen list: the current profile's zen levels, one line each, and the
// total zen score; "ok" plays the selected level as a zen level.
#pragma once

#include "engine/ui/CKEMUIDialog.h"

class CKEMUIListBox;
class CKEMUIStatic;

class FZenDlg : public CKEMUIDialog {
public:
    explicit FZenDlg(CKEMUIControl* parent) : CKEMUIDialog(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;

private:
    void OnLoaded();
    void StartSelected();

    CKEMUIListBox* levels = nullptr;
    CKEMUIStatic* scores = nullptr;
};
