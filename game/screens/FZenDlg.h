// The zen list: the current profile's zen levels, one line each, and the
// total zen score; "ok" plays the selected level as a zen level, and stays
// disabled until a line is chosen.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"

class CKEMUIListBox;
class CKEMUIStatic;

class FZenDlg : public FScreen<CKEMUIDialog> {
public:
    explicit FZenDlg(CKEMUIControl* parent) : FScreen(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnPressed(CKEMUIMessage* message) override;
    // Play is enabled once a line is chosen; 0.
    int32_t OnSelChanged(CKEMUIMessage* message) override;
    int32_t OnLoaded() override;
    int32_t OnActivate() override;

private:
    void StartSelected();
    void UpdatePlay();

    CKEMUIListBox* levels = nullptr;
    CKEMUIStatic* scores = nullptr;
};
