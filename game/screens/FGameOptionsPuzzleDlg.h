// The in-game options as the puzzle file names them; no difference of its own.
#pragma once

#include "game/screens/FGameOptionsDlg.h"

class FGameOptionsPuzzleDlg : public FGameOptionsDlg {
public:
    explicit FGameOptionsPuzzleDlg(CKEMUIControl* parent) : FGameOptionsDlg(parent) {}
    CKEMUI_DECLARE_CLASS();
};
