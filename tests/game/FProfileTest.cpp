// Player profiles: the records, the counters and the binary profile file,
// checked byte for byte against a hand-made fixture, read back whole, read
// safely when damaged, and never lost by a write that fails.
#include "tests/support/ScratchFolder.h"
#include "game/FProfile.h"
#include "game/FProfileList.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>

namespace {

// A profile file written out by hand, field by field.
struct Bytes {
    // The bytes built so far; each helper appends to them and returns the object, so calls chain,
    // as in Bytes().I32(2).Raw("a").
    std::string data;

    // Appends the four bytes of v lowest first: 1234 is 0x4D2 and becomes D2 04 00 00. Shifting
    // the value as uint32_t keeps negative values well defined, so -1 gives four FF bytes.
    Bytes& I32(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data += char(uint32_t(v) >> (8 * i));
        return *this;
    }
    Bytes& U8(uint8_t v)
    {
        data += char(v);
        return *this;
    }
    Bytes& F32(float v)
    {
        // Copies the float's bit pattern into an integer and writes it like any other 32-bit
        // value, so 0.5f lands as its four IEEE bytes in the same low-first order.
        int32_t bits;
        std::memcpy(&bits, &v, 4);
        return I32(bits);
    }
    Bytes& Raw(const std::string& s)
    {
        data += s;
        return *this;
    }
};

// The statistics block: 31 values, score first, time at index 12.
void AddStatistics(Bytes& b, int32_t score, float time)
{
    b.I32(score);
    // Indices 1 to 11 are zero, so 12 ints, 48 bytes, come before the time; with 18 more zeros the
    // block is 31 × 4 = 124 bytes, the size the damage test steps over after the name.
    for (int i = 1; i < 12; ++i)
        b.I32(0);
    b.F32(time);
    for (int i = 13; i < 31; ++i)
        b.I32(0);
}

// The profile that the fixture below describes.
void FillSmallProfile(FProfile& p)
{
    p.SetName("Ann");
    // One winning attempt: the third argument of 1 puts score 1234 and time 61.5 into the totals
    // and counts one try and one win, which the fixture writes after the last zen level.
    FStatistics won;
    won.AddScore(1234);
    won.AddRawTime(61.5f);
    p.AddLevelResult(1, 1, 1, won, nullptr);
    p.SetPosition(1, 2, 0);
    p.SetLastZenLevel(1, 1);
    p.SetMapSelection(1, 2, 0);
    p.SetPuzzlePage(3);
    p.SetSoundVolume(0.5f);
    p.SetMusicVolume(0.25f);
    // AddLevelRecord returns the stored record, so its tasks are filled in place; only task 0 has
    // done set, which is why world 1 counts one done task after loading.
    FProfileLevelRecord* first = p.AddLevelRecord(1, 1);
    first->tasks[0] = {40, 1};
    first->tasks[9] = {7, 0};
    p.AddLevelRecord(1, 2);
    p.AddPuzzleRecord(100, 1, 500);
    p.AddZenRecord(1, 1);
    // The zen records are indexed by a world and level pair; writing through that index sets the
    // score sum GetZenScoreTotal later reports as 900.
    p.GetZenRecords()[{1, 1}].scoreSum = 900;
    p.MarkNewTaskShown(1, 1, 1);
    p.MarkTaskDescShown(1, 2, 0);
    p.MarkWorldNoticeShown(2);
    p.SetFlag(2, 1);
    p.SetFlag(25, 0);
    p.GrantAchievement(4);
    // World index 0 is the first world entry in the fixture: enabled, pedestal 2 and levelsWith3
    // of 1.
    FProfileWorldRecord* world = p.GetWorldRecord(0);
    world->enabled = 1;
    world->pedestal = 2;
    world->levelsWith3 = 1;
}

std::string SmallProfileFixture()
{
    Bytes b;
    // The name is its length, 3, then its three letters, with no terminating zero, unlike the
    // paths in the list file.
    b.I32(3).Raw("Ann");
    AddStatistics(b, 1234, 61.5f);
    b.I32(1).I32(2);                                  // position (no task)
    b.I32(1).I32(1).I32(1).I32(1);                    // last zen level, tries, wins
    b.I32(1).I32(2).I32(0).I32(3).I32(0);             // map selection, puzzle page, unlock page
    b.F32(0.5f).F32(0.25f);
    // Each level record is world, level and ten task pairs of best and done: 2 + 20 ints, 88
    // bytes.
    b.I32(2);                                         // level records of 88 bytes
    // Record (1,1): task 0 has best 40 and is done, tasks 1 to 8 are empty, task 9 has best 7 and
    // is not done.
    b.I32(1).I32(1).I32(40).I32(1);
    for (int i = 1; i < 9; ++i)
        b.I32(0).I32(0);
    b.I32(7).I32(0);
    // Record (1,2) follows with all ten pairs zero.
    b.I32(1).I32(2);
    for (int i = 0; i < 10; ++i)
        b.I32(0).I32(0);
    b.I32(1).I32(100).I32(1).I32(0).I32(500).I32(0); // puzzle records of 20 bytes
    b.I32(1).I32(1).I32(1).I32(900).I32(0).I32(0);   // zen records of 20 bytes
    b.I32(1).I32(1).I32(1).I32(1);                    // new tasks shown
    b.I32(0);                                         // task dialogs shown
    b.I32(1).I32(1).I32(2).I32(0);                    // task descriptions shown
    b.I32(1).I32(2);                                  // help shown for task type 2
    // 26 flags, -1 where never set; index 2 holds 1 and index 25 holds 0, from the two SetFlag
    // calls above.
    for (int i = 0; i < 26; ++i)
        b.I32(i == 2 ? 1 : i == 25 ? 0 : -1);
    b.I32(1).I32(4);                                  // awards
    // Eight world entries of 18 bytes, two bytes and four ints each. With everything before them
    // the fixture sums to 711 bytes: 183 up to the level count, 567 up to the first world.
    b.U8(1).U8(1).I32(2).I32(0).I32(0).I32(1);        // world 1: enabled, unchanged, gold
    // The other seven worlds are disabled with unchanged at 1, the same values a fresh profile
    // holds.
    for (int i = 1; i < 8; ++i)
        b.U8(0).U8(1).I32(0).I32(0).I32(0).I32(0);
    return b.data;
}

// Gives each test its own ScratchFolder; the tests read and write the profile files through it by
// bare names such as "ann".
struct ProfileFiles : ::testing::Test {
    ScratchFolder scratch;
};

} // namespace

TEST_F(ProfileFiles, SavedBytesFollowTheFixture)
{
    FProfile profile;
    profile.SetPath("ann");
    FillSmallProfile(profile);
    // Save returns 1 on success and 0 on failure, as the failing-save tests check.
    ASSERT_EQ(profile.Save(), 1);
    const std::string expected = SmallProfileFixture();
    const std::string saved = ScratchFolder::Read("ann");
    ASSERT_EQ(saved.size(), expected.size());
    // Comparing byte by byte reports the first offset that differs, which can be matched against
    // the offsets summed in the damage test.
    for (size_t i = 0; i < saved.size(); ++i)
        ASSERT_EQ(saved[i], expected[i]) << "first difference at byte " << i;
    // A successful save leaves no "ann.new" beside the profile.
    EXPECT_FALSE(std::filesystem::exists("ann.new"));
}

TEST_F(ProfileFiles, TheFixtureLoadsIntoEveryField)
{
    ScratchFolder::Write("fixture", SmallProfileFixture());
    FProfile p;
    p.SetPath("fixture");
    p.Load();
    EXPECT_STREQ(p.GetName(), "Ann");
    EXPECT_EQ(p.GetTotalStatistics()->GetScore(), 1234);
    EXPECT_FLOAT_EQ(p.GetTotalStatistics()->GetTime(), 61.5f);
    int32_t w, l, t;
    p.GetPosition(&w, &l, &t);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(l, 2);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(p.GetTries(), 1);
    EXPECT_EQ(p.GetWins(), 1);
    p.GetMapSelection(&w, &l, &t);
    // Folds the three map selection values into one number: 1, 2, 0 gives 100 + 20 + 0 = 120.
    EXPECT_EQ(w * 100 + l * 10 + t, 120);
    EXPECT_EQ(p.GetPuzzlePage(), 3);
    EXPECT_FLOAT_EQ(p.GetSoundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(p.GetMusicVolume(), 0.25f);
    ASSERT_NE(p.FindLevelRecord(1, 1), nullptr);
    EXPECT_EQ(p.FindLevelRecord(1, 1)->tasks[0].best, 40);
    EXPECT_EQ(p.FindLevelRecord(1, 1)->tasks[9].best, 7);
    // Only task 0 of record (1,1) is done; task 9 has best 7 but done 0 and is not counted.
    EXPECT_EQ(p.CountTasksDoneInWorld(1), 1);
    ASSERT_NE(p.FindPuzzleRecord(100, 1), nullptr);
    EXPECT_EQ(p.FindPuzzleRecord(100, 1)->referenceScore, 500);
    ASSERT_NE(p.FindZenRecord(1, 1), nullptr);
    EXPECT_EQ(p.GetZenScoreTotal(), 900);
    EXPECT_TRUE(p.IsNewTaskShown(1, 1, 1));
    EXPECT_FALSE(p.IsTaskDialogShown(1, 1, 1));
    EXPECT_TRUE(p.IsTaskDescShown(1, 2, 0));
    EXPECT_TRUE(p.IsWorldNoticeShown(2));
    EXPECT_EQ(p.GetFlag(2), 1);
    EXPECT_EQ(p.GetFlag(25), 0);
    EXPECT_EQ(p.GetFlag(3), -1);
    EXPECT_TRUE(p.HasAchievement(4));
    // Awards read from a file are held but not reported as new.
    EXPECT_EQ(p.GetNewAchievementCount(), 0);
    // World 0 with pedestal 2 and levelsWith3 of 1 gives one gold pedestal and one full level.
    EXPECT_EQ(p.CountGoldPedestals(), 1);
    EXPECT_EQ(p.CountFullLevels(), 1);
    EXPECT_EQ(p.GetWorldRecord(0)->enabled, 1);
}

TEST_F(ProfileFiles, RoundTripKeepsEverySavedFieldAndResetsTheOthers)
{
    FProfile original;
    original.SetPath("round");
    FillSmallProfile(original);
    // More of everything than the fixture holds.
    original.SetName("Ben % 100");
    // Worlds 1 to 3 with levels 1 to 9 are 27 records, of which (1,1) and (1,2) already exist and
    // are kept, making 29. Task level % 10 gets best world × level, so (2,7) gets tasks[7] with
    // best 14 and done 1.
    for (int32_t world = 1; world <= 3; ++world)
        for (int32_t level = 1; level <= 9; ++level)
            original.AddLevelRecord(world, level)->tasks[level % 10] = {world * level, level % 2};
    original.AddZenRecord(2, 5);
    original.MarkTaskDialogShown(3, 4, 2);
    original.GetWorldRecord(7)->levelsWith1 = 5;
    original.GetWorldRecord(7)->unchanged = 0;
    original.SetPosition(3, 9, 2); // the furthest level; the task is not stored
    // Granted after award 4, so award 0 sits at index 1 once loaded.
    original.GrantAchievement(0);
    ASSERT_EQ(original.Save(), 1);

    FProfile loaded;
    loaded.SetPath("round");
    loaded.Load();
    EXPECT_STREQ(loaded.GetName(), "Ben % 100");
    EXPECT_EQ(loaded.GetLevelRecords().size(), original.GetLevelRecords().size());
    EXPECT_EQ(loaded.FindLevelRecord(2, 7)->tasks[7].best, 14);
    EXPECT_EQ(loaded.GetAchievementCount(), 2);
    EXPECT_EQ(loaded.GetAchievement(1), 0);
    // Saved again, the same bytes: every stored field came back.
    loaded.SetPath("again");
    ASSERT_EQ(loaded.Save(), 1);
    EXPECT_EQ(ScratchFolder::Read("again"), ScratchFolder::Read("round"));

    // The fields that are not stored are at their construction values.
    int32_t w, l, t;
    // The original held task 2 in its position and a last score of 1234 from FillSmallProfile;
    // none of that is stored, so the loaded profile reads zeros.
    loaded.GetPosition(&w, &l, &t);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(loaded.GetLastStatistics()->GetScore(), 0);
    EXPECT_EQ(loaded.GetNewAchievementCount(), 0);
    EXPECT_EQ(loaded.GetLastPedestal(), 0);
    // The first-unlock mark is back: the first puzzle unlock moves the page.
    loaded.SetFlag(17, 0);
    // With flag 17 at 0, the first unlock of a puzzle in world 5 moves the unlock page to 8, as in
    // PuzzleUnlocksMoveThePuzzleListOnce.
    loaded.AddPuzzleRecord(5, 4, 100);
    EXPECT_EQ(loaded.GetPuzzleUnlockPage(), 8);
}

TEST_F(ProfileFiles, LoadingStandsAtTheFurthestLevel)
{
    FProfile saved;
    saved.SetPath("p");
    saved.SetName("Ann");
    saved.AddLevelRecord(1, 1);
    saved.AddLevelRecord(2, 1);
    saved.AddLevelRecord(1, 2);
    // The position set here, (1,1) with task 2, is not what comes back: the loaded position is the
    // furthest record, where world 2 level 1 outranks world 1 level 2, and the task is 0.
    saved.SetPosition(1, 1, 2);
    ASSERT_EQ(saved.Save(), 1);
    FProfile loaded;
    loaded.SetPath("p");
    loaded.Load();
    int32_t w, l, t;
    loaded.GetPosition(&w, &l, &t);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(l, 1);
    EXPECT_EQ(t, 0);
}

TEST_F(ProfileFiles, MissingFilesChangeNothing)
{
    FProfile p;
    p.SetPath("absent");
    p.SetName("Kept");
    // Loading a path with no file leaves the profile as it was.
    p.Load();
    EXPECT_STREQ(p.GetName(), "Kept");
    FProfile nowhere;
    nowhere.SetPath("no/such/folder/profile0");
    // Save into a folder that does not exist returns 0.
    EXPECT_EQ(nowhere.Save(), 0);
    FProfile unnamed;
    // With neither a path nor a name, Save returns 0.
    EXPECT_EQ(unnamed.Save(), 0);
}

// A damaged length or count stops the reader: what came before it is read,
// the rest stays as constructed.
TEST_F(ProfileFiles, DamagedLengthsStopTheReaderSafely)
{
    const std::string good = SmallProfileFixture();
    // Offsets of each count in the fixture, summed from its layout: 4 + 3 = 7 after the name, 131
    // after the statistics, then 8 bytes of position, 36 of zen, map and page values and 8 of
    // volumes give a level count at 183. The rest follow: puzzles 363, zen 387, new tasks 411,
    // help 447, award count 559.
    const size_t afterName = 4 + 3;
    const size_t afterStats = afterName + 124;
    const size_t levelCount = afterStats + 8 + 36 + 8;
    const size_t puzzleCount = levelCount + 4 + 2 * 88;
    const size_t zenCount = puzzleCount + 4 + 20;
    const size_t newTaskCount = zenCount + 4 + 20;
    const size_t helpCount = newTaskCount + 3 * 4 + 2 * 12;
    const size_t awardCount = helpCount + 8 + 26 * 4;
    // Each case overwrites one four-byte value and lists which blocks must still have been read.
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
        bool nameRead, levelsRead, puzzlesRead, flagsRead, awardsRead;
    };
    // The values cover lengths past the end of the file and negative ones. For the name, 707 = 711
    // - 4 fits the rest exactly, so the name cannot be Ann and no later block remains; 1 << 28
    // level records of 88 bytes would need more than 2^32 bytes.
    const Case cases[] = {
        {"name longer than the file", 0, 1 << 30, false, false, false, false, false},
        {"negative name length", 0, -5, false, false, false, false, false},
        {"name taking the whole file", 0, int32_t(good.size() - 4), false, false, false, false, false},
        {"level count too large", levelCount, 1 << 28, true, false, false, false, false},
        {"negative level count", levelCount, -1, true, false, false, false, false},
        {"puzzle count too large", puzzleCount, 0x7FFFFFFF, true, true, false, false, false},
        {"zen count too large", zenCount, 1000, true, true, true, false, false},
        {"new-task count too large", newTaskCount, 1 << 20, true, true, true, false, false},
        {"help count too large", helpCount, 1 << 29, true, true, true, false, false},
        {"award count too large", awardCount, 1 << 24, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = good;
        // Writes the value low byte first, as Bytes::I32 does.
        for (int i = 0; i < 4; ++i)
            damaged[c.at + i] = char(uint32_t(c.value) >> (8 * i));
        ScratchFolder::Write("damaged", damaged);
        FProfile p;
        p.SetPath("damaged");
        p.Load();
        EXPECT_EQ(std::string(p.GetName()) == "Ann", c.nameRead);
        EXPECT_EQ(p.FindLevelRecord(1, 2) != nullptr, c.levelsRead);
        EXPECT_EQ(p.FindPuzzleRecord(100, 1) != nullptr, c.puzzlesRead);
        // Flags that were not read stay at the constructed -1.
        EXPECT_EQ(p.GetFlag(2), c.flagsRead ? 1 : -1);
        EXPECT_EQ(p.HasAchievement(4), c.awardsRead);
        // World entries come after the awards, so every case leaves world 0 at its constructed
        // enabled of 0.
        EXPECT_EQ(p.GetWorldRecord(0)->enabled, 0);
    }

    // A file cut anywhere reads what it holds.
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        // Cuts at every 7 bytes from 0 to 707. The awards are whole from 559 + 8 = 567 bytes on,
        // and world 7 shows unchanged 1 whether or not its entry was read, since the fixture also
        // holds 1 there.
        ScratchFolder::Write("cut", good.substr(0, cut));
        FProfile p;
        p.SetPath("cut");
        p.Load();
        EXPECT_EQ(p.HasAchievement(4), cut >= awardCount + 8) << cut;
        EXPECT_EQ(p.GetWorldRecord(7)->unchanged, 1) << cut;
    }
}

TEST_F(ProfileFiles, AFailedWriteLeavesThePreviousProfile)
{
    FProfile profile;
    profile.SetPath("profile0");
    FillSmallProfile(profile);
    ASSERT_EQ(profile.Save(), 1);
    const std::string before = ScratchFolder::Read("profile0");

    // A disk that fills after a few hundred bytes.
    for (int i = 0; i < 40; ++i)
        profile.AddLevelRecord(2, i + 1);
    // The 40 records added above, 3520 bytes, carry the new file well past the 300-byte limit set
    // below, and the new name would show if the old file had been replaced.
    profile.SetName("Changed");
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG instead of ending the
    // process.
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit old = {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so the old value can be set back.
    small.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32_t saved = profile.Save();
    // Limit and handler are restored before any check, so the reads below and later tests write
    // without the limit.
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(saved, 0);
    // The old file is intact and no "profile0.new" is left; reloading gives the old name and its
    // two level records.
    EXPECT_EQ(ScratchFolder::Read("profile0"), before);
    EXPECT_FALSE(std::filesystem::exists("profile0.new"));
    FProfile reloaded;
    reloaded.SetPath("profile0");
    reloaded.Load();
    EXPECT_STREQ(reloaded.GetName(), "Ann");
    EXPECT_EQ(reloaded.GetLevelRecords().size(), 2u);
}

TEST(FProfile, StartsAsAFreshPlayer)
{
    FProfile p;
    EXPECT_STREQ(p.GetName(), "");
    EXPECT_EQ(p.GetPathLength(), 0);
    EXPECT_FALSE(p.HasPlayed());
    int32_t w, l, t;
    p.GetMapSelection(&w, &l, &t);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(l, -1);
    EXPECT_EQ(t, -1);
    for (int32_t i = 0; i < FProfile::kFlagCount; ++i)
        EXPECT_EQ(p.GetFlag(i), -1);
    // Indices outside the flags read as -1, and setting one is ignored.
    EXPECT_EQ(p.GetFlag(26), -1);
    EXPECT_EQ(p.GetFlag(-1), -1);
    p.SetFlag(26, 5); // ignored
    EXPECT_EQ(p.GetPuzzleUnlockPage(), 0);
    p.GetFurthestLevel(&w, &l);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(l, -1);
    for (int32_t i = 0; i < FProfile::kWorldCount; ++i) {
        EXPECT_EQ(p.GetWorldRecord(i)->unchanged, 1);
        EXPECT_EQ(p.GetWorldRecord(i)->enabled, 0);
    }
    // Index 8 is past the last world record and gives nullptr.
    EXPECT_EQ(p.GetWorldRecord(8), nullptr);
}

TEST(FProfile, ALostAttemptAddsOnlyItsTimeAndPanics)
{
    FStatistics attempt;
    attempt.AddScore(300);
    attempt.AddPanics(1);
    attempt.AddRawTime(12.0f);
    FProfile p;
    // A third argument of 0 is a lost attempt: the try counts and panics and time go into the
    // totals, but the score does not; the last statistics hold the whole attempt, score 300.
    p.AddLevelResult(1, 1, 0, attempt, nullptr);
    EXPECT_EQ(p.GetTries(), 1);
    EXPECT_EQ(p.GetWins(), 0);
    EXPECT_EQ(p.GetTotalStatistics()->GetScore(), 0);
    EXPECT_EQ(p.GetTotalStatistics()->GetPanics(), 1);
    EXPECT_FLOAT_EQ(p.GetTotalStatistics()->GetTime(), 12.0f);
    EXPECT_EQ(p.GetLastStatistics()->GetScore(), 300);
    // A win adds the score as well; the time is now 12 + 12 = 24.
    p.AddLevelResult(1, 1, 1, attempt, nullptr);
    EXPECT_EQ(p.GetWins(), 1);
    EXPECT_EQ(p.GetTotalStatistics()->GetScore(), 300);
    EXPECT_FLOAT_EQ(p.GetTotalStatistics()->GetTime(), 24.0f);
}

TEST(FProfile, CountsDoneTasksByWorldAndByLevel)
{
    FProfile p;
    auto done = [&](int32_t world, int32_t level, int32_t n) {
        FProfileLevelRecord* r = p.AddLevelRecord(world, level);
        for (int32_t i = 0; i < n; ++i)
            r->tasks[i].done = 1;
    };
    done(1, 1, 3);
    done(1, 2, 1);
    done(2, 1, 2);
    done(2, 2, 3);
    done(3, 1, 0);
    // Adding (1,1) again keeps its three done tasks; a fresh record would drop world 1 to one.
    p.AddLevelRecord(1, 1); // an existing record is kept
    // World 1 has 3 + 1 = 4 done and world 2 has 2 + 3 = 5; world 3's record has none and world 4
    // has no record.
    EXPECT_EQ(p.CountTasksDoneInWorld(1), 4);
    EXPECT_EQ(p.CountTasksDoneInWorld(2), 5);
    EXPECT_EQ(p.CountTasksDoneInWorld(3), 0);
    EXPECT_EQ(p.CountTasksDoneInWorld(4), 0);
    int32_t one, two, three;
    // (1,2) has one done task, (2,1) two, (1,1) and (2,2) three; (3,1) with none falls in no
    // count.
    p.CountLevelsByTasksDone(&one, &two, &three);
    EXPECT_EQ(one, 1);
    EXPECT_EQ(two, 1);
    EXPECT_EQ(three, 2);
    int32_t w, l;
    // The furthest level is (3,1) although none of its tasks is done: any record counts.
    p.GetFurthestLevel(&w, &l);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(l, 1);
}

TEST(FProfile, PedestalsRiseOnlyInEnabledWorlds)
{
    struct Case {
        int32_t with1, with2, with3;
        uint8_t enabled;
        int32_t before;
        int32_t after;
        uint8_t unchanged;
    };
    // The pedestal follows the largest of the three counts, ties going to the lower one; it never
    // falls and only moves in enabled worlds. unchanged turns 0 exactly when the pedestal rises.
    const Case cases[] = {
        {2, 2, 0, 1, 0, 0, 1}, // ties keep the lower: bronze
        {0, 1, 1, 1, 0, 1, 0}, // silver
        {1, 1, 5, 1, 0, 2, 0}, // gold
        {1, 1, 5, 0, 0, 0, 1}, // not enabled: nothing moves
        {5, 0, 0, 1, 2, 2, 1}, // never falls
    };
    for (const Case& c : cases) {
        FProfile p;
        FProfileWorldRecord* w = p.GetWorldRecord(3);
        w->levelsWith1 = c.with1;
        w->levelsWith2 = c.with2;
        w->levelsWith3 = c.with3;
        w->enabled = c.enabled;
        w->pedestal = c.before;
        p.UpdateWorldPedestal(3);
        EXPECT_EQ(w->pedestal, c.after) << c.with1 << c.with2 << c.with3;
        EXPECT_EQ(w->unchanged, c.unchanged) << c.with1 << c.with2 << c.with3;
    }
    FProfile p;
    // World 8 has no record; the call only has to return.
    p.UpdateWorldPedestal(8); // no such world
}

TEST_F(ProfileFiles, PuzzleUnlocksMoveThePuzzleListOnce)
{
    FProfile p;
    p.SetPath("p");
    p.SetName("Ann");
    // A world 100 record moves no page and writes no file.
    p.AddPuzzleRecord(100, 1, 700); // world 100: no page, no save
    EXPECT_EQ(p.GetPuzzleUnlockPage(), 0);
    EXPECT_FALSE(std::filesystem::exists("p"));
    // Unlocking (5,4) moves the page to 8, turns flag 17 from -1 to 0 and saves the profile, so
    // "p" now exists.
    p.AddPuzzleRecord(5, 4, 100);
    EXPECT_EQ(p.GetPuzzleUnlockPage(), 8);
    EXPECT_EQ(p.GetFlag(17), 0);
    EXPECT_TRUE(std::filesystem::exists("p"));
    // While flag 17 is 0 a further unlock leaves the page at 8.
    p.AddPuzzleRecord(7, 4, 100);
    EXPECT_EQ(p.GetPuzzleUnlockPage(), 8);
    p.SetFlag(17, 1);
    // With flag 17 at 1, unlocking (7,8) moves the page to 12.
    p.AddPuzzleRecord(7, 8, 100);
    EXPECT_EQ(p.GetPuzzleUnlockPage(), 12);
    // An existing record is kept.
    p.FindPuzzleRecord(5, 4)->bestScore = 55;
    // Best score 55 and reference 100 survive, not 999.
    p.AddPuzzleRecord(5, 4, 999);
    EXPECT_EQ(p.FindPuzzleRecord(5, 4)->bestScore, 55);
    EXPECT_EQ(p.FindPuzzleRecord(5, 4)->referenceScore, 100);
}

TEST(FProfile, ZenRecordsWalkInOrder)
{
    FProfile p;
    // Added out of order; the walk goes by world, then level: (1,3), (1,9), (2,1).
    p.AddZenRecord(2, 1);
    p.AddZenRecord(1, 9);
    p.AddZenRecord(1, 3);
    EXPECT_EQ(p.GetPrevZenRecord(1, 3), nullptr);
    EXPECT_EQ(p.GetNextZenRecord(1, 3), p.FindZenRecord(1, 9));
    EXPECT_EQ(p.GetNextZenRecord(1, 9), p.FindZenRecord(2, 1));
    EXPECT_EQ(p.GetPrevZenRecord(2, 1), p.FindZenRecord(1, 9));
    EXPECT_EQ(p.GetNextZenRecord(2, 1), nullptr);
    p.FindZenRecord(1, 3)->scoreSum = 10;
    p.FindZenRecord(2, 1)->scoreSum = 5;
    // 10 + 5, plus 0 from (1,9), makes 15.
    EXPECT_EQ(p.GetZenScoreTotal(), 15);
}

TEST(FProfile, AwardsKeepTheirGrantingOrder)
{
    FProfile p;
    p.GrantAchievement(3);
    p.GrantAchievement(1);
    EXPECT_TRUE(p.HasAchievement(1));
    EXPECT_FALSE(p.HasAchievement(2));
    EXPECT_EQ(p.GetNewAchievementCount(), 2);
    // New awards keep their grant order; index 2 is past the two new awards and gives -1.
    EXPECT_EQ(p.GetNewAchievement(0), 3);
    EXPECT_EQ(p.GetNewAchievement(2), -1);
    // Clearing the new list keeps both granted awards.
    p.ClearNewAchievements();
    EXPECT_EQ(p.GetNewAchievementCount(), 0);
    EXPECT_EQ(p.GetAchievementCount(), 2);
}

TEST_F(ProfileFiles, AFailedSaveIsRememberedUntilAWriteSucceeds)
{
    FProfile profile;
    profile.SetName("Ann");
    // Save fails with ENOENT until a folder named "missing" exists; then the same call succeeds
    // and the error returns to 0.
    profile.SetPath("missing\\ann"); // no such folder
    EXPECT_EQ(profile.Save(), 0);
    EXPECT_EQ(profile.GetSaveError(), ENOENT);
    std::filesystem::create_directory("missing");
    EXPECT_EQ(profile.Save(), 1);
    EXPECT_EQ(profile.GetSaveError(), 0);
}

TEST_F(ProfileFiles, AProfileWithoutANameIsNeverWritten)
{
    ScratchFolder::Write("kept", "the old file");
    FProfile nameless;
    nameless.SetPath("kept");
    // A nameless profile is not written, the old file stays, and no error is kept for a later
    // retry.
    EXPECT_EQ(nameless.Save(), 0);
    EXPECT_EQ(ScratchFolder::Read("kept"), "the old file");
    EXPECT_EQ(nameless.GetSaveError(), 0) << "nothing to write again later";
}

TEST_F(ProfileFiles, TheListFileKeepsPathsAndTheCurrentIndex)
{
    const std::vector<std::string> paths = {"/a/profile0", "/a/profile1", "/b/profile2"};
    // Index 1 marks "/a/profile1" as current.
    ASSERT_TRUE(FProfileList::Write("profiles", paths, 1));
    Bytes expected;
    expected.I32(3);
    for (const std::string& p : paths)
        expected.I32(int32_t(p.size() + 1)).Raw(p).U8(0);
    expected.I32(1);
    EXPECT_EQ(ScratchFolder::Read("profiles"), expected.data);

    std::vector<std::string> read;
    // Starting at -2 shows Read writes the current index.
    int32_t current = -2;
    bool whole = false;
    ASSERT_TRUE(FProfileList::Read("profiles", &read, &current, &whole));
    EXPECT_EQ(read, paths);
    EXPECT_EQ(current, 1);
    EXPECT_TRUE(whole);

    read.clear();
    // A missing file returns false, gives no paths and sets current to -1; the fourth argument can
    // be left out.
    EXPECT_FALSE(FProfileList::Read("absent", &read, &current));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(current, -1);
}

TEST_F(ProfileFiles, ADamagedListKeepsThePathsBeforeTheDamage)
{
    struct Case {
        const char* what;
        std::string bytes;
        size_t paths;
        int32_t current;
    };
    const std::string longPath(300, 'x');
    // Traced: "abcd" with length 5 is read, then 301 exceeds 260 and stops reading, leaving one
    // path. A zero length or a negative count gives none, a count of 1 << 30 with one path in the
    // file gives none, and a file ending after its paths keeps them with current -1.
    const Case cases[] = {
        {"path longer than 260", Bytes().I32(2).I32(5).Raw("abcd").U8(0).I32(301).Raw(longPath).U8(0).I32(1).data, 1, -1},
        {"zero path length", Bytes().I32(1).I32(0).I32(0).data, 0, -1},
        {"count larger than the file", Bytes().I32(1 << 30).I32(2).Raw("a").U8(0).data, 0, -1},
        {"negative count", Bytes().I32(-3).I32(0).data, 0, -1},
        {"no current index", Bytes().I32(1).I32(2).Raw("a").U8(0).data, 1, -1},
        {"empty file", "", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder::Write("profiles", c.bytes);
        std::vector<std::string> read;
        // 7 and true show Read overwrites both outputs.
        int32_t current = 7;
        bool whole = true;
        // Read returns true for each damaged or empty file, unlike the missing one, and reports
        // whole as false.
        EXPECT_TRUE(FProfileList::Read("profiles", &read, &current, &whole));
        EXPECT_EQ(read.size(), c.paths);
        EXPECT_EQ(current, c.current);
        EXPECT_FALSE(whole);
    }
}
