#include "game/FScoresTask.h"

#include "game/FColors.h"
#include "game/FStatistics.h"

namespace {

const FTargetTask::Kind kScores = {
    "task_scores", "scores", false, FTargetTask::NO_COLOUR_KEY, "task_scores_p", "task_scores_p2", true,
    "task_best_scores_p", true, "task_rem_scores_p", true, "task_scores", 1000, 1000, 100000,
};

} // namespace

FScoresTask::FScoresTask()
    : FCountTask(FTASK_SCORES, FCOLOR_ANY, 5000, kScores)
{
    font = LoadFont("font_14_end.fnt");
}

void FScoresTask::Reset()
{
    FTargetTask::Reset();
    if (HasCurrentProfile())
        current = target;
}

int32_t FScoresTask::Counted(const FStatistics& stats) const
{
    return stats.GetScore();
}
