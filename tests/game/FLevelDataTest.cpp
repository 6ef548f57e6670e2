// The bundled data: every level of the quest loads with its board files and
// plays a few hundred fixed steps under a player who clicks at random.
#include "tests/game/LevelTestSupport.h"

#include "engine/FIniFile.h"
#include "game/FArcadeList.h"
#include "game/FQuest.h"
#include "game/FTaskBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Runs the test inside the game's working directory, data/.
class InDataFolder {
public:
    // Keeps the directory in effect before the switch; the destructor goes back to it so later
    // tests are not left in data/.
    InDataFolder() : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data");
    }
    ~InDataFolder() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

// Members are built in declaration order, and SetUp runs only after that. So the quest loads its
// relative, backslash-separated path from inside data/, and it is destroyed before the directory
// is restored.
struct BundledLevels : LevelTest {
    InDataFolder inData;
    FQuest quest;

    void SetUp() override { ASSERT_TRUE(quest.Load("media\\quest\\1quest.xml")); }

    // Plays frames with a click about the middle of the screen every few
    // frames, a row asked for now and then, and a panic once.
    void PlayAtRandom(int32_t frames)
    {
        // A left click comes on every sixth frame (0, 6, 12, ...), the right button on frames 50,
        // 147 and 244, and key 0x39 only on frame 150. Mouse positions are drawn from the seeded
        // source, so a run repeats.
        for (int32_t i = 0; i < frames; ++i) {
            input.SetMouse(static_cast<float>(RandomInt(250, 550)), static_cast<float>(RandomInt(150, 450)));
            input.SetButton(0, i % 6 == 0);
            input.SetButton(1, i % 97 == 50);
            input.SetKey(0x39, i == 150);
            Frame();
            if (i == 0)
                screen.LookAt(level->GetCameraEye(), CKEMVector3(0.0f, 0.0f, 0.0f), 45.0f);
        }
    }
};

} // namespace

// For each quest level: the .lvl file loads, it names at least one board, and each modelN
// section's board file loads. The settings must agree on the board count, hold a task, and have a
// huge group above a big group above 0.
TEST_F(BundledLevels, EveryLevelNamesFilesThatExist)
{
    int32_t levels = 0;
    for (int32_t w = 0; w < quest.GetWorldCount(); ++w) {
        const FQuestWorld* world = quest.GetWorld(w);
        for (int32_t l = 0; l < world->GetLevelCount(); ++l, ++levels) {
            const FQuestLevel* questLevel = world->GetLevel(l);
            SCOPED_TRACE(questLevel->GetSettingFile());
            FIniFile file;
            ASSERT_EQ(file.Load((std::string(questLevel->GetSettingFile()) + ".lvl").c_str()), 1);
            const int32_t boards = file.GetInt("level", "model_count", 0);
            ASSERT_GE(boards, 1);
            for (int32_t b = 0; b < boards; ++b) {
                const std::string section = "model" + std::to_string(b);
                FIniFile board;
                EXPECT_EQ(board.Load(file.GetString(section.c_str(), "model_file", "")), 1) << section;
            }
            const FLevelSettings* settings = questLevel->GetSettings();
            EXPECT_EQ(settings->GetModelCount(), boards);
            EXPECT_GE(settings->GetTasks().size(), 1u);
            EXPECT_GT(settings->GetBigGroup(), 0);
            EXPECT_GT(settings->GetHugeGroup(), settings->GetBigGroup());
        }
    }
    EXPECT_GE(levels, 4);
}

TEST_F(BundledLevels, EveryLevelPlaysAFewHundredSteps)
{
    for (int32_t w = 0; w < quest.GetWorldCount(); ++w) {
        const FQuestWorld* world = quest.GetWorld(w);
        for (int32_t l = 0; l < world->GetLevelCount(); ++l) {
            FQuestLevel* questLevel = world->GetLevel(l);
            for (int32_t task = 0; task < static_cast<int32_t>(questLevel->GetSettings()->GetTasks().size()); ++task) {
                SCOPED_TRACE(testing::Message() << questLevel->GetSettingFile() << " task " << task);
                // World ids of 100 and above run in mode 3, and the others run in mode 1.
                host.gameMode = world->GetId() >= 100 ? 3 : 1;
                host.hasProfile = true;
                host.world = world->GetId();
                host.level = questLevel->GetId();
                // The seed is 100w + 10l + task; for example w 1, l 2, task 0 gives 120, so every
                // task replays the same clicks.
                FSeedRand(static_cast<uint32_t>(100 * w + 10 * l + task));
                settings.Assign(*questLevel->GetSettings());
                settings.SetCurrentTask(task);
                Start();
                level->SetPanicCount(1);
                PlayAtRandom(300);
                EXPECT_GT(level->GetStatistics()->GetClicks(), 0);
                EXPECT_GE(level->GetElapsed(), 0.0f);
                // Elapsed time may not pass the 300 frames played, each of one fixed step.
                EXPECT_LE(level->GetElapsed(), 300 * LevelTest::kStep);
                // Dropping the level here makes sure each task's Start begins without the level
                // from the task before.
                level.reset();
            }
        }
    }
}

// A copied world owns its own tasks: the task pointers differ, and changing the copy's time or
// marking its task done leaves the original untouched.
TEST_F(BundledLevels, ACopiedWorldHasLevelsOfItsOwn)
{
    const FQuestWorld* world = quest.GetWorld(0);
    ASSERT_NE(world, nullptr);
    FQuestWorld copy(*world);
    FLevelSettings* copied = copy.GetLevel(0)->GetSettings();
    const FLevelSettings* original = world->GetLevel(0)->GetSettings();
    ASSERT_EQ(copied->GetTasks().size(), original->GetTasks().size());
    EXPECT_NE(copied->GetTasks()[0], original->GetTasks()[0]);
    const float time = original->GetTime();
    copied->SetTime(time + 10.0f);
    copied->GetTasks()[0]->MarkDone();
    EXPECT_EQ(original->GetTime(), time);
    EXPECT_FALSE(original->GetTasks()[0]->IsDone());
}

// Each entry of "arcade.ini" must name a level the quest holds and give a non-empty image.
TEST_F(BundledLevels, ThePuzzleListNamesQuestLevels)
{
    FArcadeList list;
    list.Load("arcade.ini");
    ASSERT_FALSE(list.GetEntries().empty());
    for (const FArcadeEntry& entry : list.GetEntries()) {
        EXPECT_NE(quest.FindLevel(entry.world, entry.level), nullptr) << entry.world << "-" << entry.level;
        EXPECT_FALSE(entry.image.empty());
    }
}

TEST_F(BundledLevels, TheColourGroupsGrowWithFewerColours)
{
    FColorGroup records[6];
    LoadColorGroups("groups.ini", records);
    for (int i = 1; i < 6; ++i) {
        EXPECT_LT(records[i].huge, records[i - 1].huge);
        EXPECT_LT(records[i].big, records[i].huge);
    }
}

TEST_F(BundledLevels, TheQuestHasEightWorldsOfNineLevelsWithThreeTasks)
{
    int32_t worlds = 0;
    for (int32_t w = 0; w < quest.GetWorldCount(); ++w) {
        const FQuestWorld* world = quest.GetWorld(w);
        if (world->GetId() >= 100)
            continue;
        ++worlds;
        EXPECT_EQ(world->GetId(), worlds);
        ASSERT_EQ(world->GetLevelCount(), 9) << world->GetId();
        // The world's task count can be gathered.
        EXPECT_GT(world->GetTasksToOpen(), 0);
        EXPECT_LE(world->GetTasksToOpen(), 27);
        int32_t mandatory = 0;
        for (int32_t l = 0; l < 9; ++l) {
            const FQuestLevel* level = world->GetLevel(l);
            EXPECT_EQ(level->GetId(), l + 1);
            EXPECT_EQ(level->GetSettings()->GetTasks().size(), 3u) << level->GetSettingFile();
            mandatory += level->IsMandatory();
        }
        EXPECT_GT(mandatory, 0);
        EXPECT_LT(mandatory, 9);
    }
    EXPECT_EQ(worlds, 8);
    ASSERT_NE(quest.FindWorld(100), nullptr);
    EXPECT_GE(quest.FindWorld(100)->GetLevelCount(), 2);
}

// Every arcade entry's level must have a scores task, and every level of world 100 must appear in
// the arcade list.
TEST_F(BundledLevels, EveryPuzzleLevelHasAScoresTask)
{
    FArcadeList list;
    list.Load("arcade.ini");
    EXPECT_NE(list.FindEntry(1, 4), nullptr); // opens the main menu's puzzle entry
    for (const FArcadeEntry& entry : list.GetEntries()) {
        const FQuestLevel* level = quest.FindLevel(entry.world, entry.level);
        ASSERT_NE(level, nullptr);
        int32_t index = -1;
        EXPECT_NE(level->GetSettings()->FindScoresTask(&index), nullptr) << entry.world << "-" << entry.level;
    }
    const FQuestWorld* puzzles = quest.FindWorld(100);
    for (int32_t l = 0; l < puzzles->GetLevelCount(); ++l)
        EXPECT_NE(list.FindEntry(100, puzzles->GetLevel(l)->GetId()), nullptr);
}

TEST_F(BundledLevels, TheFirstLevelIsOneColour)
{
    // One click on it removes every cube, which its first task asks for.
    const FLevelSettings* first = quest.FindLevel(1, 1)->GetSettings();
    ASSERT_EQ(first->GetModelCount(), 1);
    // GetModel is called through a non-const pointer, hence the cast; the params are copied out.
    FModelParams params = *const_cast<FLevelSettings*>(first)->GetModel(0);
    EXPECT_EQ(params.colors, 1);
    // The first task's target may not exceed width * depth * startHeight.
    EXPECT_LE(first->GetTasks()[0]->GetTarget(), params.width * params.depth * params.startHeight);
}

// "arrow_pos.ini" needs keys "l-a1" and "l-a2" for each level, such as "5-a2" in section "World3".
// "achiev.ini" must count at least eight awards.
TEST_F(BundledLevels, TheTablesCoverTheWholeQuest)
{
    FIniFile arrows;
    ASSERT_EQ(arrows.Load("arrow_pos.ini"), 1);
    for (int32_t w = 1; w <= 8; ++w)
        for (int32_t l = 1; l <= 9; ++l) {
            const std::string section = "World" + std::to_string(w);
            EXPECT_TRUE(arrows.HasKey(section.c_str(), (std::to_string(l) + "-a1").c_str())) << w << "-" << l;
            EXPECT_TRUE(arrows.HasKey(section.c_str(), (std::to_string(l) + "-a2").c_str())) << w << "-" << l;
        }
    FIniFile awards;
    ASSERT_EQ(awards.Load("achiev.ini"), 1);
    EXPECT_GE(awards.GetInt("params", "achiev_count", 0), 8);
}
