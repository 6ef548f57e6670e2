/*
 * Checks the 100-entry colour table that FSimpleGenerator fills from the params' colour weights
 * and colour count, and the seeded random source that picks from that table when a cube container
 * fills a board. Counts checks that every entry is a colour 0..5 and tallies each one. Together
 * these show how weights are shared out and where leftover entries go, and that a seed fixes a
 * whole board.
 */
#include "game/FCubeContainer.h"
#include "game/FGenerator.h"
#include "game/FModelParams.h"
#include "game/FRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace {

std::array<int32_t, 6> Counts(const FGenerator& g)
{
    std::array<int32_t, 6> counts{};
    for (int32_t c : g.table) {
        EXPECT_GE(c, 0);
        EXPECT_LT(c, 6);
        if (c >= 0 && c < 6)
            ++counts[c];
    }
    return counts;
}

} // namespace

TEST(FGenerator, TableSharesOutTheWeights)
{
    struct Case {
        const char* what;
        std::array<int32_t, 6> weights;
        int32_t colors;
        std::array<int32_t, 6> counts;
    };
    // Each weight gets its share of 100 rounded down, and the leftover entries take the last
    // colour of the board (colors - 1). Three equal weights give 33 each, and the leftover one
    // goes to colour 4 when colors is 5. Six equal weights give 16 * 6 = 96, so colour 5 gets 16 +
    // 4 = 20. INT_MAX weights share out just like ones.
    const Case cases[] = {
        {"three equal, one filler for the last colour", {1, 1, 1, 0, 0, 0}, 5, {33, 33, 33, 0, 1, 0}},
        {"filler lands on a weighted colour", {1, 1, 1, 0, 0, 0}, 3, {33, 33, 34, 0, 0, 0}},
        {"no weights: the board's colours alike", {0, 0, 0, 0, 0, 0}, 4, {25, 25, 25, 25, 0, 0}},
        {"weights win over the colour count", {0, 0, 0, 0, 0, 5}, 2, {0, 0, 0, 0, 0, 100}},
        {"weight 0 between two others", {3, 0, 1, 0, 0, 0}, 3, {75, 0, 25, 0, 0, 0}},
        {"six sixths: the remainder to the last colour", {1, 1, 1, 1, 1, 1}, 6, {16, 16, 16, 16, 16, 20}},
        {"huge weights do not overflow", {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}, 6,
         {16, 16, 16, 16, 16, 20}},
        {"one colour", {0, 0, 0, 0, 0, 0}, 1, {100, 0, 0, 0, 0, 0}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        FModelParams params;
        std::copy(t.weights.begin(), t.weights.end(), params.colorBalance);
        params.colors = t.colors;
        FSimpleGenerator g;
        g.Fill(&params);
        EXPECT_EQ(Counts(g), t.counts);
    }
}

// Weights 2:1 on colours 3 and 4 fill entries 0..65 and 66..98 in colour order. The last entry
// takes colour colors - 1 = 1, which has no weight.
TEST(FGenerator, FillersFollowTheSharedColours)
{
    FModelParams params;
    params.colorBalance[3] = 2;
    params.colorBalance[4] = 1;
    params.colors = 2;
    FSimpleGenerator g;
    g.Fill(&params);
    for (int i = 0; i < 66; ++i)
        EXPECT_EQ(g.table[i], 3) << i;
    for (int i = 66; i < 99; ++i)
        EXPECT_EQ(g.table[i], 4) << i;
    EXPECT_EQ(g.table[99], 1);
}

// Every draw lies in 0..FRAND_MAX, and reseeding with the same value repeats all 1000 draws.
TEST(FRandom, DrawsStayInRangeAndRepeatForASeed)
{
    FSeedRand(7);
    std::vector<int32_t> first;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(FRand());
        EXPECT_GE(first.back(), 0);
        EXPECT_LE(first.back(), FRAND_MAX);
    }
    FSeedRand(7);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(FRand(), first[i]);
    FSeedRand(8);
    EXPECT_NE(FRand(), first[0]);
}

TEST(FGenerator, ASeededFillGivesTheSameBoardEveryRun)
{
    FModelParams params;
    params.colors = 4;
    // Each run builds a fresh container and fills the table before seeding, so the seed alone
    // decides the colours of the 6 * 5 * 6 = 180 cubes.
    auto fill = [&](uint32_t seed) {
        FCubeContainer<FSimpleGenerator> c;
        c.Init(6, 5, 6);
        c.generator.Fill(&params);
        FSeedRand(seed);
        for (FCell& cell : c.cells)
            c.AddRandomCube(cell.x, cell.y, cell.z);
        std::vector<int32_t> colours;
        for (FCube* cube : c.liveCubes)
            colours.push_back(cube->colour);
        return colours;
    };
    std::vector<int32_t> board = fill(2024);
    EXPECT_EQ(board.size(), 180u);
    EXPECT_EQ(fill(2024), board);
    EXPECT_NE(fill(2025), board);
    // Four colours with no weights: each of the four comes up, no other.
    std::array<int32_t, 6> seen{};
    for (int32_t c : board)
        ++seen[c];
    // With 180 cubes and four equal colours, about 45 of each are expected, so more than 20 is a
    // loose bound.
    for (int c = 0; c < 4; ++c)
        EXPECT_GT(seen[c], 20) << c;
    EXPECT_EQ(seen[4] + seen[5], 0);
}

TEST(FGenerator, AColourOfWeightZeroNeverComesUp)
{
    FModelParams params;
    params.colors = 3;
    params.colorBalance[0] = 1;
    params.colorBalance[2] = 1; // 50 + 50 entries, no filler
    FCubeContainer<FSimpleGenerator> c;
    c.Init(10, 10, 10);
    c.generator.Fill(&params);
    FSeedRand(3);
    for (FCell& cell : c.cells)
        c.AddRandomCube(cell.x, cell.y, cell.z);
    for (FCube* cube : c.liveCubes)
        ASSERT_NE(cube->colour, 1);
}
