/*
 * Keeps current, the part of target still missing. It is recomputed on each update from the
 * subclass's Counted statistic and set back to target by Reset.
 */
#include "game/FCountTask.h"

#include "game/FStatistics.h"

#include <algorithm>

FCountTask::FCountTask(int32_t type, int32_t colour, int32_t target, const Kind& kind)
    : FTargetTask(type, colour, target, kind)
    , current(target)
{
}

void FCountTask::Reset()
{
    FTargetTask::Reset();
    current = target;
}

void FCountTask::Update(float dt, FLevel* level)
{
    const FStatistics* stats = StatisticsOf(level);
    (void)dt;
    if (!stats)
        return;
    const int32_t v = Counted(*stats);
    // Widened to 64 bits so that target minus a large count cannot overflow; target 10 with count
    // 12 gives 0 and finishes the task.
    current = int32_t(std::max<int64_t>(0, int64_t(target) - v));
    if (current > 0) {
        progress = Part(v);
    } else {
        progress = 1.0f;
        done = 1;
    }
}

void FCountTask::FormatProgress(std::string* out)
{
    FormatNumber(out, kind->remaining, current, kind->remainingAsText);
}
