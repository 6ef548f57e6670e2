// The dialog browser and the level loader over the real application and a
// scratch copy of the bundled data.
#include "tests/game/screens/FrontScreenKit.h"

#include "engine/ui/CKEMUIListBox.h"
#include "game/FLevelSettings.h"
#include "game/FFormHolderBase.h"
#include "game/FModelParams.h"
#include "game/FShapeTable.h"
#include "game/FTaskBase.h"
#include "game/FTimeTask.h"
#include "game/screens/FAllDlg.h"
#include "game/screens/FLoadLevelDlg.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <typeinfo>
#include <vector>

using fronttest::FrontScreens;

namespace {

const int32_t kEscape = 1;

class FDeveloperScreens : public FrontScreens {
protected:
    void SetUp() override
    {
        // A minimal dialog file written into the scratch dialog folder; it is both the base screen
        // and a file the browser must list and open.
        std::ofstream("media/dialogs/stand_in.xml")
            << "<class classname=\"CKEMUIDialog\" name=\"StandIn\" width=\"800\" height=\"600\"/>";
        Open("stand_in.xml");
    }
    std::vector<std::string> Rows(CKEMUIDialog* dialog, const char* list)
    {
        std::vector<std::string> rows;
        // Assumes the child is a list box; when no child has that name, the loop's box check
        // yields an empty vector instead of crashing.
        auto* box = static_cast<CKEMUIListBox*>(dialog->FindChild(list));
        for (int32_t i = 0; box && i < box->GetItemCount(); ++i)
            rows.push_back(box->GetItem(i)->text);
        return rows;
    }
    // Binary mode keeps the text byte for byte, with no line-ending translation, so the loader
    // sees exactly the blanks and newlines given.
    void WriteLevels(const char* text) { std::ofstream("levelsToLoad.txt", std::ios::binary) << text; }
};

} // namespace

TEST_F(FDeveloperScreens, TheBrowserListsEveryEntryOfTheDialogFolder)
{
    std::filesystem::create_directory("media/dialogs/drafts");
    CKEMUIDialog* browser = Open("all_dialogs.xml");
    ASSERT_NE(dynamic_cast<FAllDlg*>(browser), nullptr);
    const std::vector<std::string> rows = Rows(browser, "dlgs");
    size_t files = 0;
    // directory_iterator never yields "." or "..", while the browser lists both, hence the
    // expected size of files + 2.
    for (const auto& entry : std::filesystem::directory_iterator("media/dialogs"))
        ++files, (void)entry;
    EXPECT_EQ(rows.size(), files + 2);
    for (const char* name : {".", "..", "drafts", "profile_dialog.xml", "all_dialogs.xml", "ui_default.xml"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), name), rows.end()) << name;
}

TEST_F(FDeveloperScreens, ADoubleClickInsideTheBrowsersListOpensTheSelectedFileAndOutsideNothing)
{
    CKEMUIDialog* browser = Open("all_dialogs.xml");
    ASSERT_NE(browser, nullptr);
    auto* list = static_cast<CKEMUIListBox*>(browser->FindChild("dlgs"));
    const std::vector<std::string> rows = Rows(browser, "dlgs");
    // When "stand_in.xml" is absent, find returns end and row equals the size, so the ASSERT_LT
    // below stops the test.
    const int32_t row = (int32_t)(std::find(rows.begin(), rows.end(), "stand_in.xml") - rows.begin());
    ASSERT_LT(row, (int32_t)rows.size());
    list->SetSelection(row);

    CKEMRect r;
    list->GetScreenRect(r);
    // Three pixels left of and below the list box: the notification is still handled (returns 1),
    // but no file opens and the browser stays on top.
    MouseAt(r.left - 3, r.bottom + 3);
    CKEMUINotifyDoubleClick outside(list);
    EXPECT_EQ(browser->Notify(&outside), 1);
    Steps(2);
    EXPECT_EQ(Top(), browser);

    MouseAt(r.left + 3, r.top + 3);
    CKEMUINotifyDoubleClick inside(list);
    browser->Notify(&inside);
    Steps(2);
    EXPECT_EQ(TopName(), "StandIn");
    EXPECT_EQ(UI().GetStackSize(), 3);
}

TEST_F(FDeveloperScreens, EscapeAndOkCloseTheBrowser)
{
    // The same check runs once with Escape and once with OK, each on a freshly opened browser.
    for (bool escape : {true, false}) {
        CKEMUIDialog* browser = Open("all_dialogs.xml");
        ASSERT_NE(browser, nullptr);
        if (escape)
            Key(kEscape);
        else
            Press(browser, "ok");
        Steps(2);
        EXPECT_EQ(TopName(), "StandIn");
    }
}

TEST_F(FDeveloperScreens, TheBrowsersNavigationButtonReachesTheLevelLoader)
{
    CKEMUIDialog* browser = Open("all_dialogs.xml");
    ASSERT_NE(browser, nullptr);
    // The button's event string is the dialog file it leads to, and opening that file must produce
    // the level loader's class.
    EXPECT_STREQ(browser->FindChild("level_loader")->GetEvent(), "load_level_dialog.xml");
    EXPECT_NE(dynamic_cast<FLoadLevelDlg*>(Open(browser->FindChild("level_loader")->GetEvent())), nullptr);
}

TEST_F(FDeveloperScreens, LevelListTrimsBlanksSkipsEmptyLinesAndRefreshRereadsSelectingTheFirstRow)
{
    // Spaces around a path are trimmed and blank or space-only lines dropped, but the tab before
    // the last path stays in its row, as the expectation below shows.
    WriteLevels("  media\\quest\\w1l1  \n\n   \nmedia\\quest\\w1l2\n\tmedia\\quest\\p1");
    CKEMUIDialog* loader = Open("load_level_dialog.xml");
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(Rows(loader, "levels"),
              (std::vector<std::string>{"media\\quest\\w1l1", "media\\quest\\w1l2", "\tmedia\\quest\\p1"}));
    auto* list = static_cast<CKEMUIListBox*>(loader->FindChild("levels"));
    EXPECT_EQ(list->GetSelection(), 0);
    list->SetSelection(2);

    // Row 2 was selected; the refresh rereads the rewritten file and puts the selection back on
    // row 0.
    WriteLevels("media\\quest\\w2l1\nmedia\\quest\\w3l1\n");
    Press(loader, "refresh");
    EXPECT_EQ(Rows(loader, "levels"), (std::vector<std::string>{"media\\quest\\w2l1", "media\\quest\\w3l1"}));
    EXPECT_EQ(list->GetSelection(), 0);
}

TEST_F(FDeveloperScreens, WithoutTheLevelFileTheListIsEmptyAndOkDoesNothing)
{
    // With no level file the list is empty, so OK has nothing to load: no level starts and the
    // loader stays on top.
    std::filesystem::remove("levelsToLoad.txt");
    CKEMUIDialog* loader = Open("load_level_dialog.xml");
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(Rows(loader, "levels").empty());
    Press(loader, "ok");
    Steps(2);
    EXPECT_EQ(app->GetLevel(), nullptr);
    EXPECT_EQ(Top(), loader);
}

TEST_F(FDeveloperScreens, AFailedLoadKeepsTheBoardCountWithOneTimeTaskAndTheFirstShape)
{
    // A path with no level behind it; the model count is set to 2 first so the test can see that
    // the failed load leaves it alone.
    WriteLevels("media\\quest\\no_such_level\n");
    FLevelSettings* settings = app->GetLevelSettings();
    settings->SetModelCount(2);
    CKEMUIDialog* loader = Open("load_level_dialog.xml");
    ASSERT_NE(loader, nullptr);
    Press(loader, "ok");
    Steps(2);
    EXPECT_EQ(app->GetLevel(), nullptr);
    EXPECT_EQ(Top(), loader);
    EXPECT_EQ(settings->GetModelCount(), 2);
    ASSERT_EQ(settings->GetTasks().size(), 1u);
    // After the failure the tasks are exactly one time task, and model 0 uses shape 0 with a form
    // holder matching the shape table's first entry by name and dynamic type.
    EXPECT_NE(dynamic_cast<FTimeTask*>(settings->GetTasks()[0]), nullptr);
    EXPECT_EQ(settings->GetModel(0)->shapeIndex, 0);
    ASSERT_NE(settings->GetModel(0)->GetFormHolder(), nullptr);
    EXPECT_EQ(settings->GetModel(0)->GetFormHolder()->GetName(), FShapeTable::Get(0)->GetName());
    EXPECT_EQ(typeid(*settings->GetModel(0)->GetFormHolder()), typeid(*FShapeTable::Get(0)));
}

TEST_F(FDeveloperScreens, OkStartsTheSelectedLevelInTheCurrentMode)
{
    WriteLevels("media\\quest\\w1l1\n");
    // Arcade mode is set before OK; the level exists right after the press, with no stepping, and
    // the mode stays arcade.
    app->SetGameMode(Brevant::MODE_ARCADE);
    CKEMUIDialog* loader = Open("load_level_dialog.xml");
    ASSERT_NE(loader, nullptr);
    Press(loader, "ok");
    ASSERT_NE(app->GetLevel(), nullptr);
    EXPECT_EQ(app->GetGameMode(), Brevant::MODE_ARCADE);
}
