// The render plug-in test kit.
#include "tests/devices/render_d3d7/D3D7PluginKit.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdlib>
#include <unistd.h>

namespace d3d7plugin {

namespace {

// Made once per process, on first use, with mkdtemp filling in the XXXXXX; if that fails, /tmp is
// used. Being static, every PNG of the run lands in the same folder.
const std::string& ScratchFolder()
{
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/ckem-d3d7-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made ? made : "/tmp";
    }
    return folder;
}

} // namespace

// Returns nullptr when the library cannot be loaded or the entry point is missing, so callers can
// ASSERT_NE and stop.
CKEMRenderDevice* CreateDevice()
{
    HMODULE plugin = LoadLibraryA("CKEMRenderDeviceD3D7.dll");
    if (!plugin)
        return nullptr;
    // Casting through a plain function pointer turns GetProcAddress's result into the plug-in's
    // creation function type.
    auto create = reinterpret_cast<CKEMCreateRenderDeviceFunc>(
        reinterpret_cast<void (*)()>(GetProcAddress(plugin, "CreateRenderDevice")));
    return create ? create() : nullptr;
}

// The callback gives one ARGB colour per pixel, which is reordered into the RGBA bytes stb writes.
// For example, 0x80FF0000 becomes FF 00 00 80.
std::string WritePng(const std::string& name, int width, int height, const std::function<uint32_t(int, int)>& argb)
{
    std::vector<uint8_t> rgba((size_t)width * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t c = argb(x, y);
            uint8_t* p = &rgba[((size_t)y * width + x) * 4];
            p[0] = (uint8_t)(c >> 16);
            p[1] = (uint8_t)(c >> 8);
            p[2] = (uint8_t)c;
            p[3] = (uint8_t)(c >> 24);
        }
    std::string path = ScratchFolder() + "/" + name;
    // The row stride is width * 4 bytes; stbi_write_png returns 0 on failure, which fails the
    // calling test.
    EXPECT_NE(stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4), 0);
    return path;
}

Frame ReadFrame()
{
    Frame f;
    EXPECT_TRUE(D3D7Hook_ReadRenderTarget(&f.pixels, &f.width, &f.height));
    // CKEM_D3D7_DUMP=folder keeps every frame read as a PNG, to look at a failing picture.
    if (const char* dump = getenv("CKEM_D3D7_DUMP")) {
        // Counts across the whole process, so each dumped frame gets its own file (frame0, frame1,
        // ...) instead of overwriting the last.
        static int n = 0;
        std::vector<uint8_t> rgba(f.pixels.size() * 4);
        for (size_t i = 0; i < f.pixels.size(); ++i) {
            uint32_t c = f.pixels[i];
            rgba[4 * i] = (uint8_t)(c >> 16);
            rgba[4 * i + 1] = (uint8_t)(c >> 8);
            rgba[4 * i + 2] = (uint8_t)c;
            // Alpha is forced opaque so the dump is visible whatever alpha the back buffer holds.
            rgba[4 * i + 3] = 0xFF;
        }
        std::string path = std::string(dump) + "/frame" + std::to_string(n++) + ".png";
        stbi_write_png(path.c_str(), f.width, f.height, 4, rgba.data(), f.width * 4);
    }
    return f;
}

// The texture coordinates are written twice into each vertex. u and v are the coordinates at the
// far corner.
std::vector<CKEMScreenVertex> ImageQuad(float x1, float y1, float x2, float y2, float u, float v, uint32_t color)
{
    auto corner = [&](float x, float y, float cu, float cv) {
        return CKEMScreenVertex{x - 0.5f, y - 0.5f, 1.0f, 1.0f, color, 0, cu, cv, cu, cv};
    };
    // The order bottom-left, top-left, bottom-right, top-right makes two triangles as a strip. For
    // example, ImageQuad(0,0,10,10,...) gives (-0.5,9.5), (-0.5,-0.5), (9.5,9.5), (9.5,-0.5).
    return {corner(x1, y2, 0, v), corner(x1, y1, 0, 0), corner(x2, y2, u, v), corner(x2, y1, u, 0)};
}

// The description points into the vector's storage, so the vector must stay alive and unchanged
// until Render returns.
CKEMPrimitiveDesc Strip(const std::vector<CKEMScreenVertex>& quad)
{
    return {CKEM_PT_TRIANGLESTRIP, CKEM_VF_SCREENVERTEX, (uint32_t)quad.size(), 0, quad.data(), nullptr};
}

// Resetting first keeps hooks armed by an earlier test from reaching this one. A failed ASSERT
// here stops the test before its body runs.
void D3D7PluginTest::SetUp()
{
    D3D7Hook_Reset();
    window = MakeGameWindow();
    ASSERT_NE(window, nullptr);
    device = CreateDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->Init(window, 800, 600, 0), 0);
    ASSERT_EQ(device->RestoreDeviceObjects(), 0);
}

// The window is checked because SetUp may have stopped before creating it. The device is deleted
// before its window is destroyed.
void D3D7PluginTest::TearDown()
{
    delete device;
    if (window)
        DestroyWindow(window);
    D3D7Hook_Reset();
}

// Sets texture stage 0 only.
void D3D7PluginTest::GameTextureStates()
{
    device->SetTextureStageState(0, CKEM_TSS_COLOR_OP, CKEM_TOP_MODULATE);
    device->SetTextureStageState(0, CKEM_TSS_COLOR_ARG1, CKEM_TA_TEXTURE);
    device->SetTextureStageState(0, CKEM_TSS_COLOR_ARG2, CKEM_TA_DIFFUSE);
    device->SetTextureStageState(0, CKEM_TSS_ALPHA_OP, CKEM_TOP_MODULATE);
    device->SetTextureStageState(0, CKEM_TSS_ALPHA_ARG1, CKEM_TA_TEXTURE);
    device->SetTextureStageState(0, CKEM_TSS_ALPHA_ARG2, CKEM_TA_DIFFUSE);
    device->SetTextureStageState(0, CKEM_TSS_MAG_FILTER, CKEM_TFG_LINEAR);
    device->SetTextureStageState(0, CKEM_TSS_MIN_FILTER, CKEM_TFN_LINEAR);
    device->SetTextureStageState(0, CKEM_TSS_MIP_FILTER, CKEM_TFP_LINEAR);
}

// Textures are invalidated before the device and restored after it. The first negative result
// skips every later step and is returned. Texture invalidation is not checked.
int D3D7PluginTest::ChangeMode(int width, int height, int fullScreen, const std::vector<CKEMTexture*>& textures)
{
    for (CKEMTexture* t : textures)
        t->InvalidateDeviceObjects();
    int result = device->InvalidateDeviceObjects();
    if (result >= 0)
        result = device->Init(window, width, height, fullScreen);
    if (result >= 0)
        result = device->RestoreDeviceObjects();
    for (CKEMTexture* t : textures)
        if (result >= 0)
            result = t->RestoreDeviceObjects();
    return result;
}

} // namespace d3d7plugin
