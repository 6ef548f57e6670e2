/*
 * Fills a tester's level list from a text file, starts the chosen level through the app's level
 * settings, opens the game screen, and draws the last score over the dialog.
 */
#include "game/screens/FLoadLevelDlg.h"

#include "engine/CKEMFont.h"
#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUIListBox.h"
#include "game/Brevant.h"
#include "game/FDialogFiles.h"
#include "game/FGameText.h"
#include "game/FModelParams.h"
#include "game/FShapeTable.h"
#include "game/FTimeTask.h"
#include "game/screens/FScreenUtil.h"
#include "platform/win32/RegularFile.h"

#include <new>
#include <sstream>
#include <string>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FLoadLevelDlg, "FLoadLevelDlg", CKEMUI_KIND_DIALOG);

namespace {

// A list of level names a developer keeps by hand.
constexpr uint64_t kMaxListBytes = 1u << 20;

} // namespace

FLoadLevelDlg::FLoadLevelDlg(CKEMUIControl* parent) : FScreen(parent), levelList(nullptr), unused(-1) {}

int32_t FLoadLevelDlg::OnLoaded()
{
    FillList();
    return 0;
}

void FLoadLevelDlg::FillList()
{
    levelList = dynamic_cast<CKEMUIListBox*>(FindChild("levels"));
    if (!levelList)
        return;
    // The list is cleared first, so a refresh replaces the rows instead of appending to them.
    levelList->Clear();
    // Only a regular file: a pipe of that name would hold the game in the open.
    std::string text;
    ReadRegularFile("levelsToLoad.txt", kMaxListBytes, text);
    std::istringstream file(text);
    std::string line;
    while (std::getline(file, line)) {
        TrimSpaces(line);
        if (!line.empty())
            levelList->AddItem(line.c_str(), 0);
    }
    // Row 0 is selected even when the file gave no rows.
    levelList->SetSelection(0);
}

int32_t FLoadLevelDlg::OnPressed(CKEMUIMessage* message)
{
    const std::string_view event = SenderEvent(message);
    // An "ok" with no list or no selected row does nothing; every press is answered as handled.
    if (event == "ok") {
        if (const CKEMUIListBoxItem* row = levelList ? levelList->GetSelectedItem() : nullptr)
            StartLevel(row->text);
    } else if (event == "refresh") {
        FillList();
    }
    return 1;
}

void FLoadLevelDlg::StartLevel(const char* name)
{
    Brevant* app = App();
    if (!app)
        return;
    FLevelSettings* settings = app->GetLevelSettings();
    // The board count is read before loading, so the default below can restore it after Reset.
    const int32_t boards = settings->GetModelCount();
    if (settings->Load(name, app->GetColorGroups())) {
        // Only a successful load starts play and opens the game screen; on failure the settings
        // are rewritten, but nothing starts.
        app->StartLevel();
        OpenScreen(FDialogFiles::kGameDialog);
        return;
    }
    // A playable default in place of the level that did not load: one time task, the boards as before.
    settings->Reset();
    settings->ClearTasks();
    settings->GetTasks().push_back(new FTimeTask());
    settings->SetModelCount(boards);
    if (FModelParams* board = settings->GetModel(0)) {
        board->shapeIndex = 0;
        board->SetFormHolder(FShapeTable::Get(0));
    }
}

int32_t FLoadLevelDlg::OnRedraw(CKEMUIMessage* message)
{
    CKEMUIDialog::OnRedraw(message);
    if (!g_pResourceManager)
        return 0;
    int32_t fontId = -1;
    g_pResourceManager->LoadFont("arial_black_16.fnt", &fontId);
    if (CKEMFont* font = g_pResourceManager->GetFont(fontId)) {
        font->SetAlignment(1);
        Brevant* app = App();
        std::string text;
        // The score shown is 0 when there is no app.
        FormatGameString(&text, "last_score_p", std::to_string(app ? app->GetShared().lastScore : 0).c_str());
        font->DrawText(250, 450, 0xFFFF0000, 0, 1.0f, "%s", text.c_str());
    }
    return 0;
}
