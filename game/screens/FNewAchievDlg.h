// A popup that shows the profile's newly earned awards one by one: "award_ok"
// turns to the next, and after the last it closes and tells its owner.
#pragma once

#include "game/screens/FConfirmDlg.h"

class CKEMUIStatic;

class FNewAchievDlg : public FConfirmDlg {
public:
    explicit FNewAchievDlg(CKEMUIControl* parent) : FConfirmDlg(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;

    int32_t GetNextIndex() const { return nextIndex; }

private:
    void ShowNext();

    int32_t nextIndex = 0;
    CKEMUIStatic* desc = nullptr;
    CKEMUIControl* image = nullptr;
};
