// The render plug-in as the game uses it: bound with LoadLibraryA and
// GetProcAddress, drawing into the game's window; plus image files written
// for the tests and pixel read-back.
#pragma once

#include "devices/CKEMDevices.h"
#include "devices/imageloader/CKEMImageLoader.h"
#include "platform/d3d7/TestHooks.h"
#include "platform/win32/Win32.h"
#include "tests/support/ColourNear.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace d3d7plugin {

// A window like the game's: "CKEMWindowClass" style, popup with caption.
using testsupport::MakeGameWindow;
using testsupport::Pump;
using testsupport::PushWindowEvent;

// CreateRenderDevice of "CKEMRenderDeviceD3D7.dll", found as the game finds it.
CKEMRenderDevice* CreateDevice();

// A PNG written into the test's scratch folder; the path is returned.
std::string WritePng(const std::string& name, int width, int height, const std::function<uint32_t(int, int)>& argb);

// The last frame as drawn (the device's back buffer), top row first, 0xAARRGGBB.
struct Frame {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x] & 0xFFFFFF; }
};
Frame ReadFrame();

// Channels of two colours differ by at most `tolerance`; alpha is not compared.
inline constexpr auto& Near = testsupport::ColourNear;

// A quad as the renderer draws it: corners moved by -0.5 so texels land on pixels.
std::vector<CKEMScreenVertex> ImageQuad(float x1, float y1, float x2, float y2, float u, float v, uint32_t color);

CKEMPrimitiveDesc Strip(const std::vector<CKEMScreenVertex>& quad);

// A device initialised windowed at 800 x 600 with its objects restored.
class D3D7PluginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The stage states the game sets for textured drawing: modulate texture by diffuse, linear filters.
    void GameTextureStates();
    // What the application does on a lost device or a mode change, with its textures around it.
    int ChangeMode(int width, int height, int fullScreen, const std::vector<CKEMTexture*>& textures);

    HWND window = nullptr;
    CKEMRenderDevice* device = nullptr;
};

} // namespace d3d7plugin
