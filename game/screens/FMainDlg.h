// The main menu (FDialogFiles::kMainDialog, the dialog named "MainDlg"): starts the
// quest, the arcade set-up and the puzzle list, opens the awards and the arcade
// help, hands the survey page to the system shell and quits. It shows the current
// player's name (smaller where a name of wide letters would not fit its plate),
// asks for a new player when there is none, flashes in from white, pulses the
// quest button until the story has been seen, and shows the puzzle and awards
// entries only when the player has earned them.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"
#include "game/screens/FScreenUtil.h"

class FMainDlg : public FScreen<CKEMUIDialog> {
public:
    // Longest survey address handed to the shell: it lives in a 512-byte buffer.
    static constexpr size_t kMaxSurveyUrl = 511;
    static constexpr float kFlashSeconds = 0.35f;

    explicit FMainDlg(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    int32_t OnPressed(CKEMUIMessage* message) override;
    int32_t OnLoaded() override;
    int32_t OnActivate() override;
    int32_t OnUpdate(CKEMUIMessage* message) override;
    int32_t OnAfterRedraw(CKEMUIMessage* message) override;
    int32_t OnGainDraw() override;
    int32_t OnLoseDraw() override;

    CKEMUIControl* GetPulseControl() const { return pulseControl; }

private:
    void UpdatePulse();
    // Gives the pulsing control back its own place and size.
    void StopPulse();
    void OpenSurvey();

    CKEMUIControl* pulseControl;
    float flashTime;
    float pulseTime;
    FControlRest pulseRest;
    // Where the player's name stands at its full size.
    FControlRest nameRest;
};
