/*
 * Every press goes to FGameOptionsDlg::PressSwitch, and ApplyVolumes runs on each update with the
 * volumesReady flag.
 */
#include "game/screens/FOptionsDlg.h"

#include "game/screens/FGameOptionsDlg.h"
#include "game/screens/FScreenUtil.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FOptionsDlg, "FOptionsDlg", CKEMUI_KIND_DIALOG);

int32_t FOptionsDlg::OnPressed(CKEMUIMessage* message)
{
    FGameOptionsDlg::PressSwitch(message->sender, SenderEvent(message));
    return 1;
}

int32_t FOptionsDlg::OnRedraw(CKEMUIMessage*) { return RedrawDialogFrame(this); }

int32_t FOptionsDlg::OnActivate()
{
    FGameOptionsDlg::ShowSettings(this, false);
    // The flag stays 0 until the settings have been shown, so no update before activation hands
    // ApplyVolumes a ready flag.
    volumesReady = 1;
    return 0;
}

int32_t FOptionsDlg::OnUpdate(CKEMUIMessage* message)
{
    // The base update runs before the volumes are applied.
    CKEMUIControl::OnUpdate(message);
    FGameOptionsDlg::ApplyVolumes(this, volumesReady);
    return 0;
}

int32_t FOptionsDlg::OnLoseDraw()
{
    FGameOptionsDlg::SaveProfile();
    return 1;
}
