// The notice of a failed save as drawn over the main menu, with a screenshot.
#include "tests/game/screens/GameHarness.h"

#include "engine/ui/CKEMUIDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(FSaveNoticeDisplay, AFailedSaveIsToldOverTheMenu)
{
    GameHarness game;
    ASSERT_TRUE(game.SkipStartup());
    for (const char* file : {"profile0.new", "profiles.new"})
        std::filesystem::create_symlink("/dev/full", game.SaveFolder() / file);
    game.CreateProfile("Ann");
    ASSERT_NE(game.Open("main_dialog.xml"), nullptr);
    game.Settle();
    ASSERT_NE(game.Top(), nullptr);
    EXPECT_EQ(std::string(game.Top()->GetName()), "notification_save_failed");
    // Texts fade in toward their colours: half a second shows them as a player sees them.
    for (int i = 0; i < 25; ++i)
        game.Step();
    game.SaveFrame("notification_save_failed");
    // The frame darkens the menu around the notice (350 x 180 at 225, 220).
    EXPECT_TRUE(game.PixelNear(100, 300, 0x808080, 60)) << std::hex << game.Pixel(100, 300);
}
