// Remove one big group: done by a single group of at least target cubes of
// the task's colour (or of any colour), never by several smaller ones.
#pragma once

#include "game/FTargetTask.h"

class FMatchTask : public FTargetTask {
public:
    FMatchTask();

    void GetDescription(std::string* out, FLevel* level) override;
    FTaskBase* Clone() const override { return CloneTask(*this); }
    void FormatProgress(std::string* out) override;

protected:
    int32_t Counted(const FStatistics& stats) const override;
};
