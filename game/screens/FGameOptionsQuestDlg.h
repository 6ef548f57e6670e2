// The in-game options of the quest: it answers Loaded itself, so nothing of
// the plain dialog's loading runs for it.
#pragma once

#include "game/screens/FGameOptionsDlg.h"

class FGameOptionsQuestDlg : public FGameOptionsDlg {
public:
    explicit FGameOptionsQuestDlg(CKEMUIControl* parent) : FGameOptionsDlg(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnLoaded() override;
};
