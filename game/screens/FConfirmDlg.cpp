/*
 * Gives the popup the shared frame redraw and swallows every key. Presses are handed to
 * CKEMUIDialogConfirm.
 */
#include "game/screens/FConfirmDlg.h"

#include "game/screens/FScreenUtil.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FConfirmDlg, "FConfirmDlg", CKEMUI_KIND_DIALOG);

FConfirmDlg::FConfirmDlg(CKEMUIControl* parent) : FScreen(parent), reserved(0) {}

int32_t FConfirmDlg::OnRedraw(CKEMUIMessage*) { return RedrawDialogFrame(this); }

int32_t FConfirmDlg::OnKeyDown(CKEMUIMessage*) { return 1; }

int32_t FConfirmDlg::OnPressed(CKEMUIMessage* message) { return CKEMUIDialogConfirm::OnPressed(message); }
