// Remove several big groups: target groups of at least match cubes each, of
// the task's colour (or of any colour).
#pragma once

#include "game/FCountTask.h"

class FMatchCountTask : public FCountTask {
public:
    FMatchCountTask();

    void GetDescription(std::string* out, FLevel* level) override;
    int32_t GetSecondParam() override { return match; }
    FTaskBase* Clone() const override { return CloneTask(*this); }
    void Save(const char* section, FIniFile& ini) override;
    int32_t Load(const char* section, FIniFile& ini) override;
    void FormatProgress(std::string* out) override;

    int32_t GetMatch() const { return match; }

protected:
    int32_t Counted(const FStatistics& stats) const override;
    // 0: the smallest group that counts; 1: how many groups.
    bool GetParam(int32_t index, Param* param) override;

private:
    int32_t match = 10;
};
