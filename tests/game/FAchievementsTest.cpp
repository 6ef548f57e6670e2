// Awards from "achiev.ini" granted by the profile's totals, counters and
// quest position.
#include "tests/support/ScratchFolder.h"
#include "game/FAchievements.h"
#include "game/FProfile.h"
#include "game/FScoringRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets a fresh ScratchFolder for its whole run. AMissingFileDefinesNone relies on this,
// because no achiev.ini written by an earlier test may be visible to it.
struct Awards : ::testing::Test {
    ScratchFolder scratch;

    // One award with the given condition lines.
    void LoadOne(const std::string& conditions)
    {
        // Declares exactly one award, section achiev0 named "n", and appends the caller's
        // key=value lines so they fall inside that section. Each Load replaces the earlier
        // definitions, which is why the count is exactly 1 again on every call.
        ScratchFolder::Write("achiev.ini", "[params]\nachiev_count=1\n[achiev0]\nname=n\n" + conditions);
        FAchievements::Load();
        // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
        // after a failed load.
        ASSERT_EQ(FAchievements::GetAchievementCount(), 1);
    }

    // Attempts won by the profile, each removing one group.
    static void WinWithGroup(FProfile& profile, int32_t size, int32_t colour)
    {
        // A single group of `size` cubes of `colour` in one fresh FStatistics, scored with default
        // rules.
        FStatistics attempt;
        FScoringRules rules;
        attempt.AddGroup(nullptr, size, colour, nullptr, rules);
        // The third argument 1 records the attempt as a win. The tries cases pass 0 for a loss:
        // one win plus one loss meets tries=2 and tries_win=1, but not tries_win=2.
        profile.AddLevelResult(1, 1, 1, attempt, nullptr);
    }
};

} // namespace

TEST_F(Awards, ReadsTextsAndIdsInFileOrder)
{
    // The count says 3 but only achiev0 and achiev2 exist, so entry 1 is built from nothing.
    ScratchFolder::Write("achiev.ini",
                         "[params]\nachiev_count=3\n"
                         "[achiev0]\nname=First\ndesc=Play once\nimage=award0\ntries=1\n"
                         "[achiev2]\nname=Third\n");
    FAchievements::Load();
    ASSERT_EQ(FAchievements::GetAchievementCount(), 3);
    EXPECT_STREQ(FAchievements::GetAchievement(0)->GetName(), "First");
    EXPECT_STREQ(FAchievements::GetAchievement(0)->GetDesc(), "Play once");
    EXPECT_STREQ(FAchievements::GetAchievement(0)->GetImage(), "award0");
    // A section listed but absent: empty texts and no condition.
    EXPECT_STREQ(FAchievements::GetAchievement(1)->GetName(), "");
    EXPECT_EQ(FAchievements::GetAchievement(2)->GetId(), 2);
    // An index equal to the count is past the end and gives nullptr.
    EXPECT_EQ(FAchievements::GetAchievement(3), nullptr);

    FProfile p;
    FAchievements::CheckAll(&p, nullptr);
    // Award 0 asks for tries=1, and a new profile has no attempts yet.
    EXPECT_FALSE(p.HasAchievement(0));
    EXPECT_TRUE(p.HasAchievement(1)); // no condition: granted at the first check
    EXPECT_TRUE(p.HasAchievement(2));
    EXPECT_EQ(p.GetNewAchievementCount(), 2);
}

TEST_F(Awards, AMissingFileDefinesNone)
{
    FAchievements::Load();
    EXPECT_EQ(FAchievements::GetAchievementCount(), 0);
    FProfile p;
    FAchievements::CheckAll(&p, nullptr);
    EXPECT_EQ(p.GetAchievementCount(), 0);
}

TEST_F(Awards, EachConditionNeedsItsOwnValue)
{
    struct Case {
        const char* conditions;
        void (*play)(FProfile&);
        bool granted;
    };
    // Worked totals: 50 wins of 10 red cubes give 500 and meet cubes2=500, while 49 give 490 and
    // do not. Colour 1 never adds to cubes2. Sixty groups of 19 never make a group of 20, and
    // 3600.25 s falls short of 3600.5.
    const Case cases[] = {
        // Red cubes in total, whatever the biggest red group.
        {"cubes2=500\n", [](FProfile& p) { for (int i = 0; i < 50; ++i) WinWithGroup(p, 10, 2); }, true},
        {"cubes2=500\n", [](FProfile& p) { for (int i = 0; i < 49; ++i) WinWithGroup(p, 10, 2); }, false},
        {"cubes2=500\n", [](FProfile& p) { for (int i = 0; i < 50; ++i) WinWithGroup(p, 10, 1); }, false},
        // The biggest red group ever.
        {"max_match2=20\n", [](FProfile& p) { for (int i = 0; i < 60; ++i) WinWithGroup(p, 19, 2); }, false},
        {"max_match2=20\n", [](FProfile& p) { WinWithGroup(p, 20, 2); }, true},
        {"max_match2=20\n", [](FProfile& p) { WinWithGroup(p, 25, 3); }, false},
        // Play time, a float.
        {"time=3600.5\n", [](FProfile& p) { FStatistics s; s.AddRawTime(3600.25f); p.AddLevelResult(1, 1, 0, s, nullptr); }, false},
        {"time=3600.5\n", [](FProfile& p) { FStatistics s; s.AddRawTime(3600.5f); p.AddLevelResult(1, 1, 0, s, nullptr); }, true},
        // The current world: equal, not at least.
        {"cur_world=3\n", [](FProfile& p) { p.SetPosition(3, 5, 0); }, true},
        {"cur_world=3\n", [](FProfile& p) { p.SetPosition(4, 1, 0); }, false},
        {"cur_level=2\ncur_world=1\n", [](FProfile& p) { p.SetPosition(1, 2, 0); }, true},
        // The furthest level record.
        {"world=2\nlevel=3\n", [](FProfile& p) { p.AddLevelRecord(2, 3); }, true},
        {"world=2\nlevel=3\n", [](FProfile& p) { p.AddLevelRecord(2, 2); }, false},
        // Tries and wins.
        {"tries=2\ntries_win=1\n", [](FProfile& p) { WinWithGroup(p, 3, 0); p.AddLevelResult(1, 1, 0, FStatistics(), nullptr); }, true},
        {"tries_win=2\n", [](FProfile& p) { WinWithGroup(p, 3, 0); p.AddLevelResult(1, 1, 0, FStatistics(), nullptr); }, false},
        // Full levels and gold pedestals.
        {"gold_cubes=2\n", [](FProfile& p) { p.GetWorldRecord(0)->levelsWith3 = 1; p.GetWorldRecord(5)->levelsWith3 = 1; }, true},
        {"gold_pedistals=1\n", [](FProfile& p) { p.GetWorldRecord(2)->pedestal = 1; }, false},
        {"gold_pedistals=1\n", [](FProfile& p) { p.GetWorldRecord(2)->pedestal = 2; }, true},
        // Read, but asks for nothing.
        {"panic=99\n", [](FProfile&) {}, true},
        // A present key with an empty value is 0.
        {"scores=\n", [](FProfile&) {}, true},
        {"scores=1\n", [](FProfile&) {}, false},
    };
    // Every case reloads its award and starts from a new profile, so no case's totals or grants
    // carry into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conditions);
        LoadOne(c.conditions);
        FProfile p;
        c.play(p);
        FAchievements::CheckAll(&p, nullptr);
        EXPECT_EQ(p.HasAchievement(0), c.granted);
    }
}

TEST_F(Awards, AnAwardHeldIsNotGrantedAgain)
{
    // tries=0 holds for an empty profile, so the first check grants it.
    LoadOne("tries=0\n");
    FProfile p;
    FAchievements::CheckAll(&p, nullptr);
    FAchievements::CheckAll(&p, nullptr);
    // The second check finds the award held and adds no second copy.
    EXPECT_EQ(p.GetAchievementCount(), 1);
    p.ClearNewAchievements();
    FAchievements::CheckAll(&p, nullptr);
    // Once the new-award list is cleared, a held award is not marked new again.
    EXPECT_EQ(p.GetNewAchievementCount(), 0);
    // A null profile must be accepted; the test passes if this returns.
    FAchievements::CheckAll(nullptr, nullptr);
}
