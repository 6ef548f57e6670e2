// The end of the quest drawn by the real render plug-in: the last level won,
// the map's bridge, the closing sequence, the game-complete screen with its
// model, the results and back to the main menu; and screenshots of the story, the credits and
// the game-complete screen under build/screenshots/.
#include "tests/game/screens/MapTestKit.h"

#include "game/FLevel.h"
#include "game/FLevelSettings.h"
#include "game/FTaskBase.h"
#include "game/screens/FCreditsDlg.h"
#include "game/screens/FGameCompleteDialog.h"
#include "game/screens/FMapDlg.h"
#include "game/screens/FStoryDlg.h"

#include <string>

using namespace maptest;

namespace {

class FQuestEndDisplay : public MapTest {
protected:
    static int Differences(const Frame& a, const Frame& b)
    {
        int n = 0;
        for (int y = 100; y < 500; y += 2)
            for (int x = 100; x < 700; x += 2)
                n += (a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF);
        return n;
    }
};

} // namespace

TEST_F(FQuestEndDisplay, WinningTheLastLevelEndsInTheGameCompleteScreenAndTheResults)
{
    MakeApp(true);
    for (int32_t w = 1; w <= 8; ++w)
        for (int32_t l = 1; l <= 9; ++l) {
            FProfileLevelRecord* record = profile->AddLevelRecord(w, l);
            for (int32_t t = 0; t < 3; ++t)
                record->tasks[t].done = !(w == 8 && l == 9) && t < 2;
        }
    for (int32_t k = 0; k < 3; ++k)
        profile->SetFlag(9 + k, 0);  // the first three bridges stand
    profile->SetFlag(12, -1);
    // The last level won at its second task.
    profile->SetPosition(8, 9, 1);
    app->StartQuestLevel(0);
    ASSERT_NE(app->GetLevel(), nullptr);
    app->GetLevelSettings()->GetCurrentTask()->MarkDone();
    app->GetLevel()->Update(kStep);
    app->FinishLevel(0);
    app->DestroyLevel();
    ASSERT_TRUE(app->IsWorldOpened());
    for (int32_t i = 0; i < app->GetNewTaskCount(); ++i) {
        const FNewTask* task = app->GetNewTask(i);
        profile->MarkNewTaskShown(task->world, task->level, task->task);
    }
    profile->MarkTaskDescShown(8, 9, 0);
    profile->SetFlag(2, 0);

    // The map over the main menu, as the quest button opens it.
    ASSERT_NE(OpenFirst<CKEMUIDialog>("main_dialog.xml"), nullptr);
    UI().ShowDialog("map_dialog.xml", nullptr, 1, nullptr, nullptr);
    Step();
    auto* map = dynamic_cast<FMapDlg*>(Top());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetRevealBridge(), 3);
    EXPECT_EQ(map->GetClosingTime(), 0.0f);
    // The bridge, the queue, then five seconds of sun and white.
    for (int n = 0; n < 3000 && !map->IsClosingMap(); ++n)
        Step();
    ASSERT_TRUE(map->IsClosingMap());
    EXPECT_EQ(profile->GetFlag(12), 0);
    const Frame white = Shot(nullptr);
    EXPECT_EQ(white.At(400, 300) & 0xFFFFFF, 0xFFFFFFu);

    ASSERT_TRUE(RunUntilTop("GameCompleteDlg", 600));
    auto* complete = dynamic_cast<FGameCompleteDialog*>(Top());
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(profile->GetFlag(13), 0);
    Run(3.0f);
    ASSERT_NE(complete->GetScene(), nullptr) << "finish_anim.x";
    const Frame early = Shot("game_complete_scene");
    Run(15.0f);
    EXPECT_GT(complete->GetSceneTime(), 16.33f);
    const Frame late = Shot("game_complete_credits");
    // The model stands over the background only while the scene is drawn.
    EXPECT_GT(Differences(early, late), 1000);

    ASSERT_TRUE(RunUntilTop("HighScoresDlg", 30 * 40));
    UI().CloseTo("GameCompleteDlg");
    Settle();
    for (int n = 0; n < 300 && dynamic_cast<FGameCompleteDialog*>(Top()); ++n)
        Step();
    Settle();
    EXPECT_EQ(dynamic_cast<FGameCompleteDialog*>(Top()), nullptr);
    // The white map closes itself as it is drawn again: the player is back at the main menu.
    EXPECT_EQ(TopName(), "MainDlg");
}

TEST_F(FQuestEndDisplay, TheStoryAndTheCreditsOnScreen)
{
    MakeApp(true);
    auto* story = OpenFirst<FStoryDlg>("story_dialog.xml");
    ASSERT_NE(story, nullptr);
    Run(6.0f);
    Shot("story_clouds");
    for (int n = 0; n < 1000 && story->GetTime() < 18.0f; ++n)
        Step();
    const Frame text = Shot("story_text");
    EXPECT_TRUE(story->FindChild("continue")->IsVisible());

    UI().CloseTo("");
    Settle();
    auto* credits = OpenFirst<FCreditsDlg>("credits_dialog.xml");
    ASSERT_NE(credits, nullptr);
    Run(4.0f);
    const Frame shot = Shot("credits");
    EXPECT_GT(Differences(text, shot), 1000);
}
