// What the player's choices and popups hold over play, with the real program
// driven from outside: the help page over a running quest level keeps it
// paused through the one-cube notice and lets no click through to the board;
// music switched off stays off through a puzzle summary, an arcade result and
// a quest summary. What the program plays is read from its frame trace (every
// sound it starts) and from SDL's disk audio output (what it mixes).
#include "tests/game/screens/QuestEndToEndKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace testsupport;
using namespace e2e;

namespace {

namespace fs = std::filesystem;

// The sounds of those stems the program started after frame `after`, with the clock of each.
std::vector<std::pair<double, std::string>> SoundsAfter(const GameDriver& game, int64_t after,
                                                        const std::set<std::string>& stems)
{
    std::vector<std::pair<double, std::string>> found;
    for (const TraceFrame& f : game.Trace())
        if (f.frame > after)
            for (const std::string& path : f.paths)
                if (path.rfind("sound:", 0) == 0 && stems.count(FileStem(path.substr(6))))
                    found.emplace_back(f.seconds, FileStem(path.substr(6)));
    return found;
}

std::string Describe(const std::vector<std::pair<double, std::string>>& sounds)
{
    std::ostringstream out;
    for (const auto& [seconds, stem] : sounds)
        out << " " << stem << "@" << seconds;
    return out.str();
}

// Enters a quest level from the main menu: the map, level 3, its hard task, the introduction's "Play",
// and the start countdown gone. Returns the frame the level started at.
std::optional<int64_t> EnterQuestLevel(GameDriver& game)
{
    if (!game.Click("main_dialog.xml", "quest") || !Settle(game))
        return std::nullopt;
    // World 1's page shows the map picture moved by (-3, -540).
    if (!ClickRect(game, Rect("map_dialog.xml", "W1Level3", -540)) || !Settle(game))
        return std::nullopt;
    const ScreenRect hard = Rect("level_desc_dialog.xml", "task_btn2");
    if (!game.DoubleClickAt((hard.left + hard.right) / 2, (hard.top + hard.bottom) / 2) || !Settle(game) ||
        !Settle(game))
        return std::nullopt;
    if (!game.Click("task_cubes_intro.xml", "next_quest"))
        return std::nullopt;
    const int64_t start = game.Frames();
    // "Ready, set, go" is over.
    if (!game.WaitFrames(200))
        return std::nullopt;
    return start;
}

const std::set<std::string> kRemovals = {"click0", "click1", "click2", "click3", "click4", "click5"};
const std::set<std::string> kPlay = {"click0", "click1", "click2",       "click3",     "click4",    "click5",
                                     "grow",   "invalid_click", "task_comp0", "task_comp1", "task_failed"};

} // namespace

// The help page over a running quest level: a click on it where the board lies, its "One cube?" notice
// and that notice's OK, another click on the help page. Throughout, the level stands still (no row
// grows, though rows grow every few seconds in play) and no cube is removed; closing the help page
// lets the level go on.
TEST(PlayPausesEndToEndDisplay, TheHelpPageHoldsTheLevelPausedAndTakesItsOwnClicks)
{
    GameDriver game("Quillmere_cheats", "e2e_help_pause");
    game.SeedSave("profile0", SeenEverything([](FProfile& profile) {
                      AtLevelThreesHardTask(profile);
                      // Sounds are what the test hears the level by.
                      profile.SetSoundVolume(0.7f);
                  }));
    game.SeedProfileList({"profile0"}, 0);
    ASSERT_TRUE(StartLoaded(game));
    const std::optional<int64_t> start = EnterQuestLevel(game);
    ASSERT_TRUE(start) << game.Describe();
    GameDriver::Save(game.Grab(), "e2e_help_level_running");

    // Rows grow by time: two "grow" sounds give the pace of play.
    std::vector<std::pair<double, std::string>> grows;
    ASSERT_TRUE(game.WaitUntil(
        [&] {
            grows = SoundsAfter(game, *start, {"grow"});
            return grows.size() >= 2;
        },
        300))
        << "rows grow in play:" << Describe(SoundsAfter(game, *start, kPlay));
    const double pace = std::max(grows[1].first - grows[0].first, 0.5);

    ASSERT_TRUE(game.Click("game_dialog.xml", "help"));
    ASSERT_TRUE(Settle(game));
    const int64_t helpOpen = game.Frames();
    const double helpClock = game.Trace().back().seconds;
    GameDriver::Save(game.Grab(), "e2e_help_over_level");
    // The help page's empty space right of "One cube?", where the board's cubes lie below it.
    const ScreenRect page = Rect("help_dialog.xml", "");
    const ScreenRect oneCube = Rect("help_dialog.xml", "one_cube");
    const float boardX = (oneCube.right + page.right) / 2, boardY = (oneCube.top + oneCube.bottom) / 2;
    ASSERT_TRUE(game.ClickAt(boardX, boardY));
    ASSERT_TRUE(Settle(game));
    ASSERT_TRUE(game.Click("help_dialog.xml", "one_cube"));
    ASSERT_TRUE(Settle(game));
    GameDriver::Save(game.Grab(), "e2e_one_cube_over_help");
    ASSERT_TRUE(game.Click("one_cube_dialog.xml", "ok"));
    ASSERT_TRUE(Settle(game));
    ASSERT_TRUE(game.ClickAt(boardX, boardY));
    ASSERT_TRUE(Settle(game));
    // Longer than the pace of play twice over.
    ASSERT_TRUE(game.WaitClock(helpClock + 2 * pace + 1.0, 300));
    GameDriver::Save(game.Grab(), "e2e_help_after_clicks");
    EXPECT_EQ(Describe(SoundsAfter(game, helpOpen, kPlay)), "")
        << "the level stood still under the help page: no row, no removal, no refused click";

    ASSERT_TRUE(game.Click("help_dialog.xml", "back"));
    const int64_t helpClosed = game.Frames();
    EXPECT_TRUE(game.WaitUntil([&] { return !SoundsAfter(game, helpClosed, {"grow"}).empty(); }, 300))
        << "play goes on once the help page is closed:" << Describe(SoundsAfter(game, helpClosed, kPlay));
    EXPECT_TRUE(SoundsAfter(game, helpOpen, kRemovals).empty()) << "no cube was removed";
    ASSERT_TRUE(game.Close());
    EXPECT_EQ(game.WaitForExit(), 0) << game.Stderr();
}

namespace {

// SDL's disk audio driver appends every frame the program mixes (16-bit stereo at 44100 Hz) to a
// file as it mixes it; the program's mixer runs on a thread of its own at the pace of real time.
class DiskAudio {
public:
    explicit DiskAudio(fs::path file) : file_(std::move(file)) {}

    // The loudest sample of the next `seconds` of output, after 0.4 s of output for what was mixed
    // before now to leave the device's buffers. Counted in frames the program wrote, never in time
    // the test waited: -1 when the output did not grow that far within a minute.
    int Peak(double seconds = 1.0) const
    {
        const uintmax_t from = Size() + Bytes(0.4);
        const uintmax_t to = from + Bytes(seconds);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Size() < to) {
            if (std::chrono::steady_clock::now() > end)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::ifstream in(file_, std::ios::binary);
        in.seekg(std::streamoff(from));
        std::vector<char> bytes(size_t(to - from));
        in.read(bytes.data(), std::streamsize(bytes.size()));
        bytes.resize(size_t(in.gcount()));
        int peak = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const int16_t sample = int16_t(uint16_t(uint8_t(bytes[i])) | uint16_t(uint8_t(bytes[i + 1])) << 8);
            peak = std::max(peak, std::abs(int(sample)));
        }
        return bytes.empty() ? -1 : peak;
    }

private:
    static constexpr uintmax_t kFrameBytes = 4;
    static uintmax_t Bytes(double seconds) { return uintmax_t(std::llround(seconds * 44100)) * kFrameBytes; }
    // Whole frames written so far.
    uintmax_t Size() const
    {
        std::error_code error;
        const uintmax_t size = fs::file_size(file_, error);
        return error ? 0 : size / kFrameBytes * kFrameBytes;
    }

    fs::path file_;
};

// Gives the running level up (the developer key O) and waits for its summary to stand still.
bool GiveUp(GameDriver& game)
{
    return game.Key("o") && game.WaitFrames(250) && Settle(game);
}

} // namespace

// Music and sound switched off in a puzzle level's options: the music stays silent after the puzzle
// summary's OK, after an arcade attempt's result and its OK, and at and after a quest level's summary.
// The sound is off too, so whatever the program mixes after that is music.
TEST(PlayPausesEndToEndDisplay, MusicSwitchedOffStaysOffThroughEverySummary)
{
    GameDriver game("Quillmere_cheats", "e2e_music_off");
    game.SeedSave("profile0", SeenEverything([](FProfile& profile) {
                      AtLevelThreesHardTask(profile);
                      // The puzzles open with the quest's world 1 level 4; the first puzzle is played.
                      profile.AddPuzzleRecord(1, 4, 500);
                      profile.AddPuzzleRecord(100, 1, 500);
                      profile.SetMusicVolume(0.8f);
                  }));
    game.SeedProfileList({"profile0"}, 0);
    const fs::path audio = game.Work() / "mixed.raw";
    game.SetEnv("SDL_AUDIODRIVER", "disk");
    game.SetEnv("SDL_DISKAUDIOFILE", audio.string());
    ASSERT_TRUE(StartLoaded(game));
    const DiskAudio mixed(audio);

    // The puzzle list, its first puzzle chosen and played.
    ASSERT_TRUE(game.Click("main_dialog.xml", "arcade_on"));
    ASSERT_TRUE(Settle(game));
    ASSERT_TRUE(game.Click("arcade_dialog2.xml", "level0"));
    ASSERT_TRUE(Settle(game));
    ASSERT_TRUE(game.Click("arcade_dialog2.xml", "ok"));
    ASSERT_TRUE(game.WaitFrames(200) && Settle(game));
    ASSERT_TRUE(game.Click("game_dialog.xml", "show_options"));
    ASSERT_TRUE(Settle(game));
    ASSERT_TRUE(game.Click("gameoptions_arcade_dialog.xml", "sound"));
    ASSERT_TRUE(Settle(game));
    EXPECT_GT(mixed.Peak(), 200) << "the music plays";
    ASSERT_TRUE(game.Click("gameoptions_arcade_dialog.xml", "music"));
    ASSERT_TRUE(Settle(game));
    GameDriver::Save(game.Grab(), "e2e_music_switched_off");
    EXPECT_EQ(mixed.Peak(), 0) << "music and sound off";
    ASSERT_TRUE(game.Click("gameoptions_arcade_dialog.xml", "continue"));
    ASSERT_TRUE(Settle(game));

    ASSERT_TRUE(GiveUp(game));
    GameDriver::Save(game.Grab(), "e2e_music_off_puzzle_summary");
    ASSERT_TRUE(game.Click("arcade_summary_dialog.xml", "summary_end"));
    ASSERT_TRUE(Settle(game));
    EXPECT_EQ(mixed.Peak(), 0) << "after the puzzle summary's OK";
    ASSERT_TRUE(game.Click("arcade_dialog2.xml", "back"));
    ASSERT_TRUE(Settle(game));

    // The arcade set-up's level, given up: its result popup and OK.
    ASSERT_TRUE(game.Click("main_dialog.xml", "arcade"));
    ASSERT_TRUE(Settle(game));
    ASSERT_TRUE(game.Click("arcade_dialog.xml", "start"));
    ASSERT_TRUE(game.WaitFrames(200) && Settle(game));
    ASSERT_TRUE(GiveUp(game));
    GameDriver::Save(game.Grab(), "e2e_music_off_arcade_result");
    ASSERT_TRUE(game.Click("summary_dialog.xml", "summary_end"));
    ASSERT_TRUE(Settle(game));
    EXPECT_EQ(mixed.Peak(), 0) << "after the arcade result's OK";
    ASSERT_TRUE(game.Click("arcade_dialog.xml", "back"));
    ASSERT_TRUE(Settle(game));

    // A quest level to its summary, and back to the map.
    ASSERT_TRUE(EnterQuestLevel(game)) << game.Describe();
    ASSERT_TRUE(GiveUp(game));
    GameDriver::Save(game.Grab(), "e2e_music_off_quest_summary");
    EXPECT_EQ(mixed.Peak(), 0) << "at the quest summary";
    // A failed attempt's summary is 190 shorter than its file and stands 95 lower.
    ASSERT_TRUE(ClickRect(game, Rect("quest_summary_dialog.xml", "summary_end", 95 - 190)));
    ASSERT_TRUE(Settle(game));
    EXPECT_EQ(mixed.Peak(), 0) << "after the quest summary's OK";
    ASSERT_TRUE(game.Close());
    EXPECT_EQ(game.WaitForExit(), 0) << game.Stderr();
}
