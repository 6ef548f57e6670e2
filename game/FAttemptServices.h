// Board services that count into the statistics of one attempt: every
// removed group is scored, every miss, grown row and bonus counted. The
// running level's services derive from it, so that its boards score into
// its attempt; the rest of the board's services keep their stand-alone
// answers until overridden.
#pragma once

#include "game/FModelServices.h"
#include "game/FStatistics.h"

class FAttemptServices : public FModelServices {
public:
    // stats must outlive these services.
    explicit FAttemptServices(FStatistics& stats) : stats(stats) {}

    int32_t AddGroup(FModelBase* board, int32_t size, int32_t colour, std::string* text) override
    {
        return stats.AddGroup(board, size, colour, text);
    }
    const char* GetComboText() override { return stats.GetComboText(); }
    void AddMisses(int32_t n) override { stats.AddMisses(n); }
    void AddLines(int32_t n) override { stats.AddLines(n); }
    void AddScore(int32_t n) override { stats.AddScore(n); }

private:
    FStatistics& stats;
};
