/*
 * Gives each colour, in order 0..5, floor(weight * 100 / total) table entries; when no weight is
 * positive, each board colour weighs 1. The rounding leftovers become colors - 1: with three
 * colours and no weights, each colour gets 33 entries and table[99] is 2.
 */
#include "game/FGenerator.h"

#include "game/FModelParams.h"

void FGenerator::Fill(const FModelParams* params)
{
    if (!params)
        return;
    const int32_t colors = params->colors;
    // Wide sums: six weights of up to 2^31 - 1 would overflow 32 bits.
    double weights[6];
    double total = 0.0;
    for (int32_t c = 0; c < 6; ++c) {
        weights[c] = params->colorBalance[c];
        total += weights[c];
    }
    if (total <= 0.0) {
        for (int32_t c = 0; c < 6; ++c)
            weights[c] = c < colors ? 1.0 : 0.0;
        total = colors;
    }

    int32_t k = 0;
    for (int32_t c = 0; c < 6 && k < tableSize && total > 0.0; ++c) {
        int32_t n = static_cast<int32_t>(weights[c] * 100.0 / total);
        for (int32_t i = 0; i < n && k < tableSize; ++i)
            table[k++] = c;
    }
    while (k < tableSize)
        table[k++] = colors - 1;
}
