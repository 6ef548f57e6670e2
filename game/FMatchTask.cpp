#include "game/FMatchTask.h"

#include "game/FColors.h"
#include "game/FGameText.h"
#include "game/FStatistics.h"

namespace {

const FTargetTask::Kind kMatch = {
    "task_match", "match", false, FTargetTask::COLOUR_ANY, "task_cubes_combo_p", "task_cubes_combo_p2", true,
    "task_best_cubes_combo_p", true, nullptr, false, "task_cubes", 10, 10, 1000,
};

} // namespace

FMatchTask::FMatchTask()
    : FTargetTask(FTASK_MATCH, FCOLOR_ANY, 100, kMatch)
{
    font = LoadFont("newf_cubes_r.fnt");
}

int32_t FMatchTask::Counted(const FStatistics& stats) const
{
    return stats.GetBiggestGroupByColor(colour);
}

void FMatchTask::GetDescription(std::string* out, FLevel* level)
{
    const FStatistics* stats = StatisticsOf(level);
    if (colour == FCOLOR_ANY)
        return FTargetTask::GetDescription(out, level);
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
