/*
 * Tests FStatistics, the per-attempt scoring record, along with the colour table, the random
 * helpers and the scoring rules. Points come from a size curve and a chain multiplier that rises,
 * caps, drops on a broken chain and decays over AddTime; each removal can set a text and play
 * sounds. The record also keeps per-colour counters, a trimmed list of recent groups and a fixed
 * 124-byte stored form, and it can be assigned, copied and accumulated. ScoringTest routes every
 * removal through TestRules, which logs the colours reported to the level, and reads the sounds
 * RecordingSound captured, with the click filtered out.
 */
#include "game/FColors.h"
#include "game/FRandom.h"
#include "game/FScoringRules.h"
#include "game/FStatistics.h"
#include "tests/support/ScratchFolder.h"
#include "tests/game/RecordingSound.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The rules of a fresh level, for tests that set none.
FScoringRules plainRules;

// Rules a test sets, noting the colours the running level is told.
class TestRules : public FScoringRules {
public:
    // Logs each reported colour in order; ChainRaisesTheMultiplierToItsCap expects nine entries
    // for ten removals.
    void NoteRemovedColor(int32_t colour) override { noted.push_back(colour); }

    std::vector<int32_t> noted;
};

class ScoringTest : public testing::Test {
protected:
    // Every fixture test starts the generator from the same seed.
    ScoringTest() { FSeedRand(1); }

    // Removes one group; returns its points and keeps the text it showed.
    int32_t Remove(int32_t size, int32_t colour)
    {
        // Cleared first, so Heard sees only the sounds of this one removal.
        sound.played.clear();
        // text is written by the call, so it holds whatever the latest removal showed, an empty
        // string included.
        return stats.AddGroup(nullptr, size, colour, &text, rules);
    }
    // The played sounds other than the click every removal makes.
    std::vector<std::string> Heard() const
    {
        std::vector<std::string> heard;
        for (const std::string& name : sound.played)
            if (name.rfind("click", 0) != 0)
                heard.push_back(name);
        return heard;
    }

    TestRules rules;
    RecordingSound sound;
    FStatistics stats;
    std::string text;
};

using Sounds = std::vector<std::string>;

} // namespace

TEST(FColors, TableAndUnknownColours)
{
    const std::array<const char*, 6> names = {"Green", "Blue", "Red", "Yellow", "Magenta", "White"};
    const std::array<uint32_t, 6> values = {0xFF2BD008, 0xFF2446F1, 0xFFEA2F25, 0xFFFFFF00, 0xFFFF00FF, 0xFFFFFFFF};
    // Indexes 0 to 5 are the table; any other index gives "Unknown" and 0.
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(GetColorName(i), names[i]);
        EXPECT_EQ(GetColorValue(i), values[i]);
    }
    for (int bad : {-1, 6, 7, 1000}) {
        EXPECT_STREQ(GetColorName(bad), "Unknown");
        EXPECT_EQ(GetColorValue(bad), 0u);
    }
}

TEST(FRandom, RandomIntCoversItsRangeEvenly)
{
    FSeedRand(11);
    std::array<int, 6> seen{};
    // 60000 draws over six values average 10000 each, and the check allows 500 either way.
    for (int i = 0; i < 60000; ++i) {
        const int32_t v = RandomInt(0, 6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        ++seen[v];
    }
    for (int n : seen)
        EXPECT_NEAR(n, 10000, 500);
    for (int i = 0; i < 100; ++i) {
        // The upper bound is excluded, so -1 never appears.
        const int32_t v = RandomInt(-3, -1);
        EXPECT_TRUE(v == -3 || v == -2);
    }
    EXPECT_EQ(RandomInt(4, 4), 4);
    // An empty range (4, 4) returns its low end, and a reversed range (5, 2) returns its first
    // argument.
    EXPECT_EQ(RandomInt(5, 2), 5);
}

TEST(FStatistics, BasePointsFollowTheCurve)
{
    // Past 50 each extra cube adds 118 points (2189 - 2071), so 125000 cubes give 2071 + 118 *
    // 124950 = 14746171; the 64-bit type leaves room for such sums.
    const std::pair<int32_t, int64_t> cases[] = {
        {0, 0},    {1, 1},     {2, 2},     {3, 3},     {4, 6},       {6, 12},      {7, 19},
        {9, 33},   {10, 46},   {14, 98},   {15, 121},  {19, 213},    {20, 251},    {29, 593},
        {30, 661}, {49, 1953}, {50, 2071}, {51, 2189}, {125000, 2071 + 118 * (125000 - 50)},
    };
    for (const auto& [size, points] : cases)
        EXPECT_EQ(GroupBasePoints(size), points) << size;
}

TEST_F(ScoringTest, FirstGroupScoresItsCurveValue)
{
    const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 6}, {10, 46}, {50, 2071}};
    for (const auto& [size, points] : cases) {
        FStatistics fresh;
        EXPECT_EQ(fresh.AddGroup(nullptr, size, FCOLOR_RED, &text, rules), points) << size;
        EXPECT_EQ(fresh.GetScore(), points);
        EXPECT_EQ(fresh.GetCubes(FCOLOR_RED), size);
        EXPECT_EQ(fresh.GetCubes(FCOLOR_ANY), size);
        EXPECT_EQ(fresh.GetBiggestGroupByColor(FCOLOR_RED), size);
        // A lone group has multiplier 0, so its points equal the curve value and no combo is
        // counted.
        EXPECT_FLOAT_EQ(fresh.GetMultiplier(), 0.0f);
        EXPECT_TRUE(fresh.IsDecayActive());
        EXPECT_EQ(fresh.GetCombos(), 0);
    }
    EXPECT_TRUE(rules.noted.empty()); // the first group of an attempt is not reported
}

TEST_F(ScoringTest, ChainRaisesTheMultiplierToItsCap)
{
    struct Step {
        float multiplier;
        // Four cubes are worth 6 on the curve: with multiplier 2.5, 6 * 3.5 = 21.
        int32_t points; // 6 base points times (multiplier + 1)
        const char* comboText;
        const char* sound;
    };
    // The multiplier starts at 1.5 on a chain of two and gains 1 per group up to 7.5; from the
    // eighth group on, the text stays " X8" and the sound stays "combo7".
    const Step steps[] = {
        {0.0f, 6, "", nullptr},         {1.5f, 15, " X2", "combo2"},   {2.5f, 21, " X3", "combo3"},
        {3.5f, 27, " X4", "combo4"},    {4.5f, 33, " X5", "combo5"},   {5.5f, 39, " X6", "combo6"},
        {6.5f, 45, " X7", "combo7"},    {7.5f, 51, " X8", "combo7"},   {7.5f, 51, " X8", "combo7"},
        {7.5f, 51, " X8", "combo7"},
    };
    int32_t score = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        EXPECT_EQ(Remove(4, FCOLOR_BLUE), step.points);
        score += step.points;
        EXPECT_FLOAT_EQ(stats.GetMultiplier(), step.multiplier);
        EXPECT_STREQ(stats.GetComboText(), step.comboText);
        EXPECT_EQ(Heard(), step.sound ? Sounds{step.sound} : Sounds{});
        // Decay is on only after the first group; an unbroken chain keeps it off.
        EXPECT_EQ(stats.IsDecayActive(), i == 0);
        EXPECT_EQ(text, "");
    }
    EXPECT_EQ(stats.GetScore(), score);
    // Nine combos for ten removals, yet the longest is 8, the same value the combo text stops at.
    EXPECT_EQ(stats.GetCombos(), 9);
    EXPECT_EQ(stats.GetLongestCombo(), 8);
    EXPECT_EQ(stats.GetLongestComboByColor(FCOLOR_BLUE), 8);
    EXPECT_EQ(stats.GetLongestComboByColor(FCOLOR_RED), 0);
    EXPECT_EQ(rules.noted, std::vector<int32_t>(9, FCOLOR_BLUE));
}

TEST_F(ScoringTest, BrokenChainDropsTheMultiplierAndLetsItDecay)
{
    // A broken chain loses 1 at once, then decays 0.5 per unit of time.
    rules.configDropDawn = 1.0f;
    rules.configDecSpeed = 0.5f;
    Remove(4, FCOLOR_RED);
    Remove(4, FCOLOR_RED);
    Remove(4, FCOLOR_RED);
    ASSERT_FLOAT_EQ(stats.GetMultiplier(), 2.5f);
    stats.AddTime(1.0f, rules); // a held chain does not decay
    EXPECT_FLOAT_EQ(stats.GetMultiplier(), 2.5f);
    EXPECT_FLOAT_EQ(stats.GetTime(), 1.0f);

    EXPECT_EQ(Remove(4, FCOLOR_GREEN), 15); // scored with the dropped multiplier: 6 x 2.5
    // 2.5 - 1 = 1.5 after the break, and the same 1.5 gives 6 * 2.5 = 15 points.
    EXPECT_FLOAT_EQ(stats.GetMultiplier(), 1.5f);
    EXPECT_TRUE(stats.IsDecayActive());
    EXPECT_STREQ(stats.GetComboText(), "");
    EXPECT_EQ(Heard(), Sounds{});
    EXPECT_EQ(rules.noted.back(), FCOLOR_GREEN);

    stats.AddTime(1.0f, rules);
    // One second of decay at 0.5 per second takes 1.5 to 1.0.
    EXPECT_FLOAT_EQ(stats.GetMultiplier(), 1.0f);
    // A chain of two keeps a multiplier of 0.5 or more as it is, and holds it.
    EXPECT_EQ(Remove(4, FCOLOR_GREEN), 12);
    EXPECT_FLOAT_EQ(stats.GetMultiplier(), 1.0f);
    EXPECT_FALSE(stats.IsDecayActive());
    stats.AddTime(10.0f, rules);
    EXPECT_FLOAT_EQ(stats.GetMultiplier(), 1.0f);
    // Broken again: the drop and then the decay stop at 0.
    Remove(4, FCOLOR_WHITE);
    EXPECT_FLOAT_EQ(stats.GetMultiplier(), 0.0f);
    stats.AddTime(3.0f, rules);
    EXPECT_FLOAT_EQ(stats.GetMultiplier(), 0.0f);
    // Time keeps adding across held, broken and decaying phases: 1 + 1 + 10 + 3 = 15.
    EXPECT_FLOAT_EQ(stats.GetTime(), 15.0f);
    // Below 0.5 a chain of two starts the multiplier at 1.5 again.
    Remove(4, FCOLOR_WHITE);
    EXPECT_FLOAT_EQ(stats.GetMultiplier(), 1.5f);
}

TEST_F(ScoringTest, LevelDropOverridesTheSetting)
{
    struct Case {
        float level;
        float expected;
    };
    // Chain of three (2.5) then a broken chain; the setting's drop is 2.
    const Case cases[] = {{-1.0f, 0.5f}, {0.0f, 2.5f}, {0.5f, 2.0f}, {-0.000001f, 2.5f}, {9.0f, 0.0f}};
    rules.configDropDawn = 2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        rules.levelDropDawn = c.level;
        FStatistics fresh;
        // Three reds build 2.5, then the blue breaks the chain and applies the drop.
        for (int32_t colour : {FCOLOR_RED, FCOLOR_RED, FCOLOR_RED, FCOLOR_BLUE})
            fresh.AddGroup(nullptr, 4, colour, &text, rules);
        EXPECT_FLOAT_EQ(fresh.GetMultiplier(), c.expected);
    }
}

TEST_F(ScoringTest, AddMultiplierStaysWithinItsRange)
{
    // The result is clamped to 0 to 7.5 and returned: 3 + 10 stops at 7.5, 7.5 - 2 = 5.5, and 5.5
    // - 20 stops at 0.
    EXPECT_FLOAT_EQ(stats.AddMultiplier(3.0f), 3.0f);
    EXPECT_FLOAT_EQ(stats.AddMultiplier(10.0f), 7.5f);
    EXPECT_FLOAT_EQ(stats.AddMultiplier(-2.0f), 5.5f);
    EXPECT_FLOAT_EQ(stats.AddMultiplier(-20.0f), 0.0f);
}

TEST_F(ScoringTest, BigAndHugeGroupsShowTheirTexts)
{
    rules.bigGroup = 10;
    rules.hugeGroup = 20;
    struct Case {
        int32_t size;
        const char* text;
        Sounds heard;
    };
    // A group must be strictly larger than a limit: 10 shows nothing, 11 and 20 are big, and 21 is
    // huge.
    const Case cases[] = {
        {10, "", {}}, {11, "BIG!", {"big_group0"}}, {20, "BIG!", {"big_group0"}}, {21, "HUGE!", {"big_group1"}},
    };
    int32_t colour = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Remove(c.size, colour++); // a new colour each time: no combo sounds
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(Heard(), c.heard);
    }
}

TEST_F(ScoringTest, EveryRemovalClicksWithADrawnSound)
{
    std::array<int, 6> seen{};
    for (int i = 0; i < 600; ++i) {
        // i % 6 changes colour on every removal, so no chain forms; the click is the first sound
        // played.
        Remove(1, i % 6);
        ASSERT_FALSE(sound.played.empty());
        const std::string& click = sound.played.front();
        ASSERT_EQ(click.size(), 6u);
        ASSERT_EQ(click.rfind("click", 0), 0u);
        // The sixth character is a digit that indexes seen, so the clicks drawn must be "click0"
        // to "click5".
        ++seen[click[5] - '0'];
    }
    for (int n : seen)
        EXPECT_GT(n, 50);
}

TEST_F(ScoringTest, EmptyGroupChangesOnlyTheTexts)
{
    // With a big limit of -1 even an empty group counts as big.
    rules.bigGroup = -1;
    rules.hugeGroup = 100;
    Remove(4, FCOLOR_RED);
    Remove(4, FCOLOR_RED);
    ASSERT_STREQ(stats.GetComboText(), " X2");
    // A full copy, taken to compare the counters after the empty removal.
    const FStatistics before = stats;
    // A size of 0 scores nothing and leaves counts, score and multiplier alone, yet it sets the
    // text and clears the combo text.
    EXPECT_EQ(Remove(0, FCOLOR_RED), 0);
    EXPECT_EQ(text, "BIG!");
    EXPECT_STREQ(stats.GetComboText(), "");
    EXPECT_EQ(stats.GetGroupCount(), before.GetGroupCount());
    EXPECT_EQ(stats.GetScore(), before.GetScore());
    EXPECT_EQ(stats.GetCubes(FCOLOR_ANY), before.GetCubes(FCOLOR_ANY));
    EXPECT_FLOAT_EQ(stats.GetMultiplier(), before.GetMultiplier());
}

TEST_F(ScoringTest, ColourOutsideTheBoardCountsOnlyInTotals)
{
    // Colours 9 and -1 lie outside the table: they add to the total and to the biggest group, but
    // to no colour's counter.
    Remove(5, 9);
    Remove(5, -1);
    EXPECT_EQ(stats.GetCubes(FCOLOR_ANY), 10);
    EXPECT_EQ(stats.GetBiggestGroup(), 5);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(stats.GetCubes(c), 0);
    EXPECT_EQ(stats.GetCubes(9), 0);
}

TEST_F(ScoringTest, GroupListsKeepTheirLimits)
{
    for (int i = 0; i < 1025; ++i)
        Remove(2, i % 2);
    // Once the recent list passes 1024 records it keeps the newest 513, while the full list keeps
    // all of them.
    EXPECT_EQ(stats.GetRecentGroups().size(), 513u);
    EXPECT_EQ(stats.GetAllGroups().size(), 1025u);
    EXPECT_EQ(stats.GetGroupCount(), 1025);
    // The newest records survive the trim, in order.
    EXPECT_EQ(stats.GetRecentGroups().back().colour, 0);
    // After 1025 removals the 513 kept are records 512 to 1024, both even, so both ends hold
    // colour 0.
    EXPECT_EQ(stats.GetRecentGroups().front().colour, 0); // record 512 of 0..1024
    for (int i = 0; i < 511; ++i)
        Remove(2, FCOLOR_RED);
    // 513 + 511 = 1024 fills the list to its limit without a trim; the next removal trims it back
    // to 513.
    EXPECT_EQ(stats.GetRecentGroups().size(), 1024u);
    Remove(2, FCOLOR_RED);
    EXPECT_EQ(stats.GetRecentGroups().size(), 513u);
    EXPECT_EQ(stats.GetAllGroups().size(), 1537u);
    // The 512 reds in a row chained, and their text stopped at the cap.
    EXPECT_STREQ(stats.GetComboText(), " X8");
}

TEST_F(ScoringTest, CountsAndSequencesReadTheWholeHistory)
{
    const std::pair<int32_t, int32_t> removals[] = {{3, FCOLOR_GREEN}, {12, FCOLOR_RED}, {10, FCOLOR_BLUE},
                                                    {9, FCOLOR_RED}};
    for (const auto& [size, colour] : removals)
        Remove(size, colour);
    // CountGroups counts groups of at least the given size: the 12 and the 10 pass 10; 13 matches
    // none.
    EXPECT_EQ(stats.CountGroups(10, FCOLOR_ANY), 2);
    EXPECT_EQ(stats.CountGroups(10, FCOLOR_RED), 1);
    EXPECT_EQ(stats.CountGroups(1, FCOLOR_RED), 2);
    EXPECT_EQ(stats.CountGroups(13, FCOLOR_ANY), 0);

    struct Case {
        std::vector<int32_t> sequence;
        bool matches;
    };
    // A sequence must equal the newest removals in order, oldest first; the empty one always
    // matches, and one longer than the history (five against four) never does.
    const Case cases[] = {
        {{}, true},
        {{FCOLOR_RED}, true},
        {{FCOLOR_BLUE, FCOLOR_RED}, true},
        {{FCOLOR_RED, FCOLOR_BLUE}, false},
        {{FCOLOR_GREEN, FCOLOR_RED, FCOLOR_BLUE, FCOLOR_RED}, true},
        {{FCOLOR_GREEN, FCOLOR_GREEN, FCOLOR_RED, FCOLOR_BLUE, FCOLOR_RED}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stats.MatchesColorSequence(c.sequence), c.matches) << c.sequence.size();
}

TEST(FStatistics, SequenceMatchesOnlyTheNewestRemovals)
{
    const std::vector<int32_t> redBlue = {FCOLOR_RED, FCOLOR_BLUE};
    FStatistics a;
    for (int32_t c : {FCOLOR_GREEN, FCOLOR_RED, FCOLOR_BLUE})
        a.AddGroup(nullptr, 2, c, nullptr, plainRules);
    EXPECT_TRUE(a.MatchesColorSequence(redBlue));
    FStatistics b;
    for (int32_t c : {FCOLOR_GREEN, FCOLOR_BLUE, FCOLOR_RED})
        b.AddGroup(nullptr, 2, c, nullptr, plainRules);
    EXPECT_FALSE(b.MatchesColorSequence(redBlue));
    // A fresh record has no history, so any non-empty sequence fails.
    EXPECT_FALSE(FStatistics().MatchesColorSequence({FCOLOR_RED}));
}

namespace {

// A record with a different value in every field the tests can reach.
FStatistics PlayedRecord()
{
    FStatistics s;
    // Colour 0 gets 3 + 4 = 7 cubes in a chain of two, colour 4 gets groups of 7 and 8 in a chain
    // of two, and 30 is the biggest group.
    const std::pair<int32_t, int32_t> removals[] = {{3, 0}, {4, 0}, {5, 1}, {30, 2}, {2, 3}, {7, 4}, {8, 4}, {6, 5}};
    for (const auto& [size, colour] : removals)
        s.AddGroup(nullptr, size, colour, nullptr, plainRules);
    // Each counter gets its own value, so a field written or read in the wrong slot shows up.
    s.AddLines(17);
    s.AddPerfect();
    s.AddPanics(2);
    s.AddMisses(5);
    s.AddGrows(3);
    s.AddClicks(40);
    s.AddRawTime(75.25f);
    return s;
}

// Compares only what the stored form carries; grows, clicks and the group lists are left out, and
// colour 7 checks an index outside the table.
void ExpectStoredFieldsEqual(const FStatistics& a, const FStatistics& b)
{
    EXPECT_EQ(a.GetScore(), b.GetScore());
    EXPECT_EQ(a.GetLines(), b.GetLines());
    EXPECT_EQ(a.GetPerfects(), b.GetPerfects());
    EXPECT_EQ(a.GetCombos(), b.GetCombos());
    EXPECT_EQ(a.GetPanics(), b.GetPanics());
    EXPECT_EQ(a.GetMisses(), b.GetMisses());
    EXPECT_FLOAT_EQ(a.GetTime(), b.GetTime());
    for (int c : {0, 1, 2, 3, 4, 5, 7}) {
        EXPECT_EQ(a.GetCubes(c), b.GetCubes(c)) << c;
        EXPECT_EQ(a.GetBiggestGroupByColor(c), b.GetBiggestGroupByColor(c)) << c;
        EXPECT_EQ(a.GetLongestComboByColor(c), b.GetLongestComboByColor(c)) << c;
    }
}

std::string Bytes(const FStatistics& s)
{
    FILE* f = tmpfile();
    EXPECT_TRUE(s.Write(f));
    // The buffer is bigger than the 124 bytes written, so extra bytes would show up in the result
    // instead of being cut off.
    std::string bytes(200, '\0');
    rewind(f);
    // Shrinks the string to the number of bytes read.
    bytes.resize(fread(bytes.data(), 1, bytes.size(), f));
    fclose(f);
    return bytes;
}

uint32_t WordAt(const std::string& bytes, size_t index)
{
    uint32_t v = 0;
    // Builds the word from its four bytes, least significant first, so the read is little-endian
    // on any host: bytes 03 00 00 00 give 3.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | (unsigned char)bytes[index * 4 + i];
    return v;
}

} // namespace

TEST(FStatistics, WriteThenReadRestoresEveryStoredField)
{
    const FStatistics played = PlayedRecord();
    FILE* f = tmpfile();
    ASSERT_TRUE(played.Write(f));
    // 124 bytes are 31 words of four bytes each.
    EXPECT_EQ(ftell(f), 124);
    rewind(f);
    FStatistics read;
    ASSERT_TRUE(read.Read(f));
    fclose(f);
    ExpectStoredFieldsEqual(read, played);
    // What is not stored keeps a fresh record's values.
    EXPECT_EQ(read.GetGrows(), 0);
    EXPECT_EQ(read.GetClicks(), 0);
    EXPECT_EQ(read.GetGroupCount(), 0);
    EXPECT_TRUE(read.GetRecentGroups().empty());
    EXPECT_FLOAT_EQ(read.GetMultiplier(), 0.0f);
    EXPECT_TRUE(read.IsDecayActive());
    EXPECT_STREQ(read.GetComboText(), "");
}

TEST(FStatistics, StoredFormIsFixedLittleEndian)
{
    const FStatistics played = PlayedRecord();
    const std::string bytes = Bytes(played);
    ASSERT_EQ(bytes.size(), 124u);
    // Word 0 holds the score; words 1 to 3 are reserved and written as 0.
    EXPECT_EQ(WordAt(bytes, 0), uint32_t(played.GetScore()));
    EXPECT_EQ(WordAt(bytes, 1), 0u); // the three reserved counters
    EXPECT_EQ(WordAt(bytes, 4), uint32_t(played.GetCubes(FCOLOR_ANY)));
    EXPECT_EQ(WordAt(bytes, 5), 17u);
    EXPECT_EQ(WordAt(bytes, 7), 30u); // biggest group
    EXPECT_EQ(WordAt(bytes, 11), 5u); // misses
    float time;
    const uint32_t timeBits = WordAt(bytes, 12);
    // Copies the raw bits into a float without converting the value.
    std::memcpy(&time, &timeBits, 4);
    EXPECT_FLOAT_EQ(time, 75.25f);
    // Words 13 to 18 hold cubes per colour, 19 to 24 the biggest group per colour, and 25 to 30
    // the longest chain per colour, so 19 + 4 and 25 + 4 are colour 4.
    EXPECT_EQ(WordAt(bytes, 13), 7u);        // green cubes
    EXPECT_EQ(WordAt(bytes, 19 + 4), 8u);    // biggest magenta group
    EXPECT_EQ(WordAt(bytes, 25 + 4), 2u);    // longest magenta chain
    EXPECT_EQ(WordAt(bytes, 30), 0u);        // longest white chain, the last value

    // Every word, the reserved ones included, comes back as it was stored.
    std::string crafted;
    for (uint32_t i = 0; i < 31; ++i)
        for (int b = 0; b < 4; ++b)
            crafted.push_back(char(((i + 1) * 0x01010101u * 3 + (i == 12 ? 0x40000000u : 0)) >> (8 * b)));
    FILE* f = tmpfile();
    fwrite(crafted.data(), 1, crafted.size(), f);
    rewind(f);
    FStatistics read;
    ASSERT_TRUE(read.Read(f));
    fclose(f);
    // Writing the read record must give back every byte, the reserved words included.
    EXPECT_EQ(Bytes(read), crafted);
}

TEST(FStatistics, ShortFileReadsNothing)
{
    const std::string stored = Bytes(PlayedRecord());
    FILE* f = tmpfile();
    // 100 of the 124 bytes: the file ends partway through the record.
    fwrite(stored.data(), 1, 100, f);
    rewind(f);
    FStatistics read;
    EXPECT_FALSE(read.Read(f));
    fclose(f);
    // A failed read leaves the record with a fresh record's values.
    ExpectStoredFieldsEqual(read, FStatistics());
    EXPECT_FALSE(read.Read(nullptr));
    // A null file fails both calls.
    EXPECT_FALSE(read.Write(nullptr));
}

TEST(FStatistics, AssignCopiesCountersOnly)
{
    FStatistics played = PlayedRecord();
    played.AddMultiplier(2.0f);
    FStatistics copy;
    copy.AddRawTime(3.0f);
    // Assign copies the counters but keeps the target's time (3.0) and its empty lists, and resets
    // the multiplier to 0.
    copy.Assign(played);
    EXPECT_EQ(copy.GetScore(), played.GetScore());
    EXPECT_EQ(copy.GetGrows(), 3);
    EXPECT_EQ(copy.GetClicks(), 40);
    EXPECT_EQ(copy.GetBiggestGroupByColor(FCOLOR_RED), 30);
    EXPECT_FLOAT_EQ(copy.GetTime(), 3.0f);
    EXPECT_FLOAT_EQ(copy.GetMultiplier(), 0.0f);
    EXPECT_EQ(copy.GetGroupCount(), 0);

    // The copy constructor copies everything, lists and text included.
    const FStatistics whole(played);
    EXPECT_EQ(whole.GetGroupCount(), played.GetGroupCount());
    EXPECT_FLOAT_EQ(whole.GetMultiplier(), played.GetMultiplier());
    EXPECT_STREQ(whole.GetComboText(), played.GetComboText());
}

TEST(FStatistics, AccumulateSumsCountersAndKeepsMaxima)
{
    FStatistics total;
    FStatistics a;
    a.AddGroup(nullptr, 12, FCOLOR_RED, nullptr, plainRules);
    a.AddGroup(nullptr, 3, FCOLOR_RED, nullptr, plainRules);
    a.AddGroup(nullptr, 3, FCOLOR_RED, nullptr, plainRules);
    a.AddRawTime(10.0f);
    a.AddClicks(4);
    FStatistics b;
    b.AddGroup(nullptr, 5, FCOLOR_RED, nullptr, plainRules);
    b.AddGroup(nullptr, 20, FCOLOR_BLUE, nullptr, plainRules);
    b.AddRawTime(2.5f);
    // A negative count is accepted and summed as it is.
    b.AddMisses(-1);
    total.Accumulate(a);
    total.Accumulate(b);
    EXPECT_EQ(total.GetScore(), a.GetScore() + b.GetScore());
    // Red cubes are 12 + 3 + 3 + 5 = 23; with blue's 20 the total is 43.
    EXPECT_EQ(total.GetCubes(FCOLOR_RED), 23);
    EXPECT_EQ(total.GetCubes(FCOLOR_ANY), 43);
    EXPECT_EQ(total.GetBiggestGroup(), 20);
    EXPECT_EQ(total.GetBiggestGroupByColor(FCOLOR_RED), 12);
    // Maxima are kept, not summed: red's biggest group is 12 and a's three chained reds give its
    // longest combo of 3.
    EXPECT_EQ(total.GetLongestComboByColor(FCOLOR_RED), 3);
    // Combos add up: a's two chained removals give 2, and b's red and blue do not chain.
    EXPECT_EQ(total.GetCombos(), 2);
    EXPECT_EQ(total.GetClicks(), 4);
    EXPECT_EQ(total.GetMisses(), -1);
    EXPECT_FLOAT_EQ(total.GetTime(), 12.5f);
    EXPECT_EQ(total.GetGroupCount(), 0); // the lists are not summed
}

TEST(FStatistics, RaisedRecordsOnlyGrow)
{
    FStatistics s;
    // Each Raise call keeps the larger value and returns it.
    EXPECT_EQ(s.RaiseBiggestGroup(999), 999);
    EXPECT_EQ(s.RaiseBiggestGroup(5), 999);
    EXPECT_EQ(s.RaiseLongestCombo(8), 8);
    EXPECT_EQ(s.RaiseLongestCombo(2), 8);
    // The Add calls return the running total, and AddMisses also takes negative amounts.
    EXPECT_EQ(s.AddPerfect(), 1);
    EXPECT_EQ(s.AddPerfect(), 2);
    EXPECT_EQ(s.AddMisses(3), 3);
    EXPECT_EQ(s.AddMisses(-2), 1);
    EXPECT_EQ(s.AddLines(4), 4);
    EXPECT_EQ(s.AddPanics(1), 1);
}
