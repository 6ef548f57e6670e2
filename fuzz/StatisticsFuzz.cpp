// The stored statistics of a profile: read two records, sum them, write the total.
#include "FuzzInput.h"

#include "game/FStatistics.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in)
        return 0;
    FStatistics total, part;
    if (total.Read(in) && part.Read(in)) {
        total.Accumulate(part);
        total.Accumulate(total);
        char out[256];
        if (FILE* f = fmemopen(out, sizeof out, "wb")) {
            total.Write(f);
            fclose(f);
        }
    }
    fclose(in);
    return 0;
}
