#include "game/screens/FSummaryDlg.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FSummaryDlg, "FSummaryDlg", CKEMUI_KIND_DIALOG);
