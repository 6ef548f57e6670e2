// The quest's popups reached in play with the real program, driven from outside
// with xdotool: the first one-colour cubes task's introduction, the help page's
// one-cube notice, the quest summary that names its world and level, and the
// "why" popup opened from it and closed back to it. Screenshots of each under
// build/screenshots/.
#include "tests/game/screens/QuestEndToEndKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

using namespace testsupport;
using namespace e2e;

namespace {

namespace fs = std::filesystem;

// Calls f(x, y) for the points of the rectangle that lie on the 800 x 600 screen.
template <typename F>
void ForPoints(const ScreenRect& r, F f)
{
    for (int y = std::max(0, int(r.top)); y < std::min(600, int(r.bottom)); ++y)
        for (int x = std::max(0, int(r.left)); x < std::min(800, int(r.right)); ++x)
            f(x, y);
}

// Points of the rectangle whose colour differs between the two pictures.
int Differences(const Shot& a, const Shot& b, const ScreenRect& r)
{
    int n = 0;
    ForPoints(r, [&](int x, int y) { n += (a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF); });
    return n;
}

// Points of the rectangle bright enough to be text on a dark panel.
int LightPoints(const Shot& shot, const ScreenRect& r)
{
    int n = 0;
    ForPoints(r, [&](int x, int y) {
        const uint32_t p = shot.At(x, y);
        n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 3 * 130;
    });
    return n;
}

} // namespace

// World 1 level 3's hard task is the quest's first that counts cubes of one colour: its first play
// shows the cubes introduction, whose "Play" starts it. During play the help page's "One cube?" shows
// the one-cube notice. Given up, the level's summary names the world and level, and its "?" opens the
// "why" popup, whose OK closes only the popup.
TEST(QuestPopupsEndToEndDisplay, TheCubesIntroductionTheOneCubeNoticeTheSummaryAndItsWhyPopup)
{
    GameDriver game("Quillmere_cheats", "e2e_quest_popups");
    game.SeedSave("profile0", SeenEverything(AtLevelThreesHardTask));
    game.SeedProfileList({"profile0"}, 0);
    ASSERT_TRUE(StartLoaded(game));

    ASSERT_TRUE(game.Click("main_dialog.xml", "quest"));
    ASSERT_TRUE(Settle(game));
    const Shot map = game.Grab();
    // World 1's page shows the map picture moved by (-3, -540): level 3's cube, then its description.
    ASSERT_TRUE(ClickRect(game, Rect("map_dialog.xml", "W1Level3", -540)));
    ASSERT_TRUE(Settle(game));
    const Shot description = game.Grab();
    GameDriver::Save(description, "e2e_level_3_description");
    // A double click on the hard task plays it: its first play shows the introduction, whose buttons
    // stand where the description has none.
    const ScreenRect hard = Rect("level_desc_dialog.xml", "task_btn2");
    const ScreenRect introRect = Rect("task_cubes_intro.xml", "");
    const ScreenRect later = Rect("task_cubes_intro.xml", "back");
    Shot intro;
    ASSERT_TRUE(game.DoubleClickAt((hard.left + hard.right) / 2, (hard.top + hard.bottom) / 2));
    const bool introShown = game.WaitUntil(
        [&] {
            intro = game.Grab();
            return Differences(description, intro, later) > 3000;
        },
        20);
    ASSERT_TRUE(introShown) << "the introduction" << (GameDriver::Save(intro, "e2e_task_cubes_intro"), "");
    ASSERT_TRUE(Settle(game));
    intro = game.Grab();
    GameDriver::Save(intro, "e2e_task_cubes_intro");
    EXPECT_GT(Differences(map, intro, introRect), 20000) << "the introduction stands over the map";
    EXPECT_GT(LightPoints(intro, Rect("task_cubes_intro.xml", "desc")), 200) << "its text";

    ASSERT_TRUE(game.Click("task_cubes_intro.xml", "next_quest"));
    ASSERT_TRUE(Settle(game));
    // "Ready, set, go" is over.
    ASSERT_TRUE(game.WaitFrames(150));
    const Shot play = game.Grab();
    ASSERT_TRUE(game.Click("game_dialog.xml", "help"));
    ASSERT_TRUE(Settle(game));
    ASSERT_TRUE(game.Click("help_dialog.xml", "one_cube"));
    ASSERT_TRUE(Settle(game));
    const Shot oneCube = game.Grab();
    GameDriver::Save(oneCube, "e2e_one_cube_notice");
    EXPECT_GT(LightPoints(oneCube, Rect("one_cube_dialog.xml", "desc")), 200) << "the notice's text";
    ASSERT_TRUE(game.Click("one_cube_dialog.xml", "ok"));
    ASSERT_TRUE(Settle(game));
    ASSERT_TRUE(game.Click("help_dialog.xml", "back"));
    ASSERT_TRUE(Settle(game));

    // The developer key O gives the level up; the board of this level has no "give up" button. A
    // failed attempt's summary is 190 shorter than its file and stands 95 lower; its header names the
    // world and level ("World 1, level 3") where the running level showed none of it.
    const float down = 95;
    const ScreenRect header = Rect("quest_summary_dialog.xml", "world_level", down);
    const ScreenRect named = {header.left, header.top, header.left + 110, header.top + 18};
    Shot summary;
    ASSERT_TRUE(game.Key("o"));
    const bool shown = game.WaitUntil(
        [&] {
            summary = game.Grab();
            return LightPoints(summary, named) > 40 && Differences(play, summary, named) > 60;
        },
        40);
    EXPECT_TRUE(shown) << "World 1, level 3: " << LightPoints(summary, named) << " light points, "
                       << Differences(play, summary, named) << " changed"
                       << (GameDriver::Save(summary, "e2e_quest_summary_late"), "");
    ASSERT_TRUE(Settle(game));
    summary = game.Grab();
    GameDriver::Save(summary, "e2e_quest_summary_failed");

    ASSERT_TRUE(ClickRect(game, Rect("quest_summary_dialog.xml", "why", down)));
    ASSERT_TRUE(Settle(game));
    const Shot why = game.Grab();
    GameDriver::Save(why, "e2e_why_popup");
    const ScreenRect whyRect = Rect("why_dialog.xml", "");
    EXPECT_GT(Differences(summary, why, whyRect), 20000) << "the popup stands over the summary";
    EXPECT_GT(LightPoints(why, Rect("why_dialog.xml", "desc")), 200) << "its text";

    // The popup covers the summary's header; its OK closes the popup alone.
    EXPECT_GT(Differences(summary, why, named), 60);
    ASSERT_TRUE(game.Click("why_dialog.xml", "ok"));
    EXPECT_TRUE(game.WaitUntil([&] { return Differences(summary, game.Grab(), named) < 20; }, 120))
        << "the summary's header shows again";
    ASSERT_TRUE(Settle(game));

    ASSERT_TRUE(ClickRect(game, Rect("quest_summary_dialog.xml", "summary_end", down - 190)));
    ASSERT_TRUE(Settle(game));
    GameDriver::Save(game.Grab(), "e2e_after_summary");
    ASSERT_TRUE(game.Close());
    EXPECT_EQ(game.WaitForExit(), 0) << game.Stderr();
}
