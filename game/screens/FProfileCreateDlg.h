// The new-player screen (FDialogFiles::kProfileCreateDialog): a name typed in the edit
// box "profile" or on the on-screen keyboard (26 letter keys named after their
// letter, "sh" for capitals, "_" for a blank, "back"), confirmed with "ok" or
// Enter. A blank name or a name already in use (any letter case) is refused with
// a notification. While no profile exists the screen cannot be left.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"

#include <vector>

class CKEMUIEditBox;

class FProfileCreateDlg : public FScreen<CKEMUIDialog> {
public:
    explicit FProfileCreateDlg(CKEMUIControl* parent);
    ~FProfileCreateDlg() override;
    CKEMUI_DECLARE_CLASS();

    int32_t OnRedraw(CKEMUIMessage* message) override;
    int32_t OnPressed(CKEMUIMessage* message) override;
    int32_t OnLoaded() override;
    int32_t OnUpdate(CKEMUIMessage* message) override;
    int32_t OnKeyDown(CKEMUIMessage* message) override;
    // Enter in the name box confirms the name.
    int32_t OnOtherMessage(CKEMUIMessage* message) override;
    // Creates the profile from the trimmed name and opens a main menu over this screen.
    void ConfirmName();

    int32_t IsShiftOn() const { return shiftOn; }

private:
    // Closes the screen, or says that a name is needed while there is no profile at all.
    void Leave();

    CKEMUIEditBox* nameBox;
    int32_t shiftOn;
    std::vector<CKEMUIControl*> letterKeys;
};
