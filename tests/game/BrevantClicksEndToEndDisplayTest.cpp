// Clicks at a person's pace on the real program: the pointer moves to a
// control, the button goes down for 60 to 120 ms of real time and comes up,
// 0.3 to 0.8 s after the last press came up; over a hundred of them on the
// main menu, the player list, the world map, the level description, a board
// and a summary. Every press must be answered within 0.25 s after its release:
// the program asks for a sound (a button's click, a group's removal or the
// refusal of a click on nothing), which the sound stand-in notes in the frame
// trace. The game's clock moves by frames (CKEM_CLOCK_STEP), so a loaded
// machine makes the test slower, never an answer later; the button is held and
// the presses are spaced in real time, as a person's hand does it, however
// slowly the program draws. Part of the presses are made while the program is
// held to about ten frames a second (CKEM_FRAME_PAUSE_FILE), as on a busy
// machine: a press and its release then often come between the same frames.
//
// The program drops input on purpose in two places, and the test names them:
// - While a dialog moves (a popup growing or shrinking, a screen sliding),
//   input is dropped, not delayed. A person waits until a screen stands still
//   before clicking on it; so does the test (the summary's and the awards'
//   moves).
// - On the board, while the start countdown runs. A press then is refused
//   with the invalid-click sound and removes nothing; the test makes one such
//   press at the start of the level.
#include "game/FAchievements.h"
#include "game/FProfile.h"
#include "game/screens/FMapDlg.h"
#include "tests/support/GameDriver.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <thread>

using namespace testsupport;

namespace {

namespace fs = std::filesystem;
using RealClock = std::chrono::steady_clock;

// 50 frames a second of the game's time, however slow the machine.
constexpr double kStep = 0.02;
// The longest an answer may take after the release, in the game's time.
constexpr double kAnswerWithin = 0.25;
// A frame's wait on a busy machine (CKEM_FRAME_PAUSE_FILE): longer than the shortest press.
constexpr double kBusyFrame = 0.09;
// Moves of the dialogs in the flow last 0.2 s (popups) or a third of a second (screens).
constexpr double kMoveSettles = 0.45;

// A player past the first level of the first world, at the second, with every one-time hint,
// notice and story already seen and every award held: the screens answer clicks and open nothing
// of their own.
std::string SeasonedPlayer()
{
    ScratchFolder scratch;
    FProfile profile;
    profile.SetPath("profile0");
    profile.SetName("Ann");
    // 0: shown. The danger hints, the first-loss notice, the in-level hints and the story.
    for (int32_t flag : {5, 7, 19, 20, 21, 22, 23, 24})
        profile.SetFlag(flag, 0);
    FProfileLevelRecord* first = profile.AddLevelRecord(1, 1);
    first->tasks[0].done = 1;
    first->tasks[0].best = 533;
    profile.AddLevelRecord(1, 2);
    for (int32_t level = 1; level <= 2; ++level)
        for (int32_t task = 0; task < 3; ++task) {
            profile.MarkNewTaskShown(1, level, task);
            profile.MarkTaskDialogShown(1, level, task);
            profile.MarkTaskDescShown(1, level, task);
        }
    profile.SetPosition(1, 2, 0);
    // Heard: a player's volumes as the game gives a new player.
    profile.SetSoundVolume(0.7f);
    profile.SetMusicVolume(0.5f);
    FAchievements::Load((fs::path(QUILLMERE_SOURCE_DIR) / "data" / "achiev.ini").c_str());
    for (int32_t id = 0; id < FAchievements::GetAchievementCount(); ++id)
        profile.GrantAchievement(id);
    FAchievements::Clear();
    profile.Save();
    return ScratchFolder::Read("profile0");
}

// The stem of a file named in the trace: "media\\sounds\\inter.WAV" gives "inter".
std::string Stem(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return base.substr(0, base.find('.'));
}

// Follows the frame trace as the program writes it, reading only what is new.
class TraceWatch {
public:
    TraceWatch(const GameDriver& game) : game_(game), file_(game.TraceFile()) {}

    // Reads the lines written since the last call; false when the program has ended.
    bool Poll()
    {
        std::ifstream in(file_, std::ios::binary);
        in.seekg((std::streamoff)offset_);
        std::string line;
        while (std::getline(in, line)) {
            if (in.eof())
                break; // half a line: read again next time
            offset_ += line.size() + 1;
            TraceFrame f;
            if (ParseTraceLine(line, f))
                frames_.push_back(std::move(f));
        }
        return game_.Running();
    }

    int64_t LastFrame() const { return frames_.empty() ? 0 : frames_.back().frame; }
    double Clock() const { return frames_.empty() ? 0.0 : frames_.back().seconds; }

    // Polls until done() holds; false when the program ended or five minutes of real time passed
    // (a loaded machine draws the logos and the loading at a few frames a second).
    bool Until(const std::function<bool()>& done)
    {
        const auto end = RealClock::now() + std::chrono::seconds(300);
        while (RealClock::now() < end) {
            const bool running = Poll();
            if (done())
                return true;
            if (!running)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    bool UntilClock(double seconds) { return Until([&] { return Clock() >= seconds; }); }
    bool UntilFrame(int64_t frame) { return Until([&] { return LastFrame() >= frame; }); }

    // The first frame after frame `after` with a named path that matches, or null. Frames are
    // kept in a deque: what a caller holds stays valid while more are read.
    const TraceFrame* Find(int64_t after, const std::function<bool(const std::string&)>& match) const
    {
        auto from = std::partition_point(frames_.begin(), frames_.end(),
                                         [&](const TraceFrame& f) { return f.frame <= after; });
        for (auto it = from; it != frames_.end(); ++it)
            for (const std::string& path : it->paths)
                if (match(path))
                    return &*it;
        return nullptr;
    }
    const TraceFrame* FindSound(int64_t after, const std::set<std::string>& stems) const
    {
        return Find(after, [&](const std::string& path) {
            return path.rfind("sound:", 0) == 0 && stems.count(Stem(path.substr(6)));
        });
    }
    // Every sound asked for after frame `after`, one line per frame, for failure messages.
    std::string Sounds(int64_t after) const
    {
        std::ostringstream out;
        for (const TraceFrame& f : frames_) {
            if (f.frame <= after)
                continue;
            std::string line;
            for (const std::string& path : f.paths)
                if (path.rfind("sound:", 0) == 0)
                    line += " " + Stem(path.substr(6));
            if (!line.empty())
                out << f.frame << " (" << f.seconds << " s):" << line << "\n";
        }
        return out.str();
    }
    // The stem of the first sound of those stems in that frame.
    static std::string SoundIn(const TraceFrame& f, const std::set<std::string>& stems)
    {
        for (const std::string& path : f.paths)
            if (path.rfind("sound:", 0) == 0 && stems.count(Stem(path.substr(6))))
                return Stem(path.substr(6));
        return "";
    }

private:
    const GameDriver& game_;
    fs::path file_;
    size_t offset_ = 0;
    std::deque<TraceFrame> frames_;
};

const std::set<std::string> kButtonSound = {"inter"};
const std::set<std::string> kBoardSounds = {"click0", "click1", "click2", "click3", "click4", "click5", "invalid_click"};
const std::set<std::string> kLevelEnd = {"task_failed", "task_comp0", "task_comp1"};

struct Answer {
    bool heard = false;
    std::string sound;
    double after = 0;   // game seconds from the release to the answer
    int64_t frame = 0;  // the frame it was heard in
};

// A person's hand on the mouse: presses spaced and held as a person does, each waiting until
// the screen it aims at stands still, and each followed until its answer is heard.
class Person {
public:
    Person(GameDriver& game, TraceWatch& trace) : game_(game), trace_(trace) {}

    // A press at the centre of a control of a dialog file, moved by (dx, dy).
    Answer PressControl(const std::string& file, const std::string& path, const std::set<std::string>& answers,
                        float dx = 0, float dy = 0)
    {
        const std::optional<ScreenRect> r = game_.ControlRect(file, path);
        EXPECT_TRUE(r.has_value()) << file << ": " << path;
        if (!r)
            return Answer();
        return Press((r->left + r->right) * 0.5f + dx, (r->top + r->bottom) * 0.5f + dy, answers,
                     file + ": " + path);
    }

    Answer Press(float x, float y, const std::set<std::string>& answers, const std::string& what)
    {
        // Real time as a person leaves between two presses, and frames enough for the program to
        // have carried out what the last answer started (a dialog opens in the update after).
        const double gap = std::uniform_real_distribution<double>(0.3, 0.8)(random_);
        trace_.UntilFrame(lastAnswerFrame_ + 2);
        trace_.UntilClock(settleUntil_);
        std::this_thread::sleep_until(lastRelease_ + std::chrono::duration_cast<RealClock::duration>(
                                                         std::chrono::duration<double>(gap)));
        trace_.Poll();
        const int64_t before = trace_.LastFrame();
        const double hold = std::uniform_real_distribution<double>(0.06, 0.12)(random_);
        EXPECT_TRUE(game_.Press(x, y, hold)) << what;
        lastRelease_ = RealClock::now();
        trace_.Poll();
        const double released = trace_.Clock();
        ++presses_;

        Answer answer;
        const double giveUp = released + 1.0;
        trace_.Until([&] { return trace_.FindSound(before, answers) || trace_.Clock() > giveUp; });
        if (const TraceFrame* f = trace_.FindSound(before, answers)) {
            answer.heard = true;
            answer.frame = f->frame;
            answer.sound = TraceWatch::SoundIn(*f, answers);
            answer.after = std::max(0.0, f->seconds - released);
            lastAnswerFrame_ = f->frame;
        } else {
            lastAnswerFrame_ = trace_.LastFrame();
            log_ << "  heard instead, from frame " << before << " to " << lastAnswerFrame_ << ":\n"
                 << trace_.Sounds(before);
        }
        slowest_ = std::max(slowest_, answer.after);
        log_ << presses_ << " " << what << " (" << x << ", " << y << ") held " << hold << " s: "
             << (answer.heard ? answer.sound + " after " + std::to_string(answer.after) + " s" : "no answer") << "\n";
        return answer;
    }

    // The next press waits until the game's clock has gone this far past the last answer.
    void Settle(double seconds) { settleUntil_ = trace_.Clock() + seconds; }

    int Presses() const { return presses_; }
    double Slowest() const { return slowest_; }
    std::string Log() const { return log_.str(); }

private:
    GameDriver& game_;
    TraceWatch& trace_;
    std::mt19937 random_{35}; // the same pace in every run
    RealClock::time_point lastRelease_ = RealClock::now();
    int64_t lastAnswerFrame_ = 0;
    double settleUntil_ = 0;
    int presses_ = 0;
    double slowest_ = 0;
    std::ostringstream log_;
};

// Every press of the flow that counts: answered, and soon enough.
#define EXPECT_ANSWERED(answer, what)                                                                      \
    do {                                                                                                   \
        const Answer a_ = (answer);                                                                        \
        EXPECT_TRUE(a_.heard) << (what) << "\n" << person.Log();                                           \
        EXPECT_LE(a_.after, kAnswerWithin) << (what) << "\n" << person.Log();                              \
        counted += a_.heard && a_.after <= kAnswerWithin;                                                  \
    } while (0)

} // namespace

TEST(ClicksEndToEndDisplay, EveryPressAtAPersonsPaceIsAnsweredAtOnce)
{
    GameDriver game("Quillmere", "e2e_clicks");
    game.SetEnv("SDL_AUDIODRIVER", "dummy");
    game.StepClock(kStep);
    game.SeedSave("profile0", SeasonedPlayer());
    game.SeedProfileList({"profile0"}, 0);
    // The second level's first task out of reach: the attempt ends only when the board
    // overflows, with the summary of a failed attempt, whose buttons stand where its file says.
    {
        std::string level = game.ReadWork("media/quest/w1l2.lvl");
        const size_t at = level.find("scores=620");
        ASSERT_NE(at, std::string::npos);
        level.replace(at, 10, "scores=99999999");
        game.WriteFile("media/quest/w1l2.lvl", level);
    }
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitReady()) << game.Describe();
    TraceWatch trace(game);
    // The main menu opens when everything is loaded (with a sound of its own); then its white
    // flash fades.
    ASSERT_TRUE(trace.Until([&] { return trace.FindSound(0, {"loading_complete"}) != nullptr; })) << game.Describe();
    ASSERT_TRUE(trace.UntilClock(trace.FindSound(0, {"loading_complete"})->seconds + 1.5)) << game.Describe();

    Person person(game, trace);
    int counted = 0;

    // The main menu and the player list, back and forth; in the second half on a machine too busy
    // to draw more than about ten frames a second, where a press and its release often come
    // between the same two frames.
    for (int round = 0; round < 30; ++round) {
        if (round == 15)
            game.PauseFrames(kBusyFrame);
        EXPECT_ANSWERED(person.PressControl("main_dialog.xml", "change_profile", kButtonSound), "players");
        EXPECT_ANSWERED(person.PressControl("profile_dialog.xml", "back", kButtonSound), "players: back");
    }

    // The main menu and the world map, at the machine's own pace again (slow frames would stretch
    // the game's time less than the person's: two presses of a map cube would make a double click).
    game.PauseFrames(0);
    for (int round = 0; round < 6; ++round) {
        EXPECT_ANSWERED(person.PressControl("main_dialog.xml", "quest", kButtonSound), "quest");
        EXPECT_ANSWERED(person.PressControl("map_dialog.xml", "main_menu", kButtonSound), "map: menu");
    }
    EXPECT_ANSWERED(person.PressControl("main_dialog.xml", "quest", kButtonSound), "quest");

    // The map and the second level's description. The map's cubes stand in the map picture's
    // coordinates; the first page shows them moved by its offset.
    int32_t pageX = 0, pageY = 0;
    FMapDlg::GetPageOffset(0, &pageX, &pageY);
    const float cubeDx = float(pageX), cubeDy = float(pageY);
    const int rounds = 6;
    for (int round = 0; round < rounds; ++round) {
        EXPECT_ANSWERED(person.PressControl("map_dialog.xml", "W1Level2", kButtonSound, cubeDx, cubeDy), "cube");
        EXPECT_ANSWERED(person.PressControl("level_desc_dialog.xml", "task_btn0", kButtonSound), "task");
        EXPECT_ANSWERED(person.PressControl("level_desc_dialog.xml", "back", kButtonSound), "description: back");
    }
    EXPECT_ANSWERED(person.PressControl("map_dialog.xml", "W1Level2", kButtonSound, cubeDx, cubeDy), "cube");
    EXPECT_ANSWERED(person.PressControl("level_desc_dialog.xml", "task_btn0", kButtonSound), "task");
    const Answer play = person.PressControl("level_desc_dialog.xml", "play", kButtonSound);
    EXPECT_ANSWERED(play, "play");
    ASSERT_TRUE(play.heard);
    // Every press on the map and on the description reached the map, which logs them (the
    // description also tells it the task it chose when it opened).
    const std::string log = game.Log();
    auto logged = [&](const std::string& event) {
        const std::string line = "OnPressed message event: " + event;
        int n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            n += at + line.size() < log.size() && (log[at + line.size()] == '\r' || log[at + line.size()] == '\n');
        return n;
    };
    EXPECT_EQ(logged("cube"), rounds + 1) << log;
    EXPECT_GE(logged("easy"), rounds + 1) << log;
    EXPECT_EQ(logged("back_to_main"), 6) << log;
    EXPECT_EQ(logged("play"), 1) << log;

    // The board, busy again. "Ready": a press is refused, heard as the invalid click, and removes nothing.
    game.PauseFrames(kBusyFrame);
    // The level starts in the update that heard the press; its countdown sounds from that frame on.
    const int64_t levelStart = play.frame - 1;
    ASSERT_TRUE(trace.Until([&] { return trace.FindSound(levelStart, {"combo1"}) != nullptr; })) << person.Log();
    const float boardX = 405, boardY = 430;
    {
        const Answer refused = person.Press(boardX, boardY, kBoardSounds, "board during the countdown");
        ASSERT_TRUE(refused.heard) << person.Log();
        const TraceFrame* go = trace.FindSound(levelStart, {"combo3"});
        if (!go || refused.frame < go->frame)
            EXPECT_EQ(refused.sound, "invalid_click") << "refused before \"go\"\n" << person.Log();
        else
            ADD_FAILURE() << "the press came after \"go\": the countdown went by too fast to test it";
    }
    // Once the countdown is over (1.2 s after "go") the board takes every press.
    ASSERT_TRUE(trace.Until([&] { return trace.FindSound(levelStart, {"combo3"}) != nullptr; }));
    trace.UntilClock(trace.FindSound(levelStart, {"combo3"})->seconds + 1.25);

    // Presses around the board's middle: each removes a group (a click sound) or, on a lone
    // cube or on nothing, is refused with the invalid click.
    int removed = 0;
    // Before each press: has the last one ended the attempt? A new row lands a moment later.
    auto going = [&] {
        trace.UntilClock(trace.Clock() + 0.25);
        return !trace.FindSound(levelStart, kLevelEnd);
    };
    for (int i = 0; i < 16 && going(); ++i) {
        const float angle = float(i) * 2.4f, radius = float(i % 4) * 12.0f;
        const Answer a = person.Press(boardX + radius * std::cos(angle), boardY + radius * std::sin(angle),
                                      kBoardSounds, "board");
        EXPECT_ANSWERED(a, "board");
        removed += a.heard && a.sound != "invalid_click";
    }
    EXPECT_GE(removed, 3) << "presses on a full board remove groups\n" << person.Log() << trace.Sounds(levelStart);

    // "New row" until the board overflows: the attempt is lost. The row that overflows it lands a
    // moment after its press, and a press in that moment finds the level over and the button
    // disabled: the click falls to the board, which refuses it with the invalid click (named).
    for (int i = 0; i < 20 && going(); ++i) {
        std::set<std::string> answers = kButtonSound;
        answers.insert("invalid_click");
        const Answer a = person.PressControl("game_dialog.xml", "create_line", answers);
        EXPECT_ANSWERED(a, "new row");
        if (a.sound == "invalid_click") {
            const TraceFrame* end = trace.FindSound(levelStart, kLevelEnd);
            EXPECT_TRUE(end && end->frame <= a.frame) << "refused only once the level is over\n" << person.Log();
        }
    }
    ASSERT_TRUE(trace.Until([&] { return trace.FindSound(levelStart, kLevelEnd) != nullptr; })) << person.Log();
    const TraceFrame* lost = trace.FindSound(levelStart, {"task_failed"});
    ASSERT_NE(lost, nullptr) << "lost, not won\n" << person.Log() << trace.Sounds(levelStart) << game.Log().substr(game.Log().size() > 6000 ? game.Log().size() - 6000 : 0);

    game.PauseFrames(0);

    // The summary of the failed attempt comes after the short end message and grows in. It
    // shrinks by 190 and stays centred, so its buttons stand 95 above the places its file gives.
    ASSERT_TRUE(trace.UntilClock(lost->seconds + 1.5 + 0.2 + kMoveSettles));
    EXPECT_ANSWERED(person.PressControl("quest_summary_dialog.xml", "summary_end", kButtonSound, 0, -95),
                    "summary: ok");

    EXPECT_GE(counted, 100) << person.Log();
    RecordProperty("presses", person.Presses());
    RecordProperty("answered", counted);
    RecordProperty("slowest_answer_ms", int(person.Slowest() * 1000 + 0.5));
    ASSERT_TRUE(game.Close());
    EXPECT_EQ(game.WaitForExit(), 0) << game.Stderr();
}
