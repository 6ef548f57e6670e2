// The popup that explains a task or a bonus. Its layout says what it shows;
// on loading it fills its "name" and "desc" labels from the string table
// when the texts "world%dlevel%dtask%d" (the profile's position) and that key
// followed by "_desc" exist. Any press closes it and goes on to its owner.
#pragma once

#include "game/screens/FConfirmDlg.h"

class FWhyDlg : public FConfirmDlg {
public:
    explicit FWhyDlg(CKEMUIControl* parent) : FConfirmDlg(parent) {}
    CKEMUI_DECLARE_CLASS();

    // Fills "name" and "desc" where the table has the texts; 1.
    int32_t OnLoaded() override;
};
