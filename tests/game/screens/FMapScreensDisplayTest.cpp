// The quest's screens drawn by the real render plug-in over the bundled data:
// the loop from the main menu's quest button through the map, the level
// description, one won level and its summary back to the map; the map on two pages and a level description,
// and a new player's first page with the other pair pages, written under build/screenshots/; the fade to the cube read back at a
// quarter second; the task button's marks.
#include "tests/game/screens/MapTestKit.h"

#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"
#include "tests/support/PresentedPicture.h"
#include "engine/CKEMInput.h"
#include "game/FLevel.h"
#include "game/FModel.h"
#include "game/FStatistics.h"
#include "game/FTaskBase.h"
#include "game/screens/CKEMUITFadeToCube.h"
#include "game/screens/FLevelDescDlg.h"
#include "game/screens/FMapDlg.h"
#include "game/screens/FTaskButton.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

using namespace maptest;

namespace {

class FMapScreensDisplay : public MapTest {
protected:
    ~FMapScreensDisplay() override
    {
        if (real)
            g_pInputDevice = real;
    }
    // The mouse from here on comes from the test.
    void ScriptMouse()
    {
        real = g_pInputDevice;
        g_pInputDevice = &input;
    }
    static bool Bluish(uint32_t p) { return (p & 0xFF) > ((p >> 16) & 0xFF) + 30; }

    ScriptedInputDevice input;
    CKEMInputDevice* real = nullptr;
};

} // namespace

TEST_F(FMapScreensDisplay, TheQuestLoopFromTheMainMenuThroughALevelBackToTheMap)
{
    // The player's story is seen: the main menu's quest button opens the map.
    MakeApp(true);
    ASSERT_EQ(profile->GetFlag(24), 0);
    CKEMUIDialog* menu = OpenFirst<CKEMUIDialog>("main_dialog.xml");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(TopName(), "MainDlg");
    ClickControl(menu->FindChild("quest"));
    ASSERT_TRUE(RunUntilTop("MapDlg"));
    auto* map = dynamic_cast<FMapDlg*>(Top());
    ASSERT_NE(map, nullptr);
    Run(1.0f);
    EXPECT_EQ(map->GetCurrentPage(), 0);
    int32_t w, l, t;
    profile->GetPosition(&w, &l, &t);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(l, 1);
    CKEMUIControl* cube = map->FindCube(1, 1);
    ASSERT_NE(cube, nullptr);
    ASSERT_GE(map->GetStateImage(1), 0);
    EXPECT_EQ(cube->GetElement(1)->texture, map->GetStateImage(1));
    EXPECT_EQ(map->FindCube(1, 2)->GetElement(1)->texture, map->GetStateImage(0));

    // The cube opens its level's description: the first task chosen, the others locked.
    ClickControl(cube);
    ASSERT_TRUE(RunUntilTop("LevelDescDlg"));
    auto* desc = dynamic_cast<FLevelDescDlg*>(Top());
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->GetSelected(), desc->GetTaskButton(0));
    EXPECT_EQ(desc->GetTaskButton(1)->IsLocked(), 1);
    EXPECT_EQ(desc->GetTaskButton(2)->IsLocked(), 1);
    EXPECT_FALSE(desc->GetTaskButton(1)->IsEnabled());

    // Play starts the level under the in-game dialog.
    ClickControl(desc->FindChild("play"));
    ASSERT_TRUE(RunUntilTop("GameDlg"));
    ASSERT_NE(app->GetLevel(), nullptr);
    EXPECT_TRUE(map->IsLevelStartedFromMap());

    // The first level is one colour on a small board: one click on any cube wins it.
    ScriptMouse();
    for (int n = 0; n < 300 && !app->GetLevel()->IsIdle(); ++n)
        Step();
    ASSERT_TRUE(app->GetLevel()->IsIdle());
    // The start rows drop in and settle first.
    for (int n = 0; n < 300 && app->GetLevel()->GetModel()->IsFalling(); ++n)
        Step();
    // Then the first level's hint points at the board, which takes no click until it is answered.
    ASSERT_TRUE(RunUntilTop("what_to_do"));
    ClickControl(Top()->FindChild("ok"));
    ASSERT_TRUE(RunUntilTop("GameDlg"));
    auto* board = dynamic_cast<FBoardModel*>(app->GetLevel()->GetModel());
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->container.liveCubes.size(), 9u);
    bool clicked = false;
    for (float y = 200; y <= 500 && !clicked; y += 20)
        for (float x = 250; x <= 550 && !clicked; x += 20) {
            input.SetMouse(x, y);
            Step();
            if (board->selection.empty())
                continue;
            input.SetButton(0, true);
            Step();
            input.SetButton(0, false);
            Step();
            clicked = true;
        }
    ASSERT_TRUE(clicked) << "no cube under the probed points";
    EXPECT_EQ(app->GetLevel()->GetStatistics()->GetMisses(), 0);
    EXPECT_EQ(app->GetLevel()->GetStatistics()->GetCubes(7), 9);
    ASSERT_TRUE(RunUntilTop("QuestSummaryDlg"));
    EXPECT_TRUE(app->GetLevel()->IsWon());

    // The summary leads back to the map, with the cube's new image. (The awards of a first win would
    // put the awards screen between them: that path is the summary's, not the map's.)
    profile->ClearNewAchievements();
    ClickControl(Top()->FindChild("summary_end"));
    ASSERT_TRUE(RunUntilTop("MapDlg"));
    ASSERT_EQ(TopName(), "MapDlg");
    ASSERT_EQ(Top(), map);
    const FProfileLevelRecord* record = profile->FindLevelRecord(1, 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->tasks[0].done, 1);
    // Place 1 + the tasks done: the summary's medal may count more than the task played.
    EXPECT_GE(record->CountTasksDone(), 1);
    EXPECT_EQ(cube->GetElement(1)->texture, map->GetStateImage(1 + record->CountTasksDone()));
    EXPECT_NE(cube->GetElement(1)->texture, map->GetStateImage(1));
    EXPECT_TRUE(map->FindCube(1, 2)->IsEnabled());
    Shot("map-after-first-win");
}

TEST_F(FMapScreensDisplay, ScreenshotsOfTwoPagesAndALevelDescription)
{
    MakeApp(true);
    profile->AddLevelRecord(3, 1);
    FMapDlg* map = OpenFirst<FMapDlg>("map_dialog.xml");
    ASSERT_NE(map, nullptr);
    Run(1.0f);
    const Frame page0 = Shot("map-page-0");
    // The cube of world 1 level 1 stands where the map's layout puts it, in its state image's blue.
    CKEMRect rect;
    map->FindCube(1, 1)->GetScreenRect(rect);
    EXPECT_TRUE(Bluish(page0.At(int(rect.left + 24), int(rect.top + 30))));

    CKEMUINotifyPressed up(map->FindChild("up"));
    map->Notify(&up);
    for (int n = 0; n < 300 && !map->IsPageSettled(); ++n)
        Step();
    ASSERT_EQ(map->GetCurrentPage(), 2);
    const Frame page2 = Shot("map-page-2");
    map->FindCube(3, 1)->GetScreenRect(rect);
    EXPECT_TRUE(Bluish(page2.At(int(rect.left + 24), int(rect.top + 30))));
    EXPECT_NE(page0.pixels, page2.pixels);

    ClickControl(map->FindCube(3, 1));
    ASSERT_TRUE(RunUntilTop("LevelDescDlg"));
    Run(0.5f);
    Shot("level-description");
}

// A new player's first page: worlds 1 and 2 with their award icons and pedestals in sight. Then, with
// every pair open, the other three pages.
TEST_F(FMapScreensDisplay, ScreenshotsOfANewPlayersFirstPageAndTheOtherPairPages)
{
    MakeApp(true);
    FMapDlg* map = OpenFirst<FMapDlg>("map_dialog.xml");
    ASSERT_NE(map, nullptr);
    Run(1.0f);
    ASSERT_EQ(map->GetCurrentPage(), 0);
    for (const char* name : {"ach0", "ped0", "ach1", "ped1"}) {
        CKEMUIControl* piece = map->FindChild(name);
        ASSERT_NE(piece, nullptr) << name;
        EXPECT_TRUE(piece->IsVisible()) << name;
        CKEMRect r;
        piece->GetScreenRect(r);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 800 && r.bottom <= 400) << name << " above the texts";
    }
    Shot("map-new-player-page-0");

    for (int32_t world : {3, 5, 7})
        profile->AddLevelRecord(world, 1);
    for (int32_t page : {2, 4, 6}) {
        map->SetPage(page);
        for (int n = 0; n < 300 && !map->IsPageSettled(); ++n)
            Step();
        ASSERT_EQ(map->GetCurrentPage(), page);
        Shot(("map-pair-page-" + std::to_string(page)).c_str());
    }
}

// The display-only description shrinks onto its cube: at a quarter second the popup's picture
// covers a box of s = sqrt(0.5) of the way from the 500 x 500 start to the cube.
TEST_F(FMapScreensDisplay, TheFadeToTheCubeReadBackAtAQuarterSecond)
{
    MakeApp(true);
    FMapDlg* map = OpenFirst<FMapDlg>("map_dialog.xml");
    ASSERT_NE(map, nullptr);
    Run(0.5f);
    CKEMRect rect;
    CKEMUIControl* cube = map->FindCube(1, 1);
    cube->GetScreenRect(rect);
    const float cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
    FMapCubeRecord record{1, cx, cy, 48, 48, map->GetStateImage(4)};
    CKEMUIDialog* shown = nullptr;
    UI().ShowDialog("level_desc_dialog.xml", map, 0, &record, &shown);
    auto* desc = dynamic_cast<FLevelDescDlg*>(shown);
    ASSERT_NE(desc, nullptr);
    Step(0.0f);  // pushed, asked to close
    Step(0.0f);  // the closing starts its fade
    ASSERT_NE(desc->GetFade(), nullptr);
    // Frames of a sixteenth of a second: the main loop caps a frame at 0.1 s.
    for (int i = 0; i < 4; ++i)
        Step(0.0625f);
    EXPECT_NEAR(desc->GetFade()->time, 0.25f, 1e-4f);
    Frame frame;
    Draw(0.0f, &frame);
    Screenshot("fade-to-cube-quarter-second", frame);

    // The fade's box now: where the popup's frame is drawn.
    const float s = std::sqrt(0.5f);
    const CKEMVector2 start = desc->GetFade()->startPosition, target = desc->GetFade()->targetPosition;
    const float left = target.x * s + start.x * (1 - s), top = target.y * s + start.y * (1 - s);
    const float size = 48 * s + 500 * (1 - s);
    // The carried cube image, opaque by now (1 - a^3 with a = 1 - s), fills the middle of the box:
    // the popup's (x + 100 .. x + 600) square maps onto the box's left part.
    const float scale = size / 500;
    const float ix = left + (desc->GetX() + 100 - start.x) * scale + 0.5f * 500 * scale;
    const float iy = top + (desc->GetY() - start.y) * scale + 0.25f * 500 * scale;
    const uint32_t inside = frame.At(int(ix), int(iy));
    const uint32_t outside = frame.At(int(left + size + 40), int(top + size + 40));
    EXPECT_NE(inside & 0xFFFFFF, outside & 0xFFFFFF);
    Run(0.5f);
    Settle();
    EXPECT_EQ(Top(), map);
}

TEST_F(FMapScreensDisplay, TheTaskButtonShowsTheLockedMarkOverADoneTask)
{
    MakeApp(true);
    profile->FindLevelRecord(1, 1)->tasks[0].done = 1;
    profile->FindLevelRecord(1, 1)->tasks[1].done = 1;
    profile->SetPosition(1, 1, 0);
    FMapDlg* map = OpenFirst<FMapDlg>("map_dialog.xml");
    ASSERT_NE(map, nullptr);
    CKEMUIDialog* shown = nullptr;
    UI().ShowDialog("level_desc_dialog.xml", map, 0, nullptr, &shown);
    Settle();
    auto* desc = dynamic_cast<FLevelDescDlg*>(shown);
    ASSERT_NE(desc, nullptr);
    // Task 0 done and open; task 1 done; the hard task open.
    FTaskButton* b0 = desc->GetTaskButton(0);
    FTaskButton* b1 = desc->GetTaskButton(1);
    ASSERT_TRUE(b0 && b1);
    EXPECT_EQ(b0->IsDone(), 1);
    EXPECT_EQ(b0->IsLocked(), 0);
    // A done task can still be locked (its record says done, the one before it not): lock task 1's button.
    b1->SetTask(b1->GetTask(), nullptr, 1, 1);
    Frame frame;
    Draw(0.0f, &frame);
    Screenshot("task-buttons-done-and-locked", frame);
    float x0, y0, x1, y1;
    b0->GetScreenPosition(x0, y0);
    b1->GetScreenPosition(x1, y1);
    // Both marks stand on the icon's centre (100, 52 in the button); green for done, amber for locked.
    const uint32_t done = frame.At(int(x0 + 100), int(y0 + 52 - 2));
    const uint32_t locked = frame.At(int(x1 + 100), int(y1 + 52 - 2));
    EXPECT_GT((done >> 8) & 0xFF, (done >> 16) & 0xFF);
    EXPECT_GT((locked >> 16) & 0xFF, locked & 0xFF);
}

// A locked task is drawn disabled beside an open one and cannot be chosen; once the task before it
// is done it opens and a click chooses it.
TEST_F(FMapScreensDisplay, ALockedTaskShowsDisabledAndIsChosenOnceItOpens)
{
    MakeApp(true);
    profile->FindLevelRecord(1, 1)->tasks[0].done = 1;
    profile->SetPosition(1, 1, 0);
    FMapDlg* map = OpenFirst<FMapDlg>("map_dialog.xml");
    ASSERT_NE(map, nullptr);
    auto open = [&] {
        CKEMUIDialog* shown = nullptr;
        UI().ShowDialog("level_desc_dialog.xml", map, 0, nullptr, &shown);
        Settle();
        Mouse(CKEM_INPUT_MOVED, 790, 590);
        Run(1.0f);
        return dynamic_cast<FLevelDescDlg*>(shown);
    };
    FLevelDescDlg* desc = open();
    ASSERT_NE(desc, nullptr);
    FTaskButton* easy = desc->GetTaskButton(0);
    FTaskButton* hard = desc->GetTaskButton(2);
    ASSERT_TRUE(easy && hard);
    ASSERT_EQ(desc->GetSelected(), desc->GetTaskButton(1));
    EXPECT_FALSE(hard->IsEnabled());
    const Frame frame = Shot("level-description-hard-task-locked");
    // The plate left of the texts: the open (unchosen) task's against the locked one's.
    auto plate = [&](FTaskButton* button) {
        float x, y;
        button->GetScreenPosition(x, y);
        const uint32_t p = frame.At(int(x + 14), int(y + 120));
        return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
    };
    EXPECT_LT(plate(hard), plate(easy) - 40);
    ClickControl(hard);
    Step();
    EXPECT_EQ(desc->GetSelected(), desc->GetTaskButton(1));

    // The medium task done: the hard one opens, and a click on it chooses it.
    profile->FindLevelRecord(1, 1)->tasks[1].done = 1;
    UI().CloseTo("");
    Settle();
    desc = open();
    ASSERT_NE(desc, nullptr);
    hard = desc->GetTaskButton(2);
    EXPECT_TRUE(hard->IsEnabled());
    ClickControl(desc->GetTaskButton(0));
    Step();
    ASSERT_EQ(desc->GetSelected(), desc->GetTaskButton(0));
    ClickControl(hard);
    Step();
    EXPECT_EQ(desc->GetSelected(), hard);
}

// Sampling the top level alone where textures are shown texel for pixel leaves the main menu and
// the map as they were, and it does happen on both screens (mip-mapped textures sampled without
// their levels).
TEST_F(FMapScreensDisplay, TheMenuAndTheMapLookTheSameWhereTexturesShownTexelForPixelSkipTheirMipLevels)
{
    constexpr int kLinear = 0x2601;  // GL_LINEAR: one level, no level of detail
    for (const char* screen : {"main_dialog.xml", "map_dialog.xml"}) {
        SCOPED_TRACE(screen);
        MakeApp(true);
        ASSERT_NE(OpenFirst<CKEMUIDialog>(screen), nullptr);
        Run(1.0f);
        std::map<unsigned, int> levels;
        auto draw = [&](bool topLevel, int* topLevelDraws) {
            D3D7Hook_SetTopLevelSampling(topLevel);
            D3D7Hook_RecordDraws(true);
            Frame frame;
            Draw(0.0f, &frame);
            D3D7Hook_RecordDraws(false);
            *topLevelDraws = 0;
            for (const D3D7HookDraw& d : D3D7Hook_TakeDraws())
                for (const D3D7HookUnit& unit : d.units) {
                    if (!unit.texture)
                        continue;
                    if (!levels.count(unit.texture)) {
                        std::vector<uint32_t> texels;
                        int w = 0, h = 0;
                        EXPECT_TRUE(D3D7Hook_TextureTexels(unit.texture, 0, &texels, &w, &h, &levels[unit.texture]));
                    }
                    *topLevelDraws += levels[unit.texture] > 1 && unit.minFilter == kLinear;
                }
            return frame;
        };
        int withMips = 0, topLevel = 0;
        const Frame before = draw(false, &withMips);
        const Frame after = draw(true, &topLevel);
        D3D7Hook_SetTopLevelSampling(true);
        EXPECT_EQ(withMips, 0);
        EXPECT_GT(topLevel, 0);
        ASSERT_EQ(before.pixels.size(), after.pixels.size());
        size_t differing = 0;
        for (size_t i = 0; i < before.pixels.size(); ++i)
            differing += (before.pixels[i] & 0xFFFFFF) != (after.pixels[i] & 0xFFFFFF);
        EXPECT_EQ(differing, 0u);
    }
}

// A frame drawn straight into the window, as the game's presents draw once the window shows the
// back buffer whole, is the picture drawn off screen and copied, on the menu and on the map.
TEST_F(FMapScreensDisplay, TheMenuAndTheMapDrawnInTheWindowAreThePicturesDrawnOffScreen)
{
    for (const char* screen : {"main_dialog.xml", "map_dialog.xml"}) {
        SCOPED_TRACE(screen);
        D3D7Hook_Reset();  // nothing read back yet: frames may go to the window
        MakeApp(true);
        ASSERT_NE(OpenFirst<CKEMUIDialog>(screen), nullptr);
        Run(1.0f);
        D3D7Hook_CapturePresents(true);
        auto shown = [&](Frame* readBack) {
            Draw(0.0f, readBack);
            return testsupport::LastPresentedRgb();
        };
        shown(nullptr);
        const int copies = D3D7Hook_PresentCopyCount();
        const std::vector<uint32_t> inWindow = shown(nullptr);
        EXPECT_EQ(D3D7Hook_PresentCopyCount(), copies);  // drawn in the window, no copy
        Frame read;
        shown(&read);                                     // from the next frame on, off screen
        const std::vector<uint32_t> offScreen = shown(nullptr);
        EXPECT_EQ(D3D7Hook_PresentCopyCount(), copies + 1);
        ASSERT_EQ(inWindow.size(), offScreen.size());
        EXPECT_GT(std::set<uint32_t>(inWindow.begin(), inWindow.end()).size(), 100u);  // the screen, not a blank
        size_t differing = 0;
        for (size_t i = 0; i < inWindow.size(); ++i)
            differing += inWindow[i] != offScreen[i];
        EXPECT_EQ(differing, 0u);
        D3D7Hook_CapturePresents(false);
    }
    D3D7Hook_Reset();
}
