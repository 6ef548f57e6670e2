// A popup that shows the profile's newly earned awards one by one: "award_ok"
// turns to the next, and after the last it closes and tells its owner.
#pragma once

#include "game/screens/FConfirmDlg.h"

class CKEMUIStatic;

class FNewAchievDlg : public FConfirmDlg {
public:
    explicit FNewAchievDlg(CKEMUIControl* parent) : FConfirmDlg(parent) {}
    CKEMUI_DECLARE_CLASS();

    // Finds "desc" and "achiev_image" and shows the first new award; 0.
    int32_t OnLoaded() override;
    // Ignored; 0.
    int32_t OnActivate() override;
    // "award_ok" turns to the next award while one remains (0); every other press, and
    // "award_ok" after the last award, closes the popup and goes on to the owner.
    int32_t OnPressed(CKEMUIMessage* message) override;

    int32_t GetNextIndex() const { return nextIndex; }

private:
    void ShowNext();

    int32_t nextIndex = 0;
    CKEMUIStatic* desc = nullptr;
    CKEMUIControl* image = nullptr;
};
