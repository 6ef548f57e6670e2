// The first level's "How to play" hint in the game's window: it stands clear of the board and its
// arrow points down at the board's cubes. A screenshot under build/screenshots/.
#include "tests/game/screens/GameHarness.h"

#include "engine/ui/CKEMUIDialog.h"
#include "game/FProfile.h"
#include "game/FProfileFlag.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool ArrowRed(uint32_t p) { return ((p >> 16) & 0xFF) > 190 && ((p >> 8) & 0xFF) < 70 && (p & 0xFF) < 70; }
bool CubeGreen(uint32_t p) { return ((p >> 8) & 0xFF) > 120 && ((p >> 16) & 0xFF) < 110 && (p & 0xFF) < 110; }

} // namespace

TEST(FDangerDialogDisplay, TheFirstLevelsHowToPlayArrowPointsAtTheBoard)
{
    GameHarness game;
    ASSERT_TRUE(game.SkipStartup());
    game.SetGameMode(Brevant::MODE_QUEST);
    FProfile* profile = game.CreateProfile("Player");
    ASSERT_NE(profile, nullptr);
    profile->SetPosition(1, 1, 0);
    ASSERT_NE(profile->GetFlag(kFlagWhatToDoHint), 0);
    game.StartQuestLevel(0);
    ASSERT_NE(game.Open("game_dialog.xml"), nullptr);
    // The level counts down, the board fills, and the hint comes up by itself.
    for (int i = 0; i < 400 && game.TopName() != "what_to_do"; ++i)
        game.Step(0.05f);
    ASSERT_EQ(game.TopName(), "what_to_do");
    game.Steps(20, 0.05f);
    game.SaveFrame("how_to_play_hint");

    CKEMRect ok;
    game.Top()->FindChild("ok")->GetScreenRect(ok);
    // The arrow in the middle of the screen (the panic button, red too, stands in the corner).
    int arrowTop = 600, arrowBottom = -1, arrowLeft = 800, arrowRight = -1;
    for (int y = 70; y < 590; ++y)
        for (int x = 200; x < 600; ++x)
            if (ArrowRed(game.Pixel(x, y))) {
                arrowTop = std::min(arrowTop, y);
                arrowBottom = std::max(arrowBottom, y);
                arrowLeft = std::min(arrowLeft, x);
                arrowRight = std::max(arrowRight, x);
            }
    ASSERT_GE(arrowBottom, 0) << "no arrow drawn";
    // Below the popup, clear of it.
    EXPECT_GT(arrowTop, int(ok.bottom) + 10);
    // Taller than wide: it points up or down; the board's cubes lie just below its tip.
    EXPECT_GT(arrowBottom - arrowTop, arrowRight - arrowLeft);
    const int cx = (arrowLeft + arrowRight) / 2;
    int green = 0;
    for (int y = arrowBottom; y < arrowBottom + 60; ++y)
        for (int x = cx - 30; x < cx + 30; ++x)
            green += CubeGreen(game.Pixel(x, y));
    EXPECT_GT(green, 300) << "the board's cubes under the arrow's tip";
}
