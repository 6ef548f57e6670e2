// The puzzle list of kArcadeDialog2: the page logic over the current
// profile's puzzle records and the application's puzzle list, the one-time
// notice of kArcadeConfirm, and the list's own animated background.
#pragma once

#include "game/screens/FArcadePuzzleDlg.h"

class FArcadeDlg2 : public FArcadePuzzleDlg {
public:
    explicit FArcadeDlg2(CKEMUIControl* parent) : FArcadePuzzleDlg(parent) {}
    CKEMUI_DECLARE_CLASS();

    int32_t OnActivate() override;
    int32_t OnGainDraw() override;
    int32_t OnLoseDraw() override;

    void StartLevel(int32_t world, int32_t level) override;
    std::map<FProfile::Key, FProfilePuzzleRecord>* GetPuzzleRecords() override;
    FArcadeEntry* FindLevel(int32_t world, int32_t level) override;
    FProfilePuzzleRecord* FindPuzzleRecord(int32_t world, int32_t level) override;
    const char* GetPageLabelFormat() override { return nullptr; }
};
