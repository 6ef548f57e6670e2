// The in-game options as the zen file names them; no difference of its own.
#pragma once

#include "game/screens/FGameOptionsDlg.h"

class FGameOptionsZenDlg : public FGameOptionsDlg {
public:
    explicit FGameOptionsZenDlg(CKEMUIControl* parent) : FGameOptionsDlg(parent) {}
    CKEMUI_DECLARE_CLASS();
};
