// Reach a score.
#pragma once

#include "game/FCountTask.h"

class FScoresTask : public FCountTask {
public:
    FScoresTask();

    // The remainder starts from the target only under a current profile.
    void Reset() override;
    FTaskBase* Clone() const override { return CloneTask(*this); }

protected:
    int32_t Counted(const FStatistics& stats) const override;
};
