// Presenting: a back buffer shown whole at its own size is drawn in its window
// without a copy from the present after the first on, and the pictures are the
// same either way; what keeps the copy; the GL driver's threads start with
// every processor of the process, whatever the main thread is pinned to.
#include "tests/platform/d3d7/D3D7TestKit.h"
#include "tests/support/PresentedPicture.h"

#include "platform/win32/Win32Sdl.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <pthread.h>
#include <sched.h>

#include <cmath>
#include <set>

using namespace d3d7test;

namespace {

class D3D7PresentDisplay : public ::testing::Test {
protected:
    void SetUp() override { D3D7Hook_Reset(); }
    void TearDown() override { D3D7Hook_Reset(); }
};

D3DMATRIX Identity()
{
    D3DMATRIX m = {};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    return m;
}

// A frame whose pixels hang on rounding: a turned, shrunk texture with mip levels, two lit
// squares in perspective cutting through each other, a translucent quad over them.
void DrawScene(Rig& rig, IDirectDrawSurface7* texture, bool clear = true)
{
    IDirect3DDevice7* dev = rig.device;
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    if (clear)
        rig.Clear(0xFF203040);
    dev->SetTexture(0, texture);
    dev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    dev->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_LINEAR);
    dev->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    std::vector<ScreenVertex> turned;
    for (int i = 0; i < 4; ++i) {
        const float a = 0.4f + 1.5707963f * (float)i;
        turned.push_back({32.0f + 27.3f * std::cos(a), 30.0f + 27.3f * std::sin(a), 0.9f, 1.0f, 0xFFFFFFFF, 0,
                          (float)(i == 1 || i == 2), (float)(i >= 2), 0, 0});
    }
    rig.DrawScreen(D3DPT_TRIANGLEFAN, turned);

    D3DMATRIX world = Identity(), view = Identity(), proj = {};
    proj.m[0][0] = proj.m[1][1] = 1.3f;
    proj.m[2][2] = 10.0f / 9.0f;
    proj.m[2][3] = 1.0f;
    proj.m[3][2] = -10.0f / 9.0f;
    dev->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    dev->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
    dev->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &proj);
    D3DLIGHT7 light = {};
    light.dltType = D3DLIGHT_DIRECTIONAL;
    light.dcvDiffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    light.dvDirection = {0.3f, -0.4f, 1.0f};
    dev->SetLight(0, &light);
    dev->LightEnable(0, TRUE);
    D3DMATERIAL7 material = {};
    material.dcvDiffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    dev->SetMaterial(&material);
    dev->SetRenderState(D3DRENDERSTATE_AMBIENT, 0xFF404040);
    for (int s = 0; s < 2; ++s) {
        const float tilt = s ? 0.6f : -0.6f;
        std::vector<Vertex> square;
        for (int c = 0; c < 4; ++c) {
            const float x = (c & 1) ? 1.6f : -1.6f, y = (c & 2) ? -1.2f : 1.2f;
            square.push_back({x, y, 4.0f + tilt * x, -tilt, 0, -1, s ? 0xFF80FF80u : 0xFFFF8080u, (float)(c & 1),
                              (float)(c >> 1), 0, 0});
        }
        rig.DrawLit(D3DPT_TRIANGLESTRIP, square);
    }
    dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    dev->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_FALSE);
    rig.DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(8.3f, 20.7f, 50.2f, 44.9f, 0x9060C0FF, 0.1f, 0.7f, 0.55f));
    dev->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_TRUE);
    dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    ASSERT_EQ(dev->EndScene(), D3D_OK);
}

// A 64 x 64 back buffer (depth of the given bits) that draws the scene with the levelled
// texture, its presents captured from the start.
struct PresentRig {
    explicit PresentRig(DWORD depthBits = 24) : rig(64, 64, true, depthBits)
    {
        if (rig.Ready())
            texture = LevelledTexture(rig);
        D3D7Hook_CapturePresents(true);
    }
    ~PresentRig()
    {
        if (texture)
            texture->Release();
    }
    bool Ready() const { return texture != nullptr; }
    void Draw(bool clear = true) { DrawScene(rig, texture, clear); }

    Rig rig;
    IDirectDrawSurface7* texture = nullptr;
};

TEST_F(D3D7PresentDisplay, AWholeBackBufferIsDrawnInItsWindowAfterTheFirstPresentWithTheSamePicture)
{
    PresentRig scene;
    ASSERT_TRUE(scene.Ready());
    const int copies = D3D7Hook_PresentCopyCount();
    std::vector<std::vector<uint32_t>> frames;
    for (int f = 0; f < 3; ++f) {
        scene.Draw();
        ASSERT_EQ(scene.rig.Present(), DD_OK);
        frames.push_back(testsupport::LastPresentedRgb());
    }
    // Only the first frame, drawn before the window was known, is copied into it.
    EXPECT_EQ(D3D7Hook_PresentCopyCount(), copies + 1);
    EXPECT_EQ(frames[1], frames[0]);
    EXPECT_EQ(frames[2], frames[0]);
    // Something of each part of the scene is there.
    std::set<uint32_t> colours(frames[0].begin(), frames[0].end());
    EXPECT_GT(colours.size(), 20u);
}

// A picture read back stays readable after it is shown: frames after the next one are kept off
// screen. The frame read while it was in the window is the one shown.
TEST_F(D3D7PresentDisplay, AReadBackKeepsLaterFramesOffScreen)
{
    PresentRig scene;
    ASSERT_TRUE(scene.Ready());
    scene.Draw();
    scene.rig.Present();
    const int copies = D3D7Hook_PresentCopyCount();
    scene.Draw(); // in the window
    std::vector<uint32_t> read = scene.rig.Read();
    for (uint32_t& p : read)
        p &= 0xFFFFFF;
    scene.rig.Present();
    EXPECT_EQ(read, testsupport::LastPresentedRgb());
    EXPECT_EQ(D3D7Hook_PresentCopyCount(), copies);
    for (int f = 0; f < 2; ++f) {
        scene.Draw();
        scene.rig.Present();
        EXPECT_EQ(testsupport::LastPresentedRgb(), read);
    }
    EXPECT_EQ(D3D7Hook_PresentCopyCount(), copies + 2);
}

// What keeps every present a copy: a depth buffer of another precision than the window's, or a
// picture shown in part. A picture that was drawn in the window and is then shown in part is
// taken back off screen first, whole.
TEST_F(D3D7PresentDisplay, ThePresentCopiesWhereTheWindowCannotHoldThePicture)
{
    struct Case {
        const char* name;
        DWORD depthBits;
        int shownWidth, shownHeight;
    } cases[] = {{"16-bit depth", 16, 64, 64}, {"shown in part", 24, 40, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PresentRig scene(c.depthBits);
        ASSERT_TRUE(scene.Ready());
        const int copies = D3D7Hook_PresentCopyCount();
        for (int f = 0; f < 3; ++f) {
            scene.Draw();
            ASSERT_EQ(scene.rig.Present(c.shownWidth, c.shownHeight), DD_OK);
        }
        EXPECT_EQ(D3D7Hook_PresentCopyCount(), copies + 3);
    }

    PresentRig scene;
    ASSERT_TRUE(scene.Ready());
    scene.Draw();
    scene.rig.Present();
    const std::vector<uint32_t> whole = testsupport::LastPresentedRgb();
    scene.Draw(); // in the window
    ASSERT_EQ(scene.rig.Present(40, 30), DD_OK);
    const std::vector<uint32_t> part = testsupport::LastPresentedRgb();
    int wrong = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            wrong += part[(size_t)y * 64 + x] != whole[(size_t)y * 64 + x];
    EXPECT_EQ(wrong, 0);
}

// The window as the display server holds it: each pixel 0xRRGGBB (empty when it cannot be read).
std::vector<uint32_t> WindowPixels(HWND window, int width, int height)
{
    std::vector<uint32_t> pixels;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* sdl = Win32_GetSDLWindow(window);
    if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return pixels;
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, (unsigned)width, (unsigned)height,
                              AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back((uint32_t)XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

// A picture that is one clear of the whole back buffer reaches its window without a copy: the
// window's back buffer is cleared to it (depth included), so a next frame drawn on top of it
// without a clear of its own is drawn in the window and comes out as it does off screen.
TEST_F(D3D7PresentDisplay, APictureThatIsOneClearIsShownWithoutACopy)
{
    PresentRig scene;
    ASSERT_TRUE(scene.Ready());
    const int copies = D3D7Hook_PresentCopyCount();
    scene.rig.Clear(0xFF336699);
    ASSERT_EQ(scene.rig.Present(), DD_OK);
    EXPECT_EQ(D3D7Hook_PresentCopyCount(), copies);
    EXPECT_EQ(testsupport::LastPresentedRgb(), std::vector<uint32_t>(64 * 64, 0x336699u));
    EXPECT_EQ(WindowPixels(scene.rig.window, 64, 64), std::vector<uint32_t>(64 * 64, 0x336699u));

    scene.Draw(false);
    ASSERT_EQ(scene.rig.Present(), DD_OK);
    EXPECT_EQ(D3D7Hook_PresentCopyCount(), copies); // drawn in the window
    const std::vector<uint32_t> inWindow = testsupport::LastPresentedRgb();

    PresentRig offScreen;
    ASSERT_TRUE(offScreen.Ready());
    offScreen.rig.Clear(0xFF336699);
    offScreen.Draw(false);
    ASSERT_EQ(offScreen.rig.Present(), DD_OK); // copied
    EXPECT_EQ(inWindow, testsupport::LastPresentedRgb());
}

// Anything else the picture holds is copied as before: a drawing after the clear, or a clear of
// only a part of it.
TEST_F(D3D7PresentDisplay, APictureDrawnAfterItsClearOrClearedInPartIsCopied)
{
    struct Case {
        const char* name;
        void (*make)(PresentRig&);
    } const cases[] = {
        {"drawn after the clear", [](PresentRig& s) { s.Draw(); }},
        {"a part cleared",
         [](PresentRig& s) {
             D3DRECT part = {0, 0, 32, 64};
             s.rig.device->Clear(1, &part, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
         }},
        {"cleared whole, then a part",
         [](PresentRig& s) {
             s.rig.Clear(0xFF336699);
             D3DRECT part = {8, 8, 16, 16};
             s.rig.device->Clear(1, &part, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PresentRig scene;
        ASSERT_TRUE(scene.Ready());
        const int copies = D3D7Hook_PresentCopyCount();
        c.make(scene);
        ASSERT_EQ(scene.rig.Present(), DD_OK);
        EXPECT_EQ(D3D7Hook_PresentCopyCount(), copies + 1);
    }
}

// ---- The driver's threads ---------------------------------------------------------

std::set<int> Threads()
{
    std::set<int> ids;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                ids.insert(atoi(e->d_name));
        closedir(d);
    }
    return ids;
}

int ProcessorCount(int thread)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(thread, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : -1;
}

// The game pins its main loop to the first processor before it has a GL context. The threads the
// GL driver starts with the context may still use every processor the process was given, or more
// when the driver widens them itself (a driver that starts none passes as well).
TEST(D3D7DriverThreadsDisplay, TheDriversThreadsMayUseEveryProcessorOfTheProcess)
{
    const int given = ProcessorCount(0);
    if (given < 2)
        GTEST_SKIP() << "needs two processors";
    SetThreadAffinityMask(GetCurrentThread(), 1);
    ASSERT_EQ(ProcessorCount(0), 1);
    const std::set<int> before = Threads();
    {
        Rig rig(64, 64);
        ASSERT_TRUE(rig.Ready());
        for (int thread : Threads()) {
            if (!before.count(thread)) {
                EXPECT_GE(ProcessorCount(thread), given) << "thread " << thread;
            }
        }
    }
    // The main thread stays where it was pinned.
    EXPECT_EQ(ProcessorCount(0), 1);
}

} // namespace
