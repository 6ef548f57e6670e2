// The colour generator of a board: a table of 100 colour indexes built from
// the board's colour weights. A new cube's colour is table[FRand() % 100], so
// each colour turns up in proportion to its share of the table.
#pragma once

#include <cstdint>

class FModelParams;

class FGenerator {
public:
    static constexpr int32_t tableSize = 100;

    virtual ~FGenerator() = default;
    // Shares the table out by the six "color_balance" weights; the entries
    // left over by rounding down, and a board without weights, go to the
    // board's colours.
    virtual void Fill(const FModelParams* params);

    int32_t table[tableSize] = {};
};

class FSimpleGenerator : public FGenerator {};
