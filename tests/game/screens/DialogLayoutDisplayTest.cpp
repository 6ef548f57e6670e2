// Every bundled dialog as a player meets it: opened in the game's window over
// the screen it comes up on, in each state its screen has, filled with long but
// realistic values (a player name as long as the name entry takes, six-digit
// scores of the font's widest digit, the longest text a label can show), once
// more with a name of the widest letter of its font where it shows the player's
// name, and measured by LayoutCheck:
// texts inside their rectangles and panels, apart from each other and from the
// controls, uncovered and readable. One line per fault; each state's frame goes
// to build/screenshots/dialogs/ and onto the contact sheet
// build/screenshots/contact_sheet.png.
#include "tests/game/screens/ContactSheet.h"
#include "tests/game/screens/GameHarness.h"
#include "tests/game/screens/LayoutCheck.h"

#include "engine/CKEMFont.h"
#include "engine/CKEMStringTable.h"
#include "engine/ui/CKEMUIButton.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUIListBox.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/FAchievements.h"
#include "game/FColors.h"
#include "game/FQuest.h"
#include "game/FLevelSettings.h"
#include "game/FModelParams.h"
#include "game/FTaskBase.h"
#include "game/FGameText.h"
#include "game/FLevel.h"
#include "game/FScoringRules.h"
#include "game/FProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What a dialog comes up over.
enum class Under {
    NOTHING,   // a screen of its own
    MAIN_MENU, // a popup of the menus
    MAP,       // over the world map
    PLAY,      // over a running quest level and its in-game dialog
};

struct Setting {
    const char* file;
    Under under;
    // Seconds the dialog runs before it is measured (texts fade in, screens settle).
    float after = 1.0f;
    // What its opener does first.
    void (*prepare)(GameHarness& game) = nullptr;
    // Brings its longest texts up once it is open, as a player would see them.
    void (*fill)(GameHarness& game) = nullptr;
    // What its opener hands it.
    void* (*userData)() = nullptr;
    // A screen that moves is measured this many times, this many seconds apart.
    int32_t looks = 1;
    float between = 0.0f;
    // One of several states the dialog is measured in ("" for its only one).
    const char* state = "";
    // It writes text of its own onto its backdrop: that is measured too.
    bool ownText = false;
};

void RunFor(GameHarness& game, float seconds)
{
    for (float t = 0; t < seconds; t += 0.05f)
        game.Step(0.05f);
}

// The pointer over a control of the top dialog, as a player rests it there.
void HoverOver(GameHarness& game, const std::string& control)
{
    CKEMUIControl* c = game.Find(control);
    ASSERT_NE(c, nullptr) << control;
    CKEMRect r;
    c->GetScreenRect(r);
    game.MoveTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    game.Step();
}

// The award with the longest name and description.
int32_t LongestAward()
{
    int32_t longest = 0;
    size_t most = 0;
    for (int32_t i = 0; i < FAchievements::GetAchievementCount(); ++i) {
        const FAchievement* a = FAchievements::GetAchievement(i);
        const size_t length = std::strlen(a->GetName()) + std::strlen(a->GetDesc());
        if (length > most) {
            most = length;
            longest = i;
        }
    }
    return longest;
}

void HoverTheLongestAward(GameHarness& game) { HoverOver(game, "achiev" + std::to_string(LongestAward()) + "_image"); }

// The results with the longest award described and every level of the quest counted under each medal.
void FillHighScores(GameHarness& game)
{
    HoverTheLongestAward(game);
    for (const char* count : {"cubes0_count", "cubes1_count", "cubes2_count"})
        if (auto* label = dynamic_cast<CKEMUIStatic*>(game.Find(count)))
            label->SetText(" X72");
}

void* TheLongestAward() { return FAchievements::GetAchievement(LongestAward()); }

void GrantTheLongestAward(GameHarness& game)
{
    game.GetProfile()->GrantAchievement(LongestAward());
}

// A number of count digits, each the widest digit of the font the control of the top dialog draws with
// (8 where they are all as wide).
std::string Digits(GameHarness& game, const char* control, size_t count)
{
    const std::string digits = LayoutCheck::WidestText(game.Find(control), "8012345679", count);
    EXPECT_FALSE(digits.empty()) << control;
    return digits;
}

// A label of the top dialog showing the pattern of key with a six-digit number, as its screen sets it.
void ShowSixDigits(GameHarness& game, const char* control, const char* key)
{
    auto* label = dynamic_cast<CKEMUIStatic*>(game.Find(control));
    ASSERT_NE(label, nullptr) << control;
    std::string text = Digits(game, control, 6);
    if (key)
        FormatGameString(&text, key, Digits(game, control, 6).c_str());
    label->SetText(text.c_str());
}

// The longest of the texts of these keys on a label of the top dialog.
void ShowTheLongest(GameHarness& game, const char* control, std::initializer_list<const char*> keys)
{
    auto* label = dynamic_cast<CKEMUIStatic*>(game.Find(control));
    ASSERT_NE(label, nullptr) << control;
    std::string longest;
    for (const char* key : keys)
        if (std::strlen(GetGameString(key)) > longest.size())
            longest = GetGameString(key);
    label->SetText(longest.c_str());
}

// Presses the button that steps a label through its values until the label shows its longest one.
void StepToTheLongest(GameHarness& game, const char* button, const char* label, int32_t values)
{
    auto* shown = dynamic_cast<CKEMUIStatic*>(game.Find(label));
    ASSERT_NE(shown, nullptr) << label;
    std::string longest = shown->GetText();
    for (int32_t i = 0; i < values; ++i) {
        game.Click(game.Find(button));
        game.Step();
        if (std::strlen(shown->GetText()) > longest.size())
            longest = shown->GetText();
    }
    for (int32_t i = 0; i < values && longest != shown->GetText(); ++i) {
        game.Click(game.Find(button));
        game.Step();
    }
    // A press that rebuilds controls makes the interface forget the hover without telling the
    // button: the pointer comes back over it and leaves, as a player's would.
    HoverOver(game, button);
    game.MoveTo(799, 599);
    game.Step();
}

void FillArcadeSummary(GameHarness& game)
{
    ShowSixDigits(game, "scores", "scores_p");
    ShowSixDigits(game, "best_scores", "best_p");
    ShowSixDigits(game, "target_scores", "target_p");
    ShowTheLongest(game, "arcade_fin_str",
                   {"arcade_completed_1", "arcade_completed_2", "arcade_completed_3", "arcade_completed_4"});
}

void FillPuzzleSummary(GameHarness& game) { ShowSixDigits(game, "scores", "scores_p"); }

void FillZenSummary(GameHarness& game)
{
    ShowSixDigits(game, "scoresVal", nullptr);
    ShowSixDigits(game, "totalScoresVal", nullptr);
}

// The label of the top dialog shows text.
void ShowText(GameHarness& game, const char* control, const std::string& text)
{
    auto* label = dynamic_cast<CKEMUIStatic*>(game.Find(control));
    ASSERT_NE(label, nullptr) << control;
    label->SetText(text.c_str());
}

// The widest a pattern of the string table gets: a six-digit number for each "%d", and for each "%s"
// (a number or a colour's name) the wider of the two.
std::string Widest(const char* key, const std::string& number)
{
    std::string colour;
    for (int32_t c = 0; c < 6; ++c)
        if (std::strlen(GetColorName(c)) > colour.size())
            colour = GetColorName(c);
    const std::string text = GetGameString(key);
    // A pattern names one colour at most: each "%s" in turn takes it, the others a number.
    std::string widest;
    for (int32_t named = -1; named < 8; ++named) {
        std::string out;
        int32_t slot = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 'd' || text[i + 1] == 's')) {
                out += text[i + 1] == 's' && slot++ == named ? colour : std::string(number);
                ++i;
            } else {
                out += text[i];
            }
        }
        if (out.size() > widest.size())
            widest = out;
    }
    return widest;
}

std::string WidestOf(std::initializer_list<const char*> keys, const std::string& number)
{
    std::string longest;
    for (const char* key : keys)
        if (Widest(key, number).size() > longest.size())
            longest = Widest(key, number);
    return longest;
}

// A quest level of the world at the task, just started, under its dialog, with a six-digit score.
template <int32_t World, int32_t Task = 0>
void PlayWorld(GameHarness& game)
{
    game.SetPaused(0);
    // The level's dialog ends the level it closes over: it goes first.
    ASSERT_NE(game.Open("main_dialog.xml"), nullptr);
    game.GetProfile()->SetPosition(World, 1, Task);
    game.SetGameMode(Brevant::MODE_QUEST);
    game.StartQuestLevel(0);
    ASSERT_NE(game.Open("game_dialog.xml"), nullptr);
    for (int32_t i = 0; i < 300 && game.GetLevel() && !game.GetLevel()->IsIdle(); ++i)
        game.Step(1.0f / 30.0f);
    ASSERT_NE(game.GetLevel(), nullptr);
    FStatistics* stats = game.GetLevel()->GetStatistics();
    stats->AddScore(888888 - stats->GetScore());
}

// The head-up display's task line of every task of every level of the world, as each level starts
// and once the task is done: inside the trough of the bar across the top (tools/make-hud.py), where
// the level writes it from (144, 18).
template <int32_t World>
void CheckTaskLines(GameHarness& game)
{
    FQuest* quest = game.GetQuest();
    ASSERT_NE(quest, nullptr);
    FQuestWorld* world = quest->GetWorld(World - 1);
    ASSERT_NE(world, nullptr);
    CKEMRect trough;
    trough.left = 115;
    trough.top = 10;
    trough.right = 586;
    trough.bottom = 48;
    for (int32_t l = 0; l < world->GetLevelCount(); ++l) {
        FQuestLevel* level = world->GetLevel(l);
        if (!level)
            continue;
        const std::vector<FTaskBase*>& tasks = level->GetSettings()->GetTasks();
        for (size_t t = 0; t < tasks.size(); ++t) {
            const std::unique_ptr<FTaskBase> done(tasks[t]->Clone());
            ASSERT_NE(done, nullptr);
            done->MarkDone();
            for (FTaskBase* task : {tasks[t], done.get()}) {
                const std::string name = "task line of level " + std::to_string(l + 1) + " task " + std::to_string(t) +
                                         (task == done.get() ? " done" : "");
                for (const LayoutFault& fault : LayoutCheck::MeasureDrawnText(
                         name, [&] { task->DrawProgress(144.0f, 18.0f, CKEMFont::kAlignLeft); }, trough))
                    ADD_FAILURE() << "game_dialog_world" << World << ": " << fault.control << ": "
                                  << LayoutFaultName(fault.kind) << ": " << fault.what;
            }
        }
    }
    game.Step(0.0f);
}

// An attempt of the first level of a world (the first quest level unless given) ended with the task
// done or not and bonuses of the given sizes (a time limit of 1000 s makes it super quick).
template <bool Done, int32_t Combo, int32_t Group, int32_t Perfects, int32_t World = 1, int32_t Task = 0>
void EndAttempt(GameHarness& game)
{
    PlayWorld<World, Task>(game);
    FLevel* level = game.GetLevel();
    ASSERT_NE(level, nullptr);
    FStatistics* stats = level->GetStatistics();
    stats->RaiseLongestCombo(Combo);
    stats->RaiseBiggestGroup(Group);
    for (int32_t i = 0; i < Perfects; ++i)
        stats->AddPerfect();
    FTaskBase* task = game.GetLevelSettings()->GetCurrentTask();
    ASSERT_NE(task, nullptr);
    if (Done)
        task->MarkDone();
    game.GetLevelSettings()->SetTime(Done ? 1000.0f : 1.0f);
}

const std::initializer_list<const char*> kReachedKeys = {
    "task_time_min_p2",      "task_cubes_p2",     "task_cubes_color_p2",   "task_scores_p2",
    "task_cubes_combo_p2",   "task_cubes_color_combo_p2", "task_combo_x_p2", "task_combo_color_x_p2",
    "task_match_times_p2",   "task_match_times_color_p2", "task_seq_p2"};
const std::initializer_list<const char*> kTargetKeys = {
    "task_time_min_p",      "task_cubes_p",     "task_cubes_color_p",   "task_scores_p",
    "task_cubes_combo_p",   "task_cubes_color_combo_p", "task_combo_x_p", "task_combo_color_x_p",
    "task_match_times_p",   "task_match_times_color_p", "task_seq_p"};

// The header and the time as the longest level and attempt show them.
void FillSummaryHeader(GameHarness& game)
{
    std::string place;
    FormatGameString(&place, "world_level_p", 8, 8);
    ShowText(game, "world_level", place);
    ShowText(game, "time_val", "88:58");
}

// A task's counts run to three digits (a board holds some hundreds of cubes).
void FillFailedQuestSummary(GameHarness& game)
{
    FillSummaryHeader(game);
    ShowText(game, "cur_val", WidestOf(kReachedKeys, Digits(game, "cur_val", 3)));
    ShowText(game, "target_val", WidestOf(kTargetKeys, Digits(game, "target_val", 3)));
}

void FillWonQuestSummary(GameHarness& game)
{
    FillSummaryHeader(game);
    ShowText(game, "cur_val", WidestOf(kReachedKeys, Digits(game, "cur_val", 3)));
    ShowText(game, "score", "LEVEL SCORE: " + Digits(game, "score", 6));
    ShowText(game, "total_cubes", "TOTAL CUBES: " + Digits(game, "total_cubes", 6));
    // Each row takes any bonus's line, in the order the bonuses came.
    const std::string row = WidestOf({"summary_wh_combo", "summary_wh_mediumgroup", "summary_wh_biggroup",
                                      "summary_wh_1perfect", "summary_wh_perfect", "summary_wh_superquick",
                                      "summary_wh_quick"},
                                     Digits(game, "combo_about", 2));
    for (const char* label : {"combo_about", "perfect_about", "group_about", "time_about"})
        if (auto* shown = dynamic_cast<CKEMUIStatic*>(game.Find(label)); shown && shown->GetText()[0])
            ShowText(game, label, row);
}

// World 5 level 1 with its second task, a colour order, chosen: its goal writes the order in cubes.
constexpr int32_t kOrderWorld = 5, kOrderTask = 1;
void ChooseAColourOrder(GameHarness& game)
{
    game.GetProfile()->AddLevelRecord(kOrderWorld, 1)->tasks[0].done = 1;
    game.GetProfile()->SetPosition(kOrderWorld, 1, kOrderTask);
}

// The arcade set-up with its longest shape name and rotation, every number at its widest, and the
// task of the kind given.
template <int32_t Kind>
void FillArcadeTask(GameHarness& game)
{
    StepToTheLongest(game, "next_shape", "FormName", 12);
    FModelParams* board = game.GetLevelSettings()->GetModel(0);
    // The rotation stops at its ends: the kind with the longest name is set straight.
    const char* const rotations[] = {"rot_manual", "rot_90", "rot_left", "rot_right"};
    for (int32_t r = 0; r < 4; ++r)
        if (std::strlen(GetGameString(rotations[r])) > std::strlen(GetGameString(rotations[board->rotationType])))
            board->rotationType = r;
    for (int32_t i = 0; i < 10 && game.GetLevelSettings()->GetTasks()[0]->GetType() != Kind; ++i) {
        game.Click(game.Find("next_task"));
        game.Step();
    }
    ASSERT_EQ(game.GetLevelSettings()->GetTasks()[0]->GetType(), Kind);
    HoverOver(game, "next_task");
    game.MoveTo(799, 599);
    board->width = board->height = board->depth = 50;
    board->colors = 6;
    // The largest group a board of 50 x 50 x 50 holds.
    board->minMatch = 125000;
    board->startHeight = 30;
    board->gravity = 40;
    board->minSpeed = board->maxSpeed = 20;
    board->autoRotationSpeed = 10;
    game.GetShared().lastScore = 888888;
    RunFor(game, 1.0f);
}

// The puzzle list as the puzzles button opens it, its line about the next level at its longest.
void ChoosePuzzles(GameHarness& game) { game.SetGameMode(Brevant::MODE_PUZZLE); }

void FillPuzzleList(GameHarness& game)
{
    ShowText(game, "next_level", "Next level opens at: World 8 Level 8");
}

// The in-game hints stand over a paused game.
void PauseTheGame(GameHarness& game) { game.SetPaused(1); }

// Dialogs that come up somewhere else than over the main menu.
const Setting kSettings[] = {
    {"loading_dialog.xml", Under::NOTHING},
    {"main_dialog.xml", Under::NOTHING},
    {"map_dialog.xml", Under::NOTHING},
    {"story_dialog.xml", Under::NOTHING, 18.0f, nullptr, nullptr, nullptr, 2, 4.0f},
    {"credits_dialog.xml", Under::NOTHING, 1.0f, nullptr, nullptr, nullptr, 5, 7.0f},
    {"game_complete_dialog.xml", Under::NOTHING},
    {"highscores_dialog.xml", Under::NOTHING, 1.0f, nullptr, FillHighScores},
    {.file = "arcade_dialog.xml", .under = Under::NOTHING, .fill = FillArcadeTask<0>, .state = "task0", .ownText = true},
    {.file = "arcade_dialog.xml", .under = Under::NOTHING, .fill = FillArcadeTask<1>, .state = "task1", .ownText = true},
    {.file = "arcade_dialog.xml", .under = Under::NOTHING, .fill = FillArcadeTask<2>, .state = "task2", .ownText = true},
    {.file = "arcade_dialog.xml", .under = Under::NOTHING, .fill = FillArcadeTask<3>, .state = "task3", .ownText = true},
    {.file = "arcade_dialog.xml", .under = Under::NOTHING, .fill = FillArcadeTask<4>, .state = "task4", .ownText = true},
    {.file = "arcade_dialog.xml", .under = Under::NOTHING, .fill = FillArcadeTask<5>, .state = "task5", .ownText = true},
    {.file = "arcade_dialog.xml", .under = Under::NOTHING, .fill = FillArcadeTask<6>, .state = "task6", .ownText = true},
    {.file = "arcade_dialog.xml", .under = Under::NOTHING, .fill = FillArcadeTask<7>, .state = "task7", .ownText = true},
    {.file = "arcade_dialog.xml", .under = Under::NOTHING, .fill = FillArcadeTask<8>, .state = "task8", .ownText = true},
    {.file = "arcade_dialog.xml", .under = Under::NOTHING, .fill = FillArcadeTask<9>, .state = "task9", .ownText = true},
    {"arcade_dialog2.xml", Under::NOTHING, 1.0f, ChoosePuzzles, FillPuzzleList},
    {"zen_dialog.xml", Under::NOTHING},
    {"load_level_dialog.xml", Under::NOTHING},
    {"all_dialogs.xml", Under::NOTHING},
    {.file = "game_dialog.xml", .under = Under::PLAY, .prepare = PlayWorld<1>, .fill = CheckTaskLines<1>, .state = "world1"},
    {.file = "game_dialog.xml", .under = Under::PLAY, .prepare = PlayWorld<2>, .fill = CheckTaskLines<2>, .state = "world2"},
    {.file = "game_dialog.xml", .under = Under::PLAY, .prepare = PlayWorld<3>, .fill = CheckTaskLines<3>, .state = "world3"},
    {.file = "game_dialog.xml", .under = Under::PLAY, .prepare = PlayWorld<4>, .fill = CheckTaskLines<4>, .state = "world4"},
    {.file = "game_dialog.xml", .under = Under::PLAY, .prepare = PlayWorld<5>, .fill = CheckTaskLines<5>, .state = "world5"},
    {.file = "game_dialog.xml", .under = Under::PLAY, .prepare = PlayWorld<6>, .fill = CheckTaskLines<6>, .state = "world6"},
    {.file = "game_dialog.xml", .under = Under::PLAY, .prepare = PlayWorld<7>, .fill = CheckTaskLines<7>, .state = "world7"},
    {.file = "game_dialog.xml", .under = Under::PLAY, .prepare = PlayWorld<8>, .fill = CheckTaskLines<8>, .state = "world8"},
    {"level_desc_dialog.xml", Under::MAP},
    {.file = "level_desc_dialog.xml", .under = Under::MAP, .prepare = ChooseAColourOrder, .state = "colour_order"},
    {"achiev_desc.xml", Under::MAP, 1.0f, nullptr, nullptr, TheLongestAward},
    {"complete_world.xml", Under::MAP},
    {"complete_world2.xml", Under::MAP},
    {"complete_world3.xml", Under::MAP},
    {"notification_notasks.xml", Under::MAP},
    {"task_new.xml", Under::MAP},
    {"danger_dialog.xml", Under::PLAY, 1.0f, PauseTheGame},
    {"danger2_dialog.xml", Under::PLAY, 1.0f, PauseTheGame},
    {"what_to_do.xml", Under::PLAY, 1.0f, PauseTheGame},
    {"half_level_dialog.xml", Under::PLAY},
    {"right_mouse_hint.xml", Under::PLAY},
    {"confirm_new_task_0203_ingame.xml", Under::PLAY},
    {"one_cube_dialog.xml", Under::PLAY},
    {"help_dialog.xml", Under::PLAY},
    {"hints_dialog.xml", Under::PLAY},
    {"dizzy_dialog.xml", Under::PLAY},
    {"gameoptions_quest_dialog.xml", Under::PLAY},
    {"gameoptions_arcade_dialog.xml", Under::PLAY},
    {"gameoptions_zen_dialog.xml", Under::PLAY},
    {"confirm_quit.xml", Under::PLAY},
    {"confirm_restart.xml", Under::PLAY},
    {.file = "quest_summary_dialog.xml", .under = Under::PLAY, .prepare = EndAttempt<false, 8, 0, 2>,
     .fill = FillFailedQuestSummary, .state = "failed"},
    {.file = "quest_summary_dialog.xml", .under = Under::PLAY, .after = 12.0f, .prepare = EndAttempt<true, 4, 0, 1>,
     .fill = FillWonQuestSummary, .state = "won"},
    {.file = "quest_summary_dialog.xml", .under = Under::PLAY, .after = 12.0f,
     .prepare = EndAttempt<true, 9, 1000, 2>, .fill = FillWonQuestSummary, .state = "every_bonus"},
    // The summary writes the colour order's goal and result itself.
    {.file = "quest_summary_dialog.xml", .under = Under::PLAY, .prepare = EndAttempt<false, 8, 0, 2, kOrderWorld, kOrderTask>,
     .fill = FillSummaryHeader, .state = "failed_colour_order"},
    {.file = "quest_summary_dialog.xml", .under = Under::PLAY, .after = 12.0f,
     .prepare = EndAttempt<true, 4, 0, 1, kOrderWorld, kOrderTask>, .fill = FillSummaryHeader, .state = "won_colour_order"},
    {"arcade_summary_dialog.xml", Under::PLAY, 2.5f, nullptr, FillArcadeSummary},
    {"zen_summary_dialog.xml", Under::PLAY, 1.0f, nullptr, FillZenSummary},
    {"puzzle_summary_dialog.xml", Under::PLAY, 1.0f, nullptr, FillPuzzleSummary},
    {"summary_dialog.xml", Under::PLAY},
    {"notification_firstloose.xml", Under::PLAY},
    {"arcade_nf_target.xml", Under::PLAY},
    {"new_achiev_dialog.xml", Under::PLAY, 1.0f, GrantTheLongestAward},
    {"why_dialog.xml", Under::PLAY},
    {"confirm_new_task_0202.xml", Under::PLAY},
    {"confirm_new_task_0203.xml", Under::PLAY},
    {"confirm_new_task_0204.xml", Under::PLAY},
    {"confirm_new_task_0205.xml", Under::PLAY},
};

// Faults a Part fixes in place, each with its reason.
struct Allowance {
    const char* dialog;
    const char* control;
    LayoutFault::Kind kind;
    const char* reason;
};
// Each holds in one dialog in one state (Entry::Name).
const Allowance kAllowed[] = {
    {"credits_dialog", "CreditsTitle*", LayoutFault::OUTSIDE_PANEL,
     "the credits scroll up through the screen's bottom and top edges"},
};

// A control name ending in "*" stands for every name it begins.
bool Allowed(const std::string& dialog, const LayoutFault& fault)
{
    return std::any_of(std::begin(kAllowed), std::end(kAllowed), [&](const Allowance& a) {
        const std::string name = a.control;
        const bool prefix = !name.empty() && name.back() == '*';
        const bool named = prefix ? fault.control.rfind(name.substr(0, name.size() - 1), 0) == 0
                                  : fault.control == name;
        return dialog == a.dialog && named && fault.kind == a.kind;
    });
}

// The states a dialog file is measured in: its settings, or one over the menus (task announcements
// and their introductions over the map).
std::vector<Setting> SettingsOf(const std::string& file)
{
    std::vector<Setting> settings;
    for (const Setting& s : kSettings)
        if (file == s.file)
            settings.push_back(s);
    if (settings.empty())
        settings.push_back({"", file.rfind("task_", 0) == 0 ? Under::MAP : Under::MAIN_MENU});
    return settings;
}

// The dialog files of the game: every file of the folder whose root is a control class
// (transitions and the defaults file have other roots).
std::vector<std::string> BundledDialogs()
{
    std::vector<std::string> files;
    const fs::path folder = fs::path(QUILLMERE_SOURCE_DIR) / "data" / "media" / "dialogs";
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".xml")
            continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The first element after the declaration and comments.
        size_t at = 0;
        while ((at = text.find('<', at)) != std::string::npos &&
               (text.compare(at, 2, "<?") == 0 || text.compare(at, 4, "<!--") == 0))
            at = text.compare(at, 2, "<?") == 0 ? text.find("?>", at) : text.find("-->", at);
        if (at != std::string::npos && text.compare(at, 7, "<class ") == 0)
            files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A player well into the game: a long name, six-digit totals, every award, puzzles open.
FProfile* SeasonedPlayer(GameHarness& game)
{
    EXPECT_TRUE(game.SkipStartup());
    // As long a name as the name entry takes.
    FProfile* profile = game.CreateProfile("Maximilian Wolff");
    if (!profile)
        return nullptr;
    for (int32_t flag = 0; flag < 32; ++flag)
        profile->SetFlag(flag, 0);
    profile->SetPosition(1, 1, 0);
    profile->AddPuzzleRecord(1, 4, 888);
    profile->FindPuzzleRecord(1, 4)->bestScore = 888888;
    profile->FindPuzzleRecord(1, 4)->referenceScore = 888888;
    profile->GrantAchievement(0);
    profile->ClearNewAchievements();
    // Some 250 levels played, 120 of them won, 150 000 cubes and a score of six digits.
    FStatistics won;
    FScoringRules rules;
    std::string text;
    for (int32_t i = 0; i < 2500; ++i)
        won.AddGroup(nullptr, 60, i % 6, &text, rules);
    won.AddScore(888888 - won.GetScore());
    profile->AddLevelResult(1, 1, 1, won, nullptr);
    for (int32_t i = 1; i < 250; ++i)
        profile->AddLevelResult(1, 1, i < 120, FStatistics(), nullptr);
    // Every zen level played (the list full), 1 728 000 points in all.
    for (int32_t w = 1; w <= 8; ++w)
        for (int32_t l = 1; l <= 9; ++l) {
            profile->AddZenRecord(w, l);
            profile->FindZenRecord(w, l)->scoreSum = 24000;
        }
    profile->Save();
    return profile;
}


bool StackHolds(GameHarness& game, const char* name)
{
    CKEMUI& ui = game.GetUI();
    for (int32_t i = 0; i < ui.GetStackSize(); ++i)
        if (std::string(ui.GetStackDialog(i)->GetName()) == name)
            return true;
    return false;
}

// Brings up what the dialog comes up over (kept from the dialog before when it is still there),
// then the dialog; null when it did not open.
CKEMUIDialog* OpenInPlace(GameHarness& game, const std::string& file, const Setting& setting)
{
    const Under under = setting.under;
    CKEMUI& ui = game.GetUI();
    const char* below = under == Under::MAIN_MENU ? "MainDlg" : under == Under::MAP ? "MapDlg" : "GameDlg";
    if (under == Under::NOTHING && file != "game_dialog.xml") {
        if (setting.prepare)
            setting.prepare(game);
        return game.Open(file.c_str());
    }
    if (under == Under::PLAY && game.GetLevel() && StackHolds(game, below)) {
        // The level runs on; its dialog comes back alone and unpaused.
        game.SetPaused(0);
        if (!game.Open("game_dialog.xml"))
            return nullptr;
    } else if (under != Under::NOTHING && under != Under::PLAY && StackHolds(game, below)) {
        ui.CloseTo(below);
        game.Settle();
    } else if (under == Under::MAIN_MENU) {
        if (!game.Open("main_dialog.xml"))
            return nullptr;
    } else if (under == Under::MAP) {
        game.SetGameMode(Brevant::MODE_QUEST);
        if (!game.Open("map_dialog.xml"))
            return nullptr;
        RunFor(game, 2.0f);
        game.Settle();
    } else {
        game.SetGameMode(Brevant::MODE_QUEST);
        game.StartQuestLevel(0);
        if (!game.Open("game_dialog.xml"))
            return nullptr;
        for (int32_t i = 0; i < 300 && game.GetLevel() && !game.GetLevel()->IsIdle(); ++i)
            game.Step(1.0f / 30.0f);
    }
    if (setting.prepare)
        setting.prepare(game);
    if (file == "game_dialog.xml")
        return game.Top();
    CKEMUIDialog* shown = nullptr;
    if (ui.ShowDialog(file.c_str(), game.Top(), 0, setting.userData ? setting.userData() : nullptr, &shown) < 0 ||
        !shown)
        return nullptr;
    game.Settle();
    return shown;
}

// A root attribute of a bundled dialog file, as a number; 0 when it has none.
float RootAttribute(const std::string& file, const std::string& name)
{
    std::ifstream in(fs::path(QUILLMERE_SOURCE_DIR) / "data" / "media" / "dialogs" / file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t root = text.find("<class ");
    const size_t end = text.find('>', root);
    const size_t at = text.find(" " + name + "=\"", root);
    return at < end ? std::strtof(text.c_str() + at + name.size() + 3, nullptr) : 0.0f;
}

// Where the dialog's panel stands: its rectangle, which the hint popups draw moved by their offset.
CKEMRect PanelOf(const std::string& file, CKEMUIDialog* dialog)
{
    CKEMRect r;
    dialog->GetScreenRect(r);
    r.Offset(RootAttribute(file, "off_x"), RootAttribute(file, "off_y"));
    return r;
}

// A dialog in one of its states.
struct Entry {
    std::string file;
    Setting setting;

    // Its name on the contact sheet and in the screenshots' folder.
    std::string Name() const
    {
        const std::string stem = file.substr(0, file.size() - 4);
        return setting.state[0] ? stem + "_" + setting.state : stem;
    }
};

// Dialogs measured in one run of the game: those over one kind of screen, a few at a time.
struct Group {
    std::string name;
    Under under;
    std::vector<Entry> entries;
};

std::vector<Group> Groups()
{
    const std::pair<Under, const char*> kinds[] = {{Under::NOTHING, "screens"},
                                                   {Under::MAIN_MENU, "over_menus"},
                                                   {Under::MAP, "over_the_map"},
                                                   {Under::PLAY, "over_play"}};
    constexpr size_t kPerRun = 7;
    std::vector<Group> groups;
    for (const auto& [under, name] : kinds) {
        std::vector<Entry> entries;
        for (const std::string& file : BundledDialogs())
            for (const Setting& setting : SettingsOf(file))
                if (setting.under == under)
                    entries.push_back({file, setting});
        const size_t runs = (entries.size() + kPerRun - 1) / kPerRun;
        for (size_t r = 0; r < runs; ++r) {
            Group g{std::string(name) + "_" + std::to_string(r + 1), under, {}};
            for (size_t i = r; i < entries.size(); i += runs)
                g.entries.push_back(entries[i]);
            groups.push_back(std::move(g));
        }
    }
    return groups;
}

void PrintTo(const Group& group, std::ostream* out)
{
    for (const Entry& entry : group.entries)
        *out << entry.Name() << " ";
}

class DialogLayoutDisplay : public ::testing::TestWithParam<Group> {};

// The controls of the dialog that show the name as it stands: labels and lists.
void ShowingTheName(CKEMUIControl* parent, const std::string& name, std::vector<CKEMUIControl*>& found)
{
    for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
        CKEMUIControl* c = parent->GetChild(i);
        if (!c->IsVisible())
            continue;
        auto* label = dynamic_cast<CKEMUIStatic*>(c);
        bool shows = label && !dynamic_cast<CKEMUIButton*>(c) && name == label->GetText();
        if (auto* list = dynamic_cast<CKEMUIListBox*>(c))
            for (int32_t row = 0; row < list->GetItemCount(); ++row)
                shows = shows || name == list->GetItem(row)->text;
        if (shows)
            found.push_back(c);
        ShowingTheName(c, name, found);
    }
}

// Opens the dialog in place in its state, puts its frame on the contact sheet under name and reports
// every fault the check finds that no allowance lets through.
void MeasureInPlace(GameHarness& game, const Entry& entry, const std::string& name)
{
    const std::string& file = entry.file;
    const Setting& setting = entry.setting;
    // The pointer rests in the corner, where it lights nothing up.
    game.MoveTo(799, 599);
    CKEMUIDialog* dialog = OpenInPlace(game, file, setting);
    if (!dialog) {
        ADD_FAILURE() << name << ": did not open";
        return;
    }
    RunFor(game, setting.after);
    if (setting.fill)
        setting.fill(game);
    if (game.Top() != dialog) {
        ADD_FAILURE() << name << ": another dialog came up over it: " << (game.Top() ? game.Top()->GetName() : "none");
        return;
    }
    game.Step(0.0f);
    AddToContactSheet(name, game.Picture());
    for (int32_t look = 0; look < setting.looks; ++look) {
        if (look > 0)
            RunFor(game, setting.between);
        const std::string when =
            look > 0 ? " (" + std::to_string(int(setting.after + look * setting.between)) + " s in)" : "";
        const CKEMRect panel = PanelOf(file, dialog);
        std::vector<LayoutFault> faults = LayoutCheck::Measure(game, &panel);
        if (setting.ownText) {
            const std::vector<LayoutFault> own = LayoutCheck::MeasureOwnText(game);
            faults.insert(faults.end(), own.begin(), own.end());
        }
        for (const LayoutFault& fault : faults)
            if (!Allowed(entry.Name(), fault))
                ADD_FAILURE() << name << when << ": " << fault.control << ": " << LayoutFaultName(fault.kind)
                              << ": " << fault.what;
    }
}

TEST_P(DialogLayoutDisplay, EveryTextReadsAndFitsOverItsScreen)
{
    // QUILLMERE_LAYOUT_DIALOGS="a.xml,b.xml" measures only those (while a layout is being mended).
    std::vector<Entry> entries = GetParam().entries;
    if (const char* only = getenv("QUILLMERE_LAYOUT_DIALOGS")) {
        const std::string list = std::string(",") + only + ",";
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const Entry& e) { return list.find("," + e.file + ",") == std::string::npos; }),
                      entries.end());
        if (entries.empty())
            GTEST_SKIP() << "none of QUILLMERE_LAYOUT_DIALOGS here";
    }
    GameHarness game;
    FProfile* player = SeasonedPlayer(game);
    ASSERT_NE(player, nullptr);
    const std::string longName = player->GetName();
    for (const Entry& entry : entries) {
        MeasureInPlace(game, entry, entry.Name());
        // A dialog that shows the player's name is measured again with a name as long as the first
        // but of the widest letter of each font it shows the name in.
        std::vector<CKEMUIControl*> showing;
        if (game.Top())
            ShowingTheName(game.Top(), longName, showing);
        std::set<char> letters;
        for (CKEMUIControl* c : showing)
            for (char letter : LayoutCheck::WidestText(c, LayoutCheck::NameCharacters(), 1))
                letters.insert(letter);
        for (char letter : letters) {
            player->SetName(std::string(LayoutCheck::kNameLength, letter).c_str());
            MeasureInPlace(game, entry, entry.Name() + "_wide_name_" + letter);
        }
        player->SetName(longName.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Bundled, DialogLayoutDisplay, ::testing::ValuesIn(Groups()),
                         [](const ::testing::TestParamInfo<Group>& info) { return info.param.name; });

} // namespace
