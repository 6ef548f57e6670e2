// Remove a number of cubes, of one colour or of any. Its progress line counts
// the remaining cubes down smoothly rather than in jumps.
#pragma once

#include "game/FCountTask.h"

class FCubeTask : public FCountTask {
public:
    FCubeTask();

    void Reset() override;
    void Update(float dt, FLevel* level) override;
    void GetDescription(std::string* out, FLevel* level) override;
    FTaskBase* Clone() const override { return CloneTask(*this); }
    void FormatProgress(std::string* out) override;

    // The remaining count that the progress line shows.
    float GetShownCount() const { return shown; }

    static constexpr float countDownPerSecond = 80.0f;

protected:
    int32_t Counted(const FStatistics& stats) const override;

private:
    int32_t glyphFont = -1; // the cube font, whose characters 127.. show the colours
    float shown;
};
