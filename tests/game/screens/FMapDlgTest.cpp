// The world map over the bundled quest and "map_dialog.xml": where it opens,
// its pages and arrows with the popups of worlds not yet open, the switches
// "play_last" and "only_big", presses while it is busy, the task choice, and
// a position past the last world; and every world's cubes, award icon and
// pedestal on its own island of the map picture.
#include "tests/game/screens/MapTestKit.h"

#include "devices/imageloader/CKEMImageLoader.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/FLevel.h"
#include "game/FLevelSettings.h"
#include "game/FTaskBase.h"
#include "game/screens/FMapDlg.h"

#include <cmath>
#include <map>
#include <string>

using namespace maptest;

namespace {

class FMapDlgTest : public MapTest {
protected:
    FMapDlg* OpenMap()
    {
        FMapDlg* map = OpenFirst<FMapDlg>("map_dialog.xml");
        EXPECT_NE(map, nullptr);
        return map;
    }
    // Runs frames until the page change has come to rest.
    void Arrive(FMapDlg* map)
    {
        for (int n = 0; n < 300 && !map->IsPageSettled(); ++n)
            Step();
        ASSERT_TRUE(map->IsPageSettled());
    }
    void DoubleClick(FMapDlg* map, CKEMUIControl* control)
    {
        CKEMUINotifyDoubleClick click(control);
        map->Notify(&click);
    }
    bool Shown(FMapDlg* map, const char* name)
    {
        CKEMUIControl* control = map->FindChild(name);
        return control && control->IsVisible() && control->IsEnabled();
    }
    void Position(int32_t* w, int32_t* l, int32_t* t) { profile->GetPosition(w, l, t); }
};

// The ground of the map picture: the pixels of one colour joined side by side to a point form its
// patch. An island's plain ground is one patch inside its edge; the sea's reaches the picture's border.
class MapGround {
public:
    explicit MapGround(const char* file) : image(CKEMLoadImage(file))
    {
        if (image)
            image->GetSize(width, height);
        patchOf.assign(size_t(width) * height, -1);
    }
    ~MapGround() { CKEMDestroyImage(image); }

    bool Loaded() const { return image && width > 0; }
    // The patch under the picture point, -1 off the picture.
    int32_t PatchAt(int32_t x, int32_t y)
    {
        if (x < 0 || y < 0 || uint32_t(x) >= width || uint32_t(y) >= height)
            return -1;
        if (patchOf[Index(x, y)] < 0)
            Fill(x, y);
        return patchOf[Index(x, y)];
    }
    bool ReachesBorder(int32_t patch) const { return patch >= 0 && atBorder[size_t(patch)]; }

private:
    size_t Index(int32_t x, int32_t y) const { return size_t(y) * width + size_t(x); }
    void Fill(int32_t x0, int32_t y0)
    {
        const int32_t patch = int32_t(atBorder.size());
        const uint32_t colour = image->GetTixel(uint32_t(x0), uint32_t(y0));
        bool border = false;
        std::vector<std::pair<int32_t, int32_t>> open{{x0, y0}};
        patchOf[Index(x0, y0)] = patch;
        while (!open.empty()) {
            const auto [x, y] = open.back();
            open.pop_back();
            border = border || x == 0 || y == 0 || uint32_t(x) + 1 == width || uint32_t(y) + 1 == height;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int32_t nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || uint32_t(nx) >= width || uint32_t(ny) >= height)
                    continue;
                if (patchOf[Index(nx, ny)] >= 0 || image->GetTixel(uint32_t(nx), uint32_t(ny)) != colour)
                    continue;
                patchOf[Index(nx, ny)] = patch;
                open.push_back({nx, ny});
            }
        }
        atBorder.push_back(border);
    }

    CKEMImage* image;
    uint32_t width = 0, height = 0;
    std::vector<int32_t> patchOf;
    std::vector<bool> atBorder;
};

bool Overlap(const CKEMRect& a, const CKEMRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

TEST_F(FMapDlgTest, ANewPlayerSeesWorldsOneAndTwoWithTheFirstLevelChosen)
{
    MakeApp(false);
    FMapDlg* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetCubeCount(), 72);
    Arrive(map);
    EXPECT_EQ(map->GetCurrentPage(), 0);
    int32_t w, l, t;
    Position(&w, &l, &t);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(l, 1);

    // Only the open level takes presses; the worlds of the other pages are out of sight.
    EXPECT_TRUE(map->FindCube(1, 1)->IsEnabled());
    EXPECT_FALSE(map->FindCube(1, 2)->IsEnabled());
    EXPECT_TRUE(map->FindCube(2, 9)->IsVisible());
    EXPECT_FALSE(map->FindCube(3, 1)->IsVisible());
    // The cubes answer to their place, no longer to their names.
    EXPECT_EQ(map->FindChild("W1Level1"), nullptr);

    std::string first;
    app->GetQuest()->FindLevel(1, 1)->GetSettings()->GetTasks()[0]->GetDescription(&first, nullptr);
    auto* info = dynamic_cast<CKEMUIStatic*>(map->FindChild("info1"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetText(), first);
    EXPECT_TRUE(Shown(map, "up"));
    EXPECT_FALSE(Shown(map, "right"));
    EXPECT_FALSE(Shown(map, "down"));
}

// On every page, where the picture stands at the page's offset: each world's cubes stand with their
// corners on one island's plain ground (the cube itself covers its level's place), no two worlds share
// an island, and the world's award icon and pedestal stand wholly on that ground: on no other island,
// no level's place or path, no sea, and over no cube of any world (hidden ones are still drawn places).
TEST_F(FMapDlgTest, EveryWorldsCubesAwardAndPedestalStandOnItsOwnIslandOnEveryPage)
{
    MakeApp(false);
    // The map's background "map.xml" draws this picture whole at the page offset.
    MapGround ground("media/images/map_world.png");
    ASSERT_TRUE(ground.Loaded());
    FMapDlg* map = OpenMap();
    ASSERT_NE(map, nullptr);
    for (int32_t page = 0; page < FMapDlg::kPageCount; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        map->SetPage(page);
        Arrive(map);
        ASSERT_EQ(map->GetCurrentPage(), page);
        int32_t ox, oy;
        FMapDlg::GetPageOffset(page, &ox, &oy);
        auto patch = [&](float x, float y) {
            return ground.PatchAt(int32_t(std::floor(x)) - ox, int32_t(std::floor(y)) - oy);
        };

        std::map<int32_t, int32_t> islandOf;  // patch -> world
        std::vector<CKEMRect> cubes;
        for (int32_t world = 1; world <= 8; ++world)
            for (int32_t level = 1; level <= 9; ++level) {
                CKEMRect r;
                map->FindCube(world, level)->GetScreenRect(r);
                cubes.push_back(r);
            }
        for (int32_t world = 1; world <= 8; ++world) {
            SCOPED_TRACE("world " + std::to_string(world));
            const int32_t island = patch(cubes[size_t(world - 1) * 9].left, cubes[size_t(world - 1) * 9].top);
            ASSERT_GE(island, 0) << "level 1 off the picture";
            EXPECT_FALSE(ground.ReachesBorder(island)) << "level 1 stands on the sea";
            EXPECT_TRUE(islandOf.emplace(island, world).second)
                << "on the island of world " << islandOf[island];
            for (int32_t level = 1; level <= 9; ++level) {
                const CKEMRect& r = cubes[size_t(world - 1) * 9 + size_t(level - 1)];
                for (float y : {r.top, r.bottom - 1})
                    for (float x : {r.left, r.right - 1})
                        EXPECT_EQ(patch(x, y), island) << "level " << level << " corner " << x << ", " << y;
            }
            for (const char* kind : {"ach", "ped"}) {
                const std::string name = kind + std::to_string(world - 1);
                CKEMUIControl* piece = map->FindChild(name.c_str());
                ASSERT_NE(piece, nullptr) << name;
                CKEMRect r;
                piece->GetScreenRect(r);
                int32_t off = 0;
                for (float y = r.top; y < r.bottom; ++y)
                    for (float x = r.left; x < r.right; ++x)
                        off += patch(x, y) != island;
                EXPECT_EQ(off, 0) << name << " at " << r.left << ", " << r.top << ": points off the island's ground";
                for (size_t c = 0; c < cubes.size(); ++c)
                    EXPECT_FALSE(Overlap(r, cubes[c])) << name << " covers world " << c / 9 + 1 << " level " << c % 9 + 1;
            }
        }
    }
}

// An arrow toward worlds that are not open shows their notice and the view stays.
TEST_F(FMapDlgTest, ArrowsTowardClosedWorldsShowTheirNotice)
{
    struct Case {
        int32_t page;
        const char* arrow;
        const char* notice;
        int32_t world;  // whose first level opens the way
        int32_t then;   // the page the arrow leads to once it is open
    };
    const Case cases[] = {
        {0, "up", "CompleteWorld", 3, 2},
        {2, "right", "CompleteWorld2", 5, 4},
        {4, "down", "CompleteWorld3", 7, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        MakeApp(false);
        FMapDlg* map = OpenMap();
        ASSERT_NE(map, nullptr);
        map->SetPage(c.page);
        Arrive(map);
        ASSERT_EQ(map->GetCurrentPage(), c.page);

        Press(map, c.arrow);
        Settle();
        EXPECT_EQ(TopName(), c.notice);
        EXPECT_EQ(map->GetCurrentPage(), c.page);
        UI().CloseTo("");
        Settle();
        ASSERT_EQ(Top(), map);

        profile->AddLevelRecord(c.world, 1);
        Press(map, c.arrow);
        Arrive(map);
        EXPECT_EQ(map->GetCurrentPage(), c.then);
        EXPECT_EQ(Top(), map);
    }
}

TEST_F(FMapDlgTest, TheWayFromWorldsOneAndTwoStraightToSevenAndEightOpensWithWorldSeven)
{
    MakeApp(false);
    FMapDlg* map = OpenMap();
    Arrive(map);
    EXPECT_FALSE(Shown(map, "right"));

    profile->AddLevelRecord(7, 1);
    map->SetPage(0);
    Arrive(map);
    EXPECT_TRUE(Shown(map, "right"));
    Press(map, "right");
    Arrive(map);
    EXPECT_EQ(map->GetCurrentPage(), 6);
    EXPECT_TRUE(Shown(map, "left"));
    EXPECT_TRUE(Shown(map, "up"));
}

TEST_F(FMapDlgTest, ThePageMovesSmoothlyAndTheCubesMoveWithIt)
{
    MakeApp(false);
    profile->AddLevelRecord(3, 1);
    FMapDlg* map = OpenMap();
    Arrive(map);
    CKEMUIControl* cube = map->FindCube(3, 1);
    const float y0 = cube->GetY();

    Press(map, "up");
    float x, y;
    map->GetRemainingScroll(&x, &y);
    EXPECT_FLOAT_EQ(y, -540.0f);  // page 0 stands 540 pixels higher on the picture than page 2
    EXPECT_FALSE(Shown(map, "up"));  // no arrows while moving
    Step();
    const auto& scrollStep = app->GetShared().mapScrollStep;
    EXPECT_EQ(scrollStep.x, 0);
    EXPECT_GT(scrollStep.y, 0);  // the map moves down: page 2 lies above page 0
    Arrive(map);
    EXPECT_NEAR(cube->GetY() - y0, 540.0f, 0.01f);
    EXPECT_TRUE(cube->IsVisible());
    EXPECT_FALSE(map->FindCube(1, 1)->IsVisible());
    Step();  // at rest the step is none
    EXPECT_EQ(scrollStep.y, 0);
}

TEST_F(FMapDlgTest, PlayLastHidesEveryArrowAndIgnoresCubePresses)
{
    MakeApp(false);
    Configure("play_last");
    profile->AddLevelRecord(1, 2);
    FMapDlg* map = OpenMap();
    Arrive(map);
    for (const char* arrow : {"up", "down", "left", "right"})
        EXPECT_FALSE(Shown(map, arrow)) << arrow;
    int32_t w, l, t;
    Position(&w, &l, &t);
    ASSERT_EQ(l, 2);

    ClickControl(map->FindCube(1, 1));
    Settle();
    Position(&w, &l, &t);
    EXPECT_EQ(l, 2);
    EXPECT_EQ(Top(), map);
}

TEST_F(FMapDlgTest, OnlyBigShowsTheWorldJumpsInsteadOfTheMap)
{
    MakeApp(false);
    Configure("only_big");
    FMapDlg* map = OpenMap();
    Settle();
    EXPECT_EQ(map->GetCurrentPage(), 0);
    EXPECT_FALSE(map->FindCube(1, 1)->IsVisible());
    for (const char* name : {"up", "down", "left", "right", "play", "ach0", "ped0"}) {
        CKEMUIControl* control = map->FindChild(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->IsVisible()) << name;
    }
    EXPECT_FALSE(map->FindChild("play")->IsEnabled());
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(map->FindChild(("D" + std::to_string(i)).c_str())->IsVisible()) << i;
    auto* info = dynamic_cast<CKEMUIStatic*>(map->FindChild("info1"));
    EXPECT_STREQ(info->GetText(), "Press a cube to play a level");

    // The play button is hidden for the mode, the map is not busy: presses still count.
    profile->AddLevelRecord(3, 1);
    profile->MarkTaskDialogShown(3, 1, 0);
    Press(map, "D3");
    int32_t w, l, t;
    Position(&w, &l, &t);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(l, 1);
    EXPECT_EQ(t, 0);
    ASSERT_NE(app->GetLevel(), nullptr);
    EXPECT_TRUE(map->IsLevelStartedFromMap());
}

TEST_F(FMapDlgTest, APressWhilePlayIsDisabledIsIgnored)
{
    MakeApp(false);
    profile->AddLevelRecord(1, 2);
    FMapDlg* map = OpenMap();
    Arrive(map);
    map->FindChild("play")->SetEnabled(0);
    ClickControl(map->FindCube(1, 1));
    int32_t w, l, t;
    Position(&w, &l, &t);
    EXPECT_EQ(l, 2);
    Press(map, "play");
    EXPECT_EQ(app->GetLevel(), nullptr);
    Settle();
    EXPECT_EQ(Top(), map);
}

TEST_F(FMapDlgTest, APressOnACubeChoosesItsLevelAndDescribesIt)
{
    MakeApp(false);
    profile->AddLevelRecord(1, 2);
    FMapDlg* map = OpenMap();
    Arrive(map);
    ClickControl(map->FindCube(1, 1));
    int32_t w, l, t;
    Position(&w, &l, &t);
    EXPECT_EQ(l, 1);
    EXPECT_EQ(t, -1);
    Settle();
    EXPECT_EQ(TopName(), "LevelDescDlg");
    EXPECT_EQ(app->GetLevel(), nullptr);
}

// A single press on a task word only chooses the task (for help); play starts task 0; a double click starts the task.
TEST_F(FMapDlgTest, TaskWordsChooseAndADoubleClickPlays)
{
    struct Case {
        const char* word;
        int32_t task;
    };
    const Case cases[] = {{"easy", 0}, {"medium", 1}, {"hard", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        MakeApp(false);
        FMapDlg* map = OpenMap();
        Arrive(map);
        CKEMUIStatic word(nullptr);
        word.SetEvent(c.word);
        CKEMUINotifyPressed pressed(&word);
        map->Notify(&pressed);
        EXPECT_EQ(map->GetChosenTask(), c.task);
        EXPECT_EQ(app->GetLevel(), nullptr);

        for (int32_t task = 0; task < 3; ++task)
            profile->MarkTaskDialogShown(1, 1, task);
        CKEMUINotifyDoubleClick twice(&word);
        map->Notify(&twice);
        ASSERT_NE(app->GetLevel(), nullptr);
        int32_t w, l, t;
        Position(&w, &l, &t);
        EXPECT_EQ(t, c.task);
        EXPECT_EQ(app->GetLevelSettings()->GetCurrentTask(),
                  app->GetLevelSettings()->GetTasks()[size_t(c.task)]);
        app->DestroyLevel();

        Press(map, "play");
        ASSERT_NE(app->GetLevel(), nullptr);
        Position(&w, &l, &t);
        EXPECT_EQ(t, 0);
        app->DestroyLevel();
    }
}

TEST_F(FMapDlgTest, TheFirstPlayOfATaskShowsItsIntroductionWhichStartsTheTask)
{
    MakeApp(false);
    FMapDlg* map = OpenMap();
    Arrive(map);
    // World 1 level 1's second task is the quest's first of the scores kind.
    CKEMUIStatic word(nullptr);
    word.SetEvent("medium");
    CKEMUINotifyDoubleClick twice(&word);
    map->Notify(&twice);
    EXPECT_EQ(app->GetLevel(), nullptr);
    Settle();
    EXPECT_EQ(TopName(), "TaskIntro");
    EXPECT_TRUE(profile->IsTaskDialogShown(1, 1, 1));

    ClickControl(Top()->FindChild("next_quest"));
    ASSERT_NE(app->GetLevel(), nullptr);
    EXPECT_EQ(app->GetLevelSettings()->GetCurrentTask(), app->GetLevelSettings()->GetTasks()[1]);
    // The announcement is gone: the level's dialog stands right on the map.
    Settle();
    Settle();
    EXPECT_EQ(TopName(), "GameDlg");
    ASSERT_EQ(UI().GetStackSize(), 2);
    EXPECT_EQ(UI().GetStackDialog(0), map);
    app->DestroyLevel();
    UI().CloseTo("MapDlg");
    Settle();
    ASSERT_EQ(Top(), map);

    // Shown once: the next play of that task starts at once.
    map->Notify(&twice);
    EXPECT_NE(app->GetLevel(), nullptr);
}

TEST_F(FMapDlgTest, HelpOpensTheChosenTasksHelpAndItsButtonOnlyClosesIt)
{
    MakeApp(false);
    FMapDlg* map = OpenMap();
    Arrive(map);
    CKEMUIStatic word(nullptr);
    word.SetEvent("show_help");
    CKEMUINotifyPressed help(&word);
    EXPECT_EQ(map->Notify(&help), 0);
    Settle();
    EXPECT_EQ(TopName(), "TaskHelp");
    EXPECT_TRUE(profile->IsWorldNoticeShown(FTASK_CUBES));

    CKEMUIControl* ok = Top()->FindChild("goto_game");
    ASSERT_NE(ok, nullptr);
    ClickControl(ok);
    Settle();
    EXPECT_EQ(Top(), map);
    EXPECT_EQ(app->GetLevel(), nullptr);
}

TEST_F(FMapDlgTest, APositionPastTheLastWorldIsShownAsItsLastLevel)
{
    MakeApp(false);
    for (int32_t l = 1; l <= 9; ++l)
        profile->AddLevelRecord(8, l);
    profile->SetPosition(9, 1, 0);
    FMapDlg* map = OpenMap();
    Arrive(map);
    EXPECT_EQ(map->GetCurrentPage(), 6);
    int32_t w, l, t;
    Position(&w, &l, &t);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(l, 9);
}
