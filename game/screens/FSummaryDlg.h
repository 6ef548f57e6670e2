// A plain score popup: the popup base's behaviour under its own class name.
#pragma once

#include "game/screens/FConfirmDlg.h"

class FSummaryDlg : public FConfirmDlg {
public:
    explicit FSummaryDlg(CKEMUIControl* parent) : FConfirmDlg(parent) {}
    CKEMUI_DECLARE_CLASS();
};
