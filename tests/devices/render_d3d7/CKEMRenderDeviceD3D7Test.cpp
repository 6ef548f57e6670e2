// The render plug-in's set-up, frames, device loss and screen-mode changes,
// through its own CKEMRenderDevice interface under a real display.
#include "tests/devices/render_d3d7/D3D7PluginKit.h"

#include "core/CKEMCore.h"
#include "devices/render_d3d7/CKEMRenderDeviceD3D7.h"
#include "platform/win32/TestHooks.h"
#include "platform/win32/Win32ComHooks.h"
#include "platform/win32/Win32Display.h"
#include "platform/win32/Win32Sdl.h"

#include <SDL.h>

#include <algorithm>
#include <string>

using namespace d3d7plugin;

namespace {

// Both fixtures share the set-up in D3D7PluginTest: a game window and a device already set up
// windowed at 800 x 600 with its objects restored. The two names only group the tests.
class CKEMRenderDeviceD3D7SetupDisplay : public D3D7PluginTest {};
class CKEMRenderDeviceD3D7FrameDisplay : public D3D7PluginTest {};

// Log lines of one stretch of code, read from the debugger output.
class LogCapture {
public:
    // The first take throws away whatever debug output was written before the capture existed, so
    // the first later Take holds only lines from the code under test.
    LogCapture()
    {
        log.Init(2);
        Win32Hook_TakeDebugOutput();
    }
    // Each Take returns the debug output gathered since the previous take, so calling it just
    // before a step and again just after it isolates that step's lines.
    std::string Take() { return Win32Hook_TakeDebugOutput(); }
    CKEMLog log;
};

// Counts the lines that begin with the prefix. rfind with position 0 can only match at the start,
// so "CreateDevice HAL" counts "CreateDevice HAL ..." but not "CreateDevice TnLHal ...".
int Count(const std::vector<std::string>& trace, const std::string& prefix)
{
    return (int)std::count_if(trace.begin(), trace.end(),
                              [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

} // namespace

// ---- Set-up -------------------------------------------------------------------------

TEST(CKEMRenderDeviceD3D7Display, EachSetUpStepReportsItsCode)
{
    LogCapture capture;
    HWND window = MakeGameWindow();
    ASSERT_NE(window, nullptr);
    CKEMRenderDevice* device = CreateDevice();
    ASSERT_NE(device, nullptr);
    // Starting at -1 makes the next check prove that GetMaxTextureSize writes 0, not that it
    // leaves the variables untouched.
    int w = -1, h = -1;
    device->GetMaxTextureSize(&w, &h);
    EXPECT_EQ(w, 0); // no part size before a set-up
    // Each row arms one failing hook, runs Init, and expects that step's own return code. Rows
    // with fullScreen 1 fail at a step that is only reached in full screen.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int fullScreen;
        int32_t expected;
        // When set, a substring that must appear in this Init's log; null means the row checks
        // only the code.
        const char* logged = nullptr; // the step's own error line, where it writes one
    } cases[] = {
        {"no image loader", [] { Win32Hook_FailLoadLibrary("CKEMImageLoader.dll"); }, 0, CKEM_FAILED_LOAD_DLL},
        {"no DirectDraw", [] { Win32Hook_FailLoadLibrary("ddraw.dll"); }, 0, CKEM_NO_DDRAW},
        {"COM refuses", [] { Win32Hook_SetCoInitializeResult(E_FAIL); }, 0, CKEM_FAILED_INIT_COM},
        {"no adapters", [] { D3D7Hook_FailCall("DirectDrawEnumerateExA", E_FAIL); }, 0, CKEM_NO_DDRAW_SUPPORT},
        {"DirectDraw refuses", [] { D3D7Hook_FailCall("DirectDrawCreateEx", E_FAIL); }, 0, CKEM_FAILED_INIT_DDRAW},
        {"no caps", [] { D3D7Hook_FailCall("GetCaps", E_FAIL); }, 0, CKEM_FAILED_INIT_DDRAW},
        {"cannot render windowed", [] { D3D7Hook_SetWindowedRendering(false); }, 0, CKEM_FAILED_GET_DDRAW_INFO},
        {"no identifier", [] { D3D7Hook_FailCall("GetDeviceIdentifier", E_FAIL); }, 0, CKEM_FAILED_GET_DDRAW_INFO},
        {"no modes", [] { D3D7Hook_FailCall("EnumDisplayModes", E_FAIL); }, 0, CKEM_FAILED_GET_DDRAW_INFO},
        {"no Direct3D", [] { D3D7Hook_FailCall("QueryInterface", E_NOINTERFACE); }, 0, CKEM_FAILED_CREATE_D3D},
        {"no cooperative level", [] { D3D7Hook_FailCall("SetCooperativeLevel", E_FAIL); }, 0,
         CKEM_FAILED_INIT_DISPLAY_MODE},
        {"no usable mode", [] { D3D7Hook_SetDisplayModes({{800, 600, 8}}); }, 1, CKEM_NO_FULLSCREEN_MODE},
        {"mode refused", [] { D3D7Hook_FailCall("SetDisplayMode", E_FAIL); }, 1, CKEM_FAILED_SET_FULLSCREEN_MODE},
        {"no primary", [] { D3D7Hook_FailCall("CreateSurface.Primary", E_OUTOFMEMORY); }, 0,
         CKEM_FAILED_CREATE_D3DDEVICE, "[DEBUG INFO] Front Surface - Error code: 8007000E"},
        {"no back buffer", [] { D3D7Hook_FailCall("CreateSurface.BackBuffer", E_OUTOFMEMORY); }, 0,
         CKEM_FAILED_CREATE_D3DDEVICE, "[DEBUG INFO] Back Surface - Error code: 8007000E"},
        {"no attached back buffer", [] { D3D7Hook_FailCall("GetAttachedSurface", E_FAIL); }, 1,
         CKEM_FAILED_INIT_DISPLAY_MODE},
        {"no clipper", [] { D3D7Hook_FailCall("CreateClipper", E_FAIL); }, 0, CKEM_FAILED_INIT_DISPLAY_MODE},
        {"clipper not set", [] { D3D7Hook_FailCall("SetClipper", E_FAIL); }, 0, CKEM_FAILED_INIT_DISPLAY_MODE},
        {"no depth formats", [] { D3D7Hook_FailCall("EnumZBufferFormats", E_FAIL); }, 0,
         CKEM_FAILED_CREATE_D3DDEVICE},
        {"no z-buffer", [] { D3D7Hook_FailCall("CreateSurface.ZBuffer", E_OUTOFMEMORY); }, 0,
         CKEM_FAILED_CREATE_D3DDEVICE, "[DEBUG INFO] DDZSurface - Error code: 8007000E"},
        {"z-buffer not attached", [] { D3D7Hook_FailCall("AddAttachedSurface", E_FAIL); }, 0,
         CKEM_FAILED_CREATE_D3DDEVICE, "[DEBUG INFO] AddAttachedSurface - Error code: 80004005"},
        {"no device at all",
         [] {
             // All three device kinds are refused, so the fallback runs out; the log reports an
             // index equal to the count, 3 of 3.
             D3D7Hook_FailCall("CreateDevice.TnLHal", E_FAIL);
             D3D7Hook_FailCall("CreateDevice.HAL", E_FAIL);
             D3D7Hook_FailCall("CreateDevice.RGB", E_FAIL);
         },
         0, CKEM_FAILED_CREATE_D3DDEVICE, "[DEBUG INFO] iDevice >=  deviceGuids (3>3)"},
        {"z-buffer not detached after a failed device",
         [] {
             // HAL is not refused here, yet set-up still fails. The failed TnLHal attempt leads to
             // a DeleteAttachedSurface call, and that call's failure ends the set-up with its own
             // log line.
             D3D7Hook_FailCall("CreateDevice.TnLHal", E_FAIL);
             D3D7Hook_FailCall("DeleteAttachedSurface", E_FAIL);
         },
         0, CKEM_FAILED_CREATE_D3DDEVICE, "[DEBUG INFO] DeleteAttachedSurface - Error code: 80004005"},
        {"no device caps", [] { D3D7Hook_FailCall("Device.GetCaps", E_FAIL); }, 0, CKEM_FAILED_CREATE_D3DDEVICE,
         "[DEBUG INFO] GetCaps - Error code: 80004005"},
        {"no viewport", [] { D3D7Hook_FailCall("SetViewport", E_FAIL); }, 0, CKEM_FAILED_INIT_DISPLAY_MODE},
    };
    // One device is reused for every row, so the loop also checks that a failed Init leaves
    // nothing behind that breaks the next one.
    for (const Case& c : cases) {
        // All three resets are needed because earlier rows arm DirectDraw hooks, a LoadLibrary
        // failure and a CoInitialize result. A nullptr name clears the LoadLibrary failure.
        D3D7Hook_Reset();
        Win32Hook_FailLoadLibrary(nullptr);
        Win32Hook_SetCoInitializeResult(S_OK);
        c.arrange();
        // Drops output from the previous row so that log holds only this Init's lines.
        capture.Take();
        EXPECT_EQ(device->Init(window, 800, 600, c.fullScreen), c.expected) << c.name;
        const std::string log = capture.Take();
        // Every row expects the mode line, even the image loader row, so it is written before any
        // step that can fail.
        EXPECT_NE(log.find(c.fullScreen ? "[GAME] Fullscreen mode..." : "[GAME] Windowed mode..."), std::string::npos)
            << c.name;
        if (c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << "\n" << log;
        }
    }
    D3D7Hook_Reset();
    Win32Hook_FailLoadLibrary(nullptr);
    Win32Hook_SetCoInitializeResult(S_OK);
    // After any failure the next set-up starts clean and succeeds.
    EXPECT_EQ(device->Init(window, 800, 600, 0), 0);
    device->GetMaxTextureSize(&w, &h);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
    delete device;
    // The count covers the many failed set-ups in the loop as well as the final one.
    EXPECT_EQ(Win32Hook_ComInitCount(), 0); // every CoInitialize was matched
    // Deleting the device leaves the window windowed, even though several rows tried full screen.
    EXPECT_FALSE(Win32_IsFullScreen(window));
    DestroyWindow(window);
}

// With TnLHal refused, set-up still succeeds. The trace must show exactly one HAL creation, so the
// fallback tries HAL once.
TEST_F(CKEMRenderDeviceD3D7SetupDisplay, DeviceFallsBackAndChoosesThe24BitDepthFormat)
{
    LogCapture capture;
    D3D7Hook_SetTrace(true);
    D3D7Hook_FailCall("CreateDevice.TnLHal", E_FAIL);
    ASSERT_EQ(device->Init(window, 800, 600, 0), 0);
    auto trace = D3D7Hook_TakeTrace();
    EXPECT_EQ(Count(trace, "CreateDevice HAL"), 1);
    EXPECT_EQ(Count(trace, "CreateDevice TnLHal"), 0);
    std::string log = capture.Take();
    EXPECT_NE(log.find("[DEBUG INFO] Unable to create device (Error code 80004005)"), std::string::npos) << log;
    // Both the 16-bit and the 24-bit depth formats are logged as candidates, and the 24-bit one is
    // the format the device is created with.
    EXPECT_NE(log.find("Bitdepth : 16    RGB/A : 16/16  "), std::string::npos);
    EXPECT_NE(log.find("Bitdepth : 24    RGB/A : 24/24  "), std::string::npos);
    EXPECT_EQ(log.find("Bitdepth : 32"), std::string::npos); // depth with stencil is no candidate
    EXPECT_NE(log.find("Created with : Alpha : 24 RGBbitcound : 24 ZBufferbitcount : 24"), std::string::npos);
    EXPECT_NE(log.find("[DEBUG INFO] Device created!"), std::string::npos);
}

// 800 x 600 is asked for, but only 640 x 480 and 1024 x 768 exist. 640 x 480 is 160/120 away and
// 1024 x 768 is 224/168 away, and the device ends up at 640 x 480.
TEST_F(CKEMRenderDeviceD3D7SetupDisplay, FullScreenTakesTheNearestModeAndWindowedComesBackIntoTheWorkArea)
{
    LogCapture capture;
    D3D7Hook_SetDisplayModes({{640, 480, 32}, {1024, 768, 32}});
    ASSERT_EQ(device->Init(window, 800, 600, 1), 0);
    EXPECT_EQ(device->fullScreen, 1);
    EXPECT_EQ(device->GetWidth(), 640);
    EXPECT_EQ(device->GetHeight(), 480);
    EXPECT_NE(capture.Take().find("setted mode : 640x:480, bit count : 32"), std::string::npos);
    // In full screen the window becomes a popup with no border, dialog frame or minimise box.
    DWORD style = (DWORD)GetWindowLongA(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_BORDER | WS_DLGFRAME | WS_MINIMIZEBOX));
    EXPECT_TRUE(Win32_IsFullScreen(window));

    // Back to a window placed partly above the work area: moved down to its top edge.
    D3D7Hook_Reset();
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The first windowed Init leaves full screen; the second one runs on a window that was moved
    // afterwards.
    ASSERT_EQ(device->Init(window, 800, 600, 0), 0);
    EXPECT_FALSE(Win32_IsFullScreen(window));
    // 15 px above the work area's top edge. The next Init must pull it down to work.top while
    // keeping left at 40 and an 800 x 600 client area.
    SetWindowPos(window, nullptr, 40, work.top - 15, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_EQ(device->Init(window, 800, 600, 0), 0);
    RECT placed, client;
    GetWindowRect(window, &placed);
    GetClientRect(window, &client);
    EXPECT_EQ(placed.left, 40);
    EXPECT_EQ(placed.top, work.top);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    style = (DWORD)GetWindowLongA(window, GWL_STYLE);
    EXPECT_FALSE(style & WS_POPUP);
    EXPECT_EQ(style & WS_CAPTION, (DWORD)WS_CAPTION);
    std::string log = capture.Take();
    EXPECT_NE(log.find("Adjusted to: "), std::string::npos);
    EXPECT_NE(log.find("Window pos is: 40 - "), std::string::npos);
}

// ---- Frames and device loss -----------------------------------------------------------

TEST_F(CKEMRenderDeviceD3D7FrameDisplay, ClearColourFillsTheFrameAndIsShownInTheWindow)
{
    // Keeps a copy of each presented picture, so LastPresent can show what reached the window and
    // not only the back buffer.
    D3D7Hook_CapturePresents(true);
    ASSERT_EQ(device->BeginFrame(), 0);
    // 0xFF336699 is ARGB; At and the mask below drop alpha, so pixels are compared against
    // 0x336699.
    device->SetClearColor(0xFF336699);
    EXPECT_EQ(device->GetClearColor(), 0xFF336699u);
    ASSERT_EQ(device->ClearTarget(), 0);
    ASSERT_EQ(device->EndFrame(), 0);
    Frame f = ReadFrame();
    ASSERT_EQ(f.width, 800);
    ASSERT_EQ(f.height, 600);
    // Samples every 37th row and 41st column: 17 rows (0..592) by 20 columns (0..779), 340 points
    // in all, instead of all 480000 pixels.
    for (int y = 0; y < 600; y += 37)
        for (int x = 0; x < 800; x += 41)
            ASSERT_EQ(f.At(x, y), 0x336699u) << x << "," << y;
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(D3D7Hook_LastPresent(&shown, &w, &h));
    EXPECT_EQ(w, 800);
    // The centre pixel of the shown picture: row 300, column 400, index 300 * 800 + 400 = 240400.
    EXPECT_EQ(shown[(size_t)300 * w + 400] & 0xFFFFFF, 0x336699u);
}

TEST_F(CKEMRenderDeviceD3D7FrameDisplay, CooperativeLevelDecidesBetweenSkippingAndLosing)
{
    // Each queued result answers the next BeginFrame's cooperative level check. NOEXCLUSIVEMODE
    // and EXCLUSIVEMODEALREADYSET skip the frame with 0; WRONGMODE reports a lost device.
    D3D7Hook_QueueCooperativeLevel(DDERR_NOEXCLUSIVEMODE);
    EXPECT_EQ(device->BeginFrame(), 0); // no scene begun: the drawing fails quietly
    std::vector<CKEMScreenVertex> quad = ImageQuad(0, 0, 10, 10, 1, 1, 0xFFFFFFFF);
    EXPECT_EQ(device->Render(Strip(quad)), E_FAIL);
    device->EndFrame();
    D3D7Hook_QueueCooperativeLevel(DDERR_EXCLUSIVEMODEALREADYSET);
    EXPECT_EQ(device->BeginFrame(), 0);
    device->EndFrame();
    D3D7Hook_QueueCooperativeLevel(DDERR_WRONGMODE);
    EXPECT_EQ(device->BeginFrame(), CKEM_3DDEVICE_LOST);
    // The count of 1 fails BeginScene only once. The next BeginFrame works with no new set-up, so
    // a lost surface at BeginScene is reported once and frames then resume.
    D3D7Hook_FailCall("BeginScene", DDERR_SURFACELOST, 1);
    EXPECT_EQ(device->BeginFrame(), CKEM_3DDEVICE_LOST);
    EXPECT_EQ(device->BeginFrame(), 0);
    EXPECT_EQ(device->Render(Strip(quad)), 0);
    EXPECT_EQ(device->EndFrame(), 0);
}

TEST_F(CKEMRenderDeviceD3D7FrameDisplay, MinimisedFullScreenLosesTheDeviceUntilItIsSetUpAgain)
{
    // Minimising is tested in full screen.
    ASSERT_EQ(ChangeMode(800, 600, 1, {}), 0);
    ASSERT_EQ(device->BeginFrame(), 0);
    ASSERT_EQ(device->EndFrame(), 0);
    PushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(device->BeginFrame(), 0); // the display is given away: frames are skipped
    device->EndFrame();
    PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    // After the restore, frames keep failing as lost until ChangeMode runs Init and
    // RestoreDeviceObjects again.
    EXPECT_EQ(device->BeginFrame(), CKEM_3DDEVICE_LOST);
    ASSERT_EQ(ChangeMode(800, 600, 1, {}), 0);
    EXPECT_EQ(device->BeginFrame(), 0);
    EXPECT_EQ(device->EndFrame(), 0);
}

TEST_F(CKEMRenderDeviceD3D7FrameDisplay, WindowToFullScreenToWindow)
{
    // Clears, then draws a red quad over 100..200 by 100..150. (10,10) lies outside the quad and
    // must show the clear colour; (150,120) lies inside and must be red.
    auto frame = [&](uint32_t colour) {
        EXPECT_EQ(device->BeginFrame(), 0);
        device->SetClearColor(colour);
        EXPECT_EQ(device->ClearTarget(), 0);
        std::vector<CKEMScreenVertex> quad = ImageQuad(100, 100, 200, 150, 1, 1, 0xFFFF0000);
        EXPECT_EQ(device->Render(Strip(quad)), 0);
        EXPECT_EQ(device->EndFrame(), 0);
        Frame f = ReadFrame();
        EXPECT_EQ(f.At(10, 10), colour & 0xFFFFFF);
        EXPECT_EQ(f.At(150, 120), 0xFF0000u);
        return f;
    };
    D3D7Hook_CapturePresents(true);
    frame(0xFF00FF00);

    ASSERT_EQ(ChangeMode(800, 600, 1, {}), 0);
    EXPECT_EQ(device->fullScreen, 1);
    EXPECT_EQ(device->GetWidth(), 800);
    Frame full = frame(0xFF0000FF);
    EXPECT_EQ(full.width, 800);
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(D3D7Hook_LastPresent(&shown, &w, &h));
    Win32Viewport v = Win32_PresentViewport(window);
    // v is where the scaled picture sits on the larger display; the checks below map frame
    // coordinates into it.
    EXPECT_GT(w, 800); // the display is larger than the mode: the picture is scaled up
    // The frame's centre (400,300) is outside the quad, so the viewport's centre shows the blue
    // clear colour.
    EXPECT_EQ(shown[(size_t)(v.y + v.height / 2) * w + (v.x + v.width / 2)] & 0xFFFFFF, 0x0000FFu);
    // The quad's centre (150,125) scaled into v. For example, with v.x 0 and v.width 1600, x = 150
    // * 1600 / 800 = 300.
    int redX = v.x + 150 * v.width / 800, redY = v.y + 125 * v.height / 600;
    EXPECT_EQ(shown[(size_t)redY * w + redX] & 0xFFFFFF, 0xFF0000u);

    // Back in a window, presents are again 800 x 600 and unscaled.
    ASSERT_EQ(ChangeMode(800, 600, 0, {}), 0);
    EXPECT_EQ(device->fullScreen, 0);
    frame(0xFF808080);
    ASSERT_TRUE(D3D7Hook_LastPresent(&shown, &w, &h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

TEST_F(CKEMRenderDeviceD3D7FrameDisplay, ViewportRoundTripsAndFailsOutsideTheTarget)
{
    // Fields are given in order x, y, width, height, then two depth values; the checks read x,
    // height and maxZ back.
    CKEMViewport set = {10, 20, 300, 200, 0.25f, 0.75f}, got = {};
    ASSERT_EQ(device->SetViewport(&set), 0);
    ASSERT_EQ(device->GetViewport(&got), 0);
    EXPECT_EQ(got.x, 10u);
    EXPECT_EQ(got.height, 200u);
    EXPECT_EQ(got.maxZ, 0.75f);
    // x 700 plus width 200 reaches 900, past the 800-wide target, so the viewport is refused.
    CKEMViewport outside = {700, 0, 200, 100, 0.0f, 1.0f};
    EXPECT_EQ(device->SetViewport(&outside), CKEM_FAILED_SET_VIEWPORT);
    // Only the next GetViewport fails, which is enough to reach the error path.
    D3D7Hook_FailCall("GetViewport", E_FAIL, 1);
    EXPECT_EQ(device->GetViewport(&got), CKEM_FAILED_GET_VIEWPORT);
}

TEST_F(CKEMRenderDeviceD3D7FrameDisplay, VideoMemoryIsLogged)
{
    LogCapture capture;
    // 64 << 20 = 67108864 bytes total and 1000 available; the log must print both exactly as the
    // hook reports them.
    D3D7Hook_SetVideoMemory(64u << 20, 1000);
    device->LogVideoMemory(0);
    EXPECT_NE(capture.Take().find("Video mem test, total : 67108864, available : 1000"), std::string::npos);
}
