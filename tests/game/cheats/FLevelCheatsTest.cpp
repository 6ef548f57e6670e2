// The developer program's running level: its keys and the wheel zoom.
#include "tests/game/LevelTestSupport.h"

#include "tests/support/ScratchFolder.h"
#include "game/FTaskFactory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The fixture has one quiet 3 by 8 by 3 board with tasks of types 0 and 2, and the second task is
// current. The camera is tilted 20 degrees at z -200. Two colour-0 cubes sit side by side at
// (0,0,1) and (1,0,1), and play runs past the countdown.
struct CheatsTest : LevelTest {
    void SetUp() override
    {
        UseQuietBoards(1, 3, 8, 3);
        for (int32_t type : {0, 2})
            settings.GetTasks().push_back(CreateTask(type));
        settings.SetCurrentTask(1);
        settings.SetCameraRotationX(20.0f);
        settings.SetCameraZ(-200.0f);
        Start();
        Put(0, 1, 0, 1, 0);
        Put(0, 0, 0, 1, 0);
        PlayUntilIdle();
    }
};

} // namespace

TEST_F(CheatsTest, PageKeysTiltTheCameraAndTheWheelMovesIt)
{
    // Each page key moves the tilt by 10 degrees: one up gives 20 to 30, two down give 30 to 10.
    Key(0xC9);
    EXPECT_FLOAT_EQ(settings.GetCameraRotationX(), 30.0f);
    Key(0xD1);
    Key(0xD1);
    EXPECT_FLOAT_EQ(settings.GetCameraRotationX(), 10.0f);
    // Two notches take the camera z from -200 to -180, 10 per notch.
    input.wheelDelta = 2.0f;
    Frame();
    input.wheelDelta = 0.0f;
    EXPECT_FLOAT_EQ(settings.GetCameraZ(), -180.0f);
}

TEST_F(CheatsTest, GGrantsAGoodAttemptAndTMarksTheTasksDone)
{
    Key(0x22);
    const FStatistics* stats = level->GetStatistics();
    EXPECT_GE(stats->GetLongestCombo(), 8);
    EXPECT_GE(stats->GetBiggestGroup(), 999);
    EXPECT_EQ(stats->GetPerfects(), 2);
    for (FTaskBase* task : settings.GetTasks())
        EXPECT_TRUE(task->IsDone());

    // A fresh try is prepared before T, so T's tasks are checked after PrepareTry. Perfects
    // staying at 2 shows T leaves the statistics alone.
    settings.PrepareTry();
    Key(0x14);
    for (FTaskBase* task : settings.GetTasks())
        EXPECT_TRUE(task->IsDone());
    EXPECT_EQ(stats->GetPerfects(), 2);
}

TEST_F(CheatsTest, PPausesAndResumesTheBoard)
{
    Key(0x19);
    EXPECT_EQ(level->GetModel()->IsPaused(), 1);
    Key(0x19);
    EXPECT_EQ(level->GetModel()->IsPaused(), 0);
}

TEST_F(CheatsTest, ELogsTheVideoMemoryWhenItTurnsTheDiagnosticsOn)
{
    ScratchFolder scratch;
    CKEMLog log;
    log.Init(1);
    // The first E turns the diagnostics on and the second turns them off. Each press adds one
    // "CREATED MERGED BACK" line, and only the first adds the line ending in " RD".
    Key(0x12);
    Key(0x12);
    log.CloseFile();
    std::ifstream in("gamelog.log");
    int32_t merged = 0, memory = 0;
    for (std::string line; std::getline(in, line);) {
        // Carriage returns are dropped so the " RD" suffix test also matches CRLF lines.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        merged += line.find("CREATED MERGED BACK") != std::string::npos;
        memory += line.size() >= 3 && line.compare(line.size() - 3, 3, " RD") == 0;
    }
    EXPECT_EQ(merged, 2);
    EXPECT_EQ(memory, 1) << "the video memory once, when the diagnostics turn on";
}
