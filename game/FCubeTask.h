// Remove a number of cubes, of one colour or of any. Its progress line counts
// the remaining cubes down smoothly rather than in jumps.
#pragma once

#include "game/FCountTask.h"

class FCubeTask : public FCountTask {
public:
    FCubeTask();

    void Reset() override;
    void Update(float dt, const FStatistics* stats) override;
    void GetDescription(std::string* out, const FStatistics* stats) override;
    FTaskBase* Clone() const override { return CloneTask(*this); }
    void FormatProgress(std::string* out) override;
    // One colour: the colour's cube glyph, then the line beside it.
    int32_t DrawProgress(float x, float y, int32_t alignment) override;

    // The remaining count that the progress line shows.
    float GetShownCount() const { return shown; }

    static constexpr float countDownPerSecond = 80.0f;

protected:
    int32_t Counted(const FStatistics& stats) const override;

private:
    int32_t glyphFont = -1; // the cube font, whose characters 127..132 show the colours
    float shown;
};
