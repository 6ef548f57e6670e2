// The renderer's binding of the render plug-in and the vertices its 2D drawing
// hands the device, on a recording device. What those vertices look like on
// screen is checked with the real plug-in in CKEMRendererDisplayTest.cpp.
#include "engine/CKEMRenderer.h"

#include "tests/support/ScratchFolder.h"
#include "tests/engine/CKEMRendererTestDevice.h"

#include "platform/win32/TestHooks.h"
#include "platform/win32/Win32.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// ---- Binding -------------------------------------------------------------------

class CKEMRendererBinding : public testing::Test {
protected:
    // The load hook and the factory's fail count, which sits in the loaded plug-in, outlive a
    // single test, so both are reset after every test.
    void TearDown() override
    {
        Win32Hook_FailLoadLibrary(nullptr);
        SetFactoryFails(0);
    }
    // Passes the count to the recording plug-in's exported test hook. The cast goes through a
    // plain function pointer because GetProcAddress returns FARPROC.
    static void SetFactoryFails(int fails)
    {
        HMODULE module = LoadLibraryA("CKEMRenderDeviceD3D8.dll");
        ASSERT_NE(module, nullptr);
        auto fail = reinterpret_cast<void (*)(int)>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "RecordingRenderPlugIn_FailCreate")));
        ASSERT_NE(fail, nullptr);
        fail(fails);
    }
    // Constructing the renderer registers it in g_pRenderer, as the first test checks.
    CKEMRenderer renderer;
};

TEST_F(CKEMRendererBinding, BindsAnAcceptedPlugInAndKeepsItsDevice)
{
    EXPECT_EQ(g_pRenderer, &renderer);
    // The plug-in's factory returns a RecordingDevice, so the bound device can be inspected like
    // the ones the other fixtures install.
    ASSERT_EQ(renderer.LoadRenderDevice("CKEMRenderDeviceD3D8.dll"), 0);
    ASSERT_NE(g_pRenderDevice, nullptr);
    EXPECT_NE(dynamic_cast<RecordingDevice*>(g_pRenderDevice), nullptr);
}

// The name must match exactly: case, extension, a path prefix and a trailing space all count, and
// an empty name or null is refused too. Each refusal leaves no device bound.
TEST_F(CKEMRendererBinding, RefusesEveryOtherName)
{
    // The lower-case twin loads and has the factory: only the name check refuses it.
    HMODULE twin = LoadLibraryA("ckemrenderdeviced3d8.dll");
    ASSERT_NE(twin, nullptr);
    ASSERT_NE(GetProcAddress(twin, "CreateRenderDevice"), nullptr);

    const char* names[] = {"ckemrenderdeviced3d8.dll", "CKEMRenderDeviceD3D8.DLL", "CKEMRenderDeviceD3D9.dll",
                           "CKEMRenderDeviceD3D8", "libCKEMRenderDeviceD3D8.so", ".\\CKEMRenderDeviceD3D8.dll",
                           "CKEMRenderDeviceD3D8.dll ", ""};
    for (const char* name : names) {
        EXPECT_EQ(renderer.LoadRenderDevice(name), CKEM_NO_3DDEVICE) << name;
        EXPECT_EQ(g_pRenderDevice, nullptr) << name;
    }
    EXPECT_EQ(renderer.LoadRenderDevice(nullptr), CKEM_NO_3DDEVICE);
}

TEST_F(CKEMRendererBinding, AMissingLibraryOrAFactoryWithoutDeviceGivesNoDevice)
{
    // The hook makes LoadLibrary fail for this name. The second half lets the library load but has
    // its factory produce no device.
    Win32Hook_FailLoadLibrary("CKEMRenderDeviceD3D8.dll");
    EXPECT_EQ(renderer.LoadRenderDevice("CKEMRenderDeviceD3D8.dll"), CKEM_NO_3DDEVICE);
    EXPECT_EQ(g_pRenderDevice, nullptr);
    Win32Hook_FailLoadLibrary(nullptr);

    SetFactoryFails(1);
    EXPECT_EQ(renderer.LoadRenderDevice("CKEMRenderDeviceD3D8.dll"), CKEM_NO_3DDEVICE);
    EXPECT_EQ(g_pRenderDevice, nullptr);
}

// A refused second name still deletes the device from the first binding.
TEST_F(CKEMRendererBinding, AFailedSecondBindingDropsTheFirstDevice)
{
    ASSERT_EQ(renderer.LoadRenderDevice("CKEMRenderDeviceD3D8.dll"), 0);
    EXPECT_EQ(renderer.LoadRenderDevice("CKEMRenderDeviceD3D9.dll"), CKEM_NO_3DDEVICE);
    EXPECT_EQ(g_pRenderDevice, nullptr);  // deleted, not leaked (the sanitizer run checks)
}

// Leaving the scope runs the destructor, which deletes the bound device and clears both globals.
TEST(CKEMRendererLifetime, TheDestructorDeletesTheDeviceAndClearsBothPointers)
{
    {
        CKEMRenderer renderer;
        ASSERT_EQ(renderer.LoadRenderDevice("CKEMRenderDeviceD3D8.dll"), 0);
    }
    EXPECT_EQ(g_pRenderDevice, nullptr);
    EXPECT_EQ(g_pRenderer, nullptr);
}

// Relies on g_pRenderDevice being null here. With no device bound, every call returns
// CKEM_NO_3DDEVICE even though its rectangles and texture are valid.
TEST(CKEMRendererLifetime, WithoutADeviceEveryCallReportsIt)
{
    CKEMRenderer renderer;
    RecordingTexture texture;
    const float r[4] = {0, 0, 10, 10};
    const uint32_t colors[4] = {~0u, ~0u, ~0u, ~0u};
    EXPECT_EQ(renderer.InitDevice(nullptr, 800, 600, 0), CKEM_NO_3DDEVICE);
    EXPECT_EQ(renderer.RestoreDevice(), CKEM_NO_3DDEVICE);
    EXPECT_EQ(renderer.SetScreenMode(nullptr, 800, 600, 0), CKEM_NO_3DDEVICE);
    EXPECT_EQ(renderer.DrawImage(&texture, r, r, colors, 0), CKEM_NO_3DDEVICE);
    EXPECT_EQ(renderer.DrawImageDefaultColor(&texture, r, r), CKEM_NO_3DDEVICE);
    EXPECT_EQ(renderer.DrawNineSlice(&texture, r, r, r, ~0u, 0), CKEM_NO_3DDEVICE);
    EXPECT_EQ(renderer.FillRect(r, ~0u), CKEM_NO_3DDEVICE);
}

// ---- Device set-up ---------------------------------------------------------------

class CKEMRendererDevice : public testing::Test {
protected:
    // The device is put straight into the global, skipping the plug-in. The renderer member is
    // already constructed when this body runs.
    CKEMRendererDevice()
    {
        device = new RecordingDevice;
        g_pRenderDevice = device;  // owned by the renderer from here on
    }
    CKEMRenderer renderer;
    RecordingDevice* device;
};

// A screen-mode change is invalidate, then init with the window, size and mode, then restore. The
// device keeps the window and mode it was given.
TEST_F(CKEMRendererDevice, SetScreenModeInvalidatesInitsAndRestores)
{
    HWND window = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(renderer.SetScreenMode(window, 800, 600, 1), 0);
    EXPECT_EQ(device->calls, (std::vector<std::string>{"InvalidateDeviceObjects", "Init 800x600 1", "RestoreDeviceObjects"}));
    EXPECT_EQ(device->fullScreen, 1);
    EXPECT_EQ(device->window, window);
}

// Each case fails one step. The failing step's result comes back unchanged and no later step is
// called, so the call count is 1, 2 or 3.
TEST_F(CKEMRendererDevice, SetScreenModeStopsAtTheFirstFailure)
{
    struct Case {
        int invalidate, init, restore;
        int32_t result;
        size_t calls;
    } cases[] = {
        {E_FAIL, 0, 0, E_FAIL, 1},
        {0, CKEM_NO_FULLSCREEN_MODE, 0, CKEM_NO_FULLSCREEN_MODE, 2},
        {0, 0, CKEM_FAILED_RESTORE_DEVICE, CKEM_FAILED_RESTORE_DEVICE, 3},
    };
    for (const Case& c : cases) {
        device->calls.clear();
        device->invalidateResult = c.invalidate;
        device->initResult = c.init;
        device->restoreResult = c.restore;
        EXPECT_EQ(renderer.SetScreenMode(nullptr, 640, 480, 0), c.result);
        EXPECT_EQ(device->calls.size(), c.calls);
    }
}

// Both results pass through unchanged, and each method makes only its one device call.
TEST_F(CKEMRendererDevice, InitAndRestorePassTheDeviceResultsOn)
{
    device->initResult = CKEM_FAILED_CREATE_D3DDEVICE;
    EXPECT_EQ(renderer.InitDevice(nullptr, 800, 600, 0), CKEM_FAILED_CREATE_D3DDEVICE);
    device->restoreResult = CKEM_FAILED_RESTORE_DEVICE;
    EXPECT_EQ(renderer.RestoreDevice(), CKEM_FAILED_RESTORE_DEVICE);
    EXPECT_EQ(device->calls, (std::vector<std::string>{"Init 800x600 0", "RestoreDeviceObjects"}));
}

// ---- Drawing -----------------------------------------------------------------------

struct Expected {
    // One vertex as the tests expect it; z, rhw and specular are checked separately in
    // ExpectVertex.
    float x, y, u, v;
    uint32_t diffuse;
};

class CKEMRendererDraw : public CKEMRendererDevice {
protected:
    // Started for every drawing test, so device failures inside a draw have a log to be written
    // to.
    CKEMRendererDraw() { log.Init(1); }

    // The vertices of the one draw the last call made.
    const std::vector<CKEMScreenVertex>& OnlyDraw(size_t vertices)
    {
        // On a wrong draw count an empty static vector comes back, so the callers' size ASSERTs
        // fail instead of indexing a missing draw.
        static const std::vector<CKEMScreenVertex> none;
        EXPECT_EQ(device->draws.size(), 1u);
        if (device->draws.size() != 1)
            return none;
        EXPECT_EQ(device->draws[0].format, CKEM_VF_SCREENVERTEX);
        EXPECT_EQ(device->draws[0].vertices.size(), vertices);
        return device->draws[0].vertices;
    }
    // Every screen vertex has z and rhw at 1. The index is streamed into each failure, so a
    // mismatch names its corner.
    static void ExpectVertex(const CKEMScreenVertex& v, const Expected& e, uint32_t specular, int index)
    {
        EXPECT_FLOAT_EQ(v.x, e.x) << index;
        EXPECT_FLOAT_EQ(v.y, e.y) << index;
        EXPECT_FLOAT_EQ(v.z, 1.0f) << index;
        EXPECT_FLOAT_EQ(v.rhw, 1.0f) << index;
        EXPECT_FLOAT_EQ(v.u0, e.u) << index;
        EXPECT_FLOAT_EQ(v.v0, e.v) << index;
        EXPECT_EQ(v.diffuse, e.diffuse) << index;
        EXPECT_EQ(v.specular, specular) << index;
    }
    static std::string LogText() { return ScratchFolder::Read("gamelog.log"); }

    ScratchFolder folder;
    CKEMLog log;  // after the folder: its file lives there
    // The surface is 64 x 32, so u and v are source pixels divided by these sizes.
    RecordingTexture texture{nullptr, 64, 32};
};

// A 32 x 16 source on the 64 x 32 surface gives u and v up to 0.5. The destination 100..132 by
// 50..66 moves half a pixel to 99.5..131.5 by 49.5..65.5, and the specular 0x11 reaches every
// vertex.
TEST_F(CKEMRendererDraw, AQuadCoversItsRectangleHalfAPixelUpAndLeft)
{
    const float src[4] = {0, 0, 32, 16};
    const float dst[4] = {100, 50, 132, 66};
    EXPECT_EQ(renderer.DrawImageColor(&texture, src, dst, 0xFF102030, 0x11), 0);
    const auto& v = OnlyDraw(4);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(device->draws[0].type, CKEM_PT_TRIANGLESTRIP);
    EXPECT_EQ(device->draws[0].texture, &texture);
    // Strip order: bottom-left, top-left, bottom-right, top-right; u, v over the power-of-two surface.
    const Expected expected[4] = {{99.5f, 65.5f, 0.0f, 0.5f, 0xFF102030}, {99.5f, 49.5f, 0.0f, 0.0f, 0xFF102030},
                                  {131.5f, 65.5f, 0.5f, 0.5f, 0xFF102030}, {131.5f, 49.5f, 0.5f, 0.0f, 0xFF102030}};
    for (int i = 0; i < 4; ++i)
        ExpectVertex(v[i], expected[i], 0x11, i);
}

// A source of 16..48 by 8..24 over 64 by 32 gives u and v of 0.25..0.75. The destination is simply
// twice the size, and corners[0..3] land in strip order.
TEST_F(CKEMRendererDraw, ScaledAndFromASourceRectangle)
{
    const float src[4] = {16, 8, 48, 24};
    const float dst[4] = {0, 0, 64, 32};  // twice the source size
    const uint32_t corners[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF};
    EXPECT_EQ(renderer.DrawImage(&texture, src, dst, corners, 0), 0);
    const auto& v = OnlyDraw(4);
    ASSERT_EQ(v.size(), 4u);
    const Expected expected[4] = {{-0.5f, 31.5f, 0.25f, 0.75f, corners[0]}, {-0.5f, -0.5f, 0.25f, 0.25f, corners[1]},
                                  {63.5f, 31.5f, 0.75f, 0.75f, corners[2]}, {63.5f, -0.5f, 0.75f, 0.25f, corners[3]}};
    for (int i = 0; i < 4; ++i)
        ExpectVertex(v[i], expected[i], 0, i);
}

// The transform gives x' = 2x + 0.5y + 10 and y' = y + 20, so corner (0, 4) becomes (12, 24).
// Texture coordinates act as (u, v, 1): m8 adds 0.25 to u and m5 doubles v, so u 0..0.5 becomes
// 0.25..0.75 and v 0..0.5 becomes 0..1.
TEST_F(CKEMRendererDraw, TransformTextureTransformAndColourApplyToEveryImage)
{
    CKEMMatrix44 move = CKEMMatrix44::one;
    move.m0 = 2.0f;    // x doubled
    move.m4 = 0.5f;    // x also takes half of y
    move.m12 = 10.0f;  // then moved right
    move.m13 = 20.0f;  // and down
    CKEMMatrix44 shift = CKEMMatrix44::one;
    shift.m8 = 0.25f;  // u moved by a quarter
    shift.m5 = 2.0f;   // v doubled
    renderer.SetTransform(move);
    renderer.SetTextureTransform(shift);
    renderer.SetColor(CKEMColorRGBA(1.0f, 0.5f, 1.0f, 0.5f));

    const float src[4] = {0, 0, 32, 16};
    const float dst[4] = {0.5f, 0.5f, 10.5f, 4.5f};
    EXPECT_EQ(renderer.DrawImageColor(&texture, src, dst, 0xFFFF8040, 0), 0);
    const auto& v = OnlyDraw(4);
    ASSERT_EQ(v.size(), 4u);
    // Corners after the half-pixel offset: (0, 4), (0, 0), (10, 4), (10, 0).
    // Alpha and green halved (truncated): 0xFF -> 0x7F, 0x80 -> 0x40.
    const uint32_t tinted = 0x7FFF4040;
    const Expected expected[4] = {{0 + 2 + 10, 4 + 20, 0.25f, 1.0f, tinted}, {10, 20, 0.25f, 0.0f, tinted},
                                  {20 + 2 + 10, 4 + 20, 0.75f, 1.0f, tinted}, {30, 20, 0.75f, 0.0f, tinted}};
    for (int i = 0; i < 4; ++i)
        ExpectVertex(v[i], expected[i], 0, i);

    // White stays white only while the colour is white: the renderer never resets it.
    device->draws.clear();
    renderer.DrawImageColor(&texture, src, dst, 0xFFFFFFFF, 0);
    ASSERT_EQ(device->draws.size(), 1u);
    // White 0xFFFFFFFF under the same colour has its alpha and green halved to 0x7F.
    EXPECT_EQ(device->draws[0].vertices[0].diffuse, 0x7FFF7FFFu);
}

// After the half-pixel offset, a quad is skipped when its right or bottom edge is at or before 0,
// or its left or top edge is at or past 800 or 600. A skipped image still returns 0 but binds no
// texture and hands over nothing. FillRect is culled the same way.
TEST_F(CKEMRendererDraw, OnlyQuadsWhollyOffScreenAreSkipped)
{
    struct Case {
        float dst[4];
        bool drawn;
        const char* what;
    } cases[] = {
        {{-20, 10, 0.5f, 30}, false, "right edge at x = 0"},
        {{-20, 10, 1.5f, 30}, true, "one pixel on screen at the left"},
        {{10, -20, 30, 0.5f}, false, "bottom edge at y = 0"},
        {{10, -20, 30, 1.5f}, true, "one pixel on screen at the top"},
        {{800.5f, 10, 900, 30}, false, "left edge at the device width"},
        {{799.5f, 10, 900, 30}, true, "last column"},
        {{10, 600.5f, 30, 700}, false, "top edge at the device height"},
        {{10, 599.5f, 30, 700}, true, "last row"},
        {{-100, -100, 900, 700}, true, "larger than the screen"},
    };
    const float src[4] = {0, 0, 8, 8};
    for (const Case& c : cases) {
        device->draws.clear();
        device->setTextureCalls = 0;
        EXPECT_EQ(renderer.DrawImageColor(&texture, src, c.dst, ~0u, 0), 0) << c.what;
        EXPECT_EQ(device->draws.size(), c.drawn ? 1u : 0u) << c.what;
        EXPECT_EQ(device->setTextureCalls, c.drawn ? 1 : 0) << c.what;
        device->draws.clear();
        EXPECT_EQ(renderer.FillRect(c.dst, ~0u), 0) << c.what;
        EXPECT_EQ(device->draws.size(), c.drawn ? 1u : 0u) << c.what;
    }

    // The test is made on the transformed box: a transform can move a quad off screen.
    CKEMMatrix44 away = CKEMMatrix44::one;
    // Moving 1000 pixels left puts 100..200 at -900..-800, wholly off screen.
    away.m12 = -1000.0f;
    renderer.SetTransform(away);
    device->draws.clear();
    const float onScreen[4] = {100, 100, 200, 200};
    EXPECT_EQ(renderer.DrawImageColor(&texture, src, onScreen, ~0u, 0), 0);
    EXPECT_TRUE(device->draws.empty());
}

// Every image call refuses a null texture before touching the device: no draw happens and
// SetTexture is never called.
TEST_F(CKEMRendererDraw, ANullTextureIsAnInvalidArgument)
{
    const float r[4] = {0, 0, 10, 10};
    const uint32_t colors[4] = {~0u, ~0u, ~0u, ~0u};
    EXPECT_EQ(renderer.DrawImage(nullptr, r, r, colors, 0), CKEM_INVALID_ARGS);
    EXPECT_EQ(renderer.DrawImageColor(nullptr, r, r, ~0u, 0), CKEM_INVALID_ARGS);
    EXPECT_EQ(renderer.DrawImageAt(nullptr, 0, 0, ~0u, 0), CKEM_INVALID_ARGS);
    EXPECT_EQ(renderer.DrawImageDefaultColor(nullptr, r, r), CKEM_INVALID_ARGS);
    EXPECT_EQ(renderer.DrawNineSlice(nullptr, r, r, r, ~0u, 0), CKEM_INVALID_ARGS);
    EXPECT_TRUE(device->draws.empty());
    EXPECT_EQ(device->setTextureCalls, 0);
}

// The destination is the image size placed at (10, 30), so 40 x 20 ends at (50, 50) before the
// half-pixel shift. u and v stop at 40/64 and 20/32 because the surface is 64 x 32.
TEST_F(CKEMRendererDraw, DrawImageAtTakesTheWholeImageInItsOwnSize)
{
    texture.imageWidth = 40;
    texture.imageHeight = 20;
    EXPECT_EQ(renderer.DrawImageAt(&texture, 10, 30, 0xFF336699, 0x22), 0);
    const auto& v = OnlyDraw(4);
    ASSERT_EQ(v.size(), 4u);
    ExpectVertex(v[0], {9.5f, 49.5f, 0.0f, 20.0f / 32, 0xFF336699}, 0x22, 0);
    ExpectVertex(v[3], {49.5f, 29.5f, 40.0f / 64, 0.0f, 0xFF336699}, 0x22, 3);
}

// The diffuse colour is read from the device, and specular is 0.
TEST_F(CKEMRendererDraw, DefaultColourComesFromTheDevice)
{
    device->SetDefaultColor(0xC0123456);
    const float src[4] = {0, 0, 8, 8};
    const float dst[4] = {0, 0, 8, 8};
    EXPECT_EQ(renderer.DrawImageDefaultColor(&texture, src, dst), 0);
    const auto& v = OnlyDraw(4);
    for (const CKEMScreenVertex& vertex : v) {
        EXPECT_EQ(vertex.diffuse, 0xC0123456u);
        EXPECT_EQ(vertex.specular, 0u);
    }
}

TEST_F(CKEMRendererDraw, DeviceFailuresAreLoggedAndCombined)
{
    struct Case {
        int setTexture, render;
        bool firstLine, secondLine;
    } cases[] = {
        {E_FAIL, 0, true, true},
        {0, E_FAIL, false, true},
        {0, 0, false, false},
    };
    const float r[4] = {0, 0, 8, 8};
    for (const Case& c : cases) {
        log.Init(1);
        device->setTextureResult = c.setTexture;
        device->renderResult = c.render;
        EXPECT_EQ(renderer.DrawImageColor(&texture, r, r, ~0u, 0), c.setTexture | c.render);
        EXPECT_EQ(device->draws.size(), 1u) << "drawn even when the texture was refused";
        device->draws.clear();
        const std::string text = LogText();
        EXPECT_EQ(text.find("1: ERROR FAILED(HR)") != std::string::npos, c.firstLine) << text;
        EXPECT_EQ(text.find("2: ERROR FAILED(HR)") != std::string::npos, c.secondLine) << text;
    }
}

// ---- Images held as parts ---------------------------------------------------------------

class CKEMRendererParts : public CKEMRendererDraw {
protected:
    // A 512 x 300 image as four 256 x 256 parts, column by column.
    CKEMRendererParts()
    {
        whole.split = 1;
        whole.imageWidth = 512;
        whole.imageHeight = 300;
        whole.columns = 2;
        whole.rows = 2;
        whole.partWidth = whole.partHeight = 256;
        // Each part is x, y, width and height within the image. Parts 1 and 3 form the 44-pixel
        // bottom row and get surfaces 64 high; the others get 256.
        const float layout[4][4] = {{0, 0, 256, 256}, {0, 256, 256, 44}, {256, 0, 256, 256}, {256, 256, 256, 44}};
        for (const auto& p : layout)
            whole.parts.push_back({p[0], p[1], p[2], p[3], new RecordingTexture(nullptr, 256, p[3] > 64 ? 256 : 64)});
    }
    // Part i in stored order, which runs column by column.
    CKEMTexture* Part(int i) { return whole.parts[i].texture; }

    RecordingTexture whole{nullptr, 0, 0};
    // Corner colours in strip order; every drawn part gets the same four.
    const uint32_t corners[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
};

// Parts are numbered down each column, so with two rows pixel (256, 10) is column 1, row 0, part
// 2. A border belongs to the part to its right or below it. A point left of, above or past the
// image gives -1, and so does a null texture.
TEST_F(CKEMRendererParts, FindsThePartUnderAPoint)
{
    struct Case {
        float x, y;
        int32_t part;
    } cases[] = {
        {0, 0, 0}, {255.9f, 255.9f, 0}, {10, 256, 1}, {256, 10, 2}, {511, 299, 3},
        {-1, 10, -1}, {10, -0.5f, -1}, {512, 10, -1}, {10, 512, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKEMRenderer::FindTexturePart(&whole, c.x, c.y), c.part) << c.x << ", " << c.y;

    // 300 x 200: two columns of one row; pixel (260, 10) lies in part 1.
    RecordingTexture wide{nullptr, 0, 0};
    wide.columns = 2;
    wide.rows = 1;
    wide.parts = {{0, 0, 256, 200, nullptr}, {256, 0, 44, 200, nullptr}};
    // With one row, pixel (260, 10) is column 1, row 0, part 1.
    EXPECT_EQ(CKEMRenderer::FindTexturePart(&wide, 260, 10), 1);
    EXPECT_EQ(CKEMRenderer::FindTexturePart(nullptr, 0, 0), -1);
}

// Half size halves every part: part 0 covers 0..128, and part 1's 44 rows become 22, ending at
// 150. The bottom parts' v reaches 44/64 on their 64-high surfaces. Draws come row by row even
// though the parts are stored column by column.
TEST_F(CKEMRendererParts, AWholeImageAtHalfSizeIsOneQuadPerPart)
{
    const float src[4] = {0, 0, 512, 300};
    const float dst[4] = {0, 0, 256, 150};
    EXPECT_EQ(renderer.DrawImage(&whole, src, dst, corners, 0), 0);
    ASSERT_EQ(device->draws.size(), 4u);

    // Row by row: part 0, part 2, then part 1, part 3.
    struct Piece {
        int part;
        float x1, y1, x2, y2;  // destination
        float u2, v2;          // far texture corner on the part's surface
    } pieces[] = {
        {0, 0, 0, 128, 128, 1.0f, 1.0f},
        {2, 128, 0, 256, 128, 1.0f, 1.0f},
        {1, 0, 128, 128, 150, 1.0f, 44.0f / 64},
        {3, 128, 128, 256, 150, 1.0f, 44.0f / 64},
    };
    for (size_t i = 0; i < 4; ++i) {
        const RecordingDevice::Draw& draw = device->draws[i];
        const Piece& p = pieces[i];
        EXPECT_EQ(draw.texture, Part(p.part)) << i;
        ASSERT_EQ(draw.vertices.size(), 4u);
        ExpectVertex(draw.vertices[0], {p.x1 - 0.5f, p.y2 - 0.5f, 0.0f, p.v2, corners[0]}, 0, (int)i);
        ExpectVertex(draw.vertices[1], {p.x1 - 0.5f, p.y1 - 0.5f, 0.0f, 0.0f, corners[1]}, 0, (int)i);
        ExpectVertex(draw.vertices[2], {p.x2 - 0.5f, p.y2 - 0.5f, p.u2, p.v2, corners[2]}, 0, (int)i);
        ExpectVertex(draw.vertices[3], {p.x2 - 0.5f, p.y1 - 0.5f, p.u2, 0.0f, corners[3]}, 0, (int)i);
    }
}

TEST_F(CKEMRendererParts, ASourceRectangleIsCutAtThePartBorders)
{
    const float src[4] = {200, 100, 300, 200};  // crosses the border at x = 256 only
    const float dst[4] = {0, 0, 100, 100};
    EXPECT_EQ(renderer.DrawTiled(&whole, src, dst, corners, 0), 0);
    ASSERT_EQ(device->draws.size(), 2u);
    EXPECT_EQ(device->draws[0].texture, Part(0));
    EXPECT_EQ(device->draws[1].texture, Part(2));
    EXPECT_FLOAT_EQ(device->draws[0].vertices[3].x, 56 - 0.5f);  // piece 200..256 ends at 56
    EXPECT_FLOAT_EQ(device->draws[0].vertices[1].u0, 200.0f / 256);
    EXPECT_FLOAT_EQ(device->draws[1].vertices[1].x, 56 - 0.5f);
    EXPECT_FLOAT_EQ(device->draws[1].vertices[1].u0, 0.0f);
    EXPECT_FLOAT_EQ(device->draws[1].vertices[3].u0, 44.0f / 256);
    EXPECT_FLOAT_EQ(device->draws[1].vertices[0].v0, 200.0f / 256);
}

// A zero-width source, a source past the image, a part without a texture and parts out of grid
// order each make DrawTiled return E_FAIL.
TEST_F(CKEMRendererParts, BrokenWalksEndWithAFailure)
{
    const float dst[4] = {0, 0, 100, 100};
    const float empty[4] = {10, 10, 10, 50};
    EXPECT_EQ(renderer.DrawTiled(&whole, empty, dst, corners, 0), E_FAIL);

    // Past the image: the walk stops at the edge instead of reading past the part list.
    const float beyond[4] = {400, 0, 600, 10};
    EXPECT_EQ(renderer.DrawTiled(&whole, beyond, dst, corners, 0), E_FAIL);

    // A part without a texture (its surface was dropped) ends the walk there.
    device->draws.clear();
    delete whole.parts[2].texture;
    whole.parts[2].texture = nullptr;
    const float all[4] = {0, 0, 512, 300};
    EXPECT_EQ(renderer.DrawTiled(&whole, all, dst, corners, 0), E_FAIL);
    // Walking row by row, part 0 is drawn before the walk meets the empty part 2.
    EXPECT_EQ(device->draws.size(), 1u);
    // DrawImage reports success whatever the parts did.
    EXPECT_EQ(renderer.DrawImage(&whole, all, dst, corners, 0), 0);

    // Parts listed out of their grid order are refused, not drawn in the wrong place.
    std::swap(whole.parts[0], whole.parts[1]);
    device->draws.clear();
    const float first[4] = {0, 0, 100, 100};
    // After the swap, the first listed part no longer sits where the grid puts it, and nothing is
    // drawn.
    EXPECT_EQ(renderer.DrawTiled(&whole, first, dst, corners, 0), E_FAIL);
    EXPECT_TRUE(device->draws.empty());
}

// ---- Nine-slice frames and filled rectangles ---------------------------------------------

TEST_F(CKEMRendererDraw, ANineSliceFrameIsNineCellsInOneDraw)
{
    // The surface is 32 x 32, and the 24 x 24 source frame has 6-pixel borders set by the
    // divisions at 6 and 18.
    RecordingTexture frame{nullptr, 32, 32};
    renderer.SetColor(CKEMColorRGBA(1, 1, 1, 0.5f));
    const float src[4] = {0, 0, 24, 24};
    const float div[4] = {6, 6, 18, 18};
    const float dst[4] = {100, 100, 200, 160};
    EXPECT_EQ(renderer.DrawNineSlice(&frame, src, div, dst, 0xFF204060, 0x33), 0);
    // 54 vertices are nine cells of two triangles each, handed over as one triangle list.
    const auto& v = OnlyDraw(54);
    ASSERT_EQ(v.size(), 54u);
    EXPECT_EQ(device->draws[0].type, CKEM_PT_TRIANGLELIST);
    EXPECT_EQ(device->draws[0].texture, &frame);

    // Corners keep their size, the edges and the centre stretch.
    const float xs[4] = {99.5f, 105.5f, 193.5f, 199.5f}, ys[4] = {99.5f, 105.5f, 153.5f, 159.5f};
    // Columns 100, 106, 194, 200 and rows 100, 106, 154, 160 each lose half a pixel. u and v are
    // 0, 6, 18 and 24 over 32 on both axes because the frame is square.
    const float us[4] = {0, 6.0f / 32, 18.0f / 32, 24.0f / 32};
    float area = 0;
    for (size_t cell = 0; cell < 9; ++cell) {
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (size_t i = cell * 6; i < cell * 6 + 6; ++i) {
            const CKEMScreenVertex& vertex = v[i];
            // These are exact float matches, so every vertex must sit on one of the four column
            // lines and one of the four row lines.
            const int column = int(std::find(xs, xs + 4, vertex.x) - xs);
            const int row = int(std::find(ys, ys + 4, vertex.y) - ys);
            ASSERT_LT(column, 4) << vertex.x;
            ASSERT_LT(row, 4) << vertex.y;
            EXPECT_FLOAT_EQ(vertex.u0, us[column]);
            EXPECT_FLOAT_EQ(vertex.v0, us[row]);
            // SetColor halves alpha 0xFF to 0x7F; the other channels are multiplied by 1.
            EXPECT_EQ(vertex.diffuse, 0x7F204060u);
            EXPECT_EQ(vertex.specular, 0x33u);
            left = std::min(left, vertex.x), right = std::max(right, vertex.x);
            top = std::min(top, vertex.y), bottom = std::max(bottom, vertex.y);
        }
        // Two triangles of one cell: together they cover the cell once.
        const CKEMScreenVertex* t = &v[cell * 6];
        // The triangle areas add up to 100 x 60 only when the nine cells tile the frame with no
        // gap or overlap.
        for (int tri = 0; tri < 2; ++tri, t += 3)
            area += std::abs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y)) / 2;
        EXPECT_GT(right, left);
        EXPECT_GT(bottom, top);
    }
    EXPECT_FLOAT_EQ(area, 100.0f * 60.0f);
}

// The 6-pixel borders are kept at full width even though the frame is only 4 pixels wide. After
// the half-pixel shift the outermost edges are 97.5 and 105.5.
TEST_F(CKEMRendererDraw, ANarrowNineSliceOverlapsInsteadOfClamping)
{
    const float src[4] = {0, 0, 24, 24};
    const float div[4] = {6, 6, 18, 18};
    const float dst[4] = {100, 100, 104, 160};  // narrower than the two 6-pixel borders
    EXPECT_EQ(renderer.DrawNineSlice(&texture, src, div, dst, ~0u, 0), 0);
    const auto& v = OnlyDraw(54);
    float minX = 1e9f, maxX = -1e9f;
    for (const CKEMScreenVertex& vertex : v)
        minX = std::min(minX, vertex.x), maxX = std::max(maxX, vertex.x);
    // Column edges 100, 106, 98, 104: the middle column is inverted.
    EXPECT_FLOAT_EQ(minX, 97.5f);
    EXPECT_FLOAT_EQ(maxX, 105.5f);

    // No culling either: a frame wholly off screen is still handed over.
    device->draws.clear();
    // Nine-slice frames skip the off-screen test that images and fills make.
    const float away[4] = {-500, -500, -400, -400};
    EXPECT_EQ(renderer.DrawNineSlice(&texture, src, div, away, ~0u, 0), 0);
    EXPECT_EQ(device->draws.size(), 1u);
}

// A fill binds no texture even while one is left bound, takes no tint from SetColor (0x80FFFFFF
// stays as it is), and sets u and v to 0.
TEST_F(CKEMRendererDraw, FilledRectanglesKeepTheirColoursAndUseNoTexture)
{
    renderer.SetColor(CKEMColorRGBA(1, 1, 1, 0.5f));
    const float src[4] = {0, 0, 8, 8};
    renderer.DrawImageColor(&texture, src, src, ~0u, 0);  // leaves a texture bound
    device->draws.clear();

    const float rect[4] = {10, 20, 30, 40};
    const uint32_t colors[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF};
    EXPECT_EQ(renderer.FillRectColors(rect, colors), 0);
    const auto& v = OnlyDraw(4);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(device->draws[0].type, CKEM_PT_TRIANGLESTRIP);
    EXPECT_EQ(device->draws[0].texture, nullptr);
    ExpectVertex(v[0], {9.5f, 39.5f, 0, 0, colors[0]}, 0, 0);
    ExpectVertex(v[1], {9.5f, 19.5f, 0, 0, colors[1]}, 0, 1);
    ExpectVertex(v[2], {29.5f, 39.5f, 0, 0, colors[2]}, 0, 2);
    ExpectVertex(v[3], {29.5f, 19.5f, 0, 0, colors[3]}, 0, 3);

    device->draws.clear();
    // FillRect gives its one colour to all four corners.
    EXPECT_EQ(renderer.FillRect(rect, 0x12345678), 0);
    const auto& one = OnlyDraw(4);
    for (const CKEMScreenVertex& vertex : one)
        EXPECT_EQ(vertex.diffuse, 0x12345678u);
}

} // namespace
