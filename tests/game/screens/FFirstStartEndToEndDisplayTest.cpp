// The first start of the real program with an empty save folder, driven from
// outside with xdotool: the loading screen, the fade to white, the new-player
// screen that cannot be left, a name typed with blanks around it, the main menu
// with its pulsing quest button, and "quit".
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

using namespace testsupport;

namespace {

bool AllWhite(const Shot& shot)
{
    for (int y = 10; y < shot.height; y += 50)
        for (int x = 10; x < shot.width; x += 50)
            if (!shot.Near(x, y, 0xFFFFFF, 6))
                return false;
    return !shot.Empty();
}

int Differences(const Shot& a, const Shot& b, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += (a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF);
    return n;
}

// Items of the bundled preload list: one is loaded per drawn frame once the logos are over.
int PreloadItems() { return int(PreloadStems(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data").size()); }

// profile_create_dialog.xml: the dialog at 150, 90; without profiles "ok" stands midway
// between its place (80) and cancel's (270), 150 wide, at y 350, 44 high.
const float kMovedOkX = 150 + 175 + 75, kMovedOkY = 90 + 350 + 22;

} // namespace

TEST(FFirstStartDisplay, LoadingFadeNewPlayerAndMainMenuEndToEnd)
{
    GameDriver game("Quillmere", "front_first_start");
    // Fine steps (a frame is drawn only after 0.01 s). The menu opens at 9.25 s, or later when
    // the preload list (the data step, then one item a frame from 8 s on) is not done by then;
    // until it opens the screen stays white.
    const double step = 0.011;
    const double loaded = 8.0 + (PreloadItems() + 2) * step;
    game.StepClock(step);
    game.ShootAt({8.6, 9.2, std::max(9.8, loaded + 0.6)});
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitReady()) << game.Stderr();

    const Shot loading = game.FrameShot(0);
    GameDriver::Save(loading, "e2e_loading_screen");
    EXPECT_FALSE(AllWhite(loading));
    EXPECT_TRUE(AllWhite(game.FrameShot(1))) << "faded to white after 9 s";
    const Shot menu = game.FrameShot(2);
    EXPECT_FALSE(AllWhite(menu)) << "the menu has opened and its white flash is over";

    // The new-player screen stands over the menu; Escape only brings the notification.
    ASSERT_TRUE(game.WaitStill());
    GameDriver::Save(game.Grab(), "e2e_profile_create");
    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.WaitStill());
    ASSERT_TRUE(game.Click("notification_invalid_name.xml", "back"));
    ASSERT_TRUE(game.WaitStill());
    EXPECT_FALSE(std::filesystem::exists(game.SaveFolder() / "profiles"));

    for (const char* key : {"space", "space", "shift+a", "n", "n", "space", "space"})
        ASSERT_TRUE(game.Key(key));
    ASSERT_TRUE(game.ClickAt(kMovedOkX, kMovedOkY));
    ASSERT_TRUE(game.WaitFrames(20));
    const std::string list = game.ReadSave("profiles");
    EXPECT_NE(list.find("profile0"), std::string::npos) << "the profile list names the new file";
    const std::string profile = game.ReadSave("profile0");
    EXPECT_NE(profile.find("Ann"), std::string::npos);
    EXPECT_EQ(profile.find(" Ann"), std::string::npos);
    EXPECT_EQ(profile.find("Ann "), std::string::npos);

    // The quest button pulses: two pictures differ around it (main_dialog.xml: 290, 160, 220 x 44).
    ASSERT_TRUE(game.WaitFrames(100));
    const Shot first = game.Grab();
    GameDriver::Save(first, "e2e_main_menu");
    ASSERT_TRUE(game.WaitFrames(30));
    const Shot second = game.Grab();
    EXPECT_GT(Differences(first, second, 278, 148, 522, 216), 50);
    EXPECT_EQ(Differences(first, second, 20, 546, 180, 586), 0) << "the credits button stands still";

    // The program may end before the click's last frames: only its exit is checked.
    const bool clicked = game.Click("main_dialog.xml", "quit");
    EXPECT_EQ(game.WaitForExit(120), 0) << "click seen: " << clicked << "\n" << game.Stderr();
}
