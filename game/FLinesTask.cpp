#include "game/FLinesTask.h"

#include "game/FColors.h"
#include "game/FStatistics.h"

namespace {

const FTargetTask::Kind kLines = {
    "task_lines", "lines", false, FTargetTask::NO_COLOUR_KEY, "task_lines_p", "task_lines_p", false,
    "task_best_lines_p", true, "task_rem_lines_p", true, "task_lines", 10, 10, 500,
};

} // namespace

FLinesTask::FLinesTask()
    : FCountTask(FTASK_LINES, FCOLOR_ANY, 50, kLines)
{
    font = LoadFont("newf_cubes_r.fnt");
}

int32_t FLinesTask::Counted(const FStatistics& stats) const
{
    return stats.GetLines();
}
