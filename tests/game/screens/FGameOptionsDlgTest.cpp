// The options screens in the play harness: the switches and their texts, the
// volume bars (applied in the frame they move, written to the profile file
// when the screen stops being drawn, never before the first activation),
// continue, restart and the confirmations' targets.
#include "tests/game/screens/PlayTestSupport.h"

#include "engine/FIniFile.h"
#include "engine/ui/CKEMUIScrollBar.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/screens/FGameDlg.h"
#include "game/screens/FGameOptionsDlg.h"
#include "game/screens/FOptionsDlg.h"
#include "platform/win32/NativePath.h"

namespace {

// Fixture for the options tests, built on the play harness. Its helpers read back what the options
// dialogs change: label texts, bar values and the config file on disk. game holds the game dialog,
// and only OptionsOverLevel sets it.
struct OptionsScreens : PlayTest {
    OptionsScreens()
    {
        // A "config.ini" of the test's own: the switches are written back into it.
        ScratchFolder::Write((work / "config.ini").string(), "[params]\nlogging=false\n");
    }
    // A quest level under the game dialog with the quest options over it.
    CKEMUIDialog* OptionsOverLevel()
    {
        // The quest options need a player, a quiet level and the game dialog. The level is played
        // until idle before the game dialog's "show_options" button is pressed.
        Player(2, 1);
        QuietLevel();
        game = dynamic_cast<FGameDlg*>(StartUnderGameDialog());
        EXPECT_NE(game, nullptr);
        PlayUntilIdle();
        Press(game, "show_options");
        // One step is needed before the pushed options are the top of the stack.
        Step();
        EXPECT_EQ(TopName(), "GameOptionsDlg");
        return Top();
    }
    CKEMUIDialog* Open(const char* file)
    {
        CKEMUIDialog* dlg = nullptr;
        // The dialog is shown with no owner, and ShowDialog fills dlg. The step that follows lets
        // it be pushed before tests read its controls.
        UI().ShowDialog(file, nullptr, 0, nullptr, &dlg);
        Step();
        return dlg;
    }
    std::string Text(CKEMUIControl* dlg, const char* name)
    {
        auto* label = dynamic_cast<CKEMUIStatic*>(dlg->FindChild(name));
        // "(none)" is returned when the control is missing or is not a static, so comparing it
        // with a real game string fails instead of crashing.
        return label ? label->GetText() : "(none)";
    }
    std::string ConfigValue(const char* key)
    {
        FIniFile ini;
        // The file is read again from disk on every call, so a test sees only what the dialog has
        // written back. Before that, the file holds just logging=false, and any other key reads
        // "(missing)".
        ini.Load("config.ini");
        return ini.GetString("params", key, "(missing)");
    }
    CKEMUIHScrollBar* Bar(CKEMUIControl* dlg, const char* name)
    {
        // Null when the name is missing or the control is not a horizontal bar.
        return dynamic_cast<CKEMUIHScrollBar*>(dlg->FindChild(name));
    }
    FGameDlg* game = nullptr;
};

// One switch: its control name, the game-string keys of its on and off texts, and the config key
// it writes. In every case below the config key is the same as the on-text key.
struct SwitchCase {
    const char* control;
    const char* on;
    const char* off;
    const char* key;
};
class OptionSwitches : public OptionsScreens, public ::testing::WithParamInterface<SwitchCase> {};

// Starting from on, the first press must show the off text and write "false", and the second must
// restore the on text and write "true". The key was absent from the fixture's file, so each value
// proves a write by the press.
TEST_P(OptionSwitches, FlipTheSettingShowItsNewStateAndWriteItBack)
{
    const SwitchCase& c = GetParam();
    CKEMUIDialog* options = OptionsOverLevel();
    // Activation showed the state in force.
    EXPECT_EQ(Text(options, c.control), GetGameString(c.on));
    Press(options, c.control);
    EXPECT_EQ(Text(options, c.control), GetGameString(c.off));
    EXPECT_EQ(ConfigValue(c.key), "false");
    Press(options, c.control);
    EXPECT_EQ(Text(options, c.control), GetGameString(c.on));
    EXPECT_EQ(ConfigValue(c.key), "true");
}

// The name generator uses the control name, so the cases run as smooth, anim, sound and music.
INSTANTIATE_TEST_SUITE_P(Settings, OptionSwitches,
                         ::testing::Values(SwitchCase{"smooth", "smooth_on", "smooth_off", "smooth_on"},
                                           SwitchCase{"anim", "anim_on", "anim_off", "anim_on"},
                                           SwitchCase{"sound", "sound_on", "sound_off", "sound_on"},
                                           SwitchCase{"music", "music_on", "music_off", "music_on"}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.control); });

TEST_F(OptionsScreens, SoundOffSilencesTheMixer)
{
    CKEMUIDialog* options = OptionsOverLevel();
    Press(options, "sound");
    // The sound switch starts on, so one press turns it off and the mixer's sound volume must drop
    // to 0 at once.
    EXPECT_FLOAT_EQ(Mixer().soundVolume, 0.0f);
}

TEST_F(OptionsScreens, ScreenToggleAsksForTheSwitchAndNamesTheModeSwitchedTo)
{
    CKEMUIDialog* options = OptionsOverLevel();
    // fullScreen stands for the device's mode, and each step redraws the switch text from it.
    screen.fullScreen = 0;
    Step();
    EXPECT_EQ(Text(options, "fullscreen"), GetGameString("screen_off"));
    Press(options, "fullscreen");
    EXPECT_EQ(Text(options, "fullscreen"), GetGameString("screen_on"));
    // The next update shows the device's mode again: the switch itself happens in the frame loop.
    Step();
    EXPECT_EQ(Text(options, "fullscreen"), GetGameString("screen_off"));
    screen.fullScreen = 1;
    Step();
    // Once the device really reports full screen, the text agrees with the press.
    EXPECT_EQ(Text(options, "fullscreen"), GetGameString("screen_on"));
}

TEST_F(OptionsScreens, TheSoundBarAt35ReachesProfileAndMixerInThatFrameAndTheFileWhenTheScreenCloses)
{
    CKEMUIDialog* options = OptionsOverLevel();
    FProfile* profile = app->GetProfile();
    // The profile file is removed first, so its existence later proves it was written on close.
    std::filesystem::remove(NativePath(profile->GetPath()));
    // Bars run from 0 to 100 and the profile stores a fraction: 35 becomes 0.35 and 80 becomes
    // 0.8, in the same step.
    Bar(options, "hsound")->SetValue(35.0f);
    Step();
    EXPECT_FLOAT_EQ(profile->GetSoundVolume(), 0.35f);
    EXPECT_FLOAT_EQ(Mixer().soundVolume, 0.35f);
    Bar(options, "hmusic")->SetValue(80.0f);
    Step();
    EXPECT_FLOAT_EQ(profile->GetMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(Mixer().musicVolume, 0.8f);
    // Both volumes are applied, yet the file is still not written while the screen is drawn.
    EXPECT_FALSE(std::filesystem::exists(NativePath(profile->GetPath())));

    Press(options, "continue");
    // Two steps let the options leave the stack, and leaving is what writes the file.
    Steps(2);
    ASSERT_TRUE(std::filesystem::exists(NativePath(profile->GetPath())));
    // A separate profile loaded from the same path shows what is on disk, not what is in memory.
    FProfile reread;
    reread.SetPath(profile->GetPath());
    reread.Load();
    EXPECT_FLOAT_EQ(reread.GetSoundVolume(), 0.35f);
    EXPECT_FLOAT_EQ(reread.GetMusicVolume(), 0.8f);
}

TEST_F(OptionsScreens, NoVolumeIsWrittenBeforeTheFirstActivation)
{
    // The profile's 0.6 and the current mixer volume are the values that must survive the early
    // update.
    Player(1, 1)->SetSoundVolume(0.6f);
    const float mixer = Mixer().soundVolume;
    // Loaded and queued, not yet active: its bars stand at 0.
    CKEMUIDialog* opened = nullptr;
    // The third argument 1 is the form the help test describes as opening with a transition. Here
    // it leaves the dialog loaded but not yet active.
    UI().ShowDialog("gameoptions_zen_dialog.xml", nullptr, 1, nullptr, &opened);
    auto* dlg = dynamic_cast<FGameOptionsDlg*>(opened);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FLOAT_EQ(Bar(dlg, "hsound")->GetValue(), 0.0f);
    // A single update is handed to the dialog directly, before any step. The bars' 0 must not
    // reach the profile or the mixer, and IsVolumesReady stays 0.
    CKEMUIUpdate update(kStep);
    dlg->HandleMessage(&update);
    EXPECT_FLOAT_EQ(app->GetProfile()->GetSoundVolume(), 0.6f);
    EXPECT_FLOAT_EQ(Mixer().soundVolume, mixer);
    EXPECT_EQ(dlg->IsVolumesReady(), 0);
    // Activated, the bars show the profile and the updates change nothing.
    Steps(2);
    EXPECT_EQ(dlg->IsVolumesReady(), 1);
    // After activation the bar shows the profile's 0.6 as 60.
    EXPECT_FLOAT_EQ(Bar(dlg, "hsound")->GetValue(), 60.0f);
    EXPECT_FLOAT_EQ(app->GetProfile()->GetSoundVolume(), 0.6f);
}

TEST_F(OptionsScreens, ContinueUnpausesAndClosesInOnePress)
{
    CKEMUIDialog* options = OptionsOverLevel();
    ASSERT_TRUE(app->IsPaused());
    // The guard is set by hand so the test can show that the continue press clears it.
    app->GetShared().optionsGuard = 1;
    Press(options, "continue");
    EXPECT_FALSE(app->IsPaused());
    EXPECT_EQ(app->GetShared().optionsGuard, 0);
    const float clock = Level()->GetClock();
    Step();
    EXPECT_EQ(TopName(), "GameDlg");
    // The level clock grows only if the step ran the level, which proves the pause is over.
    EXPECT_GT(Level()->GetClock(), clock); // the level runs again
}

TEST_F(OptionsScreens, AConfirmationForBackClosesTheTopOnlyAndOneForTheMainMenuClosesDownToIt)
{
    CKEMUIDialog* options = OptionsOverLevel();
    // The restart question lies over the options; its "yes" for "back" closes the top only.
    UI().ShowDialog("confirm_restart.xml", options, 0, nullptr, nullptr);
    Step();
    // The depth is taken with the restart question on top of the options.
    const int32_t depth = UI().GetStackSize();
    // The word after "confirm_yes:" names the target. "back" closes one dialog, so the depth falls
    // by one and the options are on top again.
    PressEvent(options, "confirm_yes:back");
    Steps(2);
    EXPECT_EQ(UI().GetStackSize(), depth - 1);
    EXPECT_EQ(Top(), options);

    // The main menu's: every dialog above it closes and the level ends with the game dialog.
    Press(options, "quit");
    // With "MainDlg" as the target, everything above the main menu closes: a stack of one, and no
    // level.
    PressEvent(options, "confirm_yes:MainDlg");
    Steps(3);
    EXPECT_EQ(TopName(), "MainDlg");
    EXPECT_EQ(UI().GetStackSize(), 1);
    EXPECT_EQ(Level(), nullptr);
}

TEST_F(OptionsScreens, TheQuitQuestionForwardsItsAnswerToTheOptions)
{
    CKEMUIDialog* options = OptionsOverLevel();
    UI().ShowDialog("confirm_quit.xml", options, 0, nullptr, nullptr);
    Step();
    CKEMUIDialog* question = Top();
    ASSERT_STREQ(question->GetRuntimeClass()->name, "FConfirmDlg");
    // The question's "yes" is handed on to the options, which close down to the main menu within
    // three steps.
    Press(question, "yes");
    Steps(3);
    EXPECT_EQ(TopName(), "MainDlg");
}

TEST_F(OptionsScreens, TheRestartAndQuitQuestionsEachHaveTheirOwnCaption)
{
    CKEMUIDialog* options = OptionsOverLevel();
    // The options' own caption is listed first, so neither question may reuse it.
    std::vector<std::string> captions{options->GetCaption()};
    for (const char* file : {"confirm_restart.xml", "confirm_quit.xml"}) {
        CKEMUIDialog* question = nullptr;
        UI().ShowDialog(file, options, 0, nullptr, &question);
        ASSERT_NE(question, nullptr) << file;
        EXPECT_TRUE(question->IsCaptionShown()) << file;
        EXPECT_FALSE(question->GetCaption().empty()) << file;
        for (const std::string& other : captions)
            EXPECT_NE(question->GetCaption(), other) << file;
        captions.push_back(question->GetCaption());
        // The step pushes this question before the next one opens over the options.
        Step();
    }
}

TEST_F(OptionsScreens, RestartStartsTheLevelAgainUnderTheGameDialog)
{
    CKEMUIDialog* options = OptionsOverLevel();
    // 500 points are added only so that a score of 0 after the restart shows a fresh level.
    Level()->GetStatistics()->AddScore(500);
    PressEvent(options, "restart_yes");
    Steps(2);
    EXPECT_EQ(TopName(), "GameDlg");
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->GetStatistics()->GetScore(), 0);
    EXPECT_TRUE(Level()->IsReadyActive()); // counting down again
    EXPECT_FALSE(app->IsPaused());
}

TEST_F(OptionsScreens, TheMainMenusOptionsShowTheirSettingsAndSaveTheProfileWhenLeft)
{
    FProfile* profile = Player(1, 1);
    // A music volume of 0.25 must appear on the main menu's bar as 25.
    profile->SetMusicVolume(0.25f);
    CKEMUIDialog* dlg = Open("options_dialog.xml");
    ASSERT_NE(dynamic_cast<FOptionsDlg*>(dlg), nullptr);
    EXPECT_EQ(Text(dlg, "smooth"), GetGameString("smooth_on"));
    EXPECT_FLOAT_EQ(Bar(dlg, "hmusic")->GetValue(), 25.0f);
    Press(dlg, "smooth");
    EXPECT_EQ(Text(dlg, "smooth"), GetGameString("smooth_off"));
    // The smooth switch applies at once, not only when the screen closes.
    EXPECT_EQ(app->IsSmoothOn(), 0);
    std::filesystem::remove(NativePath(profile->GetPath()));
    Bar(dlg, "hsound")->SetValue(35.0f);
    Step();
    EXPECT_FLOAT_EQ(profile->GetSoundVolume(), 0.35f);
    EXPECT_FLOAT_EQ(Mixer().soundVolume, 0.35f);
    // Only after leaving the screen and two steps does the profile file, removed above, exist
    // again.
    UI().CloseTo("");
    Steps(2);
    EXPECT_TRUE(std::filesystem::exists(NativePath(profile->GetPath())));
}

} // namespace
