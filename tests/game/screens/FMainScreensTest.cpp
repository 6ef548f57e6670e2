// The loading screen's timing and the main menu's buttons and entries, over the
// real application and dialog files (no window: what they draw is checked in the
// Display suites and end to end).
#include "tests/game/screens/FrontScreenKit.h"

#include "engine/CKEMResourceLoader.h"
#include "engine/ui/CKEMUIButton.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/FGameText.h"
#include "game/FProfile.h"
#include "game/screens/FLoadingDlg.h"
#include "game/screens/FMainDlg.h"
#include "platform/win32/TestHooks.h"
#include "tests/game/RecordingSound.h"

#include <fstream>
#include <string>

using fronttest::FrontScreens;

namespace {

// Profile flag index that the quest-button test reads: a new profile has it nonzero, and setting
// it to 0 makes a refreshed menu stop pulsing.
const int32_t kStoryFlag = 24;
// A frame of a sixteenth of a second: within the main loop's longest frame, and exact in a float.
constexpr float kSixteenth = 0.0625f;

class FMainScreens : public FrontScreens {
protected:
    // Counts every stack entry whose dynamic_cast to FMainDlg succeeds, so the tests can tell "no
    // menu" from "one menu" from a duplicate.
    int MenusOnStack()
    {
        int n = 0;
        for (int32_t i = 0; i < UI().GetStackSize(); ++i)
            n += dynamic_cast<FMainDlg*>(UI().GetStackDialog(i)) != nullptr;
        return n;
    }
    // Opens the menu over a stand-in (the create screen it may open is left on top).
    FMainDlg* OpenMenu()
    {
        std::ofstream("media/dialogs/stand_in.xml")
            << "<class classname=\"CKEMUIDialog\" name=\"StandIn\" width=\"800\" height=\"600\"/>";
        Open("stand_in.xml");
        // Null if main_dialog.xml does not build an FMainDlg, so every caller asserts on the
        // result.
        auto* menu = dynamic_cast<FMainDlg*>(Open("main_dialog.xml"));
        // One update lets the menu act on the profile state; without a profile, the create screen
        // is on top after this step.
        Steps(1);
        return menu;
    }
    // True only for a control that is both visible and enabled; a missing name fails the test with
    // that name but returns false instead of dereferencing null.
    bool Shown(CKEMUIDialog* dialog, const char* name)
    {
        CKEMUIControl* control = dialog->FindChild(name);
        EXPECT_NE(control, nullptr) << name;
        return control && control->IsVisible() && control->IsEnabled();
    }
    RecordingSound sound;
};

} // namespace

// The loop advances by quarter seconds until the age first reaches 9 s, with the 0.01 margin
// absorbing float drift; there, neither the menu nor the sound may have appeared yet. After the
// next quarter second and one more update, both appear once, and 80 more frames (5 s) must not
// repeat either.
TEST_F(FMainScreens, LoadingDoneEarlyOpensTheMenuOnceAt9Point25Seconds)
{
    app->SetLogosCompleted(1);
    auto* loading = dynamic_cast<FLoadingDlg*>(Open("loading_dialog.xml"));
    ASSERT_NE(loading, nullptr);
    Steps(2, kSixteenth);
    ASSERT_TRUE(app->IsLoaded());
    while (loading->GetAge() < 9.0f - 0.01f)
        Steps(4, kSixteenth);
    EXPECT_EQ(MenusOnStack(), 0);
    EXPECT_EQ(sound.Count("loading_complete"), 0);
    Steps(4, kSixteenth); // 9.25 s
    Step(kSixteenth);
    EXPECT_EQ(MenusOnStack(), 1);
    EXPECT_EQ(sound.Count("loading_complete"), 1);
    Steps(80, kSixteenth);
    EXPECT_EQ(MenusOnStack(), 1);
    EXPECT_EQ(sound.Count("loading_complete"), 1);
}

TEST_F(FMainScreens, LoadingDoneLateOpensTheMenuInTheFirstUpdateAfterIt)
{
    // A preload list that takes 240 frames: loading ends at 15 s, long after the menu's 9.25 s.
    for (int i = 0; i < 240; ++i)
        app->GetLoader().Add(new CKEMResource());
    auto* loading = dynamic_cast<FLoadingDlg*>(Open("loading_dialog.xml"));
    ASSERT_NE(loading, nullptr);
    // Stops once the loader is nearly done: the dialog's age is already past the menu's time, yet
    // no menu may open before loading ends.
    while (app->GetLoader().GetProgress() < 0.99f)
        Step(kSixteenth);
    EXPECT_GT(loading->GetAge(), 9.25f);
    EXPECT_FALSE(app->IsLoaded());
    EXPECT_EQ(MenusOnStack(), 0);
    while (!app->IsLoaded())
        Step(kSixteenth);
    // The update after loading ends marks the menu opened; the two further steps let it reach the
    // stack.
    Step(kSixteenth);
    EXPECT_TRUE(loading->IsMenuOpened());
    Steps(2, kSixteenth);
    EXPECT_EQ(MenusOnStack(), 1);
}

TEST_F(FMainScreens, ContinueOpensTheMenuOnlyOnce)
{
    app->SetLogosCompleted(1);
    auto* loading = dynamic_cast<FLoadingDlg*>(Open("loading_dialog.xml"));
    ASSERT_NE(loading, nullptr);
    // A parentless button whose only role is to carry the "continue" event into Notify.
    CKEMUIButton continueButton(nullptr);
    continueButton.SetEvent("continue");
    CKEMUINotifyPressed pressed(&continueButton);
    loading->Notify(&pressed);
    // 240 sixteenths is 15 s, well past the timed opening, so a second menu from the timer would
    // be counted here.
    Steps(240, kSixteenth);
    EXPECT_EQ(MenusOnStack(), 1);
}

TEST_F(FMainScreens, WithoutAProfileTheMenuNamesNoneAsksForOneAndStartQuestDoesNothing)
{
    FMainDlg* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(static_cast<CKEMUIStatic*>(menu->FindChild("val_profile"))->GetText(), "no player chosen");
    EXPECT_EQ(TopName(), "ProfileCreateDlg");
    // The stack size is saved so that a quest press that opens any screen would show up as growth.
    const int32_t stack = UI().GetStackSize();
    Press(menu, "quest");
    Steps(2);
    EXPECT_EQ(UI().GetStackSize(), stack);
    EXPECT_EQ(app->GetGameMode(), Brevant::MODE_NONE);
    EXPECT_EQ(menu->GetPulseControl(), nullptr);
}

TEST_F(FMainScreens, TheMenuShowsTheCurrentPlayersName)
{
    app->CreateProfile("Ann");
    FMainDlg* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    auto* name = static_cast<CKEMUIStatic*>(menu->FindChild("val_profile"));
    EXPECT_STREQ(name->GetText(), "Ann");
    EXPECT_FLOAT_EQ(name->GetTextScale(), 0.8f);
    EXPECT_EQ(Top(), menu);
}

TEST_F(FMainScreens, QuitEndsTheProgram)
{
    app->CreateProfile("Ann");
    FMainDlg* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(app->QuitRequested(), 0);
    Press(menu, "quit");
    EXPECT_EQ(app->QuitRequested(), 1);
}

TEST_F(FMainScreens, TheSurveyLinkHandsTheSurveyPageToTheShellOnce)
{
    app->CreateProfile("Ann");
    FMainDlg* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    // Compared against the count before the press, so earlier shell calls do not matter.
    const int before = Win32Hook_ShellExecuteCount();
    Press(menu, "survey_link");
    EXPECT_EQ(Win32Hook_ShellExecuteCount(), before + 1);
    EXPECT_EQ(Win32Hook_LastShellExecute(), std::string("open ") + GetGameString("survey_url"));
}

TEST_F(FMainScreens, PuzzleEntryFollowsTheRecordOfWorldOneLevelFourAndOnlyBig)
{
    const struct {
        bool record, onlyBig, on;
    } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}, {false, true, false}};
    for (const auto& c : cases) {
        std::ofstream("config.ini") << "[params]\nonly_big=" << (c.onlyBig ? 1 : 0) << "\n";
        // A fresh app per case, so each config file is read into a clean application.
        MakeApp();
        ASSERT_TRUE(app->LoadConfig("config.ini"));
        app->CreateProfile("Ann");
        if (c.record)
            app->GetProfile()->AddPuzzleRecord(1, 4, 0);
        FMainDlg* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Shown(menu, "arcade_on"), c.on) << c.record << c.onlyBig;
        EXPECT_EQ(Shown(menu, "arcade_off"), !c.on) << c.record << c.onlyBig;
    }
}

TEST_F(FMainScreens, AwardsEntryIsHiddenUntilThePlayerHasAnAward)
{
    app->CreateProfile("Ann");
    FMainDlg* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->FindChild("highscore")->IsVisible());
    EXPECT_FALSE(menu->FindChild("highscore")->IsEnabled());
    app->GetProfile()->GrantAchievement(0);
    // Covering and uncovering the menu makes it refresh its entries after the award is granted.
    Open("stand_in.xml");
    UI().CloseTo("");
    Steps(3);
    EXPECT_TRUE(Shown(menu, "highscore"));
}

TEST_F(FMainScreens, StartButtonsSetTheGameMode)
{
    const struct {
        const char* button;
        int32_t mode;
    } cases[] = {{"quest", Brevant::MODE_QUEST}, {"arcade", Brevant::MODE_ARCADE}, {"arcade_on", Brevant::MODE_PUZZLE}};
    app->CreateProfile("Ann");
    for (const auto& c : cases) {
        FMainDlg* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        // Reset before each press so that a mode left by the previous case cannot satisfy the
        // check.
        app->SetGameMode(Brevant::MODE_NONE);
        Press(menu, c.button);
        EXPECT_EQ(app->GetGameMode(), c.mode) << c.button;
        // Clears every dialog so the next case opens a fresh menu.
        UI().DestroyDialogs();
    }
}

TEST_F(FMainScreens, TheQuestButtonPulsesUntilTheStoryIsSeenThenStandsAtItsPlace)
{
    app->CreateProfile("Ann");
    ASSERT_NE(app->GetProfile()->GetFlag(kStoryFlag), 0) << "a new profile has not seen the story";
    FMainDlg* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    CKEMUIControl* quest = menu->FindChild("quest");
    ASSERT_EQ(menu->GetPulseControl(), quest);
    // Its place in main_dialog.xml.
    const float x = 290, width = 220;
    // After 0.1 s the left edge has moved, but the centre stays at 290 + 220/2 = 400.
    Steps(1, 0.1f);
    EXPECT_NE(quest->GetX(), x);
    EXPECT_NEAR(quest->GetX() + quest->GetWidth() / 2, x + width / 2, 0.01f) << "it grows about its centre";

    // Clearing the flag and refreshing the menu must stop the pulse and restore the exact place
    // and width.
    app->GetProfile()->SetFlag(kStoryFlag, 0);
    Open("stand_in.xml");
    UI().CloseTo("");
    Steps(3);
    EXPECT_EQ(menu->GetPulseControl(), nullptr);
    EXPECT_FLOAT_EQ(quest->GetX(), x);
    EXPECT_FLOAT_EQ(quest->GetWidth(), width);
}
