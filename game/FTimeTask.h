// Survive a time: done once the attempt has been played for target seconds;
// expired once its progress line has shown a whole second past the target.
#pragma once

#include "game/FTaskBase.h"

class FTimeTask : public FTaskBase {
public:
    FTimeTask();

    void Reset() override;
    void Update(float dt, FLevel* level) override;
    const char* GetTitle() override;
    void GetDescription(std::string* out, FLevel* level) override;
    // best holds seconds as the bits of a float.
    void FormatBest(std::string* out, const int32_t* best) override;
    void UpdateBest(int32_t* best, FLevel* level) override;
    void SetTarget(const int32_t* value) override;
    int32_t GetTarget() override;
    FTaskBase* Clone() const override { return CloneTask(*this); }
    void Save(const char* section, FIniFile& ini) override;
    int32_t Load(const char* section, FIniFile& ini) override;
    void FormatProgress(std::string* out) override;

    float GetSeconds() const { return target; }
    float GetElapsed() const { return elapsed; }

protected:
    bool GetParam(int32_t index, Param* param) override;

private:
    float target = 120.0f;
    float elapsed = 0.0f;
};
