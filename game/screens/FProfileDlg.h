// The player list (reached from the main menu through a navigation button): the
// players' names in the list "profiles"; "ok" or a double click on a row makes it
// current, "delete" removes the selected profile at once, "create" opens the
// new-player screen while fewer than eight exist. With no profile left the
// new-player screen opens the next time this list becomes active.
#pragma once

#include "game/screens/FListDlg.h"

class FProfileDlg : public FListDlg {
public:
    enum : int32_t { kMaxProfiles = 8 };

    explicit FProfileDlg(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    int32_t OnPressed(CKEMUIMessage* message) override;
    // The rows again from the application's list, the current profile selected.
    int32_t OnActivate() override;

protected:
    // Closes the list and makes the selected profile current.
    void ChooseRow() override;
};
