// A board scoring into an attempt's statistics: removals, the cleared board,
// misses and grown rows reach the record through the board's level.
#include "tests/game/PickingBoard.h"
#include "game/FColors.h"
#include "game/FScoringRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A level that scores under the test's rules and records its texts and sparks.
class ScoringLevel : public TestLevel {
public:
    // Scoring goes through the attempt's statistics under the test's own rules, so a case can
    // change the rules and read the points and the returned text.
    int32_t ScoreGroup(FModelBase* board, int32_t size, int32_t colour, std::string* text) override
    {
        return stats.AddGroup(board, size, colour, text, rules);
    }
    void AddFloatingText(const char* text, float, float) override { texts.push_back(text); }
    void EmitScoreSpark(float, float, const char* number, const char* combo) override
    {
        // Number and combo are joined with "|", so one string comparison checks both, and an empty
        // spark reads as "|".
        sparks.push_back(std::string(number) + "|" + combo);
    }

    using FLevel::stats;
    // Each case changes this object directly before it builds its board.
    FScoringRules rules;
    std::vector<std::string> texts;
    std::vector<std::string> sparks;
};

using ScoredBoardTest = PickingBoard<ScoringLevel>;

} // namespace

TEST_F(ScoredBoardTest, RemovalsScoreIntoTheAttempt)
{
    Make(QuietParams(5, 2, 1), 2);
    // The blue cube splits the reds into two pairs, so each click removes exactly one pair of two.
    const int32_t colours[] = {FCOLOR_RED, FCOLOR_RED, FCOLOR_BLUE, FCOLOR_RED, FCOLOR_RED};
    for (int32_t x = -2; x <= 2; ++x)
        Put(x, 0, 0, colours[x + 2]);
    FStatistics& stats = services.stats;

    Aim(-2, 0, 0);
    Click();
    EXPECT_EQ(stats.GetGroupCount(), 1);
    EXPECT_EQ(stats.GetCubes(FCOLOR_RED), 2);
    EXPECT_EQ(stats.GetScore(), 2);
    // The first removal shows a spark with an empty number and no combo.
    EXPECT_EQ(services.sparks, std::vector<std::string>{"|"});

    Aim(1, 0, 0);
    Click(); // a chain of two: 2 points times 2.5
    EXPECT_EQ(stats.GetGroupCount(), 2);
    // 2 points for the first pair plus 5 for the chained second pair gives 7.
    EXPECT_EQ(stats.GetScore(), 2 + 5);
    EXPECT_EQ(stats.GetCombos(), 1);
    EXPECT_EQ(services.sparks.back(), "| X2");
    EXPECT_TRUE(board->HasCubes());
    EXPECT_EQ(stats.GetPerfects(), 0);
}

TEST_F(ScoredBoardTest, TheGroupThatEmptiesTheBoardClearsIt)
{
    struct Case {
        bool perfectsEnabled;
        int32_t points;
        int32_t bigGroup;
        const char* text;
        int32_t perfects;
    };
    // The cleared-board text replaces "BIG!"; a bonus of five times min_score_fx.
    const Case cases[] = {{true, 12 + 500, 100, "CLEARED!", 1},
                          {true, 12 + 500, 3, "CLEARED!", 1},
                          {false, 12, 3, "BIG!", 0},
                          {false, 12, 100, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.perfectsEnabled) + "/" + std::to_string(c.bigGroup));
        FScoringRules& rules = services.rules;
        rules.perfectsEnabled = c.perfectsEnabled;
        rules.bigGroup = c.bigGroup;
        services.stats = FStatistics();
        services.texts.clear();
        services.sparks.clear();
        // A board 3 wide and 2 deep with one full green layer holds six cubes, and one click
        // removes them all.
        Make(QuietParams(3, 2, 2), 2);
        for (int32_t x = -1; x <= 1; ++x)
            for (int32_t z = -1; z <= 0; ++z)
                Put(x, 0, z, FCOLOR_GREEN);
        Aim(0, 0, -1);
        Click();
        EXPECT_FALSE(board->HasCubes());
        EXPECT_EQ(services.stats.GetScore(), c.points);
        EXPECT_EQ(services.stats.GetPerfects(), c.perfects);
        // In every case the combo count follows the perfect count, so a cleared board also
        // registers as a combo.
        EXPECT_EQ(services.stats.GetCombos(), c.perfects);
        ASSERT_EQ(services.texts.size(), 1u);
        EXPECT_EQ(services.texts[0], c.text);
        EXPECT_EQ(services.sparks[0], std::to_string(c.points) + "|");
    }
}

TEST_F(ScoredBoardTest, MissesAndGrownRowsAreCounted)
{
    Make(QuietParams(3, 4, 3), 2);
    Put(0, 0, 0, FCOLOR_WHITE);
    Aim(0, 3, 0); // an empty cell
    Click();
    EXPECT_EQ(services.stats.GetMisses(), 1);
    EXPECT_EQ(services.stats.GetLines(), 0);
    // Each Grow(1) adds one row, and both rows are counted as lines.
    board->Grow(1);
    board->Grow(1);
    EXPECT_EQ(services.stats.GetLines(), 2);
}
