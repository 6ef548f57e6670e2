// The profile list and a notification as drawn over the game, with screenshots.
#include "tests/game/screens/GameHarness.h"

#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUIListBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Texts fade in toward their colours: half a second shows them as a player sees them.
void Linger(GameHarness& game)
{
    for (int i = 0; i < 25; ++i)
        game.Step();
}

} // namespace

TEST(FProfileScreensDisplay, TheListDrawsItsRowsInsideTheFrameAndANotificationStandsOverIt)
{
    GameHarness game;
    ASSERT_TRUE(game.SkipStartup());
    game.CreateProfile("Ann");
    game.CreateProfile("Bob");
    CKEMUIDialog* list = game.Open("profile_dialog.xml");
    ASSERT_NE(list, nullptr);
    Linger(game);
    auto* rows = static_cast<CKEMUIListBox*>(game.Find("profiles"));
    ASSERT_EQ(rows->GetItemCount(), 2);
    EXPECT_EQ(rows->GetSelection(), 1) << "the current profile, the last made";
    game.SaveFrame("profile_list");
    // The frame darkens the screen around the dialog (400 x 400 at 200, 110).
    EXPECT_TRUE(game.PixelNear(100, 300, 0x808080, 12)) << std::hex << game.Pixel(100, 300);

    game.Click(game.Find("create"));
    game.Settle();
    // Two players: the new-player screen opens with "cancel".
    ASSERT_NE(game.Top(), list);
    EXPECT_TRUE(game.Find("cancel")->IsVisible());
    game.Key(1);
    game.Settle();
    EXPECT_EQ(game.Top(), list);

    ASSERT_NE(game.Open("notification_dublicate_name.xml"), nullptr);
    Linger(game);
    game.SaveFrame("notification_duplicate_name");
}

TEST(FProfileScreensDisplay, ArcadeHelpAndTheNotificationsAsDrawn)
{
    GameHarness game;
    ASSERT_TRUE(game.SkipStartup());
    for (const char* file : {"arcade_about.xml", "notification_invalid_name.xml", "notification_delete_nick.xml"}) {
        ASSERT_NE(game.Open(file), nullptr) << file;
        Linger(game);
        game.SaveFrame(std::string(file).substr(0, std::string(file).size() - 4));
    }
}
