/*
 * Defines the single-group task: its Kind table gives the title, keys, text ids and a parameter
 * range of 10 to 1000 in steps of 10. Counted reports the biggest group removed in the task's
 * colour, taken from the level statistics. Descriptions and progress texts pick a coloured or
 * any-colour string id, and a second id once statistics exist or the task is done.
 */
#include "game/FMatchTask.h"

#include "game/FColors.h"
#include "game/FGameText.h"
#include "game/FStatistics.h"

namespace {

const FTargetTask::Kind kMatch = {
    .title = "task_match", .targetKey = "match",
    .targetKeeps = false, .colourKey = FTargetTask::COLOUR_ANY,
    .goal = "task_cubes_combo_p", .reached = "task_cubes_combo_p2", .descriptionAsText = true,
    .best = "task_best_cubes_combo_p", .bestAsText = true,
    .remaining = nullptr, .remainingAsText = false,
    .paramName = "task_cubes",
    .step = 10, .lo = 10, .hi = 1000,
};

} // namespace

FMatchTask::FMatchTask()
    : FTargetTask(FTASK_MATCH, FCOLOR_ANY, 100, kMatch)
{
    font = LoadFont("newf_cubes_r.fnt");
}

int32_t FMatchTask::Counted(const FStatistics& stats) const
{
    // Only the single biggest group counts, so several smaller groups never add up toward the
    // target.
    return stats.GetBiggestGroupByColor(colour);
}

void FMatchTask::GetDescription(std::string* out, FLevel* level)
{
    const FStatistics* stats = StatisticsOf(level);
    if (colour == FCOLOR_ANY)
        return FTargetTask::GetDescription(out, level);
    // With statistics the _p2 string shows the current value; before a level runs, the plain one
    // is used.
    FormatGameString(out, stats ? "task_cubes_color_combo_p2" : "task_cubes_color_combo_p",
                     NumberText(Shown(stats)).c_str(), GetColorName(colour));
}

void FMatchTask::FormatProgress(std::string* out)
{
    const std::string n = NumberText(target);
    if (colour == FCOLOR_ANY)
        FormatGameString(out, done ? "task_cubes_combo_cmpl_p" : "task_cubes_combo_p", n.c_str());
    else
        FormatGameString(out, done ? "task_cubes_color_combo_cmpl_p" : "task_cubes_color_combo_p", n.c_str(),
                         GetColorName(colour));
}
