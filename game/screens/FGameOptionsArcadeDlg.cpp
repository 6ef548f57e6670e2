/*
 * Gives the arcade options dialog its UI class name; all its behaviour comes from the base options
 * dialog.
 */
#include "game/screens/FGameOptionsArcadeDlg.h"

#include <new>

// Registers the class under the name "FGameOptionsArcadeDlg".
CKEMUI_IMPLEMENT_CLASS(FGameOptionsArcadeDlg, "FGameOptionsArcadeDlg", CKEMUI_KIND_DIALOG);
