/*
 * Checks FQuest, which reads a quest XML file into worlds, each holding levels with an id, a next
 * world and level, open and mandatory marks and a setting file path. Fixture files under
 * ../data/quest/ cover the defaults for missing attributes, lookup by id when two worlds share an
 * id, failed loads that keep what was read before the fault, reloading, and world copies that own
 * their levels. The last test switches into the bundled data folder and opens every level the
 * shipped quest names, checking its tasks through ReadTask and its board files through FIniFile.
 */
#include "engine/FIniFile.h"
#include "game/FQuest.h"
#include "game/FTaskFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Relative to the working directory the tests start in; InGameData changes that only within its
// scope.
const std::string kQuest = "../data/quest/";

struct LevelValues {
    int32_t id;
    int32_t nextWorld, nextLevel;
    bool open, mandatory;
    const char* settingFile;
};

// ASSERT_NE returns from this helper only, so a null level skips its checks while the calling test
// goes on.
void ExpectLevel(const FQuestLevel* level, const LevelValues& v)
{
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetId(), v.id);
    // Starting at -1 shows GetNext writes both outputs.
    int32_t world = -1, next = -1;
    level->GetNext(&world, &next);
    EXPECT_EQ(world, v.nextWorld);
    EXPECT_EQ(next, v.nextLevel);
    EXPECT_EQ(level->IsOpen(), v.open);
    EXPECT_EQ(level->IsMandatory(), v.mandatory);
    EXPECT_STREQ(level->GetSettingFile(), v.settingFile);
}

} // namespace

TEST(FQuest, ReadsWorldsAndLevelsWithTheirDefaults)
{
    FQuest quest;
    ASSERT_TRUE(quest.Load((kQuest + "quest.xml").c_str()));
    // The file's story element is not counted, leaving three worlds.
    ASSERT_EQ(quest.GetWorldCount(), 3); // the story element is no world

    const FQuestWorld* first = quest.GetWorld(0);
    EXPECT_EQ(first->GetId(), 1);
    EXPECT_EQ(first->GetTasksToOpen(), 4);
    int32_t world = -1, level = -1;
    first->GetNext(&world, &level);
    EXPECT_EQ(world, 2);
    EXPECT_EQ(level, 1);
    EXPECT_STREQ(first->GetBackground(), "meadow");
    ASSERT_EQ(first->GetLevelCount(), 3);
    ExpectLevel(first->GetLevel(0), {1, 1, 2, true, true, "media\\quest\\w1l1"});
    ExpectLevel(first->GetLevel(1), {2, 1, 3, false, false, "media\\quest\\w1l2"});
    ExpectLevel(first->GetLevel(2), {3, 2, 1, true, false, "media\\quest\\sub\\w1l3"});
    // Indices past the end or below zero give nullptr.
    EXPECT_EQ(first->GetLevel(3), nullptr);
    EXPECT_EQ(first->GetLevel(-1), nullptr);

    // Missing attributes: zeros, no background, closed and mandatory levels;
    // values that are no booleans count as missing.
    const FQuestWorld* second = quest.GetWorld(1);
    // The second world lacks the attributes: tasks to open 0, next 0 and 0, an empty background,
    // and levels closed and mandatory.
    EXPECT_EQ(second->GetId(), 2);
    EXPECT_EQ(second->GetTasksToOpen(), 0);
    second->GetNext(&world, &level);
    EXPECT_EQ(world, 0);
    EXPECT_EQ(level, 0);
    EXPECT_STREQ(second->GetBackground(), "");
    ASSERT_EQ(second->GetLevelCount(), 2);
    ExpectLevel(second->GetLevel(0), {1, 0, 0, false, true, "media\\quest\\w2l1"});
    // Its second level has id 0, and its setting file is only the folder prefix.
    ExpectLevel(second->GetLevel(1), {0, 0, 0, false, true, "media\\quest\\"});
    EXPECT_EQ(quest.GetWorld(3), nullptr);
}

TEST(FQuest, FindsWorldsAndLevelsById)
{
    FQuest quest;
    ASSERT_TRUE(quest.Load((kQuest + "quest.xml").c_str()));
    // Two worlds have id 2; FindWorld returns the earlier.
    EXPECT_EQ(quest.FindWorld(2), quest.GetWorld(1)); // the first of two worlds 2
    EXPECT_EQ(quest.FindWorld(9), nullptr);
    EXPECT_EQ(quest.FindLevel(1, 2), quest.GetWorld(0)->GetLevel(1));
    EXPECT_EQ(quest.FindLevel(2, 1), quest.GetWorld(1)->GetLevel(0));
    // A level the first world 2 lacks is looked for in the next world 2.
    EXPECT_EQ(quest.FindLevel(2, 7), quest.GetWorld(2)->GetLevel(0));
    EXPECT_EQ(quest.FindLevel(9, 1), nullptr);
    EXPECT_EQ(quest.FindLevel(1, 9), nullptr);
    // World 1 has no level 7, and no other world has id 1.
    EXPECT_EQ(quest.FindLevel(1, 7), nullptr);
}

TEST(FQuest, BadFilesFailWithWhatWasRead)
{
    struct Case {
        const char* file;
        int32_t worlds;
        int32_t levelsInLast;
    };
    // The stray element fails after two worlds, the second with two levels; the other files yield
    // no world at all.
    const Case cases[] = {
        // A stray element in a world fails the load; what came before stays.
        {"stray_in_world.xml", 2, 2},
        {"not_quest.xml", 0, 0},
        {"malformed.xml", 0, 0},
        {"truncated.xml", 0, 0},
        {"empty.xml", 0, 0},
        {"missing.xml", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FQuest quest;
        EXPECT_FALSE(quest.Load((kQuest + c.file).c_str()));
        ASSERT_EQ(quest.GetWorldCount(), c.worlds);
        if (c.worlds > 0) {
            EXPECT_EQ(quest.GetWorld(c.worlds - 1)->GetLevelCount(), c.levelsInLast);
        }
        // FindLevel(1,1) succeeds exactly when any world was read.
        EXPECT_EQ(quest.FindLevel(1, 1) != nullptr, c.worlds > 0);
    }
    FQuest quest;
    EXPECT_FALSE(quest.Load(nullptr));
}

TEST(FQuest, LoadingAgainReplacesTheTree)
{
    FQuest quest;
    ASSERT_TRUE(quest.Load((kQuest + "quest.xml").c_str()));
    EXPECT_FALSE(quest.Load((kQuest + "not_quest.xml").c_str()));
    // A failed load after a good one leaves no worlds: the old tree is replaced, not kept.
    EXPECT_EQ(quest.GetWorldCount(), 0);
    ASSERT_TRUE(quest.Load((kQuest + "quest.xml").c_str()));
    EXPECT_EQ(quest.GetWorldCount(), 3);
}

TEST(FQuest, CopiedWorldOwnsItsLevels)
{
    FQuestWorld copy;
    {
        FQuest quest;
        ASSERT_TRUE(quest.Load((kQuest + "quest.xml").c_str()));
        // Copy assignment gives the copy its own levels at other addresses, and they outlive the
        // quest destroyed at the end of this block.
        copy = *quest.GetWorld(0);
        EXPECT_NE(copy.GetLevel(0), quest.GetWorld(0)->GetLevel(0));
    }
    EXPECT_EQ(copy.GetId(), 1);
    EXPECT_STREQ(copy.GetBackground(), "meadow");
    ASSERT_EQ(copy.GetLevelCount(), 3);
    ExpectLevel(copy.GetLevel(2), {3, 2, 1, true, false, "media\\quest\\sub\\w1l3"});
    // The copy constructor also makes levels of its own.
    const FQuestWorld again(copy);
    EXPECT_EQ(again.GetLevelCount(), 3);
    EXPECT_NE(again.GetLevel(0), copy.GetLevel(0));
}

namespace {

// Runs a test in the game's working directory, the bundled data/.
class InGameData {
public:
    // Keeps the current directory so the destructor can restore it and the relative kQuest paths
    // of other tests still resolve.
    InGameData() : previous(std::filesystem::current_path())
    {
        // Level and board paths in the shipped data are relative to this folder.
        std::filesystem::current_path(std::filesystem::path(getenv("QUILLMERE_SOURCE_DIR")) / "data");
    }
    ~InGameData() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

} // namespace

TEST(FQuestData, BundledQuestNamesLevelsThatLoad)
{
    InGameData data;
    FQuest quest;
    ASSERT_TRUE(quest.Load("media\\quest\\1quest.xml"));
    ASSERT_GE(quest.GetWorldCount(), 3);
    ASSERT_NE(quest.FindLevel(1, 1), nullptr);
    EXPECT_TRUE(quest.FindLevel(1, 1)->IsOpen());
    int32_t levels = 0;
    for (int32_t w = 0; w < quest.GetWorldCount(); ++w) {
        const FQuestWorld* world = quest.GetWorld(w);
        EXPECT_GE(world->GetLevelCount(), 1);
        for (int32_t l = 0; l < world->GetLevelCount(); ++l, ++levels) {
            const FQuestLevel* level = world->GetLevel(l);
            SCOPED_TRACE(level->GetSettingFile());
            // The level that follows exists, except past the last world.
            int32_t nextWorld, nextLevel;
            level->GetNext(&nextWorld, &nextLevel);
            // Worlds with id 100 or more are skipped, as is a next world the quest lacks;
            // otherwise the named next level must exist.
            if (world->GetId() < 100 && quest.FindWorld(nextWorld)) {
                EXPECT_NE(quest.FindLevel(nextWorld, nextLevel), nullptr);
            }

            FIniFile file;
            // The setting file plus ".lvl" is an ini file; Load returns 1 on success.
            ASSERT_EQ(file.Load((std::string(level->GetSettingFile()) + ".lvl").c_str()), 1);
            const int32_t tasks = file.GetInt("level", "task_count", 0);
            EXPECT_GE(tasks, 1);
            for (int32_t t = 0; t < tasks; ++t) {
                const std::string section = "task" + std::to_string(t);
                EXPECT_TRUE(file.HasKey(section.c_str(), "task_type")) << section;
                // ReadTask builds the task for the section; unique_ptr deletes it at the end of
                // each pass.
                std::unique_ptr<FTaskBase> task(ReadTask(section.c_str(), file));
                ASSERT_TRUE(task) << section;
                EXPECT_GT(task->GetTarget(), 0) << section;
            }
            const int32_t boards = file.GetInt("level", "model_count", 0);
            EXPECT_GE(boards, 1);
            for (int32_t b = 0; b < boards; ++b) {
                const std::string section = "model" + std::to_string(b);
                const char* boardFile = file.GetString(section.c_str(), "model_file", "");
                FIniFile board;
                ASSERT_EQ(board.Load(boardFile), 1) << boardFile;
                EXPECT_GE(board.GetInt("params", "width", 0), 1) << boardFile;
                EXPECT_GE(board.GetInt("params", "colors", 0), 1) << boardFile;
                // With nullptr as default, a board without base_file is told apart and skipped; a
                // named file must exist under the data folder.
                const char* shape = board.GetString("holder", "base_file", nullptr);
                if (shape) {
                    EXPECT_TRUE(std::filesystem::exists(shape)) << shape;
                }
            }
        }
    }
    // Every level of every world was counted on the way; at least nine are required.
    EXPECT_GE(levels, 9);
}
