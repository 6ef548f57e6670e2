// One level: camera, scoring and timing values, the background, the tasks and
// the boards, each board with its parameters and its place. Read from a level
// file (name + ".lvl") that names a board file per board. Every quest level
// owns one; the application owns one more, the level about to start or
// running, filled by copying (Assign) or by the arcade set-up.
#pragma once

#include "core/CKEMVector.h"
#include "game/FModelParams.h"

#include <cstdint>
#include <string>
#include <vector>

class FLevel;
class FTaskBase;

// A record of "groups.ini": the big and huge group thresholds for a number of
// colours, as percentages of the board's cells or as cube counts.
struct FColorGroup {
    int32_t huge = 66;
    int32_t big = 33;
    int32_t percents = 1;
};

// Reads the six records (sections "color1" to "color6") of a "groups.ini";
// missing keys, or a missing file, give the defaults.
void LoadColorGroups(const char* path, FColorGroup records[6]);
// The record of the six for a number of colours, kept to 1..6.
const FColorGroup& ColorGroupFor(const FColorGroup records[6], int32_t colours);

// One board of a level and its offset from the level's centre (world units).
struct FModelEntry {
    FModelParams params;
    CKEMVector3 offset{0.0f, 0.0f, 0.0f};
};

class FLevelSettings {
public:
    // Rows a board grows for missed clicks at one time, at most: no board is
    // taller, so more could add nothing but time.
    static constexpr int32_t kMaxLinesPerMiss = FModelParams::kMaxSide;
    // value kept to kMaxLinesPerMiss; when it was more, *why receives the
    // line for the log, naming source (where the value came from).
    static int32_t CapLinesPerMiss(int32_t value, const char* source, std::string* why);

    FLevelSettings();
    ~FLevelSettings();
    // Tasks are owned: copies go through Assign, which clones them.
    FLevelSettings(const FLevelSettings&) = delete;
    FLevelSettings& operator=(const FLevelSettings&) = delete;

    // Reads name + ".lvl" and the board files it names. False when the level
    // file cannot be read, or its boards together hold too many cells (logged);
    // the settings are then reset (no task, one default board). groups are
    // the six records of "groups.ini" that give a level without "huge_group"
    // its thresholds; null gives the records' defaults.
    bool Load(const char* name, const FColorGroup* groups = nullptr);
    // No tasks and one board of constructor values; the other values stay.
    void Reset();
    // A copy with its own boards and clones of the tasks; currentTask stays.
    void Assign(const FLevelSettings& other);
    // Every value but the tasks and boards (camera, scoring, timing, thresholds, background) back
    // to the constructor's: a level built by hand keeps nothing of the level played before it.
    void ResetValues();
    // The big and huge thresholds of the boards as they are now, from the colour-group records,
    // as a level file without "huge_group" gets them; null gives the records' defaults.
    void TakeGroupThresholds(const FColorGroup* groups);

    // n boards (a negative n counts as 0): existing ones stay, new ones get
    // the constructor values.
    void SetModelCount(int32_t n);
    // Side by side, centred on the origin (the arcade set-up's two boards).
    void ArrangeModels();
    int32_t GetModelCount() const { return static_cast<int32_t>(boards.size()); }
    FModelParams* GetModel(int32_t i);
    CKEMVector3* GetModelOffset(int32_t i);

    void ClearTasks();
    // Resets every task at the start of an attempt.
    void PrepareTry();
    std::vector<FTaskBase*>& GetTasks() { return tasks; }
    const std::vector<FTaskBase*>& GetTasks() const { return tasks; }
    void SetCurrentTask(int32_t index) { currentTask = index; }
    // Null when currentTask lies outside the list.
    FTaskBase* GetCurrentTask() const;
    // One fixed step of the current task in the running level.
    void UpdateCurrentTask(float dt, FLevel* level);
    bool IsCurrentTaskDone() const;
    // The first scores task (type 2) or null; index gets the number of tasks
    // before it (all of them when there is none).
    FTaskBase* FindScoresTask(int32_t* index) const;

    float GetTime() const { return time; }
    void SetTime(float seconds) { time = seconds; }
    int32_t GetHugeGroup() const { return hugeGroup; }
    int32_t GetBigGroup() const { return bigGroup; }
    bool IsCompleteInTime() const { return completeInTime; }
    const char* GetBackground() const { return background.c_str(); }
    void SetBackground(const char* name) { background = name ? name : ""; }
    float GetCameraZ() const { return cameraZ; }
    void SetCameraZ(float z) { cameraZ = z; }
    float GetCameraRotationX() const { return cameraRotationX; }
    void SetCameraRotationX(float degrees) { cameraRotationX = degrees; }
    float GetXcomboDropDawn() const { return xcomboDropDawn; }
    int32_t GetLinesPerMiss() const { return linesPerMiss; }
    int32_t GetMinScoreFx() const { return minScoreFx; }
    bool IsPerfectsEnabled() const { return perfectsEnabled; }
    // Read by the board.
    int32_t GetScoreLimit() const { return scoreLimit; }
    float GetDeathTime() const { return deathTime; }
    float GetSpeedIncFreq() const { return speedIncFreq; }
    float GetGrowthSpeedInc() const { return growthSpeedInc; }
    float GetGravitySpeedInc() const { return gravitySpeedInc; }
    float GetRotationSpeedInc() const { return rotationSpeedInc; }

private:
    void DeriveGroupThresholds(const FColorGroup* groups);
    void CopyValues(const FLevelSettings& other);

    float cameraZ = -200.0f;
    float cameraRotationX = 20.0f;
    int32_t minScoreFx = 100;
    int32_t scoreLimit = 500;
    int32_t linesPerMiss = -1;      // -1: the "config.ini" setting
    float xcomboDropDawn = -1.0f;   // -1: the "config.ini" setting
    float time = 60.0f;
    int32_t hugeGroup = -1;
    int32_t bigGroup = -1;
    float deathTime = 5.0f;
    float speedIncFreq = 1.0f;
    float growthSpeedInc = 0.0f;
    float gravitySpeedInc = 0.0f;
    float rotationSpeedInc = 0.0f;
    bool perfectsEnabled = true;
    bool completeInTime = false;
    std::string background;
    int32_t currentTask = 0;
    std::vector<FTaskBase*> tasks;
    std::vector<FModelEntry> boards;
};
