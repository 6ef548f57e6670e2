// A puzzle attempt's plain summary: the attempt's score in "scores".
#pragma once

#include "game/screens/FConfirmDlg.h"

class FPuzzleSummaryDlg : public FConfirmDlg {
public:
    explicit FPuzzleSummaryDlg(CKEMUIControl* parent) : FConfirmDlg(parent) {}
    CKEMUI_DECLARE_CLASS();

    // Shows the attempt's score; 0.
    int32_t OnLoaded() override;

    // The running level's score; 0 without one.
    static int32_t AttemptScore();
    // The label's text becomes key formatted with the number as decimal text.
    static void SetNumberText(CKEMUIControl* label, const char* key, int32_t number);
};
