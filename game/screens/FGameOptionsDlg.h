// The options popup over a running level: the switches of "config.ini", the
// profile's two volumes, continue and restart, and the answers of its own
// confirmation popups ("confirm_yes:back", "confirm_yes:MainDlg").
// FOptionsDlg, the main menu's options, shares its label and volume work.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"

class FGameOptionsDlg : public FScreen<CKEMUIDialog> {
public:
    explicit FGameOptionsDlg(CKEMUIControl* parent) : FScreen(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnRedraw(CKEMUIMessage* message) override;
    int32_t OnPressed(CKEMUIMessage* message) override;
    // The settings shown; from then on the update may write volumes.
    int32_t OnActivate() override;
    int32_t OnUpdate(CKEMUIMessage* message) override;
    // The volumes are kept with the profile.
    int32_t OnLoseDraw() override;

    // The state text of each present label and the volume bars from the
    // profile; from then on the update may write volumes.
    static void ShowSettings(CKEMUIControl* dialog, bool withAnim);
    // The full-screen label follows the device; a moved bar goes to the
    // profile and the sound manager in the same frame.
    static void ApplyVolumes(CKEMUIControl* dialog, int32_t volumesReady);
    // "screen_toggle" and "smooth_toggle", which both option screens have; false for other words.
    static bool PressSwitch(CKEMUIControl* sender, const char* event);
    // The string-table key of the full-screen state.
    static const char* ScreenText(bool fullScreen);
    static void SaveProfile();

    int32_t IsVolumesReady() const { return volumesReady; }

protected:
    int32_t volumesReady = 0;
};
