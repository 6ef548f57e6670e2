// The level loader of testers (reached through a navigation button): the level
// files named in "levelsToLoad.txt", one per line; "ok" starts the selected one
// in the current game mode, "refresh" reads the file again. It also shows the
// score of the last level played.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/screens/FScreen.h"

class CKEMUIListBox;

class FLoadLevelDlg : public FScreen<CKEMUIDialog> {
public:
    explicit FLoadLevelDlg(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    int32_t OnPressed(CKEMUIMessage* message) override;
    int32_t OnRedraw(CKEMUIMessage* message) override;
    int32_t OnLoaded() override;
    // The list from "levelsToLoad.txt", blanks around each line removed and empty lines
    // skipped; the first row selected.
    void FillList();

private:
    // Loads the row's level and starts it; a level that does not load leaves a playable default.
    void StartLevel(const char* name);

    CKEMUIListBox* levelList;
    int32_t unused;
};
