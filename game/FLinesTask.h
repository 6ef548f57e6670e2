// Grow the board by a number of rows.
#pragma once

#include "game/FCountTask.h"

class FLinesTask : public FCountTask {
public:
    FLinesTask();

    FTaskBase* Clone() const override { return CloneTask(*this); }

protected:
    int32_t Counted(const FStatistics& stats) const override;
};
