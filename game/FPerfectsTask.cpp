#include "game/FPerfectsTask.h"

#include "game/FColors.h"
#include "game/FStatistics.h"

namespace {

const FTargetTask::Kind kPerfects = {
    "task_perf", "perfects", false, FTargetTask::NO_COLOUR_KEY, "task_perf_p", "task_perf_p", false,
    "task_best_perf_p", true, "task_rem_perf_p", false, "task_perf", 1, 1, 50,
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
