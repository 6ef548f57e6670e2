/*
 * Gives the quest options dialog its UI class name; Loaded answers 1 without further work.
 */
#include "game/screens/FGameOptionsQuestDlg.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FGameOptionsQuestDlg, "FGameOptionsQuestDlg", CKEMUI_KIND_DIALOG);

int32_t FGameOptionsQuestDlg::OnLoaded() { return 1; }
