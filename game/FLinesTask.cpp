/*
 * Defines the row-growth task: a count task of any colour whose progress is the row count reported
 * by the game statistics, and whose target moves in steps of 10 within 10..500.
 */
#include "game/FLinesTask.h"

#include "game/FColors.h"
#include "game/FStatistics.h"

namespace {

const FTargetTask::Kind kLines = {
    .title = "task_lines", .targetKey = "lines",
    .targetKeeps = false, .colourKey = FTargetTask::NO_COLOUR_KEY,
    .goal = "task_lines_p", .reached = "task_lines_p", .descriptionAsText = false,
    .best = "task_best_lines_p", .bestAsText = true,
    .remaining = "task_rem_lines_p", .remainingAsText = true,
    .paramName = "task_lines",
    .step = 10, .lo = 10, .hi = 500,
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
