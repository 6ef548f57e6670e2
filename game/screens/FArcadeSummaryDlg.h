// A puzzle attempt's summary: the score against the record's best and
// target, popping in one after the other, and the verdict; the first attempt
// that reaches the target marks the record completed.
#pragma once

#include "game/screens/FConfirmDlg.h"

class CKEMUIStatic;

class FArcadeSummaryDlg : public FConfirmDlg {
public:
    struct Reveal {
        CKEMUIStatic* label = nullptr;
        float delay = 0;
    };

    explicit FArcadeSummaryDlg(CKEMUIControl* parent) : FConfirmDlg(parent) {}
    CKEMUI_DECLARE_CLASS();

    // Fills the three scores and the verdict, the best and target hidden until they pop in; 0.
    int32_t OnLoaded() override;
    // Pops the scores in one after the other; 1.
    int32_t OnUpdate(CKEMUIMessage* message) override;

    // The verdict's text key for a record (completed, best, reference) and a score; marks completion.
    static const char* Verdict(int32_t* completed, int32_t best, int32_t reference, int32_t score);
    const Reveal& GetReveal(int32_t i) const { return reveals[i]; }

private:
    Reveal reveals[3];
};
