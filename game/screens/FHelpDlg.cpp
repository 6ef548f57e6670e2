/*
 * Shows the help overlay. Loading takes a popup pause that only the "supa_back" press releases,
 * just before the screens close. Starting and stopping to draw tell the application whether help
 * is shown.
 */
#include "game/screens/FHelpDlg.h"

#include "game/Brevant.h"
#include "game/screens/FScreenUtil.h"

#include <new>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FHelpDlg, "FHelpDlg", CKEMUI_KIND_DIALOG);

namespace {

void SetHelpShown(bool shown)
{
    if (Brevant* app = App())
        app->SetHelpShown(shown);
}

} // namespace

int32_t FHelpDlg::OnLoaded()
{
    pause.Take();
    return PassOn();
}

int32_t FHelpDlg::OnPressed(CKEMUIMessage* message)
{
    const std::string_view event = SenderEvent(message);
    // Any other press is swallowed with 1.
    if (event == "supa_back") {
        pause.Release();
        CloseScreensTo("");
    }
    return 1;
}

int32_t FHelpDlg::OnGainDraw()
{
    SetHelpShown(true);
    return 0;
}

int32_t FHelpDlg::OnLoseDraw()
{
    SetHelpShown(false);
    return 0;
}
