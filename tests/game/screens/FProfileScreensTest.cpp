// The profile screens over the real application and dialog files: the new-player
// screen's name rules and keyboard, and the player list's choose, delete and create.
#include "tests/game/screens/FrontScreenKit.h"

#include "engine/ui/CKEMUIEditBox.h"
#include "engine/ui/CKEMUIListBox.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/FProfile.h"
#include "game/screens/FProfileCreateDlg.h"
#include "game/screens/FProfileDlg.h"
#include "platform/win32/NativePath.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using fronttest::FrontScreens;

namespace {

// Key code the tests send as Escape through Key(); the bound-Escape test also passes it with a
// second argument.
const int32_t kEscape = 1;

// Gives the front-screen fixture helpers that open the two profile dialogs by file, reach the name
// box, type into it and read the application's profiles back.
class FProfileScreens : public FrontScreens {
protected:
    // dynamic_cast gives null when the dialog opened is of another class, so each test's ASSERT_NE
    // on the result catches a wrong dialog file.
    FProfileCreateDlg* OpenCreate() { return dynamic_cast<FProfileCreateDlg*>(Open("profile_create_dialog.xml")); }
    FProfileDlg* OpenList() { return dynamic_cast<FProfileDlg*>(Open("profile_dialog.xml")); }
    CKEMUIEditBox* NameBox(CKEMUIDialog* dialog) { return dynamic_cast<CKEMUIEditBox*>(dialog->FindChild("profile")); }
    // Types one character at a time through TypeChar until the terminating null, so an empty
    // string types nothing and each character meets the box's own rules.
    void Type(CKEMUIEditBox* box, const char* text)
    {
        for (const char* c = text; *c; ++c)
            box->TypeChar(*c);
    }
    // Names in the order GetProfiles returns them; the tests compare against ordered vectors, so
    // that order is part of what they check.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const FProfile* p : app->GetProfiles())
            names.push_back(p->GetName());
        return names;
    }
    // Returns "(none)" when no profile is current, so the comparisons never dereference a null
    // profile.
    std::string CurrentName() { return app->GetProfile() ? app->GetProfile()->GetName() : "(none)"; }
    // A player list with these profiles, the one at `current` chosen.
    FProfileDlg* ListOf(std::initializer_list<const char*> names, int32_t current)
    {
        for (const char* name : names)
            app->CreateProfile(name);
        app->SelectProfile(current);
        Open("main_dialog_stand_in.xml");
        return OpenList();
    }
    // The dialog under the list, so that the list can be closed.
    void SetUp() override
    {
        // Written relative to the working directory before each test: an empty 800 x 600 dialog
        // named StandIn, which TopName() reports once the list or the create screen closes onto
        // it.
        std::ofstream("media/dialogs/main_dialog_stand_in.xml")
            << "<class classname=\"CKEMUIDialog\" name=\"StandIn\" width=\"800\" height=\"600\"/>";
    }
};

} // namespace

TEST_F(FProfileScreens, WithoutProfilesCancelIsHiddenOkStandsMidwayAndNothingLeavesTheScreen)
{
    Open("main_dialog_stand_in.xml");
    FProfileCreateDlg* create = OpenCreate();
    ASSERT_NE(create, nullptr);
    CKEMUIControl* cancel = create->FindChild("cancel");
    CKEMUIControl* ok = create->FindChild("ok");
    EXPECT_FALSE(cancel->IsVisible());
    EXPECT_FALSE(cancel->IsEnabled());
    // With cancel hidden, ok is centred between the two button positions: (80 + 270) / 2 = 175.
    EXPECT_FLOAT_EQ(ok->GetX(), (80.0f + 270.0f) / 2);

    // With no profile, Escape and cancel each bring up the invalid-name notification instead of
    // closing the screen.
    Key(kEscape);
    Steps(2);
    EXPECT_EQ(TopName(), "notification_invalid_name");
    UI().CloseTo("");
    Steps(2);
    Press(create, "cancel");
    Steps(2);
    EXPECT_EQ(TopName(), "notification_invalid_name");
    UI().CloseTo("");
    Steps(2);
    EXPECT_EQ(Top(), create);
}

TEST_F(FProfileScreens, WithAProfileCancelAndEscapeCloseTheScreen)
{
    app->CreateProfile("Ann");
    for (bool escape : {false, true}) {
        Open("main_dialog_stand_in.xml");
        FProfileCreateDlg* create = OpenCreate();
        ASSERT_NE(create, nullptr);
        EXPECT_TRUE(create->FindChild("cancel")->IsVisible());
        if (escape)
            Key(kEscape);
        else
            Press(create, "cancel");
        Steps(2);
        EXPECT_EQ(TopName(), "StandIn") << (escape ? "Escape" : "cancel");
    }
}

TEST_F(FProfileScreens, ANameTypedWithBlanksIsStoredWithoutThemWithItsFilesWritten)
{
    FProfileCreateDlg* create = OpenCreate();
    ASSERT_NE(create, nullptr);
    Type(NameBox(create), "  Ann  ");
    Press(create, "ok");
    Steps(2);
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(CurrentName(), "Ann");
    EXPECT_TRUE(std::filesystem::exists(NativePath(app->GetProfile()->GetPath()))) << app->GetProfile()->GetPath();
    // The list is saved before MakeApp rebuilds the application, so the second check reads the
    // name back from the profile list file.
    app->SaveProfiles();
    MakeApp();
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"}) << "the profile list file names it";
}

TEST_F(FProfileScreens, BlankAndDuplicateNamesAreRefusedAndTheTextStays)
{
    app->CreateProfile("Ann");
    // The duplicate check ignores case and surrounding blanks: "aNN" and " ANN " are both refused
    // against "Ann".
    const struct {
        const char* typed;
        const char* notification;
    } cases[] = {
        {"", "notification_invalid_name"},
        {"    ", "notification_invalid_name"},
        {"aNN", "notification_dublicate_name"},
        {" ANN ", "notification_dublicate_name"},
    };
    for (const auto& c : cases) {
        FProfileCreateDlg* create = OpenCreate();
        ASSERT_NE(create, nullptr);
        Type(NameBox(create), c.typed);
        // Enter in the box confirms as "ok" does.
        CKEMUINotifyEditStrConfirm enter(NameBox(create));
        create->Notify(&enter);
        Steps(2);
        EXPECT_EQ(TopName(), c.notification) << "'" << c.typed << "'";
        EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
        EXPECT_STREQ(NameBox(create)->GetText(), c.typed);
        // Clears the notification and the create screen so each case starts from an empty dialog
        // stack.
        UI().DestroyDialogs();
    }
}

TEST_F(FProfileScreens, ShiftGivesCapitalsUntilPressedAgainAndTheSpaceKeyTypesABlankEitherWay)
{
    FProfileCreateDlg* create = OpenCreate();
    ASSERT_NE(create, nullptr);
    auto keyText = [&](const char* name) {
        return std::string(static_cast<CKEMUIStatic*>(create->FindChild(name))->GetText());
    };
    // Trace: "a", space gives "a ", shift on makes "BO", space, shift off, "c" gives "a BO c",
    // back removes "c", and "d" ends in "a BO d".
    for (const char* key : {"a", "space", "sh", "b", "o", "space", "sh", "c", "back", "d"})
        Press(create, key);
    EXPECT_STREQ(NameBox(create)->GetText(), "a BO d");
    EXPECT_EQ(keyText("q"), "q");
    // Shift pressed again turns capitals on, and the key labels show it as upper case.
    Press(create, "sh");
    for (const char* key : {"q", "w", "m", "a"})
        EXPECT_EQ(keyText(key), std::string(1, (char)toupper(key[0])));
    EXPECT_EQ(create->IsShiftOn(), 1);
}

TEST_F(FProfileScreens, TheNameBoxKeepsTheFocus)
{
    FProfileCreateDlg* create = OpenCreate();
    ASSERT_NE(create, nullptr);
    // Focus moved to ok returns to the name box within one step.
    create->FindChild("ok")->SetFocus();
    Steps(1);
    EXPECT_TRUE(NameBox(create)->HasFocus());
}

TEST_F(FProfileScreens, CreateOpensTheNewPlayerScreenUntilThereAreEight)
{
    // Creates profiles P0, P1, … only up to `count`, so the second pass adds one; at eight, create
    // shows notification_delete_nick instead of the new-player screen.
    for (int count : {7, 8}) {
        UI().DestroyDialogs();
        while ((int)app->GetProfiles().size() < count)
            app->CreateProfile(("P" + std::to_string(app->GetProfiles().size())).c_str());
        FProfileDlg* list = OpenList();
        ASSERT_NE(list, nullptr);
        Press(list, "create");
        Steps(2);
        EXPECT_EQ(TopName(), count < 8 ? "ProfileCreateDlg" : "notification_delete_nick") << count;
    }
}

TEST_F(FProfileScreens, TheListShowsEveryProfileWithTheCurrentOneSelected)
{
    FProfileDlg* list = ListOf({"Ann", "Bob", "Cid"}, 1);
    ASSERT_NE(list, nullptr);
    auto* rows = static_cast<CKEMUIListBox*>(list->FindChild("profiles"));
    ASSERT_EQ(rows->GetItemCount(), 3);
    EXPECT_STREQ(rows->GetItem(2)->text, "Cid");
    EXPECT_EQ(list->GetSelection(), 1);
    Press(list, "ok");
    Steps(2);
    EXPECT_EQ(CurrentName(), "Bob");
    EXPECT_EQ(TopName(), "StandIn");
}

TEST_F(FProfileScreens, DeletingTheCurrentProfileMakesTheNewSelectionCurrent)
{
    FProfileDlg* list = ListOf({"Ann", "Bob", "Cid"}, 2);
    ASSERT_NE(list, nullptr);
    // The file path is taken before the delete, while the current profile still exists.
    const std::string file = NativePath(app->GetProfile()->GetPath());
    Press(list, "delete");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_FALSE(std::filesystem::exists(file));
    // With "Cid" at index 2 deleted, the selection moves to index 1 and "Bob" becomes current.
    EXPECT_EQ(list->GetSelection(), 1);
    EXPECT_EQ(CurrentName(), "Bob");
}

TEST_F(FProfileScreens, DeletingTheOnlyProfileOpensTheNewPlayerScreenAtTheNextActivation)
{
    FProfileDlg* list = ListOf({"Ann"}, 0);
    ASSERT_NE(list, nullptr);
    Press(list, "delete");
    Steps(2);
    EXPECT_EQ(app->GetProfile(), nullptr);
    EXPECT_EQ(Top(), list) << "nothing opens at once";
    // The new-player screen appears only after another dialog opens and closes, not at the delete
    // itself.
    Open("main_dialog_stand_in.xml");
    UI().CloseTo("");
    Steps(3);
    EXPECT_EQ(TopName(), "ProfileCreateDlg");
}

TEST_F(FProfileScreens, ADoubleClickChoosesOnlyInsideTheList)
{
    FProfileDlg* list = ListOf({"Ann", "Bob"}, 0);
    ASSERT_NE(list, nullptr);
    CKEMUIControl* rows = list->FindChild("profiles");
    // Row 1 is selected first, so a double click that chooses would make "Bob" current.
    CKEMUINotifySelChanged select(rows, 1);
    list->Notify(&select);

    CKEMRect r;
    rows->GetScreenRect(r);
    // Five pixels right of the list: the notification counts as handled (returns 1) but chooses
    // nothing and leaves the list open.
    MouseAt(r.right + 5, r.top + 5);
    CKEMUINotifyDoubleClick outside(rows);
    EXPECT_EQ(list->Notify(&outside), 1);
    Steps(2);
    EXPECT_EQ(CurrentName(), "Ann");
    EXPECT_EQ(Top(), list);

    MouseAt(r.left + 5, r.top + 5);
    CKEMUINotifyDoubleClick inside(rows);
    list->Notify(&inside);
    Steps(2);
    EXPECT_EQ(CurrentName(), "Bob");
    EXPECT_EQ(TopName(), "StandIn");
}

TEST_F(FProfileScreens, EscapeClosesTheListButABoundEscapeDoesNot)
{
    FProfileDlg* list = ListOf({"Ann"}, 0);
    ASSERT_NE(list, nullptr);
    // Escape sent with 7 as its second argument leaves the list open; plain Escape closes it to
    // StandIn.
    Key(kEscape, 7);
    Steps(2);
    EXPECT_EQ(Top(), list);
    Key(kEscape);
    Steps(2);
    EXPECT_EQ(TopName(), "StandIn");
}
