/*
 * Defines the perfects task: an FCountTask whose count is the statistics' GetPerfects value,
 * described by a Kind table of text keys with a 1..50 range in steps of 1.
 */
#include "game/FPerfectsTask.h"

#include "game/FColors.h"
#include "game/FStatistics.h"

namespace {

// It has no colour key and targetKeeps is false; the goal and reached texts share one key.
const FTargetTask::Kind kPerfects = {
    .title = "task_perf", .targetKey = "perfects",
    .targetKeeps = false, .colourKey = FTargetTask::NO_COLOUR_KEY,
    .goal = "task_perf_p", .reached = "task_perf_p", .descriptionAsText = false,
    .best = "task_best_perf_p", .bestAsText = true,
    .remaining = "task_rem_perf_p", .remainingAsText = false,
    .paramName = "task_perf",
    .step = 1, .lo = 1, .hi = 50,
};

} // namespace

FPerfectsTask::FPerfectsTask()
    : FCountTask(FTASK_PERFECTS, FCOLOR_ANY, 5, kPerfects)
{
    font = LoadFont("newf_cubes_r.fnt");
}

int32_t FPerfectsTask::Counted(const FStatistics& stats) const
{
    return stats.GetPerfects();
}
