/*
 * Drives FSimpleUpdateSrategy directly on an FCubeContainer, without a board, in fixed 1/30 s
 * steps, and checks how cubes fall into holes, slide toward the middle column, contract along z
 * only after x, and bounce. Settling builds the grid, marks every column as part of the shape,
 * hands the strategy its params and optional level, and counts "cube_bounce" sounds through
 * RecordingSound. Between Update calls the tests read the strategy's move and bounce lists, its
 * velocities and the container's settling flag to see what is still in motion.
 */
#include "tests/game/BoardTestSupport.h"
#include "game/FSimpleUpdateSrategy.h"
#include "tests/game/RecordingSound.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

using Container = FCubeContainer<FSimpleGenerator>;
// One frame at 30 steps per second; every Update here advances by this step, so a cap such as
// Settle's 3000 steps is 100 seconds of play.
constexpr float kStep = 1.0f / 30.0f;

// A grid and its settling, as the board sets them up, without the board.
struct Settling {
    // A gravity of 0 is how the tests ask for a board on which nothing moves; a null level means
    // the strategy gets no level.
    Settling(int32_t w, int32_t h, int32_t d, int32_t gravity = 15, FLevel* level = nullptr)
    {
        params = QuietParams(w, h, d);
        params.gravity = gravity;
        container.Init(w, h, d);
        // One mask entry per (x, z) column, w * d in all; 1 makes every column part of the shape,
        // and the slide test clears single entries.
        container.columnMask.assign(static_cast<size_t>(w) * d, 1);
        // params is declared before strategy, so the pointer Init keeps stays valid for the
        // strategy's whole life.
        strategy.Init(&params, level);
    }

    // Coordinates are board coordinates centred on the middle, so x = -1 is the left column of a
    // width-3 grid.
    FCube* Put(int32_t x, int32_t y, int32_t z) { return container.AddCube(x, y, z, 0); }

    // True while any list holds a moving or bouncing cube, or while the container still reports
    // settling; the tests loop on it to reach rest.
    bool Moving() const
    {
        for (int32_t i = 0; i < FSimpleUpdateSrategy::ListCount; ++i)
            if (!strategy.moveLists[i].empty() || !strategy.bounceLists[i].empty())
                return true;
        return container.settling != 0;
    }

    // Steps until the board is at rest again; the sounds of each step.
    std::vector<long> Settle(int32_t maxSteps = 3000)
    {
        std::vector<long> bounces;
        // A do-while, so a board with nothing in the lists yet still gets the first Update that
        // finds holes and starts the moves.
        do {
            const long before = sound.Count("cube_bounce");
            strategy.Update(container, kStep);
            // The change in the bounce count across one Update, so each entry is the number of
            // bounce sounds made in that step.
            bounces.push_back(sound.Count("cube_bounce") - before);
        } while (Moving() && static_cast<int32_t>(bounces.size()) < maxSteps);
        // Fails the test when maxSteps ran out with cubes still moving, instead of looping
        // forever.
        EXPECT_FALSE(Moving()) << "still settling after " << maxSteps << " steps";
        return bounces;
    }

    RecordingSound sound;
    FModelParams params;
    Container container;
    FSimpleUpdateSrategy strategy;
};

} // namespace

TEST(FSimpleUpdateSrategy, AHoleInAColumnLetsTheCubesAboveJumpThenFallTogether)
{
    Settling s(1, 5, 1);
    FCube* column[4] = {s.Put(0, 0, 0), s.Put(0, 1, 0), s.Put(0, 2, 0), s.Put(0, 3, 0)};
    // Leaves a hole at y = 1 under the cubes at y = 2 and 3.
    s.container.RemoveCube(column[1]);

    s.strategy.Update(s.container, kStep);
    EXPECT_EQ(s.container.settling, 1);
    // The cubes above the hole are queued bottom first, and the negative velocity is what the next
    // step turns into an upward offset before the fall.
    EXPECT_EQ(s.strategy.moveLists[FSimpleUpdateSrategy::Falling], (std::vector<FCube*>{column[2], column[3]}));
    EXPECT_LT(s.strategy.velocities[FSimpleUpdateSrategy::Falling], 0.0f);

    s.strategy.Update(s.container, kStep);
    EXPECT_GT(column[2]->offset.y, 0.0f) << "the cubes first rise";
    EXPECT_EQ(column[3]->offset.y, column[2]->offset.y);

    std::vector<long> bounces;
    while (s.Moving()) {
        const long before = s.sound.Count("cube_bounce");
        s.strategy.Update(s.container, kStep);
        bounces.push_back(s.sound.Count("cube_bounce") - before);
        // The stack moves as one: the upper cube always sits on the lower.
        ASSERT_EQ(column[3]->cell->y, column[2]->cell->y + 1);
        ASSERT_EQ(column[3]->offset.y, column[2]->offset.y);
        // Guards the loop against a stack that never comes to rest.
        ASSERT_LT(bounces.size(), 1000u);
    }
    // The two cubes drop one cell each, from y = 2 and 3 to y = 1 and 2, closing the hole.
    EXPECT_EQ(column[0]->cell->y, 0);
    EXPECT_EQ(column[2]->cell->y, 1);
    EXPECT_EQ(column[3]->cell->y, 2);
    EXPECT_EQ(column[2]->offset, CKEMVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(column[2]->previousOffset, CKEMVector3(0.0f, 0.0f, 0.0f));
    // Both cubes landed together and bounced once: one sound, in one step.
    EXPECT_EQ(std::count(bounces.begin(), bounces.end(), 1), 1);
    EXPECT_EQ(std::count(bounces.begin(), bounces.end(), 0), static_cast<long>(bounces.size()) - 1);
}

TEST(FSimpleUpdateSrategy, AMovingCubeIsDrawnWithoutJumpsWhenItChangesCell)
{
    // Drawing blends from cell + previousOffset to cell + offset: where a step
    // that changes the cube's cell starts must be where the last one ended.
    Settling s(3, 5, 1);
    // Starts at the top of the right column (x = 1, y = 4), with the other cube in the left
    // column, so it must fall and then move along x.
    FCube* falling = s.Put(1, 4, 0);
    FCube* sliding = s.Put(-1, 0, 0);
    int32_t changes = 0;
    do {
        // The drawn end of this step, cell plus offset, taken before Update may move the cube into
        // another cell.
        const float fallEnd = falling->cell->y + falling->offset.y;
        const float slideEnd = sliding->cell->x + sliding->offset.x;
        const FCell* cells[2] = {falling->cell, sliding->cell};
        s.strategy.Update(s.container, kStep);
        // (Coming to rest snaps the offsets to 0; that is no change of cell.)
        if (cells[0] != falling->cell) {
            // After a cell change the new cell plus previousOffset must land on the old end,
            // within float rounding.
            EXPECT_NEAR(falling->cell->y + falling->previousOffset.y, fallEnd, 1e-5f);
            ++changes;
        }
        if (cells[1] != sliding->cell) {
            EXPECT_NEAR(sliding->cell->x + sliding->previousOffset.x, slideEnd, 1e-5f);
            ++changes;
        }
    } while (s.Moving());
    EXPECT_EQ(falling->cell->y, 0);
    EXPECT_EQ(falling->cell->x, 0) << "fell, then slid into the middle";
    EXPECT_EQ(sliding->cell->x, -1);
    // Five cell changes: four rows down from y = 4 to 0, then one column from x = 1 to 0; the left
    // cube never changes cell.
    EXPECT_EQ(changes, 5);
}

namespace {

// One slide scenario: a grid two high and one deep, with full columns placed at chosen x.
struct SlideCase {
    const char* name;
    int32_t width;
    std::vector<int32_t> columns;                  // board x of the full columns (two high)
    std::vector<std::pair<int32_t, int32_t>> ends; // (final x, first x) of every column
    std::vector<int32_t> outsideShape;             // columns that are no part of the shape
};

} // namespace

TEST(FSimpleUpdateSrategy, ColumnsSlideTowardTheMiddle)
{
    // With width 5, x runs from -2 to 2 and the middle is 0, so in the first case the column at -2
    // fills the gap at -1; with width 4, x runs from -2 to 1 and columns gather toward x = -1.
    const SlideCase cases[] = {
        {"odd width, x = -1 empties", 5, {-2, 0, 1, 2}, {{-1, -2}, {0, 0}, {1, 1}, {2, 2}}, {}},
        {"odd width, the middle empties: the high side moves first", 5, {-2, -1, 1, 2},
         {{-2, -2}, {-1, -1}, {0, 1}, {1, 2}}, {}},
        {"odd width, a far column slides to the middle and stops", 5, {-2}, {{0, -2}}, {}},
        {"width 4: the high side slides down to x = -1", 4, {-2, 0, 1}, {{-2, -2}, {-1, 0}, {0, 1}}, {}},
        {"width 4: the low side slides up to x = -1", 4, {-2}, {{-1, -2}}, {}},
        {"width 4: a gap on the high side", 4, {-2, -1, 1}, {{-2, -2}, {-1, -1}, {0, 1}}, {}},
        {"a column outside the shape stops the gap", 7, {-3, 0, 1, 2, 3}, {{-3, -3}, {0, 0}, {1, 1}, {2, 2}, {3, 3}},
         {-2}},
        {"nothing is missing", 3, {-1, 0, 1}, {{-1, -1}, {0, 0}, {1, 1}}, {}},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settling s(c.width, 2, 1);
        for (int32_t x : c.outsideShape)
            s.container.columnMask[x + s.container.originX] = 0;
        std::map<int32_t, std::vector<FCube*>> columns;
        for (int32_t x : c.columns)
            columns[x] = {s.Put(x, 0, 0), s.Put(x, 1, 0)};
        s.Settle();
        size_t onBoard = 0;
        for (const auto& [finalX, firstX] : c.ends) {
            for (int32_t y = 0; y < 2; ++y) {
                FCube* cube = columns[firstX][y];
                ASSERT_NE(cube->cell, nullptr);
                EXPECT_EQ(cube->cell->x, finalX) << "column from x = " << firstX;
                EXPECT_EQ(cube->cell->y, y);
                EXPECT_EQ(cube->offset, CKEMVector3(0.0f, 0.0f, 0.0f));
                ++onBoard;
            }
        }
        // The live cubes must be exactly the ones checked, so no cube was lost or added while
        // sliding.
        EXPECT_EQ(s.container.liveCubes.size(), onBoard);
    }
}

TEST(FSimpleUpdateSrategy, ContractionAlongZWaitsUntilNothingMovesAlongX)
{
    Settling s(3, 1, 3);
    // The middle of a 3 by 3 floor is (0, 0), so this cube has one gap along x and one along z.
    FCube* cube = s.Put(-1, 0, 1); // gaps toward the middle along x and along z
    bool sawZ = false;
    // Step 0 always runs because nothing is in a list before the first Update; 1000 steps bound
    // the loop.
    for (int32_t step = 0; step < 1000 && (step == 0 || s.Moving()); ++step) {
        s.strategy.Update(s.container, kStep);
        using L = FSimpleUpdateSrategy;
        if (!s.strategy.moveLists[L::LowZ].empty() || !s.strategy.moveLists[L::HighZ].empty()) {
            // Checked only on the first step that shows a z move: by then the cube must have
            // reached x = 0 and both x lists must be empty.
            if (!sawZ) {
                EXPECT_EQ(cube->cell->x, 0) << "x is done before z starts";
                for (int32_t list : {L::LowX, L::HighX}) {
                    EXPECT_TRUE(s.strategy.moveLists[list].empty());
                    EXPECT_TRUE(s.strategy.bounceLists[list].empty());
                }
            }
            sawZ = true;
        }
    }
    EXPECT_TRUE(sawZ);
    EXPECT_EQ(cube->cell->x, 0);
    EXPECT_EQ(cube->cell->z, 0);
}

TEST(FSimpleUpdateSrategy, GravityZeroNeverMovesAnything)
{
    // Run once with the container idle and once with it marked settling; in both, gravity 0 must
    // leave the flag as it was.
    for (int32_t settling : {0, 1}) {
        SCOPED_TRACE(settling);
        Settling s(3, 3, 1, 0);
        FCube* floating = s.Put(0, 2, 0);
        FCube* far = s.Put(-1, 0, 0); // a gap at x = 0 below the floating cube
        s.container.settling = settling;
        for (int32_t i = 0; i < 100; ++i)
            s.strategy.Update(s.container, kStep);
        EXPECT_EQ(floating->cell->y, 2);
        EXPECT_EQ(far->cell->x, -1);
        EXPECT_EQ(s.container.settling, settling);
        EXPECT_TRUE(s.strategy.moveLists[FSimpleUpdateSrategy::Falling].empty());
        EXPECT_EQ(floating->offset, CKEMVector3(0.0f, 0.0f, 0.0f));
    }
}

TEST(FSimpleUpdateSrategy, ACubeRemovedWhileItMovesIsDroppedSilently)
{
    using L = FSimpleUpdateSrategy;
    for (bool whileBouncing : {false, true}) {
        SCOPED_TRACE(whileBouncing ? "bouncing" : "falling");
        // A single cube at the top of a 1 by 6 column, with the whole column below it empty.
        Settling s(1, 6, 1);
        FCube* cube = s.Put(0, 5, 0);
        s.strategy.Update(s.container, kStep);
        // The first Update has found the hole below the cube and queued it as falling.
        ASSERT_EQ(s.strategy.moveLists[L::Falling].size(), 1u);
        if (whileBouncing)
            while (s.strategy.bounceLists[L::Falling].empty())
                s.strategy.Update(s.container, kStep);
        else
            while (cube->offset.y <= 0.0f || cube->cell->y == 5)
                s.strategy.Update(s.container, kStep);
        s.container.RemoveCube(cube);
        // Settle must still reach rest: the removed cube leaves the lists, makes no bounce sound,
        // and its offset is reset to zero.
        s.Settle();
        EXPECT_EQ(s.sound.Count("cube_bounce"), 0);
        EXPECT_EQ(cube->offset, CKEMVector3(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(s.container.liveCubes.empty());
    }
}

TEST(FSimpleUpdateSrategy, TheLevelsFallSpeedFactorQuickensTheFall)
{
    auto stepsToRest = [](float factor) {
        // level is declared before s, so it outlives the strategy that holds a pointer to it.
        TestLevel level;
        level.fallSpeedFactor = factor;
        Settling s(1, 8, 1, 15, &level);
        s.Put(0, 7, 0);
        return s.Settle().size();
    };
    // From row 7 a cube with a fall speed factor of 3 comes to rest in fewer steps than with 1.
    EXPECT_LT(stepsToRest(3.0f), stepsToRest(1.0f));
}
