// A model file in the text or binary .x format.
#include "ModelFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzLoadModel("model.x", data, size);
    return 0;
}
