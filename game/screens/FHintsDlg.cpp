/*
 * Registers the hint popup class and draws it inside the shared dialog frame.
 */
#include "game/screens/FHintsDlg.h"

#include "game/screens/FScreenUtil.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FHintsDlg, "FHintsDlg", CKEMUI_KIND_DIALOG);

int32_t FHintsDlg::OnRedraw(CKEMUIMessage*) { return RedrawDialogFrame(this); }
