// Clear the board completely a number of times.
#pragma once

#include "game/FCountTask.h"

class FPerfectsTask : public FCountTask {
public:
    FPerfectsTask();

    FTaskBase* Clone() const override { return CloneTask(*this); }

protected:
    int32_t Counted(const FStatistics& stats) const override;
};
