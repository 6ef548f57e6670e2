// Level files and board files: values, clamping, defaults, the group
// thresholds, tasks, copying and the placement of several boards.
#include "game/Brevant.h"
#include "game/FFormHolderBase.h"
#include "game/FLevelSettings.h"
#include "game/FModelParams.h"
#include "game/FTaskBase.h"

#include "core/CKEMLog.h"
#include "tests/support/ScratchFolder.h"
#include "engine/FIniFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A relative path, so these tests must run from a folder one level below the one holding data.
const std::string kLevels = "../data/levels/";

// Level names carry no extension: Load adds .lvl itself, as the rows test shows by writing
// rows.lvl and loading rows.
std::string Level(const char* name) { return kLevels + name; }

// The result of Load is not checked: a missing file leaves the ini empty, and the params then take
// the missing-key values listed in the unreadable-board test.
FModelParams LoadBoard(const char* name)
{
    FIniFile ini;
    ini.Load((kLevels + name).c_str());
    FModelParams params;
    params.Load(ini);
    return params;
}

} // namespace

// ---- Board files ----

TEST(FModelParams, LoadClampsEveryIntegerToItsRange)
{
    // Each case holds the file's key and value, the loaded field and the value it must be clamped
    // to: width 80 is cut to 50, a 0 is raised to 1 for height, colours and min_match, and
    // negatives become 0; blue 9 shows a value inside its range is kept.
    FModelParams p = LoadBoard("clamped.brd");
    struct Case { const char* key; int32_t value; int32_t expected; };
    const Case cases[] = {
        {"width 80", p.width, 50},
        {"height 0", p.height, 1},
        {"depth 51", p.depth, 50},
        {"colors 0", p.colors, 1},
        {"min_match 0", p.minMatch, 1},
        {"start_height -3", p.startHeight, 0},
        {"min_speed 25", p.minSpeed, 20},
        {"max_speed -1", p.maxSpeed, 0},
        {"gravity 41", p.gravity, 40},
        {"rotation_type 9", p.rotationType, 3},
        {"auto_rotation_speed 11", p.autoRotationSpeed, 10},
        {"rot_factor -7", p.rotFactor, 0},
        {"green -4", p.colorBalance[0], 0},
        {"blue 9", p.colorBalance[1], 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.key;
}

TEST(FModelParams, LoadReadsEveryKey)
{
    FModelParams p = LoadBoard("full.brd");
    EXPECT_EQ(p.width, 8); // until fitted to the shape
    EXPECT_EQ(p.height, 12);
    EXPECT_EQ(p.depth, 8);
    EXPECT_EQ(p.colors, 4);
    EXPECT_EQ(p.minMatch, 3);
    EXPECT_EQ(p.startHeight, 4);
    EXPECT_EQ(p.minSpeed, 2);
    EXPECT_EQ(p.maxSpeed, 9);
    EXPECT_EQ(p.gravity, 20);
    EXPECT_EQ(p.rotationType, 1);
    EXPECT_EQ(p.autoRotationSpeed, 5);
    EXPECT_TRUE(p.IsFixed());
    EXPECT_FLOAT_EQ(p.GetRotationX(), 180.5f);
    EXPECT_FLOAT_EQ(p.GetRotationY(), 45.0f);
    EXPECT_FLOAT_EQ(p.GetCubeJumpModif(), 0.25f);
    EXPECT_FLOAT_EQ(p.GetCubeBounceModif(), 0.75f);
    EXPECT_EQ(p.rotFactor, 3);
    EXPECT_STREQ(p.GetBaseModel(), "base.x");
    EXPECT_STREQ(p.GetLampModel(), "lamp.x");
    EXPECT_STREQ(p.GetTrunckModel(), "trunk.x");
    EXPECT_STREQ(p.GetLeafModel(), "leaf.x");
    EXPECT_FLOAT_EQ(p.GetBaseScale(), 2.5f);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p.colorBalance[i], i + 1) << i;
    EXPECT_FLOAT_EQ(p.lampaAlpha, 0.3f);
    EXPECT_FLOAT_EQ(p.defRotate, 12.5f);
    EXPECT_FALSE(p.rotateLampa);
    EXPECT_FALSE(p.rotateSmooth);

    // The shape read its own keys from the same file.
    auto* plane = dynamic_cast<FPlaneFileHolder*>(p.GetFormHolder());
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetName(), "Cross");
    EXPECT_EQ(plane->GetSizeX(), 5);
    EXPECT_EQ(plane->GetSizeZ(), 3);
    // Width and depth are taken from the shape's X and Z sizes, 5 and 3; the height of 12 is left
    // as read.
    p.FitToFormHolder();
    EXPECT_EQ(p.width, 5);
    EXPECT_EQ(p.height, 12);
    EXPECT_EQ(p.depth, 3);
}

TEST(FModelParams, AnUnreadableBoardFileGivesTheMissingKeyValues)
{
    // Fields set before loading tell apart the keys a missing value resets, such as rotationX 7
    // back to 0 and lampaAlpha 0.9 to 0.5, from the keys it leaves, such as rotFactor 4 and the
    // base model.
    FModelParams p;
    p.rotationX = 7.0f;
    p.lampaAlpha = 0.9f;
    p.rotateLampa = false;
    p.rotFactor = 4;
    p.baseModel = "kept.x";
    FIniFile none;
    // Load returns 0 for a missing file, and the empty ini is still given to the params.
    ASSERT_EQ(none.Load((kLevels + "no_such_board.brd").c_str()), 0);
    p.Load(none);

    EXPECT_EQ(p.width, 1);
    EXPECT_EQ(p.height, 1);
    EXPECT_EQ(p.depth, 1);
    EXPECT_EQ(p.colors, 1);
    EXPECT_EQ(p.minMatch, 1);
    EXPECT_EQ(p.startHeight, 0);
    EXPECT_EQ(p.minSpeed, 0);
    EXPECT_EQ(p.maxSpeed, 0);
    EXPECT_EQ(p.gravity, 0);
    EXPECT_EQ(p.rotationType, 0);
    EXPECT_EQ(p.autoRotationSpeed, 0);
    EXPECT_FALSE(p.IsFixed());
    EXPECT_FLOAT_EQ(p.GetRotationX(), 0.0f);
    EXPECT_FLOAT_EQ(p.lampaAlpha, 0.5f);
    EXPECT_TRUE(p.rotateLampa);
    EXPECT_TRUE(p.rotateSmooth);
    // Keys whose missing value is "unchanged".
    EXPECT_FLOAT_EQ(p.GetRotationY(), 60.0f);
    EXPECT_FLOAT_EQ(p.GetCubeJumpModif(), 0.8f);
    EXPECT_EQ(p.rotFactor, 4);
    EXPECT_STREQ(p.GetBaseModel(), "kept.x");
    EXPECT_FLOAT_EQ(p.GetBaseScale(), 1.0f);
    // With no shape named, the board gets a rectangle.
    EXPECT_NE(dynamic_cast<FRectHolder*>(p.GetFormHolder()), nullptr);
}

TEST(FModelParams, JunkValuesLoadAsNumbersOrDefaultsAndAnUnknownShapeIsARectangle)
{
    FModelParams p = LoadBoard("junk.brd");
    EXPECT_EQ(p.width, 1);  // "abc" is 0, kept to 1
    EXPECT_EQ(p.height, 12); // "12cubes" starts with 12
    EXPECT_EQ(p.colors, 1); // "++2" is no number
    EXPECT_EQ(p.startHeight, 3);
    // Values that no float holds would poison the board's arithmetic.
    EXPECT_EQ(p.GetRotationX(), 0.0f);
    EXPECT_EQ(p.GetRotationY(), 0.0f);
    EXPECT_EQ(p.GetBaseScale(), 0.0f);
    EXPECT_EQ(p.GetCubeJumpModif(), 0.0f);
    EXPECT_EQ(p.lampaAlpha, 0.0f);
    EXPECT_FALSE(p.IsFixed()); // "yes" is no boolean
    EXPECT_TRUE(p.rotateLampa);
    ASSERT_NE(dynamic_cast<FRectHolder*>(p.GetFormHolder()), nullptr);
    // An unknown shape name also gives a rectangle, so fitting keeps the clamped width of 1.
    p.FitToFormHolder();
    EXPECT_EQ(p.width, 1);
}

TEST(FModelParams, LoadReplacesTheShapeAndCopiesCloneIt)
{
    FModelParams p = LoadBoard("full.brd");
    FFormHolderBase* first = p.GetFormHolder();
    FModelParams copy;
    // Assignment gives the copy its own shape holder with the same name instead of sharing the
    // pointer.
    copy = p;
    ASSERT_NE(copy.GetFormHolder(), nullptr);
    EXPECT_NE(copy.GetFormHolder(), first);
    EXPECT_EQ(copy.GetFormHolder()->GetName(), "Cross");

    FIniFile rect;
    // Loading an empty ini replaces this board's shape with a rectangle; the copy keeps its Cross,
    // so the two never shared the holder.
    p.Load(rect);
    EXPECT_NE(dynamic_cast<FRectHolder*>(p.GetFormHolder()), nullptr);
    EXPECT_EQ(copy.GetFormHolder()->GetName(), "Cross");
}

// ---- Level files ----

TEST(FLevelSettings, ConstructorValues)
{
    // A fresh object already holds one default board of width 5 and height 10; indexes outside 0
    // to count - 1, including -1, give nullptr, and with no tasks there is no current task.
    FLevelSettings s;
    EXPECT_FLOAT_EQ(s.GetCameraZ(), -200.0f);
    EXPECT_FLOAT_EQ(s.GetCameraRotationX(), 20.0f);
    EXPECT_EQ(s.GetMinScoreFx(), 100);
    EXPECT_EQ(s.GetScoreLimit(), 500);
    EXPECT_EQ(s.GetLinesPerMiss(), -1);
    EXPECT_FLOAT_EQ(s.GetXcomboDropDawn(), -1.0f);
    EXPECT_FLOAT_EQ(s.GetTime(), 60.0f);
    EXPECT_FLOAT_EQ(s.GetDeathTime(), 5.0f);
    EXPECT_TRUE(s.IsPerfectsEnabled());
    EXPECT_FALSE(s.IsCompleteInTime());
    EXPECT_STREQ(s.GetBackground(), "");
    EXPECT_TRUE(s.GetTasks().empty());
    ASSERT_EQ(s.GetModelCount(), 1);
    EXPECT_EQ(s.GetModel(0)->width, 5);
    EXPECT_EQ(s.GetModel(0)->height, 10);
    EXPECT_EQ(s.GetModel(1), nullptr);
    EXPECT_EQ(s.GetModel(-1), nullptr);
    EXPECT_EQ(s.GetModelOffset(1), nullptr);
    EXPECT_EQ(s.GetCurrentTask(), nullptr);
    EXPECT_FALSE(s.IsCurrentTaskDone());
}

TEST(FLevelSettings, LoadReadsTheLevelKeysAndItsBoard)
{
    FLevelSettings s;
    ASSERT_TRUE(s.Load(Level("one_board").c_str()));
    EXPECT_FLOAT_EQ(s.GetCameraZ(), -350.5f);
    EXPECT_FLOAT_EQ(s.GetCameraRotationX(), 35.0f);
    EXPECT_EQ(s.GetMinScoreFx(), 150);
    EXPECT_EQ(s.GetScoreLimit(), 900);
    EXPECT_EQ(s.GetLinesPerMiss(), 2);
    EXPECT_FLOAT_EQ(s.GetXcomboDropDawn(), 0.5f);
    EXPECT_FLOAT_EQ(s.GetTime(), 90.0f);
    EXPECT_FLOAT_EQ(s.GetDeathTime(), 3.5f);
    EXPECT_FLOAT_EQ(s.GetSpeedIncFreq(), 2.0f);
    EXPECT_FLOAT_EQ(s.GetGrowthSpeedInc(), 0.1f);
    EXPECT_FLOAT_EQ(s.GetGravitySpeedInc(), 0.2f);
    EXPECT_FLOAT_EQ(s.GetRotationSpeedInc(), 0.3f);
    EXPECT_FALSE(s.IsPerfectsEnabled());
    EXPECT_TRUE(s.IsCompleteInTime());
    EXPECT_STREQ(s.GetBackground(), "forest");
    ASSERT_EQ(s.GetModelCount(), 1);
    EXPECT_EQ(s.GetModel(0)->width, 8);
    EXPECT_EQ(s.GetModel(0)->colors, 4);

    // A second file keeps the "unchanged" values and resets the others.
    ASSERT_TRUE(s.Load(Level("no_models").c_str()));
    EXPECT_FLOAT_EQ(s.GetCameraZ(), -350.5f);
    EXPECT_TRUE(s.IsCompleteInTime());
    EXPECT_FLOAT_EQ(s.GetTime(), 45.0f);
    // The speed factors that the second file leaves out come back as 1 for the frequency and 0 for
    // the increases.
    EXPECT_FLOAT_EQ(s.GetSpeedIncFreq(), 1.0f);
    EXPECT_FLOAT_EQ(s.GetGrowthSpeedInc(), 0.0f);
    EXPECT_STREQ(s.GetBackground(), "");
}

TEST(FLevelSettings, AMissingLevelFileReportsFalseAndLeavesTheResetSettings)
{
    // A failed load still resets: the task list empties and the board edited to width 9 is back to
    // width 5, while the time set by SetTime stays at 33.
    FLevelSettings s;
    ASSERT_TRUE(s.Load(Level("tasks").c_str()));
    s.GetModel(0)->width = 9;
    s.SetTime(33.0f);
    EXPECT_FALSE(s.Load(Level("no_such_level").c_str()));
    EXPECT_TRUE(s.GetTasks().empty());
    ASSERT_EQ(s.GetModelCount(), 1);
    EXPECT_EQ(s.GetModel(0)->width, 5);
    EXPECT_FLOAT_EQ(s.GetTime(), 33.0f);
}

TEST(FLevelSettings, ALevelWithoutBoardsKeepsOneDefaultBoard)
{
    FLevelSettings s;
    ASSERT_TRUE(s.Load(Level("no_models").c_str()));
    ASSERT_EQ(s.GetModelCount(), 1);
    EXPECT_EQ(s.GetModel(0)->width, 5);
    EXPECT_EQ(s.GetModel(0)->height, 10);
    // Thresholds from that board: 250 cells with the default record.
    EXPECT_EQ(s.GetHugeGroup(), 165);
    // 66 % of 250 is 165, and 33 % is 82.5, which comes out as 82.
    EXPECT_EQ(s.GetBigGroup(), 82);
}

TEST(FLevelSettings, BoardsTakeTheirOffsetsAndAMissingBoardFileIsOneCell)
{
    FLevelSettings s;
    // Offsets are read per board from the level file, fractions included.
    ASSERT_TRUE(s.Load(Level("two_boards").c_str()));
    ASSERT_EQ(s.GetModelCount(), 2);
    EXPECT_FLOAT_EQ(s.GetModelOffset(0)->x, -60.5f);
    EXPECT_FLOAT_EQ(s.GetModelOffset(0)->y, 0.0f);
    EXPECT_FLOAT_EQ(s.GetModelOffset(0)->z, 4.0f);
    EXPECT_FLOAT_EQ(s.GetModelOffset(1)->x, 60.5f);
    EXPECT_FLOAT_EQ(s.GetModelOffset(1)->y, 1.5f);
    EXPECT_EQ(s.GetModel(1)->colors, 2);

    // A board file that cannot be read leaves that board at one cell, 1 by 1 by 1 with one colour,
    // without failing the level load or touching board 0.
    ASSERT_TRUE(s.Load(Level("missing_board").c_str()));
    ASSERT_EQ(s.GetModelCount(), 2);
    EXPECT_EQ(s.GetModel(0)->width, 5);
    const FModelParams* missing = s.GetModel(1);
    EXPECT_EQ(missing->width, 1);
    EXPECT_EQ(missing->height, 1);
    EXPECT_EQ(missing->depth, 1);
    EXPECT_EQ(missing->colors, 1);
}

TEST(FLevelSettings, JunkLevelFilesLoadWithoutHarm)
{
    FLevelSettings s;
    ASSERT_TRUE(s.Load(Level("junk").c_str()));
    EXPECT_EQ(s.GetCameraZ(), 0.0f);
    EXPECT_EQ(s.GetCameraRotationX(), 0.0f);
    EXPECT_EQ(s.GetTime(), 0.0f);
    EXPECT_EQ(s.GetMinScoreFx(), 0);
    EXPECT_TRUE(s.IsPerfectsEnabled());
    // Counts far beyond any level are cut short instead of exhausting the memory.
    EXPECT_LE(s.GetTasks().size(), 100u);
    EXPECT_LE(s.GetModelCount(), 100);
    EXPECT_GE(s.GetModelCount(), 2);
    EXPECT_EQ(s.GetModel(0)->height, 12);
    EXPECT_EQ(s.GetModel(1)->width, 1); // a folder is no board file
    // "xyz" is 0: given, so nothing is derived but the big group from it.
    EXPECT_EQ(s.GetHugeGroup(), 0);
    EXPECT_EQ(s.GetBigGroup(), 0);

    // Not an ini file at all: read, with nothing in it.
    ASSERT_TRUE(s.Load(Level("garbage").c_str()));
    // The unreadable file gives the reset state: one board and no tasks.
    EXPECT_EQ(s.GetModelCount(), 1);
    EXPECT_TRUE(s.GetTasks().empty());
}

TEST(FLevelSettings, RowsForMissesAreHeldToTheTallestBoardWithALineInTheLog)
{
    // rows.lvl is written into the scratch folder, and gamelog.log is read back from it to look
    // for the clamping line.
    ScratchFolder scratch;
    CKEMLog log;
    log.Init(1);
    const struct {
        const char* value;
        int32_t rows;
    } cases[] = {{"2147483647", 50}, {"51", 50}, {"50", 50}, {"0", 0}, {"-1", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ScratchFolder::Write("rows.lvl", std::string("[level]\nmodel_count=1\nlines_per_miss=") + c.value + "\n");
        FLevelSettings s;
        ASSERT_TRUE(s.Load("rows"));
        EXPECT_EQ(s.GetLinesPerMiss(), c.rows);
        // A log line naming the file, the key and the raw text is expected exactly when the stored
        // value differs from the written one: 51 gives 50 and a line, 50 gives 50 and none.
        const bool logged = ScratchFolder::Read("gamelog.log").find(std::string("rows.lvl lines_per_miss: ") + c.value) !=
                            std::string::npos;
        EXPECT_EQ(logged, c.rows != std::atoi(c.value));
    }
}

// ---- Group thresholds ----

TEST(FLevelSettings, GroupThresholds)
{
    struct Case { const char* level; int32_t huge; int32_t big; };
    // For one_board, 768 × 0.66 = 506.88 and 768 × 0.33 = 253.44, which come out as 506 and 253;
    // both_groups takes both values as written.
    const Case cases[] = {
        // 768 cells, four colours, the default record (66 % and 33 %).
        {"one_board", 506, 253},
        // From "huge_group" alone through the single-precision factors.
        {"huge_only", 35, 23},
        {"both_groups", 100, 50},
        // "big_group" alone is not used.
        {"big_only", 506, 253},
    };
    for (const Case& c : cases) {
        FLevelSettings s;
        ASSERT_TRUE(s.Load(Level(c.level).c_str())) << c.level;
        EXPECT_EQ(s.GetHugeGroup(), c.huge) << c.level;
        EXPECT_EQ(s.GetBigGroup(), c.big) << c.level;
    }
}

TEST(FLevelSettings, ThresholdsComeFromTheRecordOfTheFewestColours)
{
    ScratchFolder scratch;
    // Records for two, three and four colours; the four-colour one holds cube counts, since its
    // percents is false.
    ScratchFolder::Write("groups.ini",
                         "[color2]\nhuge=40\nbig=10\n"
                         "[color3]\nhuge=90\nbig=80\n"
                         "[color4]\nhuge=30\nbig=12\npercents=false\n");
    // The application reads groups.ini from the scratch folder through LoadColorGroups, and its
    // records are then passed to each Load.
    Brevant app(nullptr);
    app.LoadColorGroups();
    const std::string levels = std::string(QUILLMERE_SOURCE_DIR) + "/tests/data/levels/";
    ScratchFolder::Write("pair.lvl",
                         "[level]\nmodel_count=2\n"
                         "[model0]\nmodel_file=" + levels + "b5x10x5c3.brd\n"
                         "[model1]\nmodel_file=" + levels + "b5x10x5c2.brd\n");
    ScratchFolder::Write("counts.lvl",
                         "[level]\nmodel_count=1\n[model0]\nmodel_file=" + levels + "b8x12x8c4.brd\n");

    FLevelSettings s;
    // Two colours decide; the volume is the first board's 250 cells.
    ASSERT_TRUE(s.Load("pair", app.GetColorGroups()));
    // The two-colour record takes 40 % and 10 % of 250: 100 and 25.
    EXPECT_EQ(s.GetHugeGroup(), 100);
    EXPECT_EQ(s.GetBigGroup(), 25);
    // A record of cube counts is used as it stands.
    ASSERT_TRUE(s.Load("counts", app.GetColorGroups()));
    EXPECT_EQ(s.GetHugeGroup(), 30);
    EXPECT_EQ(s.GetBigGroup(), 12);
}

TEST(ColorGroups, MissingKeysAndFilesGiveTheDefaults)
{
    ScratchFolder scratch;
    // Sections are numbered by colour count, so color1 fills records[0] and color6 fills
    // records[5]; a key left out takes its default of huge 66, big 33 and percents 1, and FALSE in
    // capitals still reads as 0.
    ScratchFolder::Write("groups.ini", "[color1]\nhuge=90\n[color6]\nbig=4\npercents=FALSE\n");
    FColorGroup records[6];
    LoadColorGroups("groups.ini", records);
    EXPECT_EQ(records[0].huge, 90);
    EXPECT_EQ(records[0].big, 33);
    EXPECT_EQ(records[0].percents, 1);
    EXPECT_EQ(records[5].huge, 66);
    EXPECT_EQ(records[5].big, 4);
    EXPECT_EQ(records[5].percents, 0);
    EXPECT_EQ(records[2].huge, 66);

    // A missing file sets every record back to the defaults, overwriting the values loaded above.
    LoadColorGroups("none.ini", records);
    for (const FColorGroup& r : records) {
        EXPECT_EQ(r.huge, 66);
        EXPECT_EQ(r.big, 33);
        EXPECT_EQ(r.percents, 1);
    }

    Brevant app(nullptr);
    EXPECT_EQ(ColorGroupFor(app.GetColorGroups(), 0).huge, 66); // kept to 1..6
    EXPECT_EQ(ColorGroupFor(app.GetColorGroups(), 9).huge, 66);
}

// ---- Tasks ----

TEST(FLevelSettings, TasksAreReadInOrder)
{
    FLevelSettings s;
    ASSERT_TRUE(s.Load(Level("tasks").c_str()));
    std::vector<FTaskBase*>& tasks = s.GetTasks();
    // task1 has no "task_type" (a time task); task2's type 12 names no kind and is skipped.
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks[0]->GetType(), 2);
    EXPECT_EQ(tasks[1]->GetType(), 0);
    EXPECT_EQ(tasks[2]->GetType(), 5);

    // The scores task found is tasks[0], the type 2 task, and its index 0 is written through the
    // pointer.
    int32_t index = -1;
    EXPECT_EQ(s.FindScoresTask(&index), tasks[0]);
    EXPECT_EQ(index, 0);

    s.SetCurrentTask(2);
    EXPECT_EQ(s.GetCurrentTask(), tasks[2]);
    EXPECT_FALSE(s.IsCurrentTaskDone());
    tasks[2]->MarkDone();
    EXPECT_TRUE(s.IsCurrentTaskDone());
    // PrepareTry clears the done state of the current task for a new attempt.
    s.PrepareTry();
    EXPECT_FALSE(s.IsCurrentTaskDone());
    // An index past the end or below 0 leaves no current task.
    s.SetCurrentTask(3);
    EXPECT_EQ(s.GetCurrentTask(), nullptr);
    s.SetCurrentTask(-1);
    EXPECT_EQ(s.GetCurrentTask(), nullptr);
    s.UpdateCurrentTask(1.0f, nullptr); // nothing to update

    ASSERT_TRUE(s.Load(Level("no_tasks").c_str()));
    EXPECT_TRUE(s.GetTasks().empty());
    // With no tasks, the search returns nullptr and still writes 0 to the index; a null index
    // pointer is accepted.
    index = -1;
    EXPECT_EQ(s.FindScoresTask(&index), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(s.FindScoresTask(nullptr), nullptr);
}

TEST(FLevelSettings, AssignMakesAnIndependentCopy)
{
    // The source differs from the copy's earlier file in time, board count, an offset and a
    // board's colours, so each copied field can be seen.
    FLevelSettings source;
    ASSERT_TRUE(source.Load(Level("tasks").c_str()));
    source.SetCurrentTask(1);
    source.SetTime(75.0f);
    source.SetModelCount(2);
    source.GetModelOffset(1)->x = 33.0f;
    source.GetModel(1)->colors = 6;

    FLevelSettings copy;
    ASSERT_TRUE(copy.Load(Level("one_board").c_str()));
    copy.SetCurrentTask(2);
    copy.Assign(source);

    EXPECT_FLOAT_EQ(copy.GetTime(), 75.0f);
    EXPECT_EQ(copy.GetHugeGroup(), source.GetHugeGroup());
    EXPECT_EQ(copy.GetBigGroup(), source.GetBigGroup());
    EXPECT_FLOAT_EQ(copy.GetCameraZ(), source.GetCameraZ());
    EXPECT_EQ(copy.IsCompleteInTime(), source.IsCompleteInTime());
    EXPECT_STREQ(copy.GetBackground(), source.GetBackground());
    ASSERT_EQ(copy.GetModelCount(), 2);
    EXPECT_FLOAT_EQ(copy.GetModelOffset(1)->x, 33.0f);
    EXPECT_EQ(copy.GetModel(1)->colors, 6);
    // currentTask is not copied.
    EXPECT_EQ(copy.GetCurrentTask(), copy.GetTasks()[2]);

    ASSERT_EQ(copy.GetTasks().size(), source.GetTasks().size());
    for (size_t i = 0; i < copy.GetTasks().size(); ++i) {
        EXPECT_NE(copy.GetTasks()[i], source.GetTasks()[i]);
        EXPECT_EQ(copy.GetTasks()[i]->GetType(), source.GetTasks()[i]->GetType());
    }
    // Changing the copy's first task, board 0 and an offset must leave the source as it was, which
    // shows that tasks, boards and offsets are separate objects.
    FTaskBase* copied = copy.GetTasks()[0];
    FTaskBase* original = source.GetTasks()[0];
    const int32_t before = original->GetTarget();
    int32_t target = before + 1234;
    copied->SetTarget(&target);
    copied->MarkDone();
    copy.GetModel(0)->width = 44;
    copy.GetModelOffset(1)->x = -1.0f;
    EXPECT_EQ(original->GetTarget(), before);
    EXPECT_FALSE(original->IsDone());
    EXPECT_NE(source.GetModel(0)->width, 44);
    EXPECT_FLOAT_EQ(source.GetModelOffset(1)->x, 33.0f);

    copy.Assign(copy); // harmless
    EXPECT_EQ(copy.GetTasks().size(), 3u);
}

// ---- Boards of a level ----

TEST(FLevelSettings, SetModelCountKeepsExistingBoards)
{
    FLevelSettings s;
    // Growing to three keeps board 0's width 7 and adds default boards of width 5 at offset 0; a
    // negative count gives none, ArrangeModels then has nothing to place, and Reset brings back
    // one default board.
    s.GetModel(0)->width = 7;
    s.SetModelCount(3);
    ASSERT_EQ(s.GetModelCount(), 3);
    EXPECT_EQ(s.GetModel(0)->width, 7);
    EXPECT_EQ(s.GetModel(2)->width, 5);
    EXPECT_FLOAT_EQ(s.GetModelOffset(2)->x, 0.0f);
    s.SetModelCount(-4);
    EXPECT_EQ(s.GetModelCount(), 0);
    s.ArrangeModels(); // nothing to place
    s.Reset();
    ASSERT_EQ(s.GetModelCount(), 1);
    EXPECT_EQ(s.GetModel(0)->width, 5);
}

TEST(FLevelSettings, ArrangeModelsPlacesBoardsSideBySideCentred)
{
    FLevelSettings s;
    s.SetModelCount(2);
    for (int i = 0; i < 2; ++i) {
        s.GetModel(i)->width = 5;
        s.GetModel(i)->depth = 5;
        // Offsets start at 9, so the test shows that ArrangeModels sets x and puts y and z back to
        // 0.
        s.GetModelOffset(i)->Set(9.0f, 9.0f, 9.0f);
    }
    s.ArrangeModels();
    // Radius 0.5 x 13 x sqrt(50) = 45.96 each: 104.92 apart.
    EXPECT_NEAR(s.GetModelOffset(0)->x, -52.46f, 0.01f);
    EXPECT_NEAR(s.GetModelOffset(1)->x, 52.46f, 0.01f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(s.GetModelOffset(i)->y, 0.0f);
        EXPECT_FLOAT_EQ(s.GetModelOffset(i)->z, 0.0f);
    }

    // One board sits at the centre; boards of different sizes keep a gap of one cell.
    s.SetModelCount(1);
    // A single board is placed at x = 0.
    s.ArrangeModels();
    EXPECT_FLOAT_EQ(s.GetModelOffset(0)->x, 0.0f);
    s.SetModelCount(2);
    s.GetModel(0)->width = 3;
    s.GetModel(0)->depth = 4; // radius 32.5
    s.GetModel(1)->width = 6;
    s.GetModel(1)->depth = 8; // radius 65
    s.ArrangeModels();
    // The spacing is the two radii plus one 13-unit cell, 32.5 + 65 + 13 = 110.5, and the pair is
    // centred on the midpoint of the two centres, so board 0 sits at -55.25.
    EXPECT_NEAR(s.GetModelOffset(1)->x - s.GetModelOffset(0)->x, 110.5f, 0.001f);
    EXPECT_NEAR(s.GetModelOffset(0)->x, -55.25f, 0.001f);
}

TEST(FLevelSettings, ArrangeModelsLinesUpThreeBoardsWithoutOverlap)
{
    FLevelSettings s;
    s.SetModelCount(3);
    for (int i = 0; i < 3; ++i) {
        s.GetModel(i)->width = 5;
        s.GetModel(i)->depth = 5;
    }
    s.ArrangeModels();
    // Three equal boards are spaced 45.96 + 45.96 + 13 = 104.92 apart, with the middle one at the
    // centre.
    EXPECT_NEAR(s.GetModelOffset(0)->x, -104.92f, 0.01f);
    EXPECT_NEAR(s.GetModelOffset(1)->x, 0.0f, 0.01f);
    EXPECT_NEAR(s.GetModelOffset(2)->x, 104.92f, 0.01f);
}
