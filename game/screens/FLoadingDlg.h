// The first screen of the game (FDialogFiles::kLoadingDialog), under the logos: the
// loading bar fills while the preload queue runs and is wiped away from the left
// between 3 s and 9 s, the screen fades to white after 9 s, and the main menu
// opens once loading is done and the screen's clock has reached 9.25 s.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"

class FLoadingDlg : public FScreen<CKEMUIDialog> {
public:
    // The clock readings of the sequence, in seconds from the screen's first update.
    static constexpr float kWipeStart = 3.0f;
    static constexpr float kWipeEnd = 9.0f;
    static constexpr float kMenuTime = 9.25f;

    explicit FLoadingDlg(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    int32_t OnRedraw(CKEMUIMessage* message) override;
    int32_t OnUpdate(CKEMUIMessage* message) override;
    int32_t OnPressed(CKEMUIMessage* message) override;
    int32_t OnAfterRedraw(CKEMUIMessage* message) override;

    float GetAge() const { return age; }
    int32_t IsMenuOpened() const { return menuOpened; }

private:
    // Once only, whichever asks first: the clock or a "continue" press.
    void OpenMenu();

    int32_t barTexture;
    int32_t menuOpened;
    float age;
};
