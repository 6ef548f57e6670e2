// The in-game options as the arcade file names them; no difference of its own.
#pragma once

#include "game/screens/FGameOptionsDlg.h"

class FGameOptionsArcadeDlg : public FGameOptionsDlg {
public:
    explicit FGameOptionsArcadeDlg(CKEMUIControl* parent) : FGameOptionsDlg(parent) {}
    CKEMUI_DECLARE_CLASS();
};
