/*
 * Defines the task of making a number of groups of match cubes in the task's colour, counted by
 * the statistics through CountGroups. It exposes two adjustable parameters: the cube count first,
 * then the base count task's target. Its description and progress texts pick their strings by
 * whether the colour is any and whether the level has statistics or the task is done. Save and
 * Load add the "match" key on top of the base task's keys.
 */
#include "game/FMatchCountTask.h"

#include "engine/FIniFile.h"
#include "game/FColors.h"
#include "game/FGameText.h"
#include "game/FStatistics.h"

namespace {

const FTargetTask::Kind kMatchCount = {
    .title = "task_match_combos_count", .targetKey = "match_count",
    .targetKeeps = true, .colourKey = FTargetTask::COLOUR_ANY,
    .goal = "task_match_times_p", .reached = "task_match_times_p2", .descriptionAsText = false,
    .best = "task_match_best_p", .bestAsText = false,
    .remaining = "task_match_times_rem_p", .remainingAsText = false,
    .paramName = "task_match_groups",
    .step = 1, .lo = 1, .hi = 100,
};

} // namespace

FMatchCountTask::FMatchCountTask()
    : FCountTask(FTASK_MATCH_COUNT, FCOLOR_ANY, 5, kMatchCount)
{
    font = LoadFont("newf_cubes_r.fnt");
}

int32_t FMatchCountTask::Counted(const FStatistics& stats) const
{
    return stats.CountGroups(match, colour);
}

bool FMatchCountTask::GetParam(int32_t index, Param* param)
{
    // Index 1 maps to the base class's index 0, so the cube count comes first; the base's higher
    // indexes are not reachable.
    if (index == 1)
        return FCountTask::GetParam(0, param);
    if (index != 0)
        return false;
    param->name = "task_match_cubes";
    param->value = &match;
    // A step of 2 from a low of 2 keeps the cube count even.
    param->step = 2;
    param->lo = 2;
    param->hi = 1000;
    return true;
}

void FMatchCountTask::GetDescription(std::string* out, FLevel* level)
{
    const FStatistics* stats = StatisticsOf(level);
    if (colour == FCOLOR_ANY)
        FormatGameString(out, stats ? "task_match_times_p2" : "task_match_times_p", Shown(stats), match);
    else
        FormatGameString(out, stats ? "task_match_times_color_p2" : "task_match_times_color_p", match,
                         GetColorName(colour), Shown(stats));
}

void FMatchCountTask::FormatProgress(std::string* out)
{
    // A finished task shows its target rather than the live count.
    const int32_t groups = done ? target : current;
    if (colour == FCOLOR_ANY) {
        FormatGameString(out, done ? "task_match_times_cmpl_p" : "task_match_times_rem_p", groups, match);
        return;
    }
    // The number of groups in words.
    const std::string words = GetGameString(FormatText("str_num_%d", groups).c_str());
    FormatGameString(out, done ? "task_match_times_color_cmpl_p" : "task_match_times_color_rem_p", words.c_str(),
                     match, GetColorName(colour));
}

void FMatchCountTask::Save(const char* section, FIniFile& ini)
{
    FCountTask::Save(section, ini);
    ini.SetString(section, "match", NumberText(match).c_str());
}

int32_t FMatchCountTask::Load(const char* section, FIniFile& ini)
{
    FCountTask::Load(section, ini);
    // A missing key keeps the current match; the method reports 1 in every case.
    match = ini.GetInt(section, "match", match);
    return 1;
}
