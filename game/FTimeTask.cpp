/*
 * The time task keeps a float target and an elapsed time summed by Update. The profile's best sits
 * in an int32 slot that holds the bits of a float, and SecondsOf and the memcpy in UpdateBest move
 * between the two without changing the bits. Expiry is noticed only when the progress line is
 * formatted.
 */
#include "game/FTimeTask.h"

#include "engine/FIniFile.h"
#include "game/FColors.h"
#include "game/FGameText.h"
#include "game/FIniValues.h"
#include "game/FMath.h"

#include <algorithm>
#include <cstring>

namespace {

float SecondsOf(int32_t slot)
{
    float seconds;
    // Copies the bits rather than converting the value, so the slot read as an integer is not a
    // count of seconds.
    std::memcpy(&seconds, &slot, sizeof seconds);
    return seconds;
}

} // namespace

FTimeTask::FTimeTask()
    : FTaskBase(FTASK_TIME, FCOLOR_ANY)
{
    font = LoadFont("newf_cubes_r.fnt");
}

void FTimeTask::Reset()
{
    FTaskBase::Reset();
    elapsed = 0.0f;
}

void FTimeTask::Update(float dt, FLevel* level)
{
    (void)level;
    elapsed += dt;
    // With target 120 and 60 seconds elapsed, progress is 0.5; from 120 seconds on, the task is
    // done.
    if (target > elapsed) {
        progress = elapsed / target;
    } else {
        done = 1;
        progress = 1.0f;
    }
}

const char* FTimeTask::GetTitle()
{
    return GetGameString("time");
}

void FTimeTask::GetDescription(std::string* out, FLevel* level)
{
    if (level)
        FormatGameString(out, "task_time_min_p2", TruncToInt(elapsed));
    else
        FormatGameString(out, "task_time_min_p", TruncToInt(target));
}

void FTimeTask::FormatBest(std::string* out, const int32_t* best)
{
    // The best time is truncated to whole seconds and multiplied by 100 before formatting; 73.6
    // seconds gives 7300.
    FormatGameString(out, "task_best_time_p", int32_t(int64_t(TruncToInt(best ? SecondsOf(*best) : 0.0f)) * 100));
}

void FTimeTask::UpdateBest(int32_t* best, FLevel* level)
{
    (void)level;
    if (!best)
        return;
    const float seconds = std::max(SecondsOf(*best), elapsed);
    std::memcpy(best, &seconds, sizeof seconds);
}

void FTimeTask::SetTarget(const int32_t* value)
{
    if (value)
        target = float(*value);
}

int32_t FTimeTask::GetTarget()
{
    return TruncToInt(target);
}

bool FTimeTask::GetParam(int32_t index, Param* param)
{
    if (index != 0)
        return false;
    param->name = "time";
    // Stepping moves the float target in 10-second steps within 10..240.
    param->seconds = &target;
    param->step = 10;
    param->lo = 10;
    param->hi = 240;
    return true;
}

void FTimeTask::Save(const char* section, FIniFile& ini)
{
    FTaskBase::Save(section, ini);
    ini.SetString(section, "time", FormatText("%f", target).c_str());
}

int32_t FTimeTask::Load(const char* section, FIniFile& ini)
{
    FTaskBase::Load(section, ini);
    // A missing "time" key gives 0 rather than the 120 set by the constructor, and such a task is
    // done on its first step.
    target = IniFloat(ini, section, "time", 0.0f);
    return 1;
}

void FTimeTask::FormatProgress(std::string* out)
{
    // Only whole elapsed seconds count. With target 120, elapsed 120.9 leaves 0 and is not
    // expired; elapsed 121.0 leaves -1, which marks the task expired and shows 0.
    const float left = target - float(TruncToInt(elapsed));
    if (left < 0.0f)
        expired = 1;
    FormatGameString(out, "task_rem_time_p", NumberText(left < 0.0f ? 0 : TruncToInt(left)).c_str());
}
