// The intro story over the bundled "story_dialog.xml": its flash and sound
// schedule, and a new player's way from the main menu through the story to
// the world map.
#include "tests/game/screens/MapTestKit.h"

#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"
#include "engine/ui/CKEMUIMessage.h"
#include "game/screens/FMapDlg.h"
#include "game/screens/FStoryDlg.h"
#include "game/screens/FTimedSound.h"

using namespace maptest;

TEST(FStoryFlash, AlphaRunsFrom254DownTo1BetweenTwelveAndThirteenSeconds)
{
    const struct {
        float time;
        int32_t alpha;
    } cases[] = {{11.9f, 0}, {12.0f, 0}, {12.001f, 254}, {12.5f, 127}, {12.999f, 1}, {13.0f, 0}, {13.5f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(FStoryDlg::FlashAlpha(c.time), c.alpha) << c.time;
}

TEST(FTimedSound, AnEntryAtTimeZeroPlaysAtTheFirstPositiveClockOnly)
{
    FTimedSound sounds[2];
    sounds[0].Set(0.0f, "intro_cubes");
    sounds[1].Set(1.0f, "award");
    PlayDueSounds(sounds, 2, 0.0f);
    EXPECT_FALSE(sounds[0].played);
    PlayDueSounds(sounds, 2, 0.01f);
    EXPECT_TRUE(sounds[0].played);
    EXPECT_FALSE(sounds[1].played);
    PlayDueSounds(sounds, 2, 1.0f);  // strictly below the clock
    EXPECT_FALSE(sounds[1].played);
    PlayDueSounds(sounds, 2, 1.01f);
    EXPECT_TRUE(sounds[1].played);
}

namespace {

class FStoryDlgTest : public MapTest {};

} // namespace

TEST_F(FStoryDlgTest, ANewPlayerSeesTheStoryOnceAndAPressGoesToTheMap)
{
    MakeApp(false);
    profile->SetFlag(24, -1);  // a new player's story is not seen
    profile->Save();
    CKEMUIDialog* menu = OpenFirst<CKEMUIDialog>("main_dialog.xml");
    ASSERT_NE(menu, nullptr);
    ClickControl(menu->FindChild("quest"));
    ASSERT_TRUE(RunUntilTop("StoryDlg"));
    auto* story = dynamic_cast<FStoryDlg*>(Top());
    ASSERT_NE(story, nullptr);
    EXPECT_FALSE(story->FindChild("continue")->IsVisible());
    EXPECT_FALSE(story->FindChild("desc")->IsVisible());
    Run(2.0f);
    EXPECT_GT(story->GetTime(), 1.9f);
    EXPECT_TRUE(story->GetSounds()[11].played);   // "intro_cubes" at 0 s
    EXPECT_FALSE(story->GetSounds()[0].played);   // the lightning at 11.1 s

    // The flag is saved at once.
    FProfile stored;
    stored.SetPath(profile->GetPath());
    stored.Load();
    EXPECT_EQ(stored.GetFlag(24), 0);

    // A press before 17 s, from any control, leaves for the map.
    CKEMUINotifyPressed pressed(story->FindChild("isle1"));
    story->Notify(&pressed);
    ASSERT_TRUE(RunUntilTop("MapDlg"));
    EXPECT_NE(dynamic_cast<FMapDlg*>(Top()), nullptr);

    // The next quest start goes straight to the map.
    UI().CloseTo("");
    Settle();
    menu = OpenFirst<CKEMUIDialog>("main_dialog.xml");
    ASSERT_NE(menu, nullptr);
    ClickControl(menu->FindChild("quest"));
    ASSERT_TRUE(RunUntilTop("MapDlg"));
}

TEST_F(FStoryDlgTest, TheTextAndTheContinueButtonAppearAfterSeventeenSeconds)
{
    MakeApp(false);
    auto* story = OpenFirst<FStoryDlg>("story_dialog.xml");
    ASSERT_NE(story, nullptr);
    for (int n = 0; n < 2000 && story->GetTime() <= 16.9f; ++n)
        Step();
    EXPECT_FALSE(story->FindChild("continue")->IsVisible());
    EXPECT_TRUE(story->GetSounds()[0].played);
    Run(0.3f);
    for (const char* name : {"desc", "capt", "continue"})
        EXPECT_TRUE(story->FindChild(name)->IsVisible()) << name;
}

TEST_F(FStoryDlgTest, KeyYDoesNothingInTheReleaseBuild)
{
    MakeApp(false);
    auto* story = OpenFirst<FStoryDlg>("story_dialog.xml");
    ASSERT_NE(story, nullptr);
    ScriptedInputDevice input;
    CKEMInputDevice* real = g_pInputDevice;
    g_pInputDevice = &input;
    input.SetKey(0x15, true);
    Step();
    input.SetKey(0x15, false);
    Step();
    g_pInputDevice = real;
    EXPECT_FALSE(story->FindChild("continue")->IsVisible());
}
