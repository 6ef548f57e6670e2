// The lists, a quest summary and the awards screen as drawn in the game's
// window: what must be on the screen, and a screenshot of each under
// build/screenshots/ for a person to look at. Buttons that cannot act yet
// (Play with no zen line chosen or on a locked puzzle page, a zen result's
// arrow without a neighbour) are drawn disabled and act once they can.
#include "tests/game/screens/GameHarness.h"
#include "tests/game/screens/PuzzleListKit.h"

#include "engine/ui/CKEMUIListBox.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/FLevel.h"
#include "game/FLevelSettings.h"
#include "game/FProfile.h"
#include "game/FScoringRules.h"
#include "game/FTaskBase.h"
#include "game/screens/FQuestSummaryDlg.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Brightness(const GameHarness& game, int x, int y)
{
    const uint32_t p = game.Pixel(x, y);
    return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
}

// The application after its start-up, with a new profile in the game mode.
FProfile* Player(GameHarness& game, int32_t mode)
{
    EXPECT_TRUE(game.SkipStartup());
    game.SetGameMode(mode);
    return game.CreateProfile("Player");
}

} // namespace

TEST(ListsScreensDisplay, QuestSummaryFillsItsBarAndShowsTheMedal)
{
    GameHarness game;
    FProfile* profile = Player(game, Brevant::MODE_QUEST);
    ASSERT_NE(profile, nullptr);
    profile->SetPosition(1, 1, 0);
    game.StartQuestLevel(0);
    ASSERT_NE(game.GetLevel(), nullptr);
    for (int32_t i = 0; i < 120; ++i)
        game.Step(1.0f / 30.0f);
    FStatistics* stats = game.GetLevel()->GetStatistics();
    stats->RaiseLongestCombo(8);
    stats->AddPerfect();
    stats->AddScore(4200);
    game.GetLevelSettings()->GetCurrentTask()->MarkDone();
    auto* summary = static_cast<FQuestSummaryDlg*>(game.Open("quest_summary_dialog.xml"));
    ASSERT_NE(summary, nullptr);
    ASSERT_GE(summary->GetUsedRows(), 2);
    for (int32_t i = 0; i < int32_t(summary->GetLength() / 0.05f) + 20; ++i)
        game.Step(0.05f);
    EXPECT_TRUE(summary->FindChild("summary_end")->IsVisible());
    game.SaveFrame("quest_summary");

    // The bar is drawn in white (a silver total) from the start of its trough; the trough beyond its end stays dark.
    CKEMRect bar;
    summary->FindChild("bonus_line")->GetScreenRect(bar);
    const int y = int(bar.top) + 12;
    EXPECT_GT(Brightness(game, int(bar.left) + 20, y), 3 * 150) << std::hex << game.Pixel(int(bar.left) + 20, y);
    const float end = bar.left + 7 + summary->GetTotal() / 100.0f * 256.0f;
    EXPECT_LT(Brightness(game, int(end) + 12, y), 3 * 90) << std::hex << game.Pixel(int(end) + 12, y);
    // The silver medal is up.
    EXPECT_TRUE(summary->FindChild("silver")->IsVisible());
}

TEST(ListsScreensDisplay, PuzzleListShowsTheOpenLevelsPicture)
{
    GameHarness game;
    CKEMUIDialog* list = OpenPuzzleListWithLevel4Solved(game);
    ASSERT_NE(list, nullptr);
    game.SaveFrame("puzzle_list");
    EXPECT_EQ(std::string(static_cast<CKEMUIStatic*>(list->FindChild("scores0"))->GetText()), "Best score: 350");
    // The picture's frame is drawn where the level button is; outside it the screen's own background.
    CKEMRect r;
    list->FindChild("level0")->GetScreenRect(r);
    const uint32_t inside = game.Pixel(int(r.left) + 40, int(r.top) + 60);
    const uint32_t outside = game.Pixel(int(r.left) - 60, int(r.top) + 60);
    EXPECT_NE(inside & 0xFFFFFF, outside & 0xFFFFFF) << std::hex << inside << " " << outside;
    // The selected picture pulses brighter over time.
    int brightest = 0, darkest = 3 * 255;
    for (int i = 0; i < 20; ++i) {
        game.Step(0.08f);
        const int b = Brightness(game, int(r.left) + 128, int(r.top) + 200);
        brightest = std::max(brightest, b);
        darkest = std::min(darkest, b);
    }
    EXPECT_GT(brightest - darkest, 20);
}

TEST(ListsScreensDisplay, AwardsScreenShowsColumnsAndDimsWhatIsNotEarned)
{
    GameHarness game;
    FProfile* profile = Player(game, Brevant::MODE_QUEST);
    ASSERT_NE(profile, nullptr);
    FStatistics won;
    std::string text;
    FScoringRules rules;
    const int32_t sizes[6] = {40, 25, 60, 10, 30, 15};
    for (int32_t c = 0; c < 6; ++c)
        won.AddGroup(nullptr, sizes[c], c, &text, rules);
    profile->AddLevelResult(1, 1, 1, won, game.GetLevelSettings());
    profile->GrantAchievement(0);
    profile->GrantAchievement(3);
    profile->ClearNewAchievements();
    CKEMUIDialog* screen = game.Open("highscores_dialog.xml");
    ASSERT_NE(screen, nullptr);
    for (int32_t i = 0; i < 40; ++i)
        game.Step(0.05f);
    game.SaveFrame("awards");

    CKEMRect earned, unearned;
    screen->FindChild("achiev0_image")->GetScreenRect(earned);
    // Awards 0 and 6 share their colour.
    screen->FindChild("achiev6_image")->GetScreenRect(unearned);
    // Below the number, inside the badge.
    const int cx = 24, cy = 40;
    EXPECT_GT(Brightness(game, int(earned.left) + cx, int(earned.top) + cy),
              Brightness(game, int(unearned.left) + cx, int(unearned.top) + cy) + 60);
    // The red column (60 of 180 cubes, the largest) fills to the top of its frame.
    CKEMRect column;
    screen->FindChild("column2")->GetScreenRect(column);
    const uint32_t fill = game.Pixel(int(column.left) + 20, int(column.top) + 60);
    EXPECT_GT(int((fill >> 16) & 0xFF), 200) << std::hex << fill;
}

namespace {

// The mean brightness of a short strip of a button's plate, left of its centred text.
int PlateBrightness(const GameHarness& game, CKEMUIControl* button)
{
    CKEMRect r;
    button->GetScreenRect(r);
    const int y = int((r.top + r.bottom) / 2);
    int sum = 0;
    for (int x = int(r.left) + 8; x < int(r.left) + 16; ++x)
        sum += Brightness(game, x, y);
    return sum / 8;
}

// Where no control is: the mouse rests there while a look is read.
void MouseAway(GameHarness& game)
{
    game.MoveTo(790, 300);
    game.Steps(25, 0.05f);
}

// Clicks the button; world * 10 + level of the level then running, as the getter of its game
// mode tells it (0 when none runs).
int32_t StartedBy(GameHarness& game, CKEMUIControl* button, void (Brevant::*position)(int32_t*, int32_t*) const)
{
    game.Click(button);
    if (!game.Settle() || !game.GetLevel())
        return 0;
    int32_t world = 0, level = 0;
    (game.*position)(&world, &level);
    return world * 10 + level;
}

} // namespace

TEST(ListsScreensDisplay, ZenListPlayShowsDisabledUntilALineIsChosenThenStartsIt)
{
    GameHarness game;
    FProfile* profile = Player(game, Brevant::MODE_QUEST);
    ASSERT_NE(profile, nullptr);
    profile->AddZenRecord(1, 1);
    profile->AddZenRecord(1, 2);
    CKEMUIDialog* list = game.Open("zen_dialog.xml");
    ASSERT_NE(list, nullptr);
    CKEMUIControl* play = list->FindChild("ok");
    auto* levels = static_cast<CKEMUIListBox*>(list->FindChild("levels"));
    ASSERT_TRUE(play && levels);
    MouseAway(game);
    EXPECT_FALSE(play->IsEnabled());
    const int disabled = PlateBrightness(game, play);
    game.SaveFrame("zen_list_no_line_chosen");
    game.Click(play);
    game.Steps(5);
    EXPECT_EQ(game.GetLevel(), nullptr);
    EXPECT_EQ(game.TopName(), "ZenDlg");

    // A click on the first line chooses it, and Play takes its enabled look.
    CKEMRect rows;
    levels->GetScreenRect(rows);
    game.MoveTo(rows.left + 40, rows.top + 8);
    game.Press(rows.left + 40, rows.top + 8);
    game.Release(rows.left + 40, rows.top + 8);
    MouseAway(game);
    EXPECT_EQ(levels->GetSelection(), 0);
    EXPECT_TRUE(play->IsEnabled());
    EXPECT_GT(PlateBrightness(game, play), disabled + 30);
    game.SaveFrame("zen_list_line_chosen");

    EXPECT_EQ(StartedBy(game, play, &Brevant::GetZenLevel), 11);
    EXPECT_EQ(game.GetGameMode(), Brevant::MODE_ZEN);
}

TEST(ListsScreensDisplay, PuzzlePlayShowsDisabledOnALockedPageAndStartsAnOpenOne)
{
    GameHarness game;
    CKEMUIDialog* list = OpenPuzzleListWithLevel4Solved(game);
    ASSERT_NE(list, nullptr);
    CKEMUIControl* play = list->FindChild("ok");
    ASSERT_NE(play, nullptr);
    MouseAway(game);
    ASSERT_TRUE(play->IsEnabled());
    const int open = PlateBrightness(game, play);

    // Page 1 (world 1 level 8) is locked.
    game.Click(list->FindChild("next"));
    MouseAway(game);
    EXPECT_FALSE(play->IsEnabled());
    EXPECT_LT(PlateBrightness(game, play), open - 30);
    game.SaveFrame("puzzle_list_locked_play");
    game.Click(play);
    game.Steps(5);
    EXPECT_EQ(game.GetLevel(), nullptr);

    game.Click(list->FindChild("prev"));
    MouseAway(game);
    EXPECT_TRUE(play->IsEnabled());
    EXPECT_EQ(StartedBy(game, play, &Brevant::GetPuzzleLevel), 14);
}

TEST(ListsScreensDisplay, ZenResultArrowsShowDisabledWithoutANeighbourAndTheOtherPlaysTheNextLevel)
{
    GameHarness game;
    FProfile* profile = Player(game, Brevant::MODE_QUEST);
    ASSERT_NE(profile, nullptr);
    profile->AddZenRecord(1, 1);
    profile->AddZenRecord(1, 2);
    game.StartZenLevel(1, 1);
    CKEMUIDialog* play = game.Open("game_dialog.xml");
    ASSERT_NE(play, nullptr);
    game.Steps(40, 0.05f);
    // The attempt ends as the in-game dialog ends it: paused, the result over it, the attempt booked.
    game.SetPaused(1);
    CKEMUIDialog* result = nullptr;
    game.GetUI().ShowDialog("zen_summary_dialog.xml", play, 1, nullptr, &result);
    game.FinishLevel(0);
    ASSERT_TRUE(game.Settle());
    ASSERT_EQ(game.Top(), result);
    CKEMUIControl* prev = result->FindChild("prev_zen_level");
    CKEMUIControl* next = result->FindChild("next_zen_level");
    ASSERT_TRUE(prev && next);
    MouseAway(game);
    game.SaveFrame("zen_result_arrows");
    EXPECT_TRUE(prev->IsVisible());
    EXPECT_FALSE(prev->IsEnabled());
    EXPECT_TRUE(next->IsEnabled());
    EXPECT_LT(PlateBrightness(game, prev), PlateBrightness(game, next) - 30);

    // The disabled arrow does nothing; the other plays the next zen level.
    game.Click(prev);
    game.Steps(5);
    EXPECT_EQ(game.Top(), result);
    EXPECT_EQ(StartedBy(game, next, &Brevant::GetZenLevel), 12);
    EXPECT_EQ(game.TopName(), "GameDlg");
    EXPECT_FALSE(game.IsPaused());
}
