/*
 * Runs the shared logic of tasks that reach one integer target. Each kind supplies a Kind table of
 * keys and texts, plus a Counted statistic. This class turns that value into progress, best
 * values, descriptions, one arcade parameter and level-file keys. Update, UpdateBest and
 * GetDescription read the statistic from the level on every call, so between steps the task keeps
 * only progress and done.
 */
#include "game/FTargetTask.h"

#include "engine/FIniFile.h"
#include "game/FColors.h"
#include "game/FGameText.h"
#include "game/FStatistics.h"

#include <algorithm>

FTargetTask::FTargetTask(int32_t type, int32_t colour, int32_t target, const Kind& kind)
    : FTaskBase(type, colour)
    , target(target)
    , kind(&kind)
{
}

void FTargetTask::Update(float dt, FLevel* level)
{
    const FStatistics* stats = StatisticsOf(level);
    (void)dt;
    if (!stats)
        return;
    const int32_t v = Counted(*stats);
    // Done once the statistic reaches the target. With target 5 and v 2, progress is 0.4; at v 5,
    // progress is 1 and done is set. With a target of 0, the first step that has statistics
    // already counts as done.
    if (target > v) {
        progress = Part(v);
    } else {
        progress = 1.0f;
        done = 1;
    }
}

void FTargetTask::UpdateBest(int32_t* best, FLevel* level)
{
    const FStatistics* stats = StatisticsOf(level);
    if (best && stats)
        *best = std::max(*best, Counted(*stats));
}

void FTargetTask::SetTarget(const int32_t* value)
{
    if (value)
        target = *value;
}

const char* FTargetTask::GetTitle()
{
    return GetGameString(kind->title);
}

void FTargetTask::GetDescription(std::string* out, FLevel* level)
{
    const FStatistics* stats = StatisticsOf(level);
    // With a running level, the "reached" text shows the attempt's value; without one, the "goal"
    // text shows the target.
    FormatNumber(out, stats ? kind->reached : kind->goal, Shown(stats), kind->descriptionAsText);
}

void FTargetTask::FormatBest(std::string* out, const int32_t* best)
{
    FormatNumber(out, kind->best, best ? *best : 0, kind->bestAsText);
}

bool FTargetTask::GetParam(int32_t index, Param* param)
{
    if (index != 0)
        return false;
    param->name = kind->paramName;
    // The arcade set-up steps target through this pointer, and the base clamps it to lo..hi.
    param->value = &target;
    param->step = kind->step;
    param->lo = kind->lo;
    param->hi = kind->hi;
    return true;
}

void FTargetTask::FormatNumber(std::string* out, const char* key, int32_t n, bool asText)
{
    if (asText)
        FormatGameString(out, key, NumberText(n).c_str());
    else
        FormatGameString(out, key, n);
}

void FTargetTask::Save(const char* section, FIniFile& ini)
{
    FTaskBase::Save(section, ini);
    ini.SetString(section, kind->targetKey, NumberText(target).c_str());
    // The colour is written only for kinds that have a colour key.
    if (kind->colourKey != NO_COLOUR_KEY)
        ini.SetString(section, "color", NumberText(colour).c_str());
}

int32_t FTargetTask::Load(const char* section, FIniFile& ini)
{
    FTaskBase::Load(section, ini);
    if (kind->colourKey != NO_COLOUR_KEY)
        colour = ini.GetInt(section, "color", kind->colourKey == COLOUR_ANY ? FCOLOR_ANY : colour);
    // A missing target key keeps the constructor's target for kinds marked targetKeeps and gives 0
    // for the rest.
    target = ini.GetInt(section, kind->targetKey, kind->targetKeeps ? target : 0);
    return 1;
}
