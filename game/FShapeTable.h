// The eleven board shapes the arcade set-up steps through: the rectangle and
// the figures "Figure 0" to "Figure 9" read from "level0.bse" to "level9.bse"
// in the working directory. Built by a static initialiser before the entry
// point runs and kept for the whole run.
#pragma once

#include <cstdint>

class FFormHolderBase;

class FShapeTable {
public:
    static constexpr int32_t count = 11;

    static int32_t GetCount() { return count; }
    // The shape at index, null outside 0..count-1. The table keeps ownership.
    static FFormHolderBase* Get(int32_t index);
};
