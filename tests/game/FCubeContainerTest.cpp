/*
 * Checks the cube grid container built over FSimpleGenerator against its own fields rather than
 * through a game loop. Init clamps the sizes, centres board x and z on the middle column and lays
 * the cells out in one flat vector. Cube records come from a pool reserved to the cell count and
 * recycled through a free list. liveCubes lists the cubes on the board, and each cube and its cell
 * point at each other, which the two helpers here read back. ShiftSlice, the batch RemoveCubes and
 * the box tree used for picking are each compared with a simple model or with exact numbers.
 */
#include "game/FCubeContainer.h"
#include "game/FRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using Container = FCubeContainer<FSimpleGenerator>;

// Colour of every cube by cell, as a comparable picture of the grid.
std::map<std::vector<int32_t>, FCube*> Picture(Container& c)
{
    // Keyed by board coordinates and holding the record pointers, so comparing two pictures
    // catches a cube that ends up in the right place but as the wrong record.
    std::map<std::vector<int32_t>, FCube*> out;
    for (FCell& cell : c.cells)
        if (cell.cube)
            out[{cell.x, cell.y, cell.z}] = cell.cube;
    return out;
}

// Occupied cells must equal liveCubes in count, and every link must point back both ways, so no
// live cube is off the board and no cell holds a record that thinks it is elsewhere.
void ExpectLinksConsistent(Container& c)
{
    size_t occupied = 0;
    for (FCell& cell : c.cells)
        if (cell.cube) {
            ++occupied;
            EXPECT_EQ(cell.cube->cell, &cell);
        }
    EXPECT_EQ(occupied, c.liveCubes.size());
    for (FCube* cube : c.liveCubes) {
        // ASSERT rather than EXPECT, so the next line never dereferences a null cell.
        ASSERT_NE(cube->cell, nullptr);
        EXPECT_EQ(cube->cell->cube, cube);
    }
}

} // namespace

// From the table, w = 4 gives x from -2 to 1 and w = 5 gives -2 to 2, so minX is -(w/2) and maxX
// is minX + w - 1. centre.x is 0.5 for even widths and 0 for odd ones, and centre.y is -h/2 (h =
// 10 gives -5).
TEST(FCubeContainer, BoardCoordinatesAreCentredOnTheMiddleColumn)
{
    struct Case { int32_t w, h, d; int32_t minX, maxX, minZ, maxZ; float cx, cy, cz; };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0.0f, -0.5f, 0.0f},
        {4, 10, 4, -2, 1, -2, 1, 0.5f, -5.0f, 0.5f},
        {5, 10, 5, -2, 2, -2, 2, 0.0f, -5.0f, 0.0f},
        {8, 12, 3, -4, 3, -1, 1, 0.5f, -6.0f, 0.0f},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.w << "x" << t.h << "x" << t.d);
        Container c;
        c.Init(t.w, t.h, t.d);
        EXPECT_EQ(c.minX, t.minX);
        EXPECT_EQ(c.maxX, t.maxX);
        EXPECT_EQ(c.minZ, t.minZ);
        EXPECT_EQ(c.maxZ, t.maxZ);
        EXPECT_EQ(c.minY, 0);
        EXPECT_EQ(c.maxY, t.h - 1);
        EXPECT_FLOAT_EQ(c.centre.x, t.cx);
        EXPECT_FLOAT_EQ(c.centre.y, t.cy);
        EXPECT_FLOAT_EQ(c.centre.z, t.cz);
        EXPECT_NE(c.GetCell(t.minX, 0, t.minZ), nullptr);
        EXPECT_NE(c.GetCell(t.maxX, t.h - 1, t.maxZ), nullptr);
        // One past each edge on every axis must give null, including y = -1 below the floor and y
        // = h above the top.
        EXPECT_EQ(c.GetCell(t.minX - 1, 0, 0), nullptr);
        EXPECT_EQ(c.GetCell(t.maxX + 1, 0, 0), nullptr);
        EXPECT_EQ(c.GetCell(0, -1, 0), nullptr);
        EXPECT_EQ(c.GetCell(0, t.h, 0), nullptr);
        EXPECT_EQ(c.GetCell(0, 0, t.maxZ + 1), nullptr);
        // Every cell knows its own board coordinates and sits at its stride.
        for (int32_t x = t.minX; x <= t.maxX; ++x)
            for (int32_t y = 0; y < t.h; ++y)
                for (int32_t z = t.minZ; z <= t.maxZ; ++z) {
                    FCell* cell = c.GetCell(x, y, z);
                    ASSERT_NE(cell, nullptr);
                    EXPECT_EQ(cell->x, x);
                    EXPECT_EQ(cell->y, y);
                    EXPECT_EQ(cell->z, z);
                    // x runs fastest, then z, then whole y layers. For 4x10x4, board (1, 1, 1) is
                    // index (1+2) + (1+2)*4 + 1*16 = 31.
                    EXPECT_EQ(cell - c.cells.data(),
                              (x - t.minX) + (z - t.minZ) * t.w + y * t.w * t.d);
                }
        // One mask entry per column, w*d of them, all zero until a shape marks its columns.
        EXPECT_EQ(c.columnMask, std::vector<int32_t>(t.w * t.d, 0));
    }
}

// Every size is forced into 1..50: 0 and -3 become 1, while 60, 51 and 1000 become 50.
TEST(FCubeContainer, SizesStayWithinTheBoardBounds)
{
    struct Case { int32_t w, h, d, W, H, D; };
    const Case cases[] = {{0, 60, -3, 1, 50, 1}, {50, 50, 50, 50, 50, 50}, {51, 1, 1000, 50, 1, 50}};
    for (const Case& t : cases) {
        Container c;
        c.Init(t.w, t.h, t.d);
        EXPECT_EQ(c.W, t.W);
        EXPECT_EQ(c.H, t.H);
        EXPECT_EQ(c.D, t.D);
        EXPECT_EQ(c.cells.size(), static_cast<size_t>(t.W) * t.H * t.D);
        // The pool's capacity equals the cell count, so filling every cell never reallocates and
        // cube pointers held elsewhere stay valid.
        EXPECT_EQ(c.pool.capacity(), c.cells.size());
    }
}

// GetNeighbour takes grid indexes from 0, not board coordinates. Directions 0 to 5 are +x, -x, +y,
// -y, +z and -z, as in the step table.
TEST(FCubeContainer, NeighboursFollowTheSixDirections)
{
    Container c;
    c.Init(3, 3, 3);
    const int32_t step[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Grid indexes in, so grid (1, 1, 1) is board (0, 1, 0).
    for (int32_t d = 0; d < 6; ++d) {
        FCell* n = c.GetNeighbour(1, 1, 1, d);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n, c.GetCell(step[d][0], 1 + step[d][1], step[d][2]));
    }
    // Grid x 2 is the last column of width 3, so +x falls off. From (0, 0, 0), -y goes below the
    // floor and -z goes off the front. Direction 6 is outside 0..5.
    EXPECT_EQ(c.GetNeighbour(2, 0, 0, 0), nullptr);
    EXPECT_EQ(c.GetNeighbour(0, 0, 0, 3), nullptr);
    EXPECT_EQ(c.GetNeighbour(0, 0, 0, 5), nullptr);
    EXPECT_EQ(c.GetNeighbour(1, 1, 1, 6), nullptr);
}

// AddCube takes board coordinates and refuses an occupied cell, leaving its cube and colour as
// they were. It also refuses a cell outside the grid: in width 3 board x runs from -1 to 1, so x =
// 2 is out, and in height 4, y = 4 is out.
TEST(FCubeContainer, AddCubeOnlyIntoAnEmptyCellOfTheGrid)
{
    Container c;
    c.Init(3, 4, 3);
    FCube* first = c.AddCube(1, 2, -1, 4);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->colour, 4);
    EXPECT_EQ(first->cell, c.GetCell(1, 2, -1));
    EXPECT_EQ(c.GetCell(1, 2, -1)->cube, first);

    EXPECT_EQ(c.AddCube(1, 2, -1, 2), nullptr);
    EXPECT_EQ(c.GetCell(1, 2, -1)->cube, first);
    EXPECT_EQ(first->colour, 4);
    EXPECT_EQ(c.AddCube(2, 0, 0, 1), nullptr);
    EXPECT_EQ(c.AddCube(0, 4, 0, 1), nullptr);
    EXPECT_EQ(c.AddRandomCube(0, -1, 0), nullptr);
    EXPECT_EQ(c.liveCubes, std::vector<FCube*>{first});
}

// Removal clears the record's cell, colour and highlight and appends it to freeList. liveCubes
// keeps its order, and each add, new or reused, goes on its end.
TEST(FCubeContainer, FreedRecordsAreReusedFromTheEndOfTheFreeList)
{
    Container c;
    c.Init(3, 3, 3);
    FCube* a = c.AddCube(0, 0, 0, 1);
    FCube* b = c.AddCube(1, 0, 0, 2);
    FCube* d = c.AddCube(-1, 0, 0, 3);
    b->offset = CKEMVector3(0.0f, 0.4f, 0.0f);
    b->bounceVelocity = -3.0f;
    b->highlighted = 1;

    c.RemoveCube(b);
    EXPECT_EQ(b->cell, nullptr);
    EXPECT_EQ(b->colour, 0);
    EXPECT_EQ(b->highlighted, 0);
    EXPECT_EQ(c.GetCell(1, 0, 0)->cube, nullptr);
    EXPECT_EQ(c.liveCubes, (std::vector<FCube*>{a, d})); // later cubes move down one place
    c.RemoveCube(a);
    EXPECT_EQ(c.freeList, (std::vector<FCube*>{b, a}));

    // A record whose cell is already null is not pushed again, so a double remove cannot hand the
    // same record out twice.
    c.RemoveCube(a); // not on the board any more: no second free entry
    EXPECT_EQ(c.freeList.size(), 2u);

    // The free list is used from its end: a was freed last, so it comes back first, then b.
    EXPECT_EQ(c.AddRandomCube(0, 1, 0), a);
    FCube* again = c.AddCube(0, 2, 0, 5);
    EXPECT_EQ(again, b);
    // A reused record starts at rest.
    EXPECT_EQ(again->offset, CKEMVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(again->bounceVelocity, 0.0f);
    // Both re-adds reused freed records, so the pool is still the three records first allocated.
    EXPECT_EQ(c.pool.size(), 3u);
    EXPECT_EQ(c.liveCubes, (std::vector<FCube*>{d, a, b}));
    ExpectLinksConsistent(c);
}

// With all 8 cells of a 2x2x2 grid full, the pool is at capacity and the free list is empty, so
// AllocCube has nothing to give.
TEST(FCubeContainer, RecordsNeverMoveAndThePoolNeverOutgrowsTheGrid)
{
    Container c;
    c.Init(2, 2, 2);
    for (FCell& cell : c.cells)
        ASSERT_NE(c.AddCube(cell.x, cell.y, cell.z, 0), nullptr);
    const FCube* records = c.pool.data();
    EXPECT_EQ(c.AllocCube(), nullptr);
    EXPECT_EQ(c.liveCubes.size(), 8u);
    FCube* freed = c.liveCubes[3];
    FCell* hole = freed->cell;
    c.RemoveCube(freed);
    EXPECT_EQ(c.AddCube(hole->x, hole->y, hole->z, 0), freed);
    // The same data pointer after a free and a re-add shows the records never moved.
    EXPECT_EQ(c.pool.data(), records);
}

// Clear frees in liveCubes order, so a earlier than b gives freeList {a, b}, the same as removing
// them one by one.
TEST(FCubeContainer, ClearFreesEveryCubeInLiveOrder)
{
    Container c;
    c.Init(3, 3, 3);
    FCube* a = c.AddCube(0, 0, 0, 1);
    FCube* b = c.AddCube(0, 1, 0, 2);
    c.Clear();
    EXPECT_TRUE(c.liveCubes.empty());
    EXPECT_EQ(c.freeList, (std::vector<FCube*>{a, b}));
    EXPECT_TRUE(Picture(c).empty());
    EXPECT_EQ(a->cell, nullptr);
    EXPECT_EQ(b->colour, 0);
}

// Direction 2 is +y and slice 0 is the floor layer. The five cubes of the full column each rise
// one cell, the top one is pushed off and freed, and the floor cell is left empty.
TEST(FCubeContainer, ShiftUpLiftsAFullColumnAndDropsItsTop)
{
    Container c;
    c.Init(3, 5, 3);
    std::vector<FCube*> column;
    for (int32_t y = 0; y < 5; ++y)
        column.push_back(c.AddCube(1, y, -1, y));
    c.ShiftSlice(0, 2);
    EXPECT_EQ(c.GetCell(1, 0, -1)->cube, nullptr);
    for (int32_t y = 1; y < 5; ++y)
        EXPECT_EQ(c.GetCell(1, y, -1)->cube, column[y - 1]);
    EXPECT_EQ(c.freeList, std::vector<FCube*>{column[4]});
    EXPECT_EQ(c.liveCubes.size(), 4u);
    ExpectLinksConsistent(c);
}

// Every slice in every direction against a plain model: the run of cubes that
// starts in the slice moves one cell on; a cube pushed off the grid goes.
TEST(FCubeContainer, ShiftSliceMovesTheRunStartingInTheSlice)
{
    const int32_t W = 4, H = 3, D = 5;
    const int32_t step[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // axis = direction / 2 pairs each direction with its axis: 0 and 1 with x, 2 and 3 with y, 4
    // and 5 with z.
    for (int32_t direction = 0; direction < 6; ++direction) {
        const int32_t axis = direction / 2;
        const int32_t size[3] = {W, H, D};
        for (int32_t gridSlice = 0; gridSlice < size[axis]; ++gridSlice) {
            SCOPED_TRACE(testing::Message() << "direction " << direction << " slice " << gridSlice);
            Container c;
            c.Init(W, H, D);
            // A seed for each case makes the roughly two-thirds random fill repeatable and
            // different for every slice and direction.
            FSeedRand(100 + direction * 10 + gridSlice);
            for (FCell& cell : c.cells)
                if (FRand() % 3 != 0)
                    c.AddCube(cell.x, cell.y, cell.z, 0);
            // origin turns board coordinates into grid indexes. For W = 4, minX is -2, so origin x
            // is 2 and board x -2 is grid 0.
            const int32_t origin[3] = {c.originX, c.originY, c.originZ};

            // The expected picture, line by line along the axis.
            std::map<std::vector<int32_t>, FCube*> before = Picture(c), expected = before;
            std::vector<FCube*> removed;
            for (FCell& cell : c.cells) {
                int32_t g[3] = {cell.x + origin[0], cell.y + origin[1], cell.z + origin[2]};
                if (g[axis] != gridSlice || !cell.cube)
                    continue;
                std::vector<std::vector<int32_t>> run;
                int32_t p[3] = {g[0], g[1], g[2]};
                // The run stops at the grid edge or at the first empty cell. Cubes beyond a gap
                // are not part of it and stay where they are.
                while (p[axis] >= 0 && p[axis] < size[axis]) {
                    std::vector<int32_t> key = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
                    if (!before.count(key))
                        break;
                    run.push_back(key);
                    for (int i = 0; i < 3; ++i)
                        p[i] += step[direction][i];
                }
                // Every key of the run is erased before any is written, because each cube's target
                // is the next cube's old key, and a later erase would wipe a fresh write.
                for (const auto& key : run)
                    expected.erase(key);
                for (const auto& key : run) {
                    std::vector<int32_t> to = {key[0] + step[direction][0], key[1] + step[direction][1],
                                               key[2] + step[direction][2]};
                    int32_t gt = to[axis] + origin[axis];
                    // A target whose grid index falls outside 0..size-1 means the cube is pushed
                    // off the grid, so its record should end up in the free list.
                    if (gt < 0 || gt >= size[axis])
                        removed.push_back(before[key]);
                    else
                        expected[to] = before[key];
                }
            }
            // ShiftSlice takes the slice as a board coordinate, so the grid index is turned back
            // by subtracting origin.
            c.ShiftSlice(gridSlice - origin[axis], direction);
            EXPECT_EQ(Picture(c), expected);
            std::vector<FCube*> freed = c.freeList;
            // Both lists are sorted before comparing, so only which records were freed is checked,
            // not the order in which ShiftSlice freed them.
            std::sort(freed.begin(), freed.end());
            std::sort(removed.begin(), removed.end());
            EXPECT_EQ(freed, removed);
            ExpectLinksConsistent(c);
        }
    }
}

// Board x 5 and board y -1 are outside a 3x3x3 grid, and direction 7 is outside 0..5. Each of
// these leaves the board as it was.
TEST(FCubeContainer, ShiftOfASliceOutsideTheGridChangesNothing)
{
    Container c;
    c.Init(3, 3, 3);
    c.AddCube(0, 0, 0, 1);
    auto before = Picture(c);
    c.ShiftSlice(5, 0);
    c.ShiftSlice(-1, 2);
    c.ShiftSlice(0, 7);
    EXPECT_EQ(Picture(c), before);
}

// Takes board y. Layers -1 and 6 lie outside a grid six high, whose layers run 0..5, and report
// false.
TEST(FCubeContainer, LayerHasCube)
{
    Container c;
    c.Init(4, 6, 4);
    EXPECT_FALSE(c.LayerHasCube(5));
    c.AddCube(-2, 5, 1, 0);
    EXPECT_TRUE(c.LayerHasCube(5));
    EXPECT_FALSE(c.LayerHasCube(4));
    EXPECT_FALSE(c.LayerHasCube(6));
    EXPECT_FALSE(c.LayerHasCube(-1));
}

// A tree with 2n - 1 nodes for n cells, in which every node has both children or none, has exactly
// n leaves. The test checks that each leaf is a unit box around a real cell.
TEST(FCubeContainer, PickingTreeHasOneLeafPerCellAroundItsCell)
{
    struct Case { int32_t w, h, d; };
    for (const Case& t : {Case{1, 1, 1}, Case{5, 1, 1}, Case{4, 10, 4}, Case{3, 2, 5}}) {
        SCOPED_TRACE(testing::Message() << t.w << "x" << t.h << "x" << t.d);
        Container c;
        c.Init(t.w, t.h, t.d);
        ASSERT_EQ(static_cast<int32_t>(c.treeNodes.size()), 2 * t.w * t.h * t.d - 1);
        const FBoxTreeNode& root = c.treeNodes[0];
        EXPECT_EQ(root.min, CKEMVector3(c.minX - 0.5f, -0.5f, c.minZ - 0.5f));
        EXPECT_EQ(root.max, CKEMVector3(c.maxX + 0.5f, c.maxY + 0.5f, c.maxZ + 0.5f));
        int32_t leaves = 0;
        for (size_t i = 0; i < c.treeNodes.size(); ++i) {
            const FBoxTreeNode& n = c.treeNodes[i];
            // Leaves have neither child and inner nodes have both, which is what makes the 2n - 1
            // node count hold.
            EXPECT_EQ(n.left == nullptr, n.right == nullptr);
            if (!n.left) {
                ++leaves;
                ASSERT_NE(c.GetCell(n.cellX, n.cellY, n.cellZ), nullptr);
                EXPECT_EQ(n.min, CKEMVector3(n.cellX - 0.5f, n.cellY - 0.5f, n.cellZ - 0.5f));
                EXPECT_EQ(n.max, CKEMVector3(n.cellX + 0.5f, n.cellY + 0.5f, n.cellZ + 0.5f));
                continue;
            }
            // Children come after their parent; the box spans both.
            EXPECT_GT(n.left, &n);
            EXPECT_GT(n.right, n.left);
            EXPECT_EQ(n.min, n.left->min);
            EXPECT_EQ(n.max, n.right->max);
        }
        EXPECT_EQ(leaves, t.w * t.h * t.d);
    }
}

// Width 5 is the longest axis, so x is split first. Columns -2..2 split with three on the left,
// giving a left max.x of 0.5, and the right child starts at 0.5.
TEST(FCubeContainer, TreeSplitsTheLongestAxisLeftTakingTheLargerHalf)
{
    Container c;
    c.Init(5, 2, 2);
    const FBoxTreeNode& root = c.treeNodes[0];
    EXPECT_EQ(root.left->max.x, 0.5f);  // x -2..0: three columns
    EXPECT_EQ(root.right->min.x, 0.5f); // x 1..2
    // The left child sits right after its parent.
    EXPECT_EQ(root.left, &c.treeNodes[1]);

    Container tie;
    tie.Init(2, 2, 2); // x wins a tie
    // With 2x2x2 the x split wins the tie, so the left box is x -1 only (max -0.5), all of y 0..1
    // (1.5) and all of z -1..0 (0.5).
    EXPECT_EQ(tie.treeNodes[0].left->max, CKEMVector3(-0.5f, 1.5f, 0.5f));

    // Scale multiplies the boxes of this node and everything under it. The sibling on the right
    // keeps its 0.5.
    root.left->Scale(13.0f); // scaling reaches every node below
    EXPECT_EQ(root.left->min, CKEMVector3(-2.5f * 13.0f, -0.5f * 13.0f, -1.5f * 13.0f));
    EXPECT_EQ(root.left->left->left->min.x, -2.5f * 13.0f);
    EXPECT_EQ(root.right->min.x, 0.5f);
}

// Both containers are filled from the same seed, so their pools hold the same records at the same
// offsets. A choice can then be moved from one to the other by pool index.
TEST(FCubeContainer, RemovingManyAtOnceMatchesRemovingThemOneByOne)
{
    Container one, many;
    std::vector<FCube*> fromOne, fromMany;
    for (Container* c : {&one, &many}) {
        c->Init(4, 3, 4);
        FSeedRand(9);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = -2; x <= 1; ++x)
                for (int32_t z = -2; z <= 1; ++z)
                    if (FRand() % 3)
                        c->AddRandomCube(x, y, z);
    }
    // A scattered choice, one cube twice and one already gone.
    FCube* gone = one.liveCubes[1];
    one.RemoveCube(gone);
    many.RemoveCube(many.liveCubes[1]);
    // The indexes are read before any removal, so 7 twice names one cube twice. One-by-one removal
    // skips the repeat, and the batch must do the same.
    for (size_t i : {7u, 2u, 30u, 7u, 15u, 0u})
        fromOne.push_back(one.liveCubes[i]);
    fromOne.push_back(gone);
    for (FCube* cube : fromOne)
        fromMany.push_back(&many.pool[cube - one.pool.data()]);

    for (FCube* cube : fromOne)
        one.RemoveCube(cube);
    many.RemoveCubes(fromMany);

    auto positions = [](Container& c, const std::vector<FCube*>& list) {
        std::vector<ptrdiff_t> out;
        for (FCube* cube : list)
            out.push_back(cube - c.pool.data());
        return out;
    };
    // Live and free orders are compared as pool offsets, so the batch must free in the same order
    // as one-by-one removal, not merely free the same set.
    EXPECT_EQ(positions(one, one.liveCubes), positions(many, many.liveCubes));
    EXPECT_EQ(positions(one, one.freeList), positions(many, many.freeList));
    EXPECT_EQ(Picture(one).size(), Picture(many).size());
    ExpectLinksConsistent(many);
    for (FCube* cube : fromMany)
        EXPECT_EQ(cube->cell, nullptr);
    // An empty batch changes nothing.
    many.RemoveCubes({});
    EXPECT_EQ(many.liveCubes.size(), one.liveCubes.size());
}
