/*
 * Runs the application base. The constructor records the one game object for the window procedure,
 * and Init starts the services in dependency order: render plug-in, window and device, input,
 * resource manager, then interface skins and defaults. Run drains window messages and calls Frame
 * on each pass. Frame clamps the clock, runs up to maxUpdatesPerFrame fixed scene steps, draws
 * when enough time has gathered, and keeps per-second statistics. Every screen-mode change,
 * including recovery from a lost device, goes through SetFullScreen: it invalidates device
 * objects, switches the mode, tells the input device, then restores the objects.
 */
#include "engine/CKEMGame.h"
#include "engine/CKEMInput.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/CKEMSoundManagerBase.h"

#include <cstring>

namespace {

// Set by the constructor and cleared only by the destructor of the same object. WndProcThunk
// forwards through it, and while it is null messages get default handling.
CKEMGame* g_game = nullptr;

// Remembers that the window was given the keyboard focus, so "SetFocus" and
// "State changed" are logged once per change, not every frame.
bool g_focusMark = false;

const char* const kWindowClass = "CKEMWindowClass";
const char* const kWindowTitle = "Quillmere";
const DWORD kWindowStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;

const char* const kImageFolder = "media\\images\\";
const char* const kUIDefaultsFile = "media\\dialogs\\ui_default.xml";
const char* const kRenderPlugIn = "CKEMRenderDeviceD3D7.dll";
const char* const kHardwareErrorCaption = "HARDWARE ERROR";
const char* const kHardwareErrorText =
    "Your video card does not meet the minimum requirements for this game:\n32MB Video Memory, DirectX 7\n\n"
    "HINT: If you have other programs (like NetMeeting(tm)) or games running, close them and try again.";

// The program cannot run without a render device: tell the player and end.
void HardwareError()
{
    MessageBoxA(nullptr, kHardwareErrorText, kHardwareErrorCaption, MB_ICONHAND | MB_SYSTEMMODAL);
    ExitProcess(1);
}

} // namespace

// A function-local static: built on the first call and shared by every caller after that.
CKEMTimer* GetGlobalTimer()
{
    static CKEMTimer timer;
    return &timer;
}

const char* GetEngineErrorName(int32_t code)
{
    // The core's table names every engine code but the material one.
    if (code == CKEM_FAILED_SET_MATERIAL)
        return "CKEM_FAILED_SET_MATERIAL";
    // The fallback is found by comparing text, so it depends on the core returning exactly
    // "Unknown error" for codes it does not know.
    const char* name = CKEMGetErrorDescription(code);
    if (strcmp(name, "Unknown error") == 0)
        return "UNKNOWN ERROR!";
    return name;
}

CKEMGame* CKEMGame::GetGame() { return g_game; }

// Defaults: 30 scene steps a second, at most 3 per frame, an 800 by 600 window and a white clear
// colour. The calling thread is pinned to the first processor. Constructing a second game makes it
// the object that g_game points to.
CKEMGame::CKEMGame(HINSTANCE instance)
    : instance(instance), window(nullptr), active(0), redraw(0), toggleRequested(0), totalTime(0), drawnTime(0),
      stepAccumulator(0), drawAccumulator(0), secondTimer(0), updateTimeThisSecond(0), updateTimeLastSecond(0),
      updateTimeTotal(0), updateTimeAverage(0), updateSeconds(0), fps(0), framesThisSecond(0), framesTotal(0),
      fpsAverage(0), fpsSeconds(0), renderer(nullptr), input(nullptr), soundManager(nullptr),
      resourceManager(nullptr), ui(), log(), updatesPerSecond(30), maxUpdatesPerFrame(3), quit(0), paused(0),
      musicPausedByFocus(0), fullScreen(0), width(800), height(600), clearColor(0xFFFFFFFF)
{
    SetThreadAffinityMask(GetCurrentThread(), 1);
    g_game = this;
}

CKEMGame::~CKEMGame()
{
    // Called from the base destructor, so CKEMGame's own Shutdown runs even when a derived class
    // overrides it.
    Shutdown();
    if (g_game == this)
        g_game = nullptr;
}

int32_t CKEMGame::Init()
{
    // The renderer must exist before InitScreen, which starts the device through it. InitInput
    // needs the window that InitScreen creates. A failed plug-in load is only logged here.
    renderer = new CKEMRenderer();
    const int32_t bound = renderer->LoadRenderDevice(kRenderPlugIn);
    if (bound < 0)
        log.PrintError("Description: %s", CKEMGetErrorDescription(bound));
    InitScreen();
    InitInput();
    InitResourceManager();
    ui.CreateDefaultSkins();
    return ui.LoadDefaults(kUIDefaultsFile);
}

void CKEMGame::InitScreen()
{
    if (CreateMainWindow() == 0)
        log.PrintLog("[GAME] Create window: OK");
    else
        log.PrintError("[ERROR: GAME] Create window: FAILED");

    // Without a bound plug-in there is no device to start: the same end as a device that fails.
    const int32_t hr = renderer ? renderer->InitDevice(window, width, height, fullScreen) : CKEM_NO_3DDEVICE;
    log.PrintLog("[GAME] Set windows size: W-%d, H-%d", width, height);
    if (hr < 0) {
        log.PrintError("[ERROR: GAME] Create D3D Device: %s", CKEMGetErrorDescription(hr));
        // HardwareError never returns: it ends the process after the message box.
        HardwareError();
        return;
    }
    log.PrintLog("[GAME] Create D3D Device: OK");
    const int32_t restored = renderer->RestoreDevice();
    if (restored < 0)
        log.PrintError("[ERROR: GAME] Restore D3D Device: FAILED");
    g_pRenderDevice->SetRenderState(CKEM_RS_CULL_MODE, CKEM_RSV_CULL_NONE);
    if (restored >= 0)
        log.PrintLog("[GAME] Prepare Screen State: OK");
    else
        log.PrintError("[ERROR: GAME] Prepare Screen State: FAILED");

    // One empty frame in the default colour, so the new device shows something before the loop
    // starts.
    g_pRenderDevice->ClearTarget();
    g_pRenderDevice->BeginFrame();
    g_pRenderDevice->SetDefaultColor(0xFFFFFFFF);
    g_pRenderDevice->EndFrame();
    log.PrintLog("[GAME] Init Screen finished");
}

void CKEMGame::InitInput()
{
    log.PrintLog("[GAME] Init Input");
    input = new CKEMInput;
    input->LoadDevice("CKEMInputDeviceDI7.dll");
    // Without the plug-in the game runs on, deaf to keys and mouse.
    if (g_pInputDevice) {
        // The input device is clipped to the game area of width by height pixels.
        RECT clip = {0, 0, width, height};
        g_pInputDevice->Init(instance, window, DeviceFullScreen(), 1, &clip);
    }
    input->SetListener(&ui);
}

void CKEMGame::InitResourceManager()
{
    resourceManager = new CKEMResourceManager(this);
    log.PrintLog("[GAME] Init Resource Manager: OK");
    resourceManager->AddSearchPath(CKEMResourceManager::kImageFolders, kImageFolder);
    resourceManager->AddSearchPath(CKEMResourceManager::kFontFolders, "media\\fonts\\");
}

void CKEMGame::InitLog()
{
    log.Init(1);
    log.PrintLog("[GAME] Log started");
}

int32_t CKEMGame::CreateMainWindow()
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &CKEMGame::WndProcThunk;
    wc.hInstance = instance;
    wc.hIcon = GetIcon();
    wc.hIconSm = wc.hIcon;
    wc.hCursor = nullptr;
    wc.hbrBackground = (HBRUSH)(intptr_t)(COLOR_WINDOW + 1);
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = kWindowClass;
    RegisterClassExA(&wc);

    RECT frame = {0, 0, 0, 0};
    // Adjusting an empty rectangle yields only the frame's border sizes. The window is therefore
    // created with an empty client area at the top-left corner.
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    window = CreateWindowExA(0, kWindowClass, kWindowTitle, kWindowStyle, 0, 0, frame.right - frame.left,
                             frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    // E_FAIL is the 0x80004005 the header names. InitScreen only logs it and still tries to start
    // the device.
    if (!window)
        return E_FAIL;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return 0;
}

LRESULT CKEMGame::WndProcThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_game)
        return g_game->WndProc(window, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CKEMGame::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATEAPP:
        // Frame reads this flag each pass to pause or resume; the redraw flag makes the next pass
        // draw at once.
        active = (int32_t)wParam;
        redraw = 1;
        break;
    case WM_PAINT:
        redraw = 1;
        break;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_SIZE:
        // Minimising pauses the music, and every other resize resumes it.
        if (soundManager) {
            if (wParam == SIZE_MINIMIZED)
                soundManager->PauseMusic();
            else
                soundManager->ResumeMusic();
        }
        break;
    case WM_SETCURSOR:
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        break;
    case WM_SYSKEYDOWN:
        if (wParam == VK_RETURN) {
            // Alt+Enter toggles the mode; when the switch fails, the window is closed instead of
            // running on a half-reset device.
            if (SetFullScreen(DeviceFullScreen() ? 0 : 1) == 0)
                PostMessageA(hwnd, WM_CLOSE, 0, 0);
        } else if (wParam == VK_F4) {
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
        } else if (lParam & ((LPARAM)1 << 29)) {
            return 0; // no system menu, no beeps
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

int32_t CKEMGame::DeviceFullScreen() const { return g_pRenderDevice ? g_pRenderDevice->fullScreen : fullScreen; }

// Each failure returns 0 and leaves the fullScreen member as it was. For example, Alt+Enter in a
// window calls this with 1, and fullScreen becomes 1 only after all four steps succeed.
int32_t CKEMGame::SetFullScreen(int32_t fullScreen)
{
    // Each step belongs to a service that Init created; one that was never created has nothing to reset.
    if (resourceManager && resourceManager->InvalidateDeviceObjects() < 0) {
        log.PrintError("Failed invlidate device objects!");
        return 0;
    }
    if (renderer && renderer->SetScreenMode(window, width, height, fullScreen) < 0) {
        log.PrintError("Failed set screen mode!");
        return 0;
    }
    // The mode the device took; without a device the one asked for.
    if (g_pInputDevice)
        g_pInputDevice->SetFullscreen(g_pRenderDevice ? g_pRenderDevice->fullScreen : fullScreen);
    if (resourceManager && resourceManager->RestoreDeviceObjects() < 0) {
        log.PrintError("Failed restore device objects!");
        return 0;
    }
    this->fullScreen = fullScreen;
    return 1;
}

void CKEMGame::UpdateScene(float) {}

void CKEMGame::Update(float dt)
{
    if (input)
        input->Update(dt);
    OnUpdate();
    ui.Update(dt);
}

void CKEMGame::OnUpdate() {}

void CKEMGame::Render(float dt, float) { ui.Draw(dt); }

void CKEMGame::SetPaused(int32_t p) { paused = p; }

void CKEMGame::Quit() { quit = 1; }

void CKEMGame::Shutdown()
{
    // Textures go before the device that made them; the input manager deletes the input device with it.
    delete resourceManager;
    resourceManager = nullptr;
    delete input;
    input = nullptr;
    delete renderer;
    renderer = nullptr;
}

void CKEMGame::Run()
{
    GetGlobalTimer()->Start();
    while (!quit) {
        MSG msg;
        // Every waiting message is handled before each frame, so input and activation changes take
        // effect in that frame.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            if (msg.message == WM_QUIT)
                return;
        }
        Frame();
        // A requested toggle runs after the frame, never during drawing. If the switch fails, Run
        // returns and the game ends.
        if (toggleRequested) {
            if (SetFullScreen(DeviceFullScreen() ? 0 : 1) == 0)
                return;
            toggleRequested = 0;
        }
    }
}

void CKEMGame::Frame()
{
    // The step length is read once, so the steps and the drawing's alpha agree within a frame.
    const float step = 1.0f / (float)updatesPerSecond;
    CKEMTimer* clock = GetGlobalTimer();
    if (!active)
        PauseForLostFocus(clock);
    else
        ResumeWithFocus(clock);
    const float elapsed = SampleClock(clock);
    totalTime += elapsed;
    RunFixedSteps(elapsed, step);
    DrawWhenDue(elapsed, step);
    CountFrameStatistics(elapsed);
}

void CKEMGame::PauseForLostFocus(CKEMTimer* clock)
{
    // Logged only on the first inactive frame after focus was given.
    if (g_focusMark)
        log.PrintLog("State changed");
    g_focusMark = false;
    if (soundManager && soundManager->IsMusicPlaying()) {
        soundManager->PauseMusic();
        // Records that the pause came from the focus loss, so the resume restarts only music this
        // code stopped.
        musicPausedByFocus = 1;
    }
    // Nothing stops the global clock once the loop has started it, so this runs every inactive frame.
    if (!clock->IsStopped())
        ui.AppLostFocus();
}

void CKEMGame::ResumeWithFocus(CKEMTimer* clock)
{
    if (musicPausedByFocus) {
        musicPausedByFocus = 0;
        if (soundManager)
            soundManager->ResumeMusic();
    }
    if (clock->IsStopped())
        clock->Start();
    if (!g_focusMark) {
        g_focusMark = true;
        SetFocus(window);
        log.PrintLog("SetFocus");
    }
}

// The time since the last frame, kept within [0, 0.1] s so a stall does not run a burst of steps.
float CKEMGame::SampleClock(CKEMTimer* clock)
{
    float elapsed = clock->GetElapsedTime();
    if (elapsed > 0.1f)
        elapsed = 0.1f;
    if (elapsed < 0.0f)
        elapsed = 0.0f;
    return elapsed;
}

void CKEMGame::RunFixedSteps(float elapsed, float step)
{
    stepAccumulator += elapsed;
    // The comparison is strict, and capped at maxUpdatesPerFrame. At 30 steps a second a step is
    // about 0.033 s, so a clamped 0.1 s frame holds about three steps; what the cap leaves stays
    // in the accumulator for the next frame.
    for (int32_t count = 0; stepAccumulator > step && count < maxUpdatesPerFrame; ++count) {
        UpdateScene(step);
        stepAccumulator -= step;
    }
}

// Draws once enough time has gathered, or at once when the window asked to be redrawn.
void CKEMGame::DrawWhenDue(float elapsed, float step)
{
    drawAccumulator += elapsed;
    // The 0.01 s threshold limits drawing to about 100 frames a second. drawAccumulator is the dt
    // handed to Update and Render, and it is zeroed after the draw.
    if (drawAccumulator > 0.01f || redraw) {
        drawnTime += drawAccumulator;
        framesThisSecond += 1;
        redraw = 0;
        TimedUpdate();
        // How far the scene is into its next step. For example, 0.02 s left over with a 0.033 s
        // step gives 0.6. The cap holds it at 1 when the step cap has left more than a step
        // behind.
        float alpha = stepAccumulator / step;
        if (alpha > 1.0f)
            alpha = 1.0f;
        DrawFrame(alpha);
        drawAccumulator = 0;
    }
}

void CKEMGame::TimedUpdate()
{
    // A separate timer, so measuring the update does not disturb the global frame clock.
    CKEMTimer updateTimer;
    updateTimer.Start();
    Update(drawAccumulator);
    updateTimeThisSecond += updateTimer.GetElapsedTime();
}

void CKEMGame::CountFrameStatistics(float elapsed)
{
    secondTimer += elapsed;
    if (secondTimer > 1.0f) {
        fps = framesThisSecond;
        framesTotal += framesThisSecond;
        fpsSeconds += 1;
        // Integer division: 150 frames over 3 seconds gives 50. Resetting secondTimer to 0 drops
        // any overshoot past the second.
        fpsAverage = framesTotal / fpsSeconds;
        updateTimeLastSecond = updateTimeThisSecond;
        updateTimeTotal += updateTimeThisSecond;
        updateSeconds += 1;
        updateTimeAverage = (float)(updateTimeTotal / updateSeconds);
        secondTimer = 0;
        framesThisSecond = 0;
        updateTimeThisSecond = 0;
    }
}

void CKEMGame::DrawFrame(float alpha)
{
    // An application without a render device (a tool, a test of the loop) still runs its drawing hook.
    if (!g_pRenderDevice) {
        Render(drawAccumulator, alpha);
        return;
    }
    const int32_t hr = g_pRenderDevice->BeginFrame();
    if (hr >= 0) {
        g_pRenderDevice->SetClearColor(clearColor);
        g_pRenderDevice->ClearTarget();
        Render(drawAccumulator, alpha);
        g_pRenderDevice->EndFrame();
    } else if (hr == CKEM_3DDEVICE_LOST) {
        log.PrintWarning("Device lost!");
        SetFullScreen(DeviceFullScreen());
        log.PrintWarning("Device restored!");
    } else {
        log.PrintError("Failed start frame. Error desc: %s", GetEngineErrorName(hr));
        // Run sees quit at the end of this pass and leaves the loop.
        quit = 1;
    }
}
