// Shared by the targets that draw or load textures: a renderer over a
// recording device, made once per process.
#pragma once

#include "engine/CKEMRenderer.h"
#include "tests/engine/CKEMRendererTestDevice.h"

#include <cstdlib>

// Made on the first call: the recording device (the renderer's own) set up for
// 800 x 600, and message boxes answered at once (CKEM_HEADLESS) so none waits.
inline void FuzzRecordingRenderer()
{
    static CKEMRenderer* renderer = [] {
        setenv("CKEM_HEADLESS", "1", 1);
        auto* device = new RecordingDevice; // owned by the renderer
        device->Init(nullptr, 800, 600, 0);
        g_pRenderDevice = device;
        return new CKEMRenderer;
    }();
    (void)renderer;
}
