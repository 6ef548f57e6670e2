// Whole attempts through the lists and summaries with the real in-game
// dialog: a puzzle chosen on the list, played, surrendered and summed up,
// back to the list; and a quest attempt whose summary lowers the music that
// the in-game dialog gives back before the awards screen shows what it earned.
#include "tests/game/screens/PlayTestSupport.h"

#include "game/FArcadeList.h"
#include "game/FBackgroundCache.h"
#include "game/FGameText.h"
#include "game/FTaskBase.h"
#include "game/screens/FArcadeDlg2.h"
#include "game/screens/FLevelButton.h"
#include "game/screens/FQuestSummaryDlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct ListsPlay : PlayTest {
    ListsPlay()
    {
        auto* list = new FArcadeList();
        list->Load("arcade.ini");
        app->SetArcadeList(list);
        // The interface hears the scripted mouse as it hears the real one.
        input.SetListener(&UI());
    }
    ~ListsPlay() override
    {
        input.SetListener(nullptr);
        // The puzzle list's background stays in the process-wide cache, as at the game's exit.
        UI().DestroyDialogs();
        FBackgroundCache::DestroyAll();
    }
    FProfile* Profile() { return app->GetProfile(); }
    std::unique_ptr<FProfile> Reloaded()
    {
        auto copy = std::make_unique<FProfile>();
        copy->SetPath(Profile()->GetPath());
        copy->Load();
        return copy;
    }
    // Two presses and releases at the control's centre, a frame apart.
    void DoubleClick(CKEMUIControl* control)
    {
        CKEMRect r;
        control->GetScreenRect(r);
        input.SetMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Step();
        for (int32_t i = 0; i < 2; ++i) {
            input.SetButton(0, true);
            Step();
            input.SetButton(0, false);
            Step();
        }
    }
    // Frames until the named dialog is on top (its opening moves done).
    bool FramesUntilTop(const std::string& name, int32_t limit = 100)
    {
        for (int32_t i = 0; i < limit && (TopName() != name || UI().IsMoveQueued()); ++i)
            Step();
        return TopName() == name;
    }
    // One attempt from the list: double click, a scripted score, surrender, the summary's verdict.
    std::string PlayPuzzle(int32_t score)
    {
        CKEMUIDialog* list = Top();
        DoubleClick(list->FindChild("level0"));
        EXPECT_TRUE(FramesUntilTop("GameDlg"));
        EXPECT_NE(Level(), nullptr);
        if (!Level())
            return "";
        int32_t world, level;
        app->GetPuzzleLevel(&world, &level);
        EXPECT_EQ(world * 10 + level, 14);
        PlayUntilIdle();
        CKEMUIDialog* game = Top();
        Level()->GetStatistics()->AddScore(score);
        Steps(3);
        // Reaching the target pauses the game with a notice; its button plays on.
        if (TopName() != "GameDlg") {
            CKEMUIControl* notice = Top();
            for (int32_t i = 0; i < notice->GetChildCount(); ++i)
                if (std::string(notice->GetChild(i)->GetEvent()) == "continue_game")
                    Press(notice, notice->GetChild(i)->GetName());
            EXPECT_TRUE(FramesUntilTop("GameDlg"));
        }
        Press(game, "surrender");
        if (!FramesUntilTop("ArcadeSummaryDlg")) {
            ADD_FAILURE() << "on top: " << TopName() << " paused " << app->IsPaused();
            return "";
        }
        const std::string verdict = static_cast<CKEMUIStatic*>(Top()->FindChild("arcade_fin_str"))->GetText();
        Press(Top(), "summary_end");
        EXPECT_TRUE(FramesUntilTop("ArcadeDlg2"));
        return verdict;
    }
};

} // namespace

TEST_F(ListsPlay, APuzzleIsChosenPlayedAndSummedUpAndTheBestIsSavedOnlyWhenBeaten)
{
    Player(1, 1);
    Profile()->AddPuzzleRecord(1, 4, 800);
    Profile()->Save();
    // The main menu's puzzle entry enters the puzzle mode and opens the list.
    CKEMUIDialog* menu = nullptr;
    UI().ShowDialog("main_dialog.xml", nullptr, 0, nullptr, &menu);
    ASSERT_NE(menu, nullptr);
    for (int32_t i = 0; i < 50 && Top() != menu; ++i)
        Step();
    PressEvent(menu, "start_arcade2");
    ASSERT_TRUE(FramesUntilTop("ArcadeDlg2"));
    EXPECT_EQ(app->GetGameMode(), Brevant::MODE_PUZZLE);
    auto* list = static_cast<FArcadeDlg2*>(Top());
    EXPECT_EQ(static_cast<CKEMUIStatic*>(list->FindChild("scores0"))->GetText(), std::string("Best score: 0"));

    // Below the target: not completed, nothing better to save.
    EXPECT_EQ(PlayPuzzle(300), GetGameString("arcade_completed_4"));
    EXPECT_EQ(Reloaded()->FindPuzzleRecord(1, 4)->bestScore, 300);
    EXPECT_EQ(Reloaded()->FindPuzzleRecord(1, 4)->completed, 0);
    EXPECT_EQ(Level(), nullptr);

    // The target reached for the first time marks the record completed.
    EXPECT_EQ(PlayPuzzle(900), GetGameString("arcade_completed_3"));
    EXPECT_EQ(Reloaded()->FindPuzzleRecord(1, 4)->completed, 1);
    EXPECT_EQ(Reloaded()->FindPuzzleRecord(1, 4)->bestScore, 900);
    // The list shows the new best at once.
    EXPECT_EQ(static_cast<CKEMUIStatic*>(list->FindChild("scores0"))->GetText(), std::string("Best score: 900"));

    // Above the target but below the best: the file keeps the best.
    EXPECT_EQ(PlayPuzzle(850), GetGameString("arcade_completed_1"));
    EXPECT_EQ(Reloaded()->FindPuzzleRecord(1, 4)->bestScore, 900);
    EXPECT_EQ(PlayPuzzle(950), GetGameString("arcade_completed_2"));
    EXPECT_EQ(Reloaded()->FindPuzzleRecord(1, 4)->bestScore, 950);
}

TEST_F(ListsPlay, TheQuestSummaryLowersTheMusicAndSummaryEndGivesItBack)
{
    Player(1, 1);
    Mixer().musicVolume = 0.9f;
    Mixer().soundVolume = 0.5f;
    app->StartQuestLevel(0);
    ASSERT_NE(Level(), nullptr);
    UI().ShowDialog("game_dialog.xml", nullptr, 0, nullptr, nullptr);
    ASSERT_TRUE(FramesUntilTop("GameDlg"));
    CKEMUIDialog* game = Top();
    PlayUntilIdle();
    app->GetLevelSettings()->GetCurrentTask()->MarkDone();
    Press(game, "surrender");
    ASSERT_TRUE(FramesUntilTop("QuestSummaryDlg"));
    auto* summary = static_cast<FQuestSummaryDlg*>(Top());
    EXPECT_TRUE(summary->IsCompleted());
    EXPECT_NEAR(Mixer().musicVolume, 0.66f * 0.5f, 1e-5f);

    Press(summary, "summary_end");
    EXPECT_FLOAT_EQ(Mixer().musicVolume, 0.9f);
    // The first attempt earned "First Steps": the awards screen reveals it with its description.
    ASSERT_GT(Profile()->GetNewAchievementCount(), 0);
    EXPECT_TRUE(FramesUntilTop("AchievDescDlg")) << TopName();
    EXPECT_TRUE(OnStack("HighScoresDlg"));
}
