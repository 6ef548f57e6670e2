// The real render plug-in in a real window, bound through the renderer as the
// game binds it, with the image fixtures of tests/data/resources loaded through
// a resource manager, and the frame read back after drawing.
#pragma once

#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "platform/d3d7/TestHooks.h"
#include "platform/win32/Win32.h"
#include "tests/support/ColourNear.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace rendertest {

// Colours of the fixtures (0xRRGGBB).
enum : uint32_t {
    kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF,
    kYellow = 0xFFFF00, kCyan = 0x00FFFF, kMagenta = 0xFF00FF,
};

inline HWND MakeWindow()
{
    testsupport::RegisterPlainWindowClass("RendererTestWindow");
    return CreateWindowExA(0, "RendererTestWindow", "renderer", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 0,
                           0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

// Each channel within tolerance; the target's alpha is not compared.
inline ::testing::AssertionResult Near(uint32_t pixel, uint32_t rgb, int tolerance)
{
    if (testsupport::ColourNear(pixel, rgb, tolerance))
        return ::testing::AssertionSuccess();
    char text[64];
    snprintf(text, sizeof text, "pixel %06X, expected %06X", pixel & 0xFFFFFF, rgb);
    return ::testing::AssertionFailure() << text;
}

// One pixel to check and its colour (0xRRGGBB).
struct Probe {
    int x, y;
    uint32_t rgb;
};

// The 2D states of the game: no culling, alpha blending, texture times vertex colour.
inline void SetDrawingStates()
{
    CKEMRenderDevice* d = g_pRenderDevice;
    d->SetRenderState(CKEM_RS_CULL_MODE, CKEM_RSV_CULL_NONE);
    d->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_TRUE);
    d->SetRenderState(CKEM_RS_SRC_BLEND, CKEM_RSV_BLEND_SRC_ALPHA);
    d->SetRenderState(CKEM_RS_DEST_BLEND, CKEM_RSV_BLEND_INV_SRC_ALPHA);
    d->SetTextureStageState(0, CKEM_TSS_COLOR_OP, CKEM_TOP_MODULATE);
    d->SetTextureStageState(0, CKEM_TSS_COLOR_ARG1, CKEM_TA_TEXTURE);
    d->SetTextureStageState(0, CKEM_TSS_COLOR_ARG2, CKEM_TA_DIFFUSE);
    d->SetTextureStageState(0, CKEM_TSS_ALPHA_OP, CKEM_TOP_MODULATE);
    d->SetTextureStageState(0, CKEM_TSS_ALPHA_ARG1, CKEM_TA_TEXTURE);
    d->SetTextureStageState(0, CKEM_TSS_ALPHA_ARG2, CKEM_TA_DIFFUSE);
}

// The real render plug-in bound through the renderer in a new window, 800 x 600 as the game
// starts it. The window is the caller's to destroy, also after a failure; call under
// ASSERT_NO_FATAL_FAILURE.
inline void StartRealDevice(CKEMRenderer& renderer, HWND& window)
{
    window = MakeWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(renderer.LoadRenderDevice("CKEMRenderDeviceD3D7.dll"), 0);
    ASSERT_GE(renderer.InitDevice(window, 800, 600, 0), 0);
    ASSERT_GE(renderer.RestoreDevice(), 0);
}

class RealDevice : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(std::string(getenv("QUILLMERE_SOURCE_DIR")) + "/tests/data/resources", ".",
                              std::filesystem::copy_options::recursive);
        log.Init(1);
        ASSERT_NO_FATAL_FAILURE(StartRealDevice(renderer, window));
        SetDrawingStates();
        manager = new CKEMResourceManager(nullptr);
        manager->AddSearchPath(CKEMResourceManager::kImageFolders, "media\\images\\");
    }
    void TearDown() override
    {
        delete manager;  // textures before the device
        manager = nullptr;
        if (window)
            DestroyWindow(window);
    }

    int32_t Load(const char* name)
    {
        int32_t id = -1;
        EXPECT_EQ(manager->LoadTexture(name, &id), 0) << name;
        return id;
    }
    CKEMTexture* Texture(const char* name) { return manager->GetTexture(Load(name)); }

    // Starts a frame cleared to black.
    void Begin()
    {
        ASSERT_GE(g_pRenderDevice->BeginFrame(), 0);
        g_pRenderDevice->SetClearColor(0xFF000000);
        ASSERT_GE(g_pRenderDevice->ClearTarget(), 0);
    }
    // Reads what the frame drew, then ends it.
    void End()
    {
        pixels.clear();
        EXPECT_TRUE(D3D7Hook_ReadRenderTarget(&pixels, &width, &height));
        g_pRenderDevice->EndFrame();
    }
    uint32_t At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0xDEADBEEF;
        return pixels[(size_t)y * width + x];
    }
    template <size_t N>
    void ExpectProbes(const Probe (&probes)[N]) const
    {
        for (const Probe& p : probes)
            EXPECT_TRUE(Near(At(p.x, p.y), p.rgb, 0)) << p.x << ", " << p.y;
    }
    // Every pixel of the frame has this colour.
    bool All(uint32_t rgb) const
    {
        for (uint32_t p : pixels)
            if (!Near(p, rgb, 0))
                return false;
        return !pixels.empty();
    }

    ScratchFolder folder;
    CKEMLog log;  // after the folder: its file lives there
    CKEMRenderer renderer;
    CKEMResourceManager* manager = nullptr;
    HWND window = nullptr;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

} // namespace rendertest
