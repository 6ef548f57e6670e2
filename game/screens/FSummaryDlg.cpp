/*
 * Before the popup base handles the Loaded message, writes the attempt's score into the "scores"
 * label when the layout has one; every message then goes on to FConfirmDlg.
 */
#include "game/screens/FSummaryDlg.h"

#include "engine/ui/CKEMUIStatic.h"
#include "game/screens/FPuzzleSummaryDlg.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FSummaryDlg, "FSummaryDlg", CKEMUI_KIND_DIALOG);

int32_t FSummaryDlg::OnMessage(CKEMUIMessage* message)
{
    if (message->type == CKEMUI_MSG_LOADED)
        if (auto* scores = dynamic_cast<CKEMUIStatic*>(FindChild("scores")))
            FPuzzleSummaryDlg::SetNumberText(scores, "scores_p", FPuzzleSummaryDlg::AttemptScore());
    return FConfirmDlg::OnMessage(message);
}
