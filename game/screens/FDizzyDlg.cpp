/*
 * Runs a one-question popup. Any press carrying an event closes the screens, and "dizzy_yes" first
 * switches smooth motion off through the app. The popup draws the shared dimmed frame.
 */
#include "game/screens/FDizzyDlg.h"

#include "game/Brevant.h"
#include "game/screens/FScreenUtil.h"

#include <new>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FDizzyDlg, "FDizzyDlg", CKEMUI_KIND_DIALOG);

int32_t FDizzyDlg::OnPressed(CKEMUIMessage* message)
{
    const std::string_view event = SenderEvent(message);
    // A press with no event is left unhandled and does not close the popup.
    if (event.empty())
        return 0;
    if (event == "dizzy_yes")
        if (Brevant* app = App())
            app->SetSmoothOn(0);
    CloseScreensTo("");
    return 1;
}

int32_t FDizzyDlg::OnRedraw(CKEMUIMessage*) { return RedrawDialogFrame(this); }

int32_t FDizzyDlg::OnActivate() { return 1; }

int32_t FDizzyDlg::OnLoseDraw() { return 1; }

int32_t FDizzyDlg::OnUpdate(CKEMUIMessage* message)
{
    PassOn(message);
    return 0;
}
