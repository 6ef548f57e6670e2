// The world map playing back the last attempt over the bundled quest and
// "map_dialog.xml": the attempts are booked by the application as a played
// level books them, then the map opens and its queue of fly-ins is read and
// run frame by frame.
#include "tests/game/screens/MapTestKit.h"

#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUIMessage.h"
#include "game/FLevel.h"
#include "game/FLevelSettings.h"
#include "game/FTaskBase.h"
#include "game/screens/FMapArt.h"
#include "game/screens/FMapDlg.h"

#include <string>

using namespace maptest;

namespace {

class FMapProgressDisplay : public MapTest {
protected:
    // Task t of (world, level) played and won, booked as the quest summary books it.
    void Win(int32_t world, int32_t level, int32_t t)
    {
        profile->SetPosition(world, level, t);
        app->StartQuestLevel(0);
        ASSERT_NE(app->GetLevel(), nullptr);
        app->GetLevelSettings()->GetCurrentTask()->MarkDone();
        app->GetLevel()->Update(kStep);
        app->FinishLevel(0);
        profile->SetPosition(world, level, t + 1);
        app->FinishLevel(1);
        profile->SetPosition(world, level, t);
        app->DestroyLevel();
    }
    // The notices that would cover the map are seen: new tasks and the chosen task's closing dialog.
    void Announced()
    {
        for (int32_t i = 0; i < app->GetNewTaskCount(); ++i) {
            const FNewTask* task = app->GetNewTask(i);
            profile->MarkNewTaskShown(task->world, task->level, task->task);
        }
        int32_t w, l, t;
        profile->GetMapSelection(&w, &l, &t);
        profile->MarkTaskDescShown(w, l, t);
        profile->SetFlag(2, 0);
    }
    void SetDone(int32_t world, int32_t level, int32_t count)
    {
        FProfileLevelRecord* record = profile->AddLevelRecord(world, level);
        for (int32_t t = 0; t < 3; ++t)
            record->tasks[t].done = t < count;
    }
    FMapDlg* OpenMap()
    {
        UI().ShowFirstDialog("map_dialog.xml");
        Step();
        auto* map = dynamic_cast<FMapDlg*>(Top());
        EXPECT_NE(map, nullptr);
        return map;
    }
    // Frames until the map's queue has played out and been emptied.
    void PlayOut(FMapDlg* map, int limit = 900)
    {
        for (int n = 0; n < limit && !map->GetQueue().empty(); ++n)
            Step();
        EXPECT_TRUE(map->GetQueue().empty());
    }
    static int32_t Texture(CKEMUIControl* control, int32_t element)
    {
        return ElementOf(control, element)->texture;
    }
    CKEMUIControl* Pedestal(FMapDlg* map, int32_t world)
    {
        return map->FindChild(("ped" + std::to_string(world - 1)).c_str());
    }
};

} // namespace

TEST_F(FMapProgressDisplay, AnUpgradeShowsTheNewImageAtOnceAndThePedestalFliesInLater)
{
    MakeApp(true);
    SetDone(1, 2, 0);  // the next level is open already: nothing opens
    Win(1, 1, 1);      // task 1 before task 0: the level goes up two places
    ASSERT_TRUE(app->IsLevelUpgraded());
    ASSERT_FALSE(app->IsLevelOpened());
    ASSERT_FALSE(app->IsWorldOpened());
    Announced();
    profile->GetWorldRecord(0)->unchanged = 0;
    profile->Save();

    FMapDlg* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_GE(map->GetQueue().size(), 2u);
    const FMapDlg::FAnim cube = map->GetQueue()[0];
    const FMapDlg::FAnim pedestal = map->GetQueue()[1];
    EXPECT_EQ(cube.control, map->FindCube(1, 1));
    EXPECT_STREQ(cube.sound, "combo3");
    EXPECT_EQ(cube.soundAtStart, 1);
    EXPECT_EQ(cube.duration, 0.0f);
    EXPECT_EQ(cube.element, 1);
    EXPECT_EQ(cube.texture, map->GetStateImage(1 + profile->FindLevelRecord(1, 1)->CountTasksDone()));
    EXPECT_EQ(pedestal.control, Pedestal(map, 1));
    EXPECT_NEAR(pedestal.time - cube.time, -0.6f, 1e-4f);
    EXPECT_EQ(pedestal.duration, 2.0f);
    EXPECT_EQ(pedestal.soundAtStart, 0);
    const char* sounds[3] = {"combo3", "combo5", "combo7"};
    EXPECT_STREQ(pedestal.sound, sounds[profile->GetWorldRecord(0)->pedestal]);
    EXPECT_EQ(profile->GetWorldRecord(0)->unchanged, 1);

    // The cube's new image stands from the first frames; the pedestal keeps the old one until it has flown in.
    Run(0.3f);
    EXPECT_EQ(Texture(map->FindCube(1, 1), 1), cube.texture);
    EXPECT_NE(Texture(Pedestal(map, 1), 0), pedestal.texture);
    Run(0.6f + 2.0f);
    PlayOut(map);
    EXPECT_EQ(Texture(Pedestal(map, 1), 0), pedestal.texture);
    EXPECT_TRUE(app->IsMapQuiet());
}

TEST_F(FMapProgressDisplay, WithoutShownPedestalsOnlyTheCubeIsQueued)
{
    MakeApp(true);
    const std::string path = (scratch.Path() / "config.ini").string();
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "[params]\nshow_pedistals=false\n");
    std::fclose(file);
    ASSERT_TRUE(app->LoadConfig(path.c_str()));
    ASSERT_FALSE(app->GetGameSettings().showPedestals);
    SetDone(1, 2, 0);
    Win(1, 1, 1);
    Announced();
    profile->GetWorldRecord(0)->unchanged = 0;
    FMapDlg* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // The cube's record alone ran in the first frame; the pedestal change waits to be shown.
    EXPECT_TRUE(map->GetQueue().empty());
    EXPECT_EQ(profile->GetWorldRecord(0)->unchanged, 0);
    EXPECT_EQ(Texture(map->FindCube(1, 1), 1), map->GetStateImage(1 + profile->FindLevelRecord(1, 1)->CountTasksDone()));
}

TEST_F(FMapProgressDisplay, AnOpenedLevelFliesInAfterTheUpgrade)
{
    MakeApp(true);
    Win(1, 1, 1);
    ASSERT_TRUE(app->IsLevelUpgraded());
    ASSERT_TRUE(app->IsLevelOpened());
    Announced();
    profile->GetWorldRecord(0)->unchanged = 1;
    FMapDlg* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetQueue().size(), 2u);
    const FMapDlg::FAnim& upgrade = map->GetQueue()[0];
    const FMapDlg::FAnim& opened = map->GetQueue()[1];
    EXPECT_EQ(opened.control, map->FindCube(1, 2));
    EXPECT_NEAR(opened.time - upgrade.time, -0.6f, 1e-4f);
    EXPECT_EQ(opened.duration, 0.6f);
    EXPECT_EQ(opened.scale, 6.0f);
    EXPECT_STREQ(opened.sound, "summ_fly");
    EXPECT_EQ(opened.texture, map->GetStateImage(1));
    // Meanwhile the opened cube shows the place below: closed.
    EXPECT_EQ(Texture(map->FindCube(1, 2), 1), map->GetStateImage(0));
    PlayOut(map);
    EXPECT_EQ(Texture(map->FindCube(1, 2), 1), map->GetStateImage(1));
}

TEST_F(FMapProgressDisplay, AnOpenedWorldFlashesItsLevelsAndRevealsTheBridge)
{
    MakeApp(true);
    for (int32_t l = 1; l <= 9; ++l)
        SetDone(1, l, l == 9 ? 1 : 3);
    Win(1, 9, 2);  // task 2 after task 0 alone: upgraded, and the world is complete
    ASSERT_TRUE(app->IsWorldOpened());
    Announced();
    FMapDlg* map = OpenMap();
    ASSERT_NE(map, nullptr);
    const auto& queue = map->GetQueue();
    ASSERT_GE(queue.size(), 1u + 9u);
    for (int32_t n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const FMapDlg::FAnim& flash = queue[size_t(n)];
        EXPECT_EQ(flash.control, map->FindCube(1, n));
        EXPECT_NEAR(flash.time - queue[0].time, -0.6f - 0.3f * float(n - 1), 1e-4f);
        EXPECT_EQ(flash.duration, 0.4f);
        const std::string sound = n + 1 < 3 ? "combo0" : "combo" + std::to_string(n - 2);
        EXPECT_EQ(std::string(flash.sound), sound);
    }
    // Then the pedestal, the award and the first level of world 2.
    ASSERT_EQ(queue.size(), 13u);
    EXPECT_EQ(queue[10].control, Pedestal(map, 1));
    EXPECT_EQ(queue[11].control, map->FindChild("ach0"));
    EXPECT_STREQ(queue[11].sound, "award");
    EXPECT_EQ(queue[12].control, map->FindCube(2, 1));
    EXPECT_FALSE(map->FindChild("play")->IsEnabled());
    EXPECT_EQ(profile->GetWorldRecord(0)->enabled, 1);
    PlayOut(map);
    Step();
    EXPECT_TRUE(map->FindChild("play")->IsEnabled());
    int32_t w, l, t;
    profile->GetPosition(&w, &l, &t);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(l, 1);
}

TEST_F(FMapProgressDisplay, AWorldOnAnotherPageRevealsItsBridgeFirst)
{
    MakeApp(true);
    for (int32_t w = 1; w <= 2; ++w)
        for (int32_t l = 1; l <= 9; ++l)
            SetDone(w, l, w == 2 && l == 9 ? 1 : 3);
    profile->SetPosition(2, 9, 0);
    Win(2, 9, 2);
    ASSERT_TRUE(app->IsWorldOpened());
    Announced();
    ASSERT_NE(profile->GetFlag(9), 0);
    FMapDlg* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetRevealBridge(), 0);
    EXPECT_EQ(map->GetCurrentPage(), 1);
    for (int n = 0; n < 600 && map->GetRevealBridge() >= 0; ++n)
        Step();
    EXPECT_EQ(map->GetRevealBridge(), -1);
    EXPECT_EQ(profile->GetFlag(9), 0);
    // Nothing of the queue played while the view moved and the bridge rose.
    ASSERT_FALSE(map->GetQueue().empty());
    EXPECT_EQ(map->GetQueue()[0].played, 0);
    PlayOut(map);
    EXPECT_EQ(map->GetCurrentPage(), 2);
}

TEST_F(FMapProgressDisplay, TheQueueStandsStillUnderAPopupAndLooseDrawEmptiesIt)
{
    MakeApp(true);
    Win(1, 1, 1);
    Announced();
    FMapDlg* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetQueue().size(), 2u);
    UI().ShowDialog("notification_notasks.xml", map, 1, nullptr, nullptr);
    Settle();
    ASSERT_NE(Top(), map);
    const float waiting = map->GetQueue()[1].time;
    Run(1.0f);
    ASSERT_EQ(map->GetQueue().size(), 2u);
    EXPECT_EQ(map->GetQueue()[1].time, waiting);
    EXPECT_EQ(Texture(map->FindCube(1, 2), 1), map->GetStateImage(0));

    CKEMUIMessage loose(CKEMUI_MSG_LOOSE_DRAW);
    map->OnMessage(&loose);
    EXPECT_TRUE(map->GetQueue().empty());
    EXPECT_EQ(Texture(map->FindCube(1, 2), 1), map->GetStateImage(0));
    CKEMUIMessage gain(CKEMUI_MSG_GAIN_DRAW);
    map->OnMessage(&gain);
    EXPECT_TRUE(map->GetQueue().empty());  // the map is quiet now
    EXPECT_EQ(Texture(map->FindCube(1, 2), 1), map->GetStateImage(1));
}

TEST_F(FMapProgressDisplay, SeventyTwoFullLevelsShowTheGameCompleteOnce)
{
    MakeApp(true);
    Win(1, 1, 1);
    Announced();
    for (int32_t w = 1; w <= 8; ++w)
        for (int32_t l = 1; l <= 9; ++l)
            SetDone(w, l, 3);
    ASSERT_NE(profile->GetFlag(18), 0);
    FMapDlg* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->GetQueue().empty());
    PlayOut(map);
    Settle();
    EXPECT_EQ(TopName(), "GameCompleteDlg");
    EXPECT_EQ(profile->GetFlag(18), 0);
    UI().CloseTo("MapDlg");
    Settle();
    ASSERT_EQ(Top(), map);

    // A second pass of the progress check shows nothing.
    profile->SetPosition(1, 1, 0);
    app->SetMapQuiet(0);
    CKEMUIMessage loose(CKEMUI_MSG_LOOSE_DRAW);
    map->OnMessage(&loose);
    CKEMUIMessage gain(CKEMUI_MSG_GAIN_DRAW);
    map->OnMessage(&gain);
    ASSERT_FALSE(map->GetQueue().empty());
    PlayOut(map);
    Settle();
    EXPECT_EQ(Top(), map);
}
