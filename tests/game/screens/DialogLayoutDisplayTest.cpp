// Every bundled dialog as a player meets it: opened in the game's window over
// the screen it comes up on, filled with long but realistic values (a player
// name of twelve letters, six-digit scores, the longest text a label can
// show), and measured by LayoutCheck: texts inside their rectangles and
// panels, apart from each other, uncovered and readable. One line per fault;
// each dialog's frame goes to build/screenshots/dialogs/ and onto the contact
// sheet build/screenshots/contact_sheet.png.
#include "tests/game/screens/ContactSheet.h"
#include "tests/game/screens/GameHarness.h"
#include "tests/game/screens/LayoutCheck.h"

#include "engine/CKEMStringTable.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/FAchievements.h"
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

void* TheLongestAward() { return FAchievements::GetAchievement(LongestAward()); }

void GrantTheLongestAward(GameHarness& game)
{
    game.GetProfile()->GrantAchievement(LongestAward());
}

// A label of the top dialog showing the pattern of key with a six-digit number, as its screen sets it.
void ShowSixDigits(GameHarness& game, const char* control, const char* key)
{
    auto* label = dynamic_cast<CKEMUIStatic*>(game.Find(control));
    ASSERT_NE(label, nullptr) << control;
    std::string text = "888888";
    if (key)
        FormatGameString(&text, key, "888888");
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

// The arcade set-up with its longest shape name, rotation and task (with the most parameter rows).
void FillArcadeSetUp(GameHarness& game)
{
    StepToTheLongest(game, "next_shape", "FormName", 12);
    StepToTheLongest(game, "inc_rotation", "ValRotation", 4);
    StepToTheLongest(game, "next_task", "TaskName", 10);
    RunFor(game, 1.0f);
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
    {"highscores_dialog.xml", Under::NOTHING, 1.0f, nullptr, HoverTheLongestAward},
    {"arcade_dialog.xml", Under::NOTHING, 1.0f, nullptr, FillArcadeSetUp},
    {"arcade_dialog2.xml", Under::NOTHING},
    {"zen_dialog.xml", Under::NOTHING},
    {"load_level_dialog.xml", Under::NOTHING},
    {"all_dialogs.xml", Under::NOTHING},
    {"game_dialog.xml", Under::PLAY},
    {"level_desc_dialog.xml", Under::MAP},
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
    {"quest_summary_dialog.xml", Under::PLAY},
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
const Allowance kAllowed[] = {
    {"credits_dialog.xml", "CreditsTitle*", LayoutFault::OUTSIDE_PANEL,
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

Setting SettingOf(const std::string& file)
{
    for (const Setting& s : kSettings)
        if (file == s.file)
            return s;
    // Task announcements and their introductions come up over the map; anything else over the menus.
    if (file.rfind("task_", 0) == 0)
        return {"", Under::MAP};
    return {"", Under::MAIN_MENU};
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
    FProfile* profile = game.CreateProfile("Christabella");
    if (!profile)
        return nullptr;
    for (int32_t flag = 0; flag < 32; ++flag)
        profile->SetFlag(flag, 0);
    profile->SetPosition(1, 1, 0);
    profile->AddPuzzleRecord(1, 4, 888);
    profile->FindPuzzleRecord(1, 4)->bestScore = 888888;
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
    // Zen levels of four worlds played, 864 000 points in all.
    for (int32_t w = 1; w <= 4; ++w)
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
CKEMUIDialog* OpenInPlace(GameHarness& game, const std::string& file, Under under)
{
    CKEMUI& ui = game.GetUI();
    const char* below = under == Under::MAIN_MENU ? "MainDlg" : under == Under::MAP ? "MapDlg" : "GameDlg";
    if (under == Under::NOTHING && file != "game_dialog.xml")
        return game.Open(file.c_str());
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
    if (file == "game_dialog.xml")
        return game.Top();
    if (const Setting s = SettingOf(file); s.prepare)
        s.prepare(game);
    CKEMUIDialog* shown = nullptr;
    const Setting setting = SettingOf(file);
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

// Dialogs measured in one run of the game: those over one kind of screen, a few at a time.
struct Group {
    std::string name;
    Under under;
    std::vector<std::string> files;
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
        std::vector<std::string> files;
        for (const std::string& file : BundledDialogs())
            if (SettingOf(file).under == under)
                files.push_back(file);
        const size_t runs = (files.size() + kPerRun - 1) / kPerRun;
        for (size_t r = 0; r < runs; ++r) {
            Group g{std::string(name) + "_" + std::to_string(r + 1), under, {}};
            for (size_t i = r; i < files.size(); i += runs)
                g.files.push_back(files[i]);
            groups.push_back(std::move(g));
        }
    }
    return groups;
}

void PrintTo(const Group& group, std::ostream* out)
{
    for (const std::string& file : group.files)
        *out << file << " ";
}

class DialogLayoutDisplay : public ::testing::TestWithParam<Group> {};

TEST_P(DialogLayoutDisplay, EveryTextReadsAndFitsOverItsScreen)
{
    // QUILLMERE_LAYOUT_DIALOGS="a.xml,b.xml" measures only those (while a layout is being mended).
    std::vector<std::string> files = GetParam().files;
    if (const char* only = getenv("QUILLMERE_LAYOUT_DIALOGS")) {
        const std::string list = std::string(",") + only + ",";
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [&](const std::string& f) { return list.find("," + f + ",") == std::string::npos; }),
                    files.end());
        if (files.empty())
            GTEST_SKIP() << "none of QUILLMERE_LAYOUT_DIALOGS here";
    }
    GameHarness game;
    ASSERT_NE(SeasonedPlayer(game), nullptr);
    for (const std::string& file : files) {
        // The pointer rests in the corner, where it lights nothing up.
        game.MoveTo(799, 599);
        const Setting setting = SettingOf(file);
        CKEMUIDialog* dialog = OpenInPlace(game, file, setting.under);
        if (!dialog) {
            ADD_FAILURE() << file << ": did not open";
            continue;
        }
        RunFor(game, setting.after);
        if (setting.fill)
            setting.fill(game);
        if (game.Top() != dialog) {
            ADD_FAILURE() << file << ": another dialog came up over it: " << (game.Top() ? game.Top()->GetName() : "none");
            continue;
        }
        game.Step(0.0f);
        AddToContactSheet(file.substr(0, file.size() - 4), game.Picture());
        for (int32_t look = 0; look < setting.looks; ++look) {
            if (look > 0)
                RunFor(game, setting.between);
            const std::string when = look > 0 ? " (" + std::to_string(int(setting.after + look * setting.between)) + " s in)" : "";
            const CKEMRect panel = PanelOf(file, dialog);
            for (const LayoutFault& fault : LayoutCheck::Measure(game, &panel))
                if (!Allowed(file, fault))
                    ADD_FAILURE() << file << when << ": " << fault.control << ": " << LayoutFaultName(fault.kind)
                                  << ": " << fault.what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bundled, DialogLayoutDisplay, ::testing::ValuesIn(Groups()),
                         [](const ::testing::TestParamInfo<Group>& info) { return info.param.name; });

} // namespace
