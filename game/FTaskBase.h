// Placeholder for the task kinds, which arrive with the scoring work and
// replace this file: only what the level settings call, with their signatures.
#pragma once

#include <cstdint>

class FIniFile;
class FStatistics;

class FTaskBase {
public:
    virtual ~FTaskBase() = default;
    virtual void Reset() { progress = 0.0f; done = 0; expired = 0; }
    virtual void Update(float, const FStatistics*) {}
    virtual void SetTarget(const int32_t* value) { target = *value; }
    virtual int32_t GetTarget() { return target; }
    virtual FTaskBase* Clone() const { return new FTaskBase(*this); }
    virtual int32_t Load(const char* section, FIniFile& ini);

    int32_t GetType() const { return type; }
    bool IsDone() const { return done != 0; }
    bool IsOptional() const { return optional != 0; }
    bool IsExpired() const { return expired != 0; }
    float GetProgress() const { return progress; }
    void MarkDone() { done = 1; }

protected:
    friend FTaskBase* CreateTask(int32_t type);
    int32_t done = 0;
    int32_t optional = 0;
    int32_t expired = 0;
    int32_t type = 0;
    float progress = 0.0f;
    int32_t target = 0;
};

FTaskBase* CreateTask(int32_t type);
