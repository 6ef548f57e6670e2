// A zen attempt's summary: the player, the attempt's score and the zen total,
// with arrows to the neighbouring zen levels.
#pragma once

#include "game/screens/FConfirmDlg.h"

class CKEMUIStatic;

class FZenSummaryDlg : public FConfirmDlg {
public:
    explicit FZenSummaryDlg(CKEMUIControl* parent) : FConfirmDlg(parent) {}
    CKEMUI_DECLARE_CLASS();

    // Finds the labels and sets up the zen arrows; 0.
    int32_t OnLoaded() override;
    // Fills the labels once the attempt is booked; 0.
    int32_t OnActivate() override;

private:

    CKEMUIStatic* profileVal = nullptr;
    CKEMUIStatic* scoresVal = nullptr;
    CKEMUIStatic* totalScoresVal = nullptr;
};
