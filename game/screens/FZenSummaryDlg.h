// A zen attempt's summary: the player, the attempt's score and the zen total,
// with arrows to the neighbouring zen levels.
#pragma once

#include "game/screens/FConfirmDlg.h"

class CKEMUIStatic;

class FZenSummaryDlg : public FConfirmDlg {
public:
    explicit FZenSummaryDlg(CKEMUIControl* parent) : FConfirmDlg(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;

private:
    void OnLoaded();
    void OnActivate();

    CKEMUIStatic* profileVal = nullptr;
    CKEMUIStatic* scoresVal = nullptr;
    CKEMUIStatic* totalScoresVal = nullptr;
};
