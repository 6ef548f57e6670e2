/*
 * Shows puzzle levels one page at a time, with pageFirst as the current page. Refresh clamps
 * pageFirst to the record count, and PageLevel maps a page to a world and level: through the fixed
 * slot table in puzzle mode, otherwise through the page-th profile record. Refresh shows a level's
 * picture and scores only when the level is open, then enables prev, next and play to match.
 * StartSelected repeats the open check before starting, and in puzzle mode it saves the page so
 * the constructor reopens there. The derived list supplies the records, the level lookup and the
 * start.
 */
#include "game/screens/FArcadePuzzleDlg.h"

#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FArcadeList.h"
#include "game/FDialogFiles.h"
#include "game/FGameText.h"
#include "game/screens/FLevelButton.h"
#include "game/screens/FScreenUtil.h"

#include <new>
#include <string>
#include <string_view>

namespace {

// The class name that layouts may give a plain dialog.
const CKEMUIClassInfo s_arcadePuzzleInfo = {"FArcadePuzzleDlg", CKEMUI_KIND_DIALOG, &CKEMUIDialog::CreateObject};
// A layout that names "FArcadePuzzleDlg" gets a plain CKEMUIDialog, since this class itself is
// abstract.
const CKEMUIClassRegistrar s_arcadePuzzleRegistrar(&s_arcadePuzzleInfo);

// Sixteen slots, two per world for worlds 1..8.
constexpr int32_t kSlotCount = 16;

int32_t LoadTexture(const char* name)
{
    // The id starts at -1 and is returned as is when no manager or name is given.
    int32_t id = -1;
    if (g_pResourceManager && name && *name)
        g_pResourceManager->LoadTexture(name, &id);
    return id;
}

} // namespace

FArcadePuzzleDlg::FArcadePuzzleDlg(CKEMUIControl* parent) : FScreen(parent)
{
    // Outside puzzle mode, or without a profile, the list starts on page 0; a negative saved page
    // is raised to 0.
    if (InPuzzleMode()) {
        if (FProfile* profile = CurrentProfile())
            selectedSlot = profile->GetPuzzlePage();
    }
    if (selectedSlot < 0)
        selectedSlot = 0;
    pageFirst = selectedSlot;
}

bool FArcadePuzzleDlg::InPuzzleMode() const
{
    Brevant* app = App();
    return app && app->GetGameMode() == Brevant::MODE_PUZZLE;
}

bool FArcadePuzzleDlg::SlotLevel(int32_t slot, int32_t* world, int32_t* level)
{
    if (slot < 0 || slot >= kSlotCount)
        return false;
    *world = 1 + slot / 2;
    *level = slot % 2 == 0 ? 4 : 8;
    // For example, slot 0 gives world 1, level 4, and slot 5 gives world 3, level 8.
    return true;
}

bool FArcadePuzzleDlg::PageLevel(int32_t page, int32_t* world, int32_t* level)
{
    if (InPuzzleMode())
        return SlotLevel(page, world, level);
    std::map<FProfile::Key, FProfilePuzzleRecord>* records = GetPuzzleRecords();
    if (!records || page < 0 || page >= int32_t(records->size()))
        return false;
    auto it = records->begin();
    // Walks the map in key order, so page 0 is the smallest key and the cost grows with page.
    std::advance(it, page);
    *world = it->first.first;
    *level = it->first.second;
    return true;
}

int32_t FArcadePuzzleDlg::OnDoubleClick(CKEMUIMessage* message)
{
    if (SenderEvent(message) == std::string_view("select_level"))
        StartSelected();
    return 1;
}

int32_t FArcadePuzzleDlg::OnGainDraw()
{
    Refresh();
    return 0;
}

int32_t FArcadePuzzleDlg::OnPressed(CKEMUIMessage* message)
{
    const std::string_view event = SenderEvent(message);
    // "confirm_yes" jumps to the profile's unlock page.
    if (event == "confirm_yes") {
        if (FProfile* profile = CurrentProfile())
            pageFirst = profile->GetPuzzleUnlockPage();
        Refresh();
    } else if (event == "ok") {
        StartSelected();
    } else if (event == "next") {
        // The page is not bounded here; Refresh clamps it into range.
        ++pageFirst;
        Refresh();
    } else if (event == "prev") {
        --pageFirst;
        Refresh();
    } else if (event == "select_level") {
        // Only a sender whose class is exactly FLevelButton is selected.
        if (message->sender->GetRuntimeClass() == &FLevelButton::classInfo)
            Select(static_cast<FLevelButton*>(message->sender));
    }
    return 1;
}

void FArcadePuzzleDlg::Select(FLevelButton* button)
{
    if (selectedButton)
        selectedButton->SetSelected(0);
    selectedButton = button;
    if (selectedButton)
        selectedButton->SetSelected(1);
}

int32_t FArcadePuzzleDlg::OnLoaded()
{
    nextButton = FindChild("next");
    prevButton = FindChild("prev");
    Brevant* app = App();
    FArcadeList* list = app ? app->GetArcadeList() : nullptr;
    const int32_t selection = LoadTexture(list ? list->GetSelectionImage() : nullptr);
    const int32_t focus = LoadTexture(list ? list->GetFocusImage() : nullptr);
    const int32_t close = LoadTexture(list ? list->GetCloseImage() : nullptr);
    // Only the button "level0" takes part; it gets the list's selection, focus and close images.
    CKEMUIControl* button = FindChild("level0");
    if (button && button->GetRuntimeClass() == &FLevelButton::classInfo)
        levelButton = static_cast<FLevelButton*>(button);
    if (levelButton) {
        levelButton->SetSelectionImage(selection);
        levelButton->SetFocusImage(focus);
        levelButton->SetCloseImage(close);
    }
    scoresLabel = static_cast<CKEMUIStatic*>(FindChild("scores0"));
    targetLabel = static_cast<CKEMUIStatic*>(FindChild("target0"));
    nextLevelLabel = static_cast<CKEMUIStatic*>(FindChild("next_level"));
    // Runs once the controls are cached, so the first page shows at once.
    Refresh();
    return 0;
}

void FArcadePuzzleDlg::Refresh()
{
    std::map<FProfile::Key, FProfilePuzzleRecord>* records = GetPuzzleRecords();
    const int32_t n = records ? int32_t(records->size()) : 0;
    // With no records, n is 0: pageFirst becomes -1 and then 0.
    if (pageFirst > n - 1)
        pageFirst = n - 1;
    if (pageFirst < 0)
        pageFirst = 0;
    if (prevButton)
        prevButton->SetEnabled(pageFirst > 0);

    int32_t world = 0, level = 0;
    // In puzzle mode the page still needs at least one record, even though PageLevel reads the
    // slot table.
    const bool hasLevel = n > 0 && PageLevel(pageFirst, &world, &level);
    FArcadeEntry* entry = hasLevel ? FindLevel(world, level) : nullptr;
    FProfilePuzzleRecord* record = entry ? FindPuzzleRecord(world, level) : nullptr;
    // A level is open when the list has its entry and either its world is 100 or the profile holds
    // its record.
    const bool open = entry && (world == 100 || record);
    if (open) {
        if (levelButton) {
            levelButton->SetLevelImage(LoadTexture(entry->image.c_str()));
            levelButton->SetEnabled(1);
        }
        if (scoresLabel) {
            std::string text;
            // A missing record reads as 0, which happens only for world 100.
            FormatGameString(&text, "best_scores_p", std::to_string(record ? record->bestScore : 0).c_str());
            scoresLabel->SetText(text.c_str());
            scoresLabel->SetVisible(1);
        }
        if (targetLabel) {
            std::string text;
            FormatGameString(&text, "target_scores_p", std::to_string(record ? record->referenceScore : 0).c_str());
            targetLabel->SetText(text.c_str());
            targetLabel->SetVisible(1);
        }
    }

    if (nextLevelLabel && InPuzzleMode()) {
        int32_t nextWorld = 0, nextLevel = 0;
        std::string text;
        // The second text overrides the first whenever a later page exists. In puzzle mode on page
        // 2 with 5 records, slot 3 first gives "Next level opens at: World 2 Level 8", which is
        // then replaced by "World 2 Level 4", the current page.
        if (SlotLevel(pageFirst + 1, &nextWorld, &nextLevel))
            text = FormatText("Next level opens at: World %d Level %d", nextWorld, nextLevel);
        if (pageFirst + 1 < n && hasLevel)
            text = FormatText("World %d Level %d", world, level);
        nextLevelLabel->SetText(text.c_str());
    }

    // A locked page, or none at all, shows the locked picture and no scores: never another level's.
    if (!open) {
        if (levelButton) {
            levelButton->SetLevelImage(-1);
            levelButton->SetEnabled(0);
        }
        if (scoresLabel)
            scoresLabel->SetVisible(0);
        if (targetLabel)
            targetLabel->SetVisible(0);
    }
    if (nextButton)
        nextButton->SetEnabled(pageFirst + 1 < n);
    // Play starts only an open level.
    if (CKEMUIControl* play = FindChild("ok"))
        play->SetEnabled(open ? 1 : 0);
    // The level button is selected again on every refresh, so "ok" has a button to start.
    Select(levelButton);

    const char* format = GetPageLabelFormat();
    // The page label is "lvl0"; it is rewritten only when the derived list gives a format.
    CKEMUIControl* pageLabel = FindChild(FormatText("lvl%d", 0).c_str());
    if (pageLabel && format)
        static_cast<CKEMUIStatic*>(pageLabel)->SetText(FormatText(format, pageFirst + 1).c_str());
}

void FArcadePuzzleDlg::StartSelected()
{
    if (!selectedButton)
        return;
    // The selected slot follows the page shown.
    selectedSlot = pageFirst;
    int32_t world = 0, level = 0;
    if (!PageLevel(selectedSlot, &world, &level))
        return;
    // A locked level's page may still show the last picture; it does not start.
    FArcadeEntry* entry = FindLevel(world, level);
    // Uses the same open rule as Refresh: the entry must exist, and a record is needed unless the
    // world is 100.
    if (!entry || (world != 100 && !FindPuzzleRecord(world, level)))
        return;
    FProfile* profile = CurrentProfile();
    if (InPuzzleMode() && profile) {
        // The page is saved only in puzzle mode, before the level starts.
        profile->SetPuzzlePage(selectedSlot);
        profile->Save();
    }
    // The entry's own world and level are started.
    StartLevel(entry->world, entry->level);
    OpenScreen(FDialogFiles::kGameDialog);
}
