// A model file in the .obj format; the bytes also serve as its material
// library, which the model may name.
#include "ModelFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWrite("model.mtl", data, size);
    FuzzLoadModel("model.obj", data, size);
    return 0;
}
