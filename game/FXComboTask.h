// Make one long combo: a chain of at least target groups in a row of the
// task's colour (or of any colour).
#pragma once

#include "game/FTargetTask.h"

class FXComboTask : public FTargetTask {
public:
    FXComboTask();

    void GetDescription(std::string* out, FLevel* level) override;
    FTaskBase* Clone() const override { return CloneTask(*this); }
    void FormatProgress(std::string* out) override;

protected:
    int32_t Counted(const FStatistics& stats) const override;
    bool GetParam(int32_t index, Param* param) override;
};
