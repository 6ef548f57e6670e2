// An animation file (FAnimationSet) loaded into a definition and played on an
// owned and on a borrowed state, with a delay and a linger, for 40 seconds of
// steps, the owned one drawn on a recording device.
#include "FuzzInput.h"

#include "engine/CKEMRenderer.h"
#include "game/FAnimationSet.h"
#include "tests/engine/CKEMRendererTestDevice.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CKEMRenderer* renderer = [] {
        setenv("CKEM_HEADLESS", "1", 1);
        auto* device = new RecordingDevice;  // owned by the renderer
        device->Init(nullptr, 800, 600, 0);
        g_pRenderDevice = device;
        return new CKEMRenderer;
    }();
    (void)renderer;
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
