/*
 * Defines the combo task, a count task over any colour with a starting target of 10. Its count is
 * the level statistics' combo count, and all tracking and display come from FCountTask.
 */
#include "game/FCombosTask.h"

#include "game/FColors.h"
#include "game/FStatistics.h"

namespace {

const FTargetTask::Kind kCombos = {
    .title = "task_combo", .targetKey = "combos",
    .targetKeeps = false, .colourKey = FTargetTask::NO_COLOUR_KEY,
    .goal = "task_combo_p", .reached = "task_combo_p", .descriptionAsText = false,
    .best = "task_combo_best_p", .bestAsText = false,
    .remaining = "task_combo_rem_p", .remainingAsText = false,
    .paramName = "task_match_combos",
    .step = 10, .lo = 10, .hi = 500,
};

} // namespace

FCombosTask::FCombosTask()
    : FCountTask(FTASK_COMBOS, FCOLOR_ANY, 10, kCombos)
{
    font = LoadFont("newf_cubes_r.fnt");
}

int32_t FCombosTask::Counted(const FStatistics& stats) const
{
    // Read on each update, and the count task subtracts it from the target.
    return stats.GetCombos();
}
