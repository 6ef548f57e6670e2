// Make a number of combo steps (a cleared board counts as one).
#pragma once

#include "game/FCountTask.h"

class FCombosTask : public FCountTask {
public:
    FCombosTask();

    FTaskBase* Clone() const override { return CloneTask(*this); }

protected:
    int32_t Counted(const FStatistics& stats) const override;
};
