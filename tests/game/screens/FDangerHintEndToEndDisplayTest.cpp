// The quest's first-danger hint with the real program, driven from outside as
// a player drives it: a player in world 2 whose first-danger hint is still to
// come (the second one was shown before) fills the board into danger with
// "new line"; the hint pauses the game and is answered with the mouse, by the
// panic button it points at (one panic used) or by its own OK (none used).
// Either way the game runs again and the click removes no cube and is no
// refused click. What the program plays is read from its frame trace.
// Screenshots of the hint under build/screenshots/.
#include "tests/game/screens/QuestEndToEndKit.h"

#include "game/FProfileFlag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace testsupport;
using namespace e2e;

namespace {

// The stems of the sounds the program started after frame `after`, in order.
std::vector<std::string> HeardSince(const GameDriver& game, int64_t after)
{
    std::vector<std::string> heard;
    for (const TraceFrame& f : game.Trace())
        if (f.frame > after)
            for (const std::string& path : f.paths)
                if (path.rfind("sound:", 0) == 0)
                    heard.push_back(FileStem(path.substr(6)));
    return heard;
}

long Count(const std::vector<std::string>& heard, const std::string& stem)
{
    return std::count(heard.begin(), heard.end(), stem);
}

std::string Listed(const std::vector<std::string>& heard)
{
    std::string text;
    for (const std::string& stem : heard)
        text += " " + stem;
    return text;
}

// Until the program has played `stem` after frame `after`, for at most `frames` frames after it.
bool WaitForSound(GameDriver& game, int64_t after, const std::string& stem, int64_t frames)
{
    game.WaitUntil([&] { return Count(HeardSince(game, after), stem) > 0 || game.Frames() > after + frames; }, 600);
    return Count(HeardSince(game, after), stem) > 0;
}

// World 2 level 1 (a board of 9 rows that starts with 3), with world 1 behind the player: the map
// opens on it and its "Play" starts it. Every notice and hint was seen but the first-danger hint.
std::string AtWorldTwosFirstLevel()
{
    return SeenEverything([](FProfile& profile) {
        for (int32_t level = 1; level <= 9; ++level)
            profile.AddLevelRecord(1, level)->tasks[0].done = 1;
        profile.AddLevelRecord(2, 1);
        profile.SetPosition(2, 1, 0);
        profile.SetMapSelection(2, 1, 0);
        profile.MarkTaskDialogShown(2, 1, 0);
        profile.MarkTaskDescShown(2, 1, 0);
        profile.SetFlag(kFlagDangerHint, 1);
        // Sounds are what the test hears the level by.
        profile.SetSoundVolume(0.7f);
    });
}

// The hint's controls stand where its file puts them, moved by its "off_x" and "off_y".
ScreenRect HintControl(const std::string& control) { return Moved(Rect("danger_dialog.xml", control), 160, 290); }

const std::vector<std::string> kRemovals = {"click0", "click1", "click2", "click3", "click4", "click5"};

struct Answer {
    const char* name;
    bool panicButton; // a click on the panic button, else on the hint's OK
    long panics;      // panics used
};

class DangerHintEndToEndDisplay : public ::testing::TestWithParam<Answer> {};

} // namespace

TEST_P(DangerHintEndToEndDisplay, AClickAnswersTheFirstDangerHintAndTheGameRunsAgain)
{
    const Answer& answer = GetParam();
    GameDriver game("Quillmere_cheats", std::string("e2e_danger_") + answer.name);
    game.SeedSave("profile0", AtWorldTwosFirstLevel());
    game.SeedProfileList({"profile0"}, 0);
    ASSERT_TRUE(StartLoaded(game));
    ASSERT_TRUE(game.Click("main_dialog.xml", "quest"));
    ASSERT_TRUE(Settle(game));
    ASSERT_TRUE(game.Click("map_dialog.xml", "play"));
    const int64_t start = game.Frames();
    // "Ready, set, go" is over.
    ASSERT_TRUE(game.WaitFrames(200)) << game.Describe();

    // New lines until the board is in danger and the hint comes (it says so with "summ_fly").
    bool hint = false;
    for (int i = 0; i < 12 && !hint; ++i) {
        ASSERT_TRUE(game.Click("game_dialog.xml", "create_line"));
        hint = WaitForSound(game, start, "summ_fly", game.Frames() - start + 25);
    }
    ASSERT_TRUE(hint) << "the first-danger hint:" << Listed(HeardSince(game, start));
    ASSERT_TRUE(Settle(game));
    const int64_t shown = game.Frames();
    GameDriver::Save(game.Grab(), std::string("e2e_first_danger_hint_") + answer.name);
    // Longer than a row takes in play: the game waits for the answer.
    ASSERT_TRUE(game.WaitFrames(250));
    EXPECT_EQ(Count(HeardSince(game, shown), "grow"), 0) << "the game waits:" << Listed(HeardSince(game, shown));

    ASSERT_TRUE(ClickRect(game, answer.panicButton ? Rect("game_dialog.xml", "use_panic") : HintControl("ok")));
    EXPECT_TRUE(WaitForSound(game, shown, "grow", 1500))
        << "rows grow again (" << (game.Frames() - shown) << " frames after the hint stood):"
        << Listed(HeardSince(game, shown));
    GameDriver::Save(game.Grab(), std::string("e2e_after_danger_hint_") + answer.name);
    const std::vector<std::string> heard = HeardSince(game, shown);
    EXPECT_EQ(Count(heard, "panic"), answer.panics) << Listed(heard);
    EXPECT_EQ(Count(heard, "invalid_click"), 0) << "no refused click:" << Listed(heard);
    for (const std::string& removal : kRemovals)
        EXPECT_EQ(Count(heard, removal), 0) << "no cube removed by the click:" << Listed(heard);
    ASSERT_TRUE(game.Close());
    EXPECT_EQ(game.WaitForExit(), 0) << game.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Answers, DangerHintEndToEndDisplay,
                         ::testing::Values(Answer{"PanicButton", true, 1}, Answer{"Ok", false, 0}),
                         [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });
