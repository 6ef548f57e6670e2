/*
 * Gives the puzzle options dialog its UI class name; all its behaviour comes from the base options
 * dialog.
 */
#include "game/screens/FGameOptionsPuzzleDlg.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FGameOptionsPuzzleDlg, "FGameOptionsPuzzleDlg", CKEMUI_KIND_DIALOG);
