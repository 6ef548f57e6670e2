/*
 * Gives the zen options dialog its UI class name; all its behaviour comes from the base options
 * dialog.
 */
#include "game/screens/FGameOptionsZenDlg.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FGameOptionsZenDlg, "FGameOptionsZenDlg", CKEMUI_KIND_DIALOG);
