// An animation file (FAnimationSet) loaded into a definition and played on an
// owned and on a borrowed state, with a delay and a linger, for 40 seconds of
// steps, the owned one drawn on a recording device.
#include "FuzzInput.h"
#include "FuzzRenderer.h"

#include "game/FAnimationSet.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRecordingRenderer();
    const std::string path = FuzzWrite("animation.xml", data, size);
    FAnimationSet set;
    const int32_t id = set.LoadDefinition(path.c_str());
    FAnimationState borrowed;
    set.PlayOn(&borrowed, id, 0.5f, 2.0f, -1.0f);
    set.Play(FAnimationState(), -1, id, 0.0f, 100.0f, 50.0f, 0.5f);
    for (int i = 0; i < 1200 && set.GetInstances(); ++i)
        set.Update(1.0f / 30.0f);
    set.Draw();
    set.Clear();
    return 0;
}
