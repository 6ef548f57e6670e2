// Remove groups in a colour order, a number of times. The matches never
// share a group: after one, the next is looked for only among the removals
// that follow it.
#pragma once

#include "game/FTargetTask.h"

#include <vector>

class FSequenceTask : public FTargetTask {
public:
    FSequenceTask();

    void Reset() override;
    void Update(float dt, const FStatistics* stats) override;
    void GetDescription(std::string* out, const FStatistics* stats) override;
    FTaskBase* Clone() const override { return CloneTask(*this); }
    void Save(const char* section, FIniFile& ini) override;
    int32_t Load(const char* section, FIniFile& ini) override;
    void FormatProgress(std::string* out) override;

    // The order as colour letters: g, b, r, y, m, w (any other letter is green).
    void SetSequence(const char* letters);
    const std::vector<int32_t>& GetColors() const { return colours; }
    // The order as drawn with the cube font: one colour character per letter.
    const std::string& GetSequenceText() const { return text; }
    int32_t GetMatched() const { return matched; }
    int32_t GetRemaining() const { return current; }

protected:
    // The matches of this attempt.
    int32_t Counted(const FStatistics& stats) const override;

private:
    int32_t current;
    int32_t matched = 0;
    int32_t nextCheck = 0; // group count from which the next match may end
    std::string letters;
    std::string text;
    std::vector<int32_t> colours;
};

// The cube font's character that shows a colour (127..132); 0 for none.
char CubeGlyphOf(int32_t colour);
