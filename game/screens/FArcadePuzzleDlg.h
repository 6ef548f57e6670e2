// The page logic of the puzzle list: one puzzle level per page, with its
// picture on a level button, its best and target scores and where the next
// puzzle level opens; "prev" and "next" turn the pages, a double click or
// "ok" starts the selected level under the in-game dialog. The application
// and the profile are reached only through the five operations below, which
// the concrete list supplies.
#pragma once

#include "engine/ui/CKEMUIDialog.h"
#include "game/FProfile.h"
#include "game/screens/FScreen.h"

#include <map>

class CKEMUIStatic;
class FLevelButton;
struct FArcadeEntry;

class FArcadePuzzleDlg : public FScreen<CKEMUIDialog> {
public:
    explicit FArcadePuzzleDlg(CKEMUIControl* parent);

    virtual void StartLevel(int32_t world, int32_t level) = 0;
    virtual std::map<FProfile::Key, FProfilePuzzleRecord>* GetPuzzleRecords() = 0;
    virtual FArcadeEntry* FindLevel(int32_t world, int32_t level) = 0;
    virtual FProfilePuzzleRecord* FindPuzzleRecord(int32_t world, int32_t level) = 0;
    // The text of the page label "lvl0" with the page number; null keeps the label's own.
    virtual const char* GetPageLabelFormat() = 0;

    // The arcade-list position of a puzzle slot 0..15: world 1 + slot / 2, level 4 or 8; false for other slots.
    static bool SlotLevel(int32_t slot, int32_t* world, int32_t* level);

    int32_t GetPageFirst() const { return pageFirst; }
    int32_t GetSelectedSlot() const { return selectedSlot; }
    FLevelButton* GetSelectedButton() const { return selectedButton; }

    int32_t OnPressed(CKEMUIMessage* message) override;
    // A double click on the level button starts its level.
    int32_t OnDoubleClick(CKEMUIMessage* message) override;
    int32_t OnLoaded() override;
    int32_t OnGainDraw() override;
    void Refresh();
    void StartSelected();

protected:
    void Select(FLevelButton* button);
    // The world and level that page `page` stands for; false when there is none.
    bool PageLevel(int32_t page, int32_t* world, int32_t* level);
    bool InPuzzleMode() const;

    FLevelButton* levelButton = nullptr;
    FLevelButton* selectedButton = nullptr;
    CKEMUIStatic* scoresLabel = nullptr;
    CKEMUIStatic* targetLabel = nullptr;
    CKEMUIStatic* nextLevelLabel = nullptr;
    CKEMUIControl* nextButton = nullptr;
    CKEMUIControl* prevButton = nullptr;
    int32_t pageFirst = 0;
    int32_t selectedSlot = 0;
};
