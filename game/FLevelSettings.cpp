/*
 * Reads a level file and the board files it names into FLevelSettings, and derives the big and
 * huge group thresholds from the colour-group records when the level file gives none. Load resets
 * first, reads the level values, builds the owned tasks, sizes and fills the boards, refuses
 * oversized levels and finally derives the thresholds. The task list holds raw pointers owned by
 * the settings: ClearTasks deletes them and Assign clones them. ArrangeModels lays the boards out
 * in a row along x.
 */
#include "game/FLevelSettings.h"

#include "game/FFormHolderBase.h"
#include "game/FIniValues.h"
#include "game/FMath.h"
#include "game/FTaskFactory.h"

#include "core/CKEMLog.h"
#include "engine/FIniFile.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Section of the level file that holds the level-wide values.
const char* const kLevel = "level";
// World units per cell, and the gap between boards placed side by side.
constexpr float kCellSize = 13.0f;
// More than any level shows; a damaged count must not exhaust the memory.
constexpr int32_t kMaxTasks = 100;
// Applied to model_count for the same reason as kMaxTasks.
constexpr int32_t kMaxBoards = 100;
// Two boards of the largest size, as the arcade set-up may make.
constexpr int64_t kMaxLevelCells = 2 * 50 * 50 * 50;

// Half the diagonal of the board's footprint in world units; height is ignored. Example: width 4,
// depth 3 gives sqrt(25) = 5, so 0.5 * 13 * 5 = 32.5.
float Radius(const FModelParams& p)
{
    return 0.5f * kCellSize * std::sqrt(static_cast<float>(p.width * p.width + p.depth * p.depth));
}

} // namespace

// The result of ini.Load is not checked: every key is read with the FColorGroup default, so a
// missing file leaves all six records at their defaults.
void LoadColorGroups(const char* path, FColorGroup records[6])
{
    FIniFile ini;
    ini.Load(path);
    for (int i = 0; i < 6; ++i) {
        // i 0..5 maps to sections "color1".."color6".
        std::string section = "color" + std::to_string(i + 1);
        const FColorGroup defaults;
        records[i].huge = ini.GetInt(section.c_str(), "huge", defaults.huge);
        records[i].big = ini.GetInt(section.c_str(), "big", defaults.big);
        records[i].percents = ini.GetBool(section.c_str(), "percents", defaults.percents);
    }
}

const FColorGroup& ColorGroupFor(const FColorGroup records[6], int32_t colours)
{
    // Colour counts outside 1..6 are clamped before indexing: 0 or less picks records[0], 9 picks
    // records[5].
    return records[std::clamp(colours, 1, 6) - 1];
}

// -1 (the "config.ini" sentinel) and any other value up to the cap pass unchanged and leave *why
// untouched, so why is only written when the value is capped.
int32_t FLevelSettings::CapLinesPerMiss(int32_t value, const char* source, std::string* why)
{
    if (value <= kMaxLinesPerMiss)
        return value;
    *why = std::string(source) + ": " + std::to_string(value) + " rows for misses is more than any board holds; " +
           std::to_string(kMaxLinesPerMiss) + " are grown";
    return kMaxLinesPerMiss;
}

// Starts with one board, so boards[0] exists for Reset and the threshold derivation.
FLevelSettings::FLevelSettings() : boards(1) {}

FLevelSettings::~FLevelSettings()
{
    ClearTasks();
}

bool FLevelSettings::Load(const char* name, const FColorGroup* groups)
{
    // Missing keys keep the current value for most fields, because the current value is the
    // default; the four speed values instead fall back to fixed 1 and 0, and the background to "".
    Reset();
    // A null name reads ".lvl".
    std::string path = std::string(name ? name : "") + ".lvl";
    FIniFile ini;
    if (!ini.Load(path.c_str()))
        return false;

    cameraZ = IniFloat(ini, kLevel, "camera_z", cameraZ);
    cameraRotationX = IniFloat(ini, kLevel, "camera_rotation_x", cameraRotationX);
    minScoreFx = ini.GetInt(kLevel, "min_score_fx", minScoreFx);
    scoreLimit = ini.GetInt(kLevel, "score_limit", scoreLimit);
    // capped stays empty unless lines_per_miss was above the cap, so the warning is only printed
    // then, and only when a log exists.
    std::string capped;
    linesPerMiss = CapLinesPerMiss(ini.GetInt(kLevel, "lines_per_miss", linesPerMiss),
                                   (path + " lines_per_miss").c_str(), &capped);
    if (CKEMLog* log = capped.empty() ? nullptr : GetLog())
        log->PrintWarning("%s", capped.c_str());
    xcomboDropDawn = IniFloat(ini, kLevel, "xcombo_drop_dawn", xcomboDropDawn);
    time = IniFloat(ini, kLevel, "time", time);
    deathTime = IniFloat(ini, kLevel, "death_time", deathTime);
    speedIncFreq = IniFloat(ini, kLevel, "speed_inc_freq", 1.0f);
    growthSpeedInc = IniFloat(ini, kLevel, "growth_speed_inc", 0.0f);
    gravitySpeedInc = IniFloat(ini, kLevel, "gravity_speed_inc", 0.0f);
    rotationSpeedInc = IniFloat(ini, kLevel, "rotation_speed_inc", 0.0f);
    perfectsEnabled = ini.GetBool(kLevel, "perfects_enabled", perfectsEnabled) != 0;
    completeInTime = ini.GetBool(kLevel, "complete_in_time", completeInTime) != 0;
    background = ini.GetString(kLevel, "background", "");

    // Only the upper end is clamped; a negative count simply runs no iteration.
    int32_t taskCount = std::min(ini.GetInt(kLevel, "task_count", 0), kMaxTasks);
    for (int32_t i = 0; i < taskCount; ++i) {
        std::string section = "task" + std::to_string(i);
        int32_t type = ini.GetInt(section.c_str(), "task_type", 0);
        // An unknown type is skipped, so later tasks move down one place in the list while keeping
        // their "taskN" section numbers.
        FTaskBase* task = CreateTask(type);
        if (!task) {
            if (CKEMLog* log = GetLog())
                log->PrintWarning("%s: %s has unknown task_type %d, skipped", path.c_str(), section.c_str(), type);
            continue;
        }
        task->Load(section.c_str(), ini);
        tasks.push_back(task);
    }

    // Zero or negative counts take the default-board branch, and the board loop below then runs no
    // iteration.
    int32_t modelCount = std::min(ini.GetInt(kLevel, "model_count", 0), kMaxBoards);
    if (modelCount > 0) {
        // boards[0] was just reset to defaults; the added boards get constructor values.
        SetModelCount(modelCount);
    } else {
        // A level needs a board; it keeps the default one, shaped as a board file without a
        // "holder_type" would be: a board without a shape has no cell and would never end.
        const FRectHolder rectangle;
        boards[0].params.SetFormHolder(&rectangle);
        if (CKEMLog* log = GetLog())
            log->PrintWarning("%s: no model_count, playing one default board", path.c_str());
    }
    for (int32_t i = 0; i < modelCount; ++i) {
        std::string section = "model" + std::to_string(i);
        FModelEntry& entry = boards[i];
        entry.offset.Set(IniFloat(ini, section.c_str(), "model_offset_x", 0.0f),
                         IniFloat(ini, section.c_str(), "model_offset_y", 0.0f),
                         IniFloat(ini, section.c_str(), "model_offset_z", 0.0f));
        FIniFile boardFile;
        boardFile.Load(ini.GetString(section.c_str(), "model_file", ""));
        entry.params.Load(boardFile);
    }
    // Each board is kept to 50 x 50 x 50 cells, but a level of many such boards
    // would take seconds and gigabytes to build; the bundled levels hold a
    // thousand cells at most.
    int64_t cells = 0;
    // The volume is computed in 64 bits. With kMaxLevelCells at 250000, two 50-cube boards pass
    // exactly, and any further cell is refused.
    for (const FModelEntry& entry : boards)
        cells += int64_t(entry.params.width) * entry.params.height * entry.params.depth;
    if (cells > kMaxLevelCells) {
        if (CKEMLog* log = GetLog())
            log->PrintError("%s: the boards hold %lld cells together, more than %lld; the level is refused",
                            path.c_str(), static_cast<long long>(cells), static_cast<long long>(kMaxLevelCells));
        // Frees the tasks already created and drops back to one default board before reporting
        // failure.
        Reset();
        return false;
    }

    // -1 for either key hands the choice to DeriveGroupThresholds.
    hugeGroup = ini.GetInt(kLevel, "huge_group", -1);
    bigGroup = ini.GetInt(kLevel, "big_group", -1);
    DeriveGroupThresholds(groups);
    return true;
}

void FLevelSettings::DeriveGroupThresholds(const FColorGroup* groups)
{
    if (hugeGroup == -1) {
        // Uses the fewest colours over all boards, starting from 6.
        int32_t colours = 6;
        for (const FModelEntry& entry : boards)
            colours = std::min(colours, entry.params.colors);
        const FColorGroup defaults[6];
        const FColorGroup& record = ColorGroupFor(groups ? groups : defaults, colours);
        // Percentages apply to the first board's volume only. Example: 4x4x4 = 64 cells with huge
        // 66 and big 33 gives TruncToInt(42.24) = 42 and TruncToInt(21.12) = 21.
        if (record.percents) {
            const FModelParams& p = boards[0].params;
            double volume = static_cast<double>(p.width) * p.height * p.depth;
            hugeGroup = TruncToInt(volume * record.huge / 100.0);
            bigGroup = TruncToInt(volume * record.big / 100.0);
        } else {
            hugeGroup = record.huge;
            bigGroup = record.big;
        }
    }
    // Runs whenever bigGroup is still -1, either from a file with huge_group but no big_group, or
    // from a record whose big is -1; it also scales hugeGroup itself before big is taken from it.
    if (bigGroup == -1) {
        // The factors are the single-precision constants the thresholds were
        // always made with: 40 gives 35 (not 36) and then 23.
        hugeGroup = TruncToInt(hugeGroup * static_cast<double>(0.9f));
        bigGroup = TruncToInt(hugeGroup * static_cast<double>(0.666666f));
    }
}

void FLevelSettings::Reset()
{
    ClearTasks();
    // resize keeps an existing first board, or creates one if SetModelCount left none, before its
    // parameters go back to defaults.
    boards.resize(1);
    boards[0].params.SetDefaults();
    boards[0].offset.Set(0.0f, 0.0f, 0.0f);
}

void FLevelSettings::Assign(const FLevelSettings& other)
{
    // Without this guard, ClearTasks would delete the very tasks that are about to be cloned.
    if (this == &other)
        return;
    ClearTasks();
    CopyValues(other);
    boards = other.boards;
    for (FTaskBase* task : other.tasks)
        tasks.push_back(task->Clone());
}

void FLevelSettings::ResetValues()
{
    // A temporary built by the constructor supplies the values; its empty task list makes its
    // destructor a no-op.
    CopyValues(FLevelSettings());
}

void FLevelSettings::TakeGroupThresholds(const FColorGroup* groups)
{
    // Forcing -1 sends DeriveGroupThresholds down the records path even if the thresholds were set
    // before.
    hugeGroup = -1;
    bigGroup = -1;
    DeriveGroupThresholds(groups);
}

void FLevelSettings::CopyValues(const FLevelSettings& other)
{
    // currentTask, the tasks and the boards are left out; callers handle those separately.
    cameraZ = other.cameraZ;
    cameraRotationX = other.cameraRotationX;
    minScoreFx = other.minScoreFx;
    scoreLimit = other.scoreLimit;
    linesPerMiss = other.linesPerMiss;
    xcomboDropDawn = other.xcomboDropDawn;
    time = other.time;
    hugeGroup = other.hugeGroup;
    bigGroup = other.bigGroup;
    deathTime = other.deathTime;
    speedIncFreq = other.speedIncFreq;
    growthSpeedInc = other.growthSpeedInc;
    gravitySpeedInc = other.gravitySpeedInc;
    rotationSpeedInc = other.rotationSpeedInc;
    perfectsEnabled = other.perfectsEnabled;
    completeInTime = other.completeInTime;
    background = other.background;
}

void FLevelSettings::SetModelCount(int32_t n)
{
    // Can leave the list empty, after which GetModel and GetModelOffset return null and
    // ArrangeModels does nothing.
    boards.resize(static_cast<size_t>(std::max(n, 0)));
}

void FLevelSettings::ArrangeModels()
{
    if (boards.empty())
        return;
    boards[0].offset.Set(0.0f, 0.0f, 0.0f);
    for (size_t i = 1; i < boards.size(); ++i) {
        // Each board sits past the previous one by both radii plus one cell. Example: two 4x3
        // boards of radius 32.5 give x = 32.5 + 32.5 + 13 = 78.
        float x = boards[i - 1].offset.x + Radius(boards[i].params) + Radius(boards[i - 1].params) + kCellSize;
        boards[i].offset.Set(x, 0.0f, 0.0f);
    }
    // Shifting by half the last offset centres the row; in the example the offsets become -39 and
    // 39.
    float shift = boards.back().offset.x * 0.5f;
    for (FModelEntry& entry : boards)
        entry.offset.x -= shift;
}

FModelParams* FLevelSettings::GetModel(int32_t i)
{
    return i >= 0 && i < GetModelCount() ? &boards[i].params : nullptr;
}

CKEMVector3* FLevelSettings::GetModelOffset(int32_t i)
{
    return i >= 0 && i < GetModelCount() ? &boards[i].offset : nullptr;
}

void FLevelSettings::ClearTasks()
{
    for (FTaskBase* task : tasks)
        delete task;
    tasks.clear();
}

void FLevelSettings::PrepareTry()
{
    for (FTaskBase* task : tasks)
        task->Reset();
}

FTaskBase* FLevelSettings::GetCurrentTask() const
{
    // SetCurrentTask accepts any index, so the range is checked here on each use.
    return currentTask >= 0 && currentTask < static_cast<int32_t>(tasks.size()) ? tasks[currentTask] : nullptr;
}

void FLevelSettings::UpdateCurrentTask(float dt, FLevel* level)
{
    if (FTaskBase* task = GetCurrentTask())
        task->Update(dt, level);
}

bool FLevelSettings::IsCurrentTaskDone() const
{
    FTaskBase* task = GetCurrentTask();
    return task && task->IsDone();
}

FTaskBase* FLevelSettings::FindScoresTask(int32_t* index) const
{
    int32_t i = 0;
    for (FTaskBase* task : tasks) {
        // Type 2 is the scores task.
        if (task->GetType() == 2) {
            if (index)
                *index = i;
            return task;
        }
        ++i;
    }
    // With no scores task, *index ends at the task count.
    if (index)
        *index = i;
    return nullptr;
}
