/*
 * The long-combo kind uses the shared target logic, with the longest combo of the task's colour as
 * its statistic. A specific colour swaps in texts that also name the colour; FCOLOR_ANY uses the
 * Kind table's texts.
 */
#include "game/FXComboTask.h"

#include "game/FColors.h"
#include "game/FGameText.h"
#include "game/FStatistics.h"

namespace {

const FTargetTask::Kind kXCombo = {
    .title = "task_combo_x", .targetKey = "x",
    .targetKeeps = false, .colourKey = FTargetTask::COLOUR_ANY,
    .goal = "task_combo_x_p", .reached = "task_combo_x_p2", .descriptionAsText = false,
    .best = "task_combo_x_best_p", .bestAsText = false,
    .remaining = nullptr, .remainingAsText = false,
    .paramName = "X",
    .step = 1, .lo = 1, .hi = 20,
};

} // namespace

FXComboTask::FXComboTask()
    : FTargetTask(FTASK_XCOMBO, FCOLOR_ANY, 5, kXCombo)
{
    // The target of 5 and colour any come from the constructor; Load then reads "x" and "color"
    // over them.
    font = LoadFont("newf_cubes_r.fnt");
}

int32_t FXComboTask::Counted(const FStatistics& stats) const
{
    return stats.GetLongestComboByColor(colour);
}

bool FXComboTask::GetParam(int32_t index, Param* param)
{
    if (!FTargetTask::GetParam(index, param))
        return false;
    // The parameter name "X" is shown as written, not looked up in the string table.
    param->fixedName = true;
    return true;
}

void FXComboTask::GetDescription(std::string* out, FLevel* level)
{
    const FStatistics* stats = StatisticsOf(level);
    if (colour == FCOLOR_ANY)
        return FTargetTask::GetDescription(out, level);
    FormatGameString(out, stats ? "task_combo_color_x_p2" : "task_combo_color_x_p", Shown(stats),
                     GetColorName(colour));
}

void FXComboTask::FormatProgress(std::string* out)
{
    // The progress line shows the target, never the attempt's value, and switches to the "cmpl"
    // keys once done.
    if (colour == FCOLOR_ANY)
        FormatGameString(out, done ? "task_combo_x_cmpl_p" : "task_combo_x_p", target);
    else
        FormatGameString(out, done ? "task_combo_color_x_cmpl_p" : "task_combo_color_x_p", target,
                         GetColorName(colour));
}
