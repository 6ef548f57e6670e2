// Every dialog file and screen backdrop that code opens by name, named once.
// A constant is the file's stem in CamelCase: "notification_notasks.xml" is
// kNotificationNotasks. Files named by data (a level's "dialog_before", a
// task's help page) stay in the data.
#pragma once

namespace FDialogFiles {

// Screens and popups (media/dialogs).
inline constexpr char kAchievDesc[] = "achiev_desc.xml";
// Each name is an inline constexpr array, so every file that includes this header shares one
// definition and can pass it as a plain C string.
inline constexpr char kAllDialogs[] = "all_dialogs.xml";
inline constexpr char kArcadeAbout[] = "arcade_about.xml";
inline constexpr char kArcadeConfirm[] = "arcade_confirm.xml";
inline constexpr char kArcadeDialog[] = "arcade_dialog.xml";
// A trailing digit in the stem simply ends the name, as in kArcadeDialog2.
inline constexpr char kArcadeDialog2[] = "arcade_dialog2.xml";
// A short word of the stem still gets its capital, so "nf" becomes Nf.
inline constexpr char kArcadeNfTarget[] = "arcade_nf_target.xml";
inline constexpr char kArcadeSummaryDialog[] = "arcade_summary_dialog.xml";
inline constexpr char kCompleteWorld[] = "complete_world.xml";
inline constexpr char kCompleteWorld2[] = "complete_world2.xml";
inline constexpr char kCompleteWorld3[] = "complete_world3.xml";
// Digits in the stem stay as they are, so 0202 keeps its leading zero in the name.
inline constexpr char kConfirmNewTask0202[] = "confirm_new_task_0202.xml";
inline constexpr char kConfirmNewTask0203[] = "confirm_new_task_0203.xml";
inline constexpr char kConfirmNewTask0203Ingame[] = "confirm_new_task_0203_ingame.xml";
inline constexpr char kConfirmNewTask0204[] = "confirm_new_task_0204.xml";
inline constexpr char kConfirmNewTask0205[] = "confirm_new_task_0205.xml";
inline constexpr char kDanger2Dialog[] = "danger2_dialog.xml";
inline constexpr char kDangerDialog[] = "danger_dialog.xml";
inline constexpr char kGameCompleteDialog[] = "game_complete_dialog.xml";
inline constexpr char kGameDialog[] = "game_dialog.xml";
// Words joined without an underscore in the stem, such as "gameoptions", take only one capital.
inline constexpr char kGameoptionsArcadeDialog[] = "gameoptions_arcade_dialog.xml";
inline constexpr char kGameoptionsQuestDialog[] = "gameoptions_quest_dialog.xml";
inline constexpr char kGameoptionsZenDialog[] = "gameoptions_zen_dialog.xml";
inline constexpr char kHalfLevelDialog[] = "half_level_dialog.xml";
inline constexpr char kHighscoresDialog[] = "highscores_dialog.xml";
inline constexpr char kLevelDescDialog[] = "level_desc_dialog.xml";
inline constexpr char kLoadingDialog[] = "loading_dialog.xml";
inline constexpr char kMainDialog[] = "main_dialog.xml";
inline constexpr char kMapDialog[] = "map_dialog.xml";
inline constexpr char kNotificationDeleteNick[] = "notification_delete_nick.xml";
// The constant keeps the stem's spelling, because the string has to match the file that is opened
// by this name.
inline constexpr char kNotificationDublicateName[] = "notification_dublicate_name.xml";
inline constexpr char kNotificationFirstloose[] = "notification_firstloose.xml";
inline constexpr char kNotificationInvalidName[] = "notification_invalid_name.xml";
inline constexpr char kNotificationNotasks[] = "notification_notasks.xml";
inline constexpr char kNotificationSaveFailed[] = "notification_save_failed.xml";
inline constexpr char kProfileCreateDialog[] = "profile_create_dialog.xml";
inline constexpr char kQuestSummaryDialog[] = "quest_summary_dialog.xml";
inline constexpr char kRightMouseHint[] = "right_mouse_hint.xml";
inline constexpr char kStoryDialog[] = "story_dialog.xml";
inline constexpr char kSummaryDialog[] = "summary_dialog.xml";
inline constexpr char kWhatToDo[] = "what_to_do.xml";
inline constexpr char kZenSummaryDialog[] = "zen_summary_dialog.xml";

// Backdrops the screens activate (media/backgrounds).
inline constexpr char kArcadeback[] = "arcadeback.xml";
// Backdrops follow the same naming rule, so "map.xml" gives just kMap.
inline constexpr char kCreditsback[] = "creditsback.xml";
inline constexpr char kIntroback[] = "introback.xml";
inline constexpr char kMainback[] = "mainback.xml";
inline constexpr char kMap[] = "map.xml";

} // namespace FDialogFiles
