/*
 * A count task won by reaching a score; the kind table sets its texts and the editable target of
 * 1000..100000 in steps of 1000, and the constructor hands 5000 to FCountTask.
 */
#include "game/FScoresTask.h"

#include "game/FColors.h"
#include "game/FStatistics.h"

namespace {

const FTargetTask::Kind kScores = {
    .title = "task_scores", .targetKey = "scores",
    .targetKeeps = false, .colourKey = FTargetTask::NO_COLOUR_KEY,
    .goal = "task_scores_p", .reached = "task_scores_p2", .descriptionAsText = true,
    .best = "task_best_scores_p", .bestAsText = true,
    .remaining = "task_rem_scores_p", .remainingAsText = true,
    .paramName = "task_scores",
    .step = 1000, .lo = 1000, .hi = 100000,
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
    // Without a current profile, current keeps whatever FTargetTask::Reset left.
    if (HasCurrentProfile())
        current = target;
}

int32_t FScoresTask::Counted(const FStatistics& stats) const
{
    // What is counted is the level's running score.
    return stats.GetScore();
}
