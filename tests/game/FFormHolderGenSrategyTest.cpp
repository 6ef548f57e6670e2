/*
 * Tests the strategy that lays a shape's columns on the cube container and grows rows into them
 * from the floor. The Board helper sets up in a fixed order: parameters first, then container
 * Init, generator Fill, strategy Init and ApplyShape. ApplyShape marks the shape's columns in
 * columnMask. Each Grow call then takes a time step, a count of forced rows and a refill choice,
 * shifts the board up and fills a new row on the shape's columns, or places a refill row near the
 * top. A timer, pending rows, a ragged start drawn from rotFactor, and the container's settling
 * flag decide when rows come.
 */
#include "game/FFormHolderBase.h"
#include "game/FFormHolderGenSrategy.h"
#include "game/FModelParams.h"
#include "game/FRandom.h"
#include "tests/game/RecordingSound.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Container = FCubeContainer<FSimpleGenerator>;

// A path relative to the working directory, so the tests must run from a directory where it
// resolves.
const std::string kShapes = "../data/shapes/";

// A board's grid and generation as the board sets them up: sizes from the
// parameters, colours, strategy, then the shape's columns.
struct Board {
    explicit Board(const FFormHolderBase& shape, int32_t rotFactor = 0, int32_t w = 3, int32_t h = 6,
                   int32_t d = 3)
    {
        // Seeding first makes the ragged heights and colours the same on every run.
        FSeedRand(11);
        params.width = w;
        params.height = h;
        params.depth = d;
        params.colors = 4;
        params.rotFactor = rotFactor;
        params.SetFormHolder(&shape);
        // The grid is built before the strategy so that ApplyShape has a sized columnMask to mark.
        container.Init(params.width, params.height, params.depth);
        container.generator.Fill(&params);
        strategy.Init(&params);
        strategy.ApplyShape(container);
    }

    // Which cells of a layer hold a cube, in shape-cell order.
    std::vector<bool> Layer(int32_t y)
    {
        std::vector<bool> out;
        for (const FFormCell& cell : strategy.GetShape()->GetCells())
            out.push_back(container.GetCell(cell.x, y, cell.z)->cube != nullptr);
        return out;
    }

    FModelParams params;
    Container container;
    FFormHolderGenSrategy strategy;
};

FRectHolder Rect(int32_t w, int32_t d)
{
    FRectHolder r;
    r.Init(w, 1, d);
    return r;
}

std::vector<bool> All(size_t n, bool v) { return std::vector<bool>(n, v); }

} // namespace

TEST(FFormHolderGenSrategy, ShapeMarksItsColumnsOnly)
{
    FPlaneFileHolder stray((kShapes + "stray.txt").c_str(), "stray");
    Board b(stray, 0, 4, 3, 4);
    std::vector<int32_t> expected(16, 0);
    // Cells (-1, 0), (0, 0), (0, -1) with the origin at (2, 2).
    expected[2 * 4 + 1] = 1;
    expected[2 * 4 + 2] = 1;
    expected[1 * 4 + 2] = 1;
    EXPECT_EQ(b.container.columnMask, expected);
}

TEST(FFormHolderGenSrategy, ShapeCellsOutsideTheGridAreSkipped)
{
    FPlaneFileHolder wide((kShapes + "wide.txt").c_str(), "wide");
    Board b(wide, 0, 50, 4, 1);
    // The grid is rebuilt narrower while the strategy keeps the wide shape. Only the 7 columns
    // inside the grid are marked and filled.
    b.container.Init(7, 4, 1); // a grid narrower than the shape
    b.container.columnMask.assign(7, 0);
    b.strategy.ApplyShape(b.container);
    EXPECT_EQ(b.container.columnMask, std::vector<int32_t>(7, 1));
    b.strategy.Grow(b.container, 0.0f, 1, 0);
    EXPECT_EQ(b.container.liveCubes.size(), 7u);
}

TEST(FFormHolderGenSrategy, RowsGrowFromTheBottomAndPushTheBoardUp)
{
    FRectHolder rect = Rect(3, 3);
    Board b(rect);
    EXPECT_EQ(b.strategy.GetRaggedRows(), 0);
    b.strategy.Grow(b.container, 0.0f, 1, 0);
    // With rotFactor 0 there is no ragged start, so the first row covers every shape cell.
    EXPECT_EQ(b.Layer(0), All(9, true)); // rot_factor 0: the first row is full
    EXPECT_EQ(b.Layer(1), All(9, false));
    std::vector<FCube*> firstRow = b.container.liveCubes;

    b.strategy.Grow(b.container, 0.0f, 1, 0);
    EXPECT_EQ(b.strategy.GetPendingRows(), 0);
    EXPECT_EQ(b.Layer(1), All(9, true));
    EXPECT_EQ(b.Layer(0), All(9, true));
    // The same records rose a layer: growth shifts existing cubes rather than rebuilding them.
    for (FCube* cube : firstRow)
        EXPECT_EQ(cube->cell->y, 1);
}

TEST(FFormHolderGenSrategy, RowsPushedOffTheTopAreRemoved)
{
    FRectHolder rect = Rect(2, 2);
    Board b(rect, 0, 2, 2, 2);
    b.strategy.AddPendingRows(2);
    // Two pending rows plus one forced row make three rows on a board two high. The first row is
    // pushed off the top and its four records are reused for the third row.
    b.strategy.Grow(b.container, 0.0f, 1, 0); // three rows on a board two high
    EXPECT_EQ(b.container.liveCubes.size(), 8u);
    EXPECT_EQ(b.container.freeList.size(), 0u); // the freed four were taken again
    EXPECT_EQ(b.container.pool.size(), 8u);
}

// rotFactor 2 gives each of the 25 cells a height from 0 to 3. Layer r of the ragged start covers
// the cells whose height is at least r.
TEST(FFormHolderGenSrategy, RaggedStartComesInRotFactorPlusOneRows)
{
    FRectHolder rect = Rect(5, 5);
    Board b(rect, 2, 5, 8, 5);
    const std::vector<int32_t>& heights = b.strategy.GetCellHeights();
    ASSERT_EQ(heights.size(), 25u);
    for (int32_t h : heights) {
        EXPECT_GE(h, 0);
        EXPECT_LE(h, 3);
    }
    auto atLeast = [&](int32_t r) {
        std::vector<bool> out;
        for (int32_t h : heights)
            out.push_back(h >= r);
        return out;
    };
    // If every height were 2 or more, the layer checks below would pass trivially, so the test
    // stops rather than prove nothing.
    ASSERT_NE(atLeast(2), All(25, true)) << "seed gives no ragged row to check";

    // Each call adds one row at the floor and lifts the earlier ones. After three calls, from the
    // floor up, the layers read full, height >= 1 and height >= 2.
    for (int i = 0; i < 3; ++i)
        b.strategy.Grow(b.container, 0.0f, 1, 0);
    EXPECT_EQ(b.Layer(2), atLeast(2));
    EXPECT_EQ(b.Layer(1), atLeast(1));
    EXPECT_EQ(b.Layer(0), All(25, true));
    // One row per call: the full row at 0 came through plain growth.
    EXPECT_EQ(b.strategy.GetRaggedRows(), 0);

    b.strategy.Grow(b.container, 0.0f, 1, 0);
    // The fourth call adds another full row, lifting the row with height >= 2 to layer 3.
    EXPECT_EQ(b.Layer(3), atLeast(2));
    EXPECT_EQ(b.Layer(1), All(25, true));
    EXPECT_EQ(b.Layer(0), All(25, true));
}

TEST(FFormHolderGenSrategy, RowsPendingAfterTheRaggedStartComeOnTheNextCall)
{
    FRectHolder rect = Rect(3, 3);
    Board b(rect, 1);
    b.strategy.AddPendingRows(4);
    // The first call uses two of the four pending rows and ends the ragged start, leaving layer 2
    // empty. The other two rows wait for the next call.
    b.strategy.Grow(b.container, 0.0f, 0, 0);
    EXPECT_EQ(b.strategy.GetPendingRows(), 2);
    EXPECT_EQ(b.strategy.GetRaggedRows(), -1);
    EXPECT_FALSE(b.container.LayerHasCube(2));
    b.strategy.Grow(b.container, 0.0f, 0, 0);
    EXPECT_EQ(b.strategy.GetPendingRows(), 0);
    EXPECT_EQ(b.Layer(0), All(9, true));
    EXPECT_EQ(b.Layer(1), All(9, true));
    EXPECT_TRUE(b.container.LayerHasCube(3));
}

TEST(FFormHolderGenSrategy, FixedColoursComeFromTheShapeInTheirOwnLayers)
{
    FBSVFileHolder tower;
    tower.LoadFile((kShapes + "tower.bsv").c_str());
    // A 2x4x1 board. The shape file gives two cubes fixed colours, one stacked in layer 1, while
    // the cell at -1 gets colour 0 from the seeded generator.
    Board b(tower, 0, 2, 4, 1);
    b.strategy.Grow(b.container, 0.0f, 1, 0);
    ASSERT_EQ(b.container.liveCubes.size(), 3u);
    struct Expect { int32_t x, y, z, colour; };
    for (const Expect& e : {Expect{-1, 0, 0, 0}, Expect{0, 0, 0, 4}, Expect{0, 1, 0, 5}}) {
        FCell* cell = b.container.GetCell(e.x, e.y, e.z);
        ASSERT_NE(cell->cube, nullptr);
        EXPECT_EQ(cell->cube->colour, e.colour);
    }
}

TEST(FFormHolderGenSrategy, RefillRowsArePlacedNearTheTop)
{
    FRectHolder rect = Rect(3, 3);
    Board b(rect, 0, 3, 6, 3);
    // A refill of -1 places the row at H - 2, which is layer 4 on a board six high.
    b.strategy.Grow(b.container, 0.0f, 1, -1);
    EXPECT_EQ(b.Layer(4), All(9, true)); // H - 2
    b.strategy.Grow(b.container, 0.0f, 1, -2);
    // The shift lifts only what stands on the floor: the first refill row stays.
    EXPECT_EQ(b.Layer(4), All(9, true));
    EXPECT_EQ(b.Layer(3), All(9, true)); // H - 3
    EXPECT_FALSE(b.container.LayerHasCube(5));
    EXPECT_FALSE(b.container.LayerHasCube(0));
}

// RecordingSound keeps the name of each sound played, so the test can count the timer's sound.
TEST(FFormHolderGenSrategy, TimerGivesOneRowPerIntervalAndWaitsWhileCubesSettle)
{
    RecordingSound sound;
    FRectHolder rect = Rect(3, 3);
    Board b(rect);
    b.strategy.SetGrowInterval(1.0f);
    b.strategy.Grow(b.container, 0.5f, 0, 0);
    EXPECT_TRUE(b.container.liveCubes.empty());
    EXPECT_TRUE(sound.played.empty());
    // 0.5 + 0.6 passes the interval of 1, so one row comes, the interval is taken off the timer,
    // leaving 0.1, and the sound plays.
    b.strategy.Grow(b.container, 0.6f, 0, 0);
    EXPECT_EQ(b.container.liveCubes.size(), 9u);
    EXPECT_NEAR(b.strategy.GetGrowTimer(), 0.1f, 1e-5f);
    EXPECT_EQ(sound.played, std::vector<std::string>{"grow"});

    // Settling: the timer keeps counting, no row comes.
    b.container.settling = 1;
    // While settling is set, time still adds to the timer, giving 3.1, but the timer brings no
    // row.
    b.strategy.Grow(b.container, 3.0f, 0, 0);
    EXPECT_EQ(b.container.liveCubes.size(), 9u);
    EXPECT_NEAR(b.strategy.GetGrowTimer(), 3.1f, 1e-5f);
    // A forced row comes at once even so.
    b.strategy.Grow(b.container, 0.0f, 1, 0);
    EXPECT_EQ(b.container.liveCubes.size(), 18u);
    EXPECT_EQ(sound.played.size(), 1u); // forced rows come without the timer's sound

    // Settling over: one row, however many intervals passed.
    b.container.settling = 0;
    // Once settling ends, the 3.1 s backlog brings one row only. The timer drops below one
    // interval, so the next call adds nothing.
    b.strategy.Grow(b.container, 0.0f, 0, 0);
    EXPECT_EQ(b.container.liveCubes.size(), 27u);
    EXPECT_LT(b.strategy.GetGrowTimer(), 1.0f);
    b.strategy.Grow(b.container, 0.0f, 0, 0);
    EXPECT_EQ(b.container.liveCubes.size(), 27u);

    // A negative step leaves the timer at 0, not below it.
    b.strategy.Grow(b.container, -5.0f, 0, 0); // time never runs backwards past 0
    EXPECT_EQ(b.strategy.GetGrowTimer(), 0.0f);
    b.strategy.ResetGrowTimer();
    EXPECT_EQ(b.strategy.GetGrowTimer(), 0.0f);
}

TEST(FFormHolderGenSrategy, AnIntervalOfZeroSwitchesTimedGrowthOff)
{
    FRectHolder rect = Rect(3, 3);
    // Zero, values within a few millionths of zero and negatives all switch timed growth off. Even
    // 100 s brings no row and the timer stays at 0.
    for (float interval : {0.0f, 0.000005f, -0.000005f, -2.0f}) {
        SCOPED_TRACE(interval);
        Board b(rect);
        b.strategy.SetGrowInterval(interval);
        EXPECT_FALSE(b.strategy.Tick(b.container, 100.0f));
        b.strategy.Grow(b.container, 100.0f, 0, 0);
        EXPECT_TRUE(b.container.liveCubes.empty());
        EXPECT_EQ(b.strategy.GetGrowTimer(), 0.0f);
    }
}

TEST(FFormHolderGenSrategy, WithoutAShapeRowsOnlyGather)
{
    FModelParams params; // no shape
    Container container;
    container.Init(3, 3, 3);
    FFormHolderGenSrategy strategy;
    strategy.Init(&params);
    EXPECT_EQ(strategy.GetShape(), nullptr);
    strategy.ApplyShape(container);
    // Without a shape a forced row is kept as pending and no cube is placed. Init with no
    // parameters at all also places nothing.
    strategy.Grow(container, 0.0f, 1, 0);
    EXPECT_EQ(strategy.GetPendingRows(), 1);
    EXPECT_TRUE(container.liveCubes.empty());

    FFormHolderGenSrategy unset;
    unset.Init(nullptr);
    unset.Grow(container, 0.0f, 1, 0);
    EXPECT_TRUE(container.liveCubes.empty());
}

TEST(FFormHolderGenSrategy, InitAgainTakesTheNewShape)
{
    FRectHolder small = Rect(2, 2);
    Board b(small, 3);
    FRectHolder large = Rect(3, 3);
    b.params.SetFormHolder(&large);
    b.params.rotFactor = 0;
    // Init again reads the new shape and rotFactor. With rotFactor 0 it clears the cell heights
    // and the ragged start, and the shift direction is 2, which is +y.
    b.strategy.Init(&b.params);
    EXPECT_EQ(b.strategy.GetShape()->GetCells().size(), 9u);
    EXPECT_TRUE(b.strategy.GetCellHeights().empty());
    EXPECT_EQ(b.strategy.GetRaggedRows(), 0);
    EXPECT_EQ(b.strategy.GetShiftDirection(), 2);
}
