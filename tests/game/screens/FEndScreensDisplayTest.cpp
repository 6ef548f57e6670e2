// What the game-complete screen and the puzzle list draw, read back from the
// game's window: the sun that rises from behind the mountain while it swells,
// and a locked puzzle page that shows the locked picture and no scores.
// Screenshots under build/screenshots/.
#include "tests/game/screens/GameHarness.h"
#include "tests/game/screens/PuzzleListKit.h"

#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/FProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The sun's points in a part of the frame: strong yellow and orange, as "mountain_sun" is drawn.
struct SunPoints {
    int count = 0;
    int top = 600;
};

SunPoints Sun(const GameHarness& game, int left, int top, int right, int bottom)
{
    SunPoints sun;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t p = game.Pixel(x, y);
            const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
            if (red > 220 && green > 120 && blue < 110 && red - blue > 140) {
                ++sun.count;
                sun.top = std::min(sun.top, y);
            }
        }
    return sun;
}

} // namespace

// During the first second and a half of the scene the sun comes up from behind the mountain, up and to
// the left, swelling; then it stands. The island is drawn over the middle: the left part is the sun's.
TEST(EndScreensDisplay, TheGameCompleteSunRisesFromBehindTheMountain)
{
    GameHarness game;
    ASSERT_TRUE(game.SkipStartup());
    game.SetGameMode(Brevant::MODE_QUEST);
    ASSERT_NE(game.CreateProfile("Player"), nullptr);
    CKEMUIDialog* screen = game.Open("game_complete_dialog.xml");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->FindChild("8near_mount1"), nullptr);
    ASSERT_NE(screen->FindChild("8light_sun"), nullptr);
    auto at = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            game.Step(0.02f);
        return Sun(game, 0, 150, 300, 600);
    };
    const SunPoints early = at(2);
    game.SaveFrame("game_complete_sun_early");
    const SunPoints rising = at(40);
    const SunPoints risen = at(60);
    game.SaveFrame("game_complete_sun_risen");
    const SunPoints later = at(50);
    EXPECT_LT(early.count, 1500) << "behind the mountain";
    EXPECT_GT(rising.count, early.count + 1500);
    EXPECT_GT(risen.count, rising.count + 3000);
    EXPECT_LT(risen.top, rising.top - 40);
    EXPECT_LT(rising.top, early.top - 20);
    // After the rise the sun stands.
    EXPECT_NEAR(later.count, risen.count, risen.count / 20);
    EXPECT_EQ(later.top, risen.top);
}

// Page 0 (world 1 level 4) is open; page 1 (world 1 level 8) is locked: its page shows the locked
// picture where level 4's stood, and no best or target score.
TEST(EndScreensDisplay, ALockedPuzzlePageShowsTheLockedPictureAndNoScores)
{
    GameHarness game;
    CKEMUIDialog* list = OpenPuzzleListWithLevel4Solved(game);
    ASSERT_NE(list, nullptr);
    CKEMRect r;
    list->FindChild("level0")->GetScreenRect(r);
    // The padlock's body in the locked picture (tools/make-lists-art.py draws it at 88..168, 120..190).
    const int lockX = int(r.left) + 100, lockY = int(r.top) + 160;
    EXPECT_FALSE(game.PixelNear(lockX, lockY, 0x808490, 12));
    const harness::FramePicture open = game.Picture();

    game.Click(list->FindChild("next"));
    for (int32_t i = 0; i < 5; ++i)
        game.Step(0.05f);
    game.SaveFrame("puzzle_list_locked_page");
    EXPECT_TRUE(game.PixelNear(lockX, lockY, 0x808490, 12)) << std::hex << game.Pixel(lockX, lockY);
    // The shackle's legs run down into the body: no gap between its arch (ending at y 110) and the body (120).
    for (const int legX : {104, 152})
        for (int y = 100; y < 120; y += 2)
            EXPECT_TRUE(game.PixelNear(int(r.left) + legX, int(r.top) + y, 0x808490, 12))
                << legX << ", " << y << ": " << std::hex << game.Pixel(int(r.left) + legX, int(r.top) + y);
    int changed = 0;
    for (int y = int(r.top); y < int(r.bottom); y += 4)
        for (int x = int(r.left); x < int(r.right); x += 4)
            changed += (open.Pixel(x, y) & 0xFFFFFF) != (game.Pixel(x, y) & 0xFFFFFF);
    EXPECT_GT(changed, 2000) << "no trace of level 4's picture";
    for (const char* label : {"scores0", "target0"}) {
        EXPECT_FALSE(list->FindChild(label)->IsVisible()) << label;
        CKEMRect place;
        list->FindChild(label)->GetScreenRect(place);
        int light = 0;
        for (int y = int(place.top); y < int(place.top) + 20; ++y)
            for (int x = int(place.left) - 120; x < int(place.left) + 120; ++x) {
                const uint32_t p = game.Pixel(x, y);
                light += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 3 * 200;
            }
        EXPECT_LT(light, 10) << label << ": no score is drawn";
    }
}
