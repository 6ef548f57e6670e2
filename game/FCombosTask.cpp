#include "game/FCombosTask.h"

#include "game/FColors.h"
#include "game/FStatistics.h"

namespace {

const FTargetTask::Kind kCombos = {
    "task_combo", "combos", false, FTargetTask::NO_COLOUR_KEY, "task_combo_p", "task_combo_p", false,
    "task_combo_best_p", false, "task_combo_rem_p", false, "task_match_combos", 10, 10, 500,
};

} // namespace

FCombosTask::FCombosTask()
    : FCountTask(FTASK_COMBOS, FCOLOR_ANY, 10, kCombos)
{
    font = LoadFont("newf_cubes_r.fnt");
}

int32_t FCombosTask::Counted(const FStatistics& stats) const
{
    return stats.GetCombos();
}
