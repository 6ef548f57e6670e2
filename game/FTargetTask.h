// The tasks whose goal is one integer, measured by one statistic of the
// attempt. Each kind describes its keys and texts in one table; the kinds
// that are reached once the statistic comes up to the target (the biggest
// group, the longest chain) use the update of this class as it is.
#pragma once

#include "game/FTaskBase.h"

class FTargetTask : public FTaskBase {
public:
    // How a kind reads "color": not at all, keeping the colour it has when
    // the key is missing, or taking any colour (7) then.
    enum ColourKey { NO_COLOUR_KEY, COLOUR_KEEPS, COLOUR_ANY };

    // A kind's keys and texts. A text marked AsText takes its number as
    // decimal text, otherwise as an integer.
    struct Kind {
        const char* title;
        const char* targetKey;
        bool targetKeeps; // a missing key keeps the target instead of giving 0
        ColourKey colourKey;
        const char* goal;    // description without an attempt
        const char* reached; // description with the attempt's value
        bool descriptionAsText;
        const char* best;
        bool bestAsText;
        const char* remaining; // progress line of the counting kinds
        bool remainingAsText;
        const char* paramName;
        int32_t step, lo, hi;
    };

    // Reached once the statistic comes up to the target.
    void Update(float dt, FLevel* level) override;
    void UpdateBest(int32_t* best, FLevel* level) override;
    void SetTarget(const int32_t* value) override;
    int32_t GetTarget() override { return target; }
    const char* GetTitle() override;
    // The kind's description of the attempt's value or the target.
    void GetDescription(std::string* out, FLevel* level) override;
    void FormatBest(std::string* out, const int32_t* best) override;
    void Save(const char* section, FIniFile& ini) override;
    int32_t Load(const char* section, FIniFile& ini) override;

protected:
    FTargetTask(int32_t type, int32_t colour, int32_t target, const Kind& kind);

    // The statistic this kind measures.
    virtual int32_t Counted(const FStatistics& stats) const = 0;
    // What a description shows: the attempt's value, or the target without one.
    int32_t Shown(const FStatistics* stats) const { return stats ? Counted(*stats) : target; }
    // v of the target as progress.
    float Part(int32_t v) const { return float(v) / float(target); }
    bool GetParam(int32_t index, Param* param) override;
    static void FormatNumber(std::string* out, const char* key, int32_t n, bool asText);

    int32_t target;
    const Kind* kind;
};
