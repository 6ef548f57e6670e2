// Every bundled dialog as a player meets it: opened in the game's window over
// the screen it comes up on, filled with long but realistic values (a player
// name of twelve letters, six-digit scores, the longest text a label can
// show), and measured by LayoutCheck: texts inside their rectangles and
// panels, apart from each other, uncovered and readable. One line per fault;
// each dialog's frame goes to build/screenshots/dialogs/ and onto the contact
// sheet build/screenshots/contact_sheet.png.
#include "ContactSheet.h"
#include "GameHarness.h"
#include "LayoutCheck.h"

#include "engine/CKEMStringTable.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/FLevel.h"
#include "game/FProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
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
};

// The in-game hints stand over a paused game.
void PauseTheGame(GameHarness& game) { game.SetPaused(1); }

// Dialogs that come up somewhere else than over the main menu.
const Setting kSettings[] = {
    {"loading_dialog.xml", Under::NOTHING},
    {"main_dialog.xml", Under::NOTHING},
    {"map_dialog.xml", Under::NOTHING},
    {"story_dialog.xml", Under::NOTHING},
    {"credits_dialog.xml", Under::NOTHING},
    {"game_complete_dialog.xml", Under::NOTHING},
    {"highscores_dialog.xml", Under::NOTHING},
    {"arcade_dialog.xml", Under::NOTHING},
    {"arcade_dialog2.xml", Under::NOTHING},
    {"zen_dialog.xml", Under::NOTHING},
    {"load_level_dialog.xml", Under::NOTHING},
    {"all_dialogs.xml", Under::NOTHING},
    {"game_dialog.xml", Under::PLAY},
    {"level_desc_dialog.xml", Under::MAP},
    {"achiev_desc.xml", Under::MAP},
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
    {"arcade_summary_dialog.xml", Under::PLAY},
    {"zen_summary_dialog.xml", Under::PLAY},
    {"puzzle_summary_dialog.xml", Under::PLAY},
    {"summary_dialog.xml", Under::PLAY},
    {"notification_firstloose.xml", Under::PLAY},
    {"arcade_nf_target.xml", Under::PLAY},
    {"new_achiev_dialog.xml", Under::PLAY},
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
    {"", "", LayoutFault::KIND_COUNT, ""},
};

bool Allowed(const std::string& dialog, const LayoutFault& fault)
{
    return std::any_of(std::begin(kAllowed), std::end(kAllowed), [&](const Allowance& a) {
        return dialog == a.dialog && fault.control == a.control && fault.kind == a.kind;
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
    FStatistics* totals = profile->GetTotalStatistics();
    totals->AddScore(888888);
    profile->Save();
    return profile;
}

void RunFor(GameHarness& game, float seconds)
{
    for (float t = 0; t < seconds; t += 0.05f)
        game.Step(0.05f);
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
    if (under != Under::NOTHING && StackHolds(game, below) && (under != Under::PLAY || game.GetLevel())) {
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
    if (ui.ShowDialog(file.c_str(), game.Top(), 0, nullptr, &shown) < 0 || !shown)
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
    constexpr size_t kPerRun = 10;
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
        const Setting setting = SettingOf(file);
        CKEMUIDialog* dialog = OpenInPlace(game, file, setting.under);
        if (!dialog) {
            ADD_FAILURE() << file << ": did not open";
            continue;
        }
        RunFor(game, setting.after);
        if (game.Top() != dialog) {
            ADD_FAILURE() << file << ": another dialog came up over it";
            continue;
        }
        game.Step(0.0f);
        AddToContactSheet(file.substr(0, file.size() - 4), game.Picture());
        const CKEMRect panel = PanelOf(file, dialog);
        for (const LayoutFault& fault : LayoutCheck::Measure(game, &panel))
            if (!Allowed(file, fault))
                ADD_FAILURE() << file << ": " << fault.control << ": " << LayoutFaultName(fault.kind) << ": "
                              << fault.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Bundled, DialogLayoutDisplay, ::testing::ValuesIn(Groups()),
                         [](const ::testing::TestParamInfo<Group>& info) { return info.param.name; });

} // namespace
