// The tasks that count up to their target (cubes, score, rows, cleared
// boards, chains, big groups) and show what is still missing.
#pragma once

#include "game/FTargetTask.h"

class FCountTask : public FTargetTask {
public:
    void Reset() override;
    // current = what is still missing; done when nothing is.
    void Update(float dt, FLevel* level) override;
    void FormatProgress(std::string* out) override;

    int32_t GetRemaining() const { return current; }

protected:
    FCountTask(int32_t type, int32_t colour, int32_t target, const Kind& kind);

    int32_t current;
};
