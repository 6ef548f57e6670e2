#include "engine/CKEMGame.h"
#include "engine/CKEMSoundManagerBase.h"

#include <cstring>

namespace {

CKEMGame* g_game = nullptr;

// Remembers that the window was given the keyboard focus, so "SetFocus" and
// "State changed" are logged once per change, not every frame.
bool g_focusMark = false;

const char* const kWindowClass = "CKEMWindowClass";
const char* const kWindowTitle = "Quillmere";
const DWORD kWindowStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;

} // namespace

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
    const char* name = CKEMGetErrorDescription(code);
    if (strcmp(name, "Unknown error") == 0)
        return "UNKNOWN ERROR!";
    return name;
}

CKEMGame* CKEMGame::GetGame() { return g_game; }

CKEMGame::CKEMGame(HINSTANCE instance)
    : instance(instance), window(nullptr), active(0), redraw(0), toggleRequested(0), totalTime(0), drawnTime(0),
      stepAccumulator(0), drawAccumulator(0), secondTimer(0), updateTimeThisSecond(0), updateTimeLastSecond(0),
      updateTimeTotal(0), updateTimeAverage(0), updateSeconds(0), fps(0), framesThisSecond(0), framesTotal(0),
      fpsAverage(0), fpsSeconds(0), renderer(nullptr), input(nullptr), soundManager(nullptr),
      resourceManager(nullptr), log(), updatesPerSecond(30), maxUpdatesPerFrame(3), quit(0), paused(0),
      musicPausedByFocus(0), fullScreen(0), width(800), height(600), clearColor(0xFFFFFFFF)
{
    SetThreadAffinityMask(GetCurrentThread(), 1);
    g_game = this;
}

CKEMGame::~CKEMGame()
{
    Shutdown();
    if (g_game == this)
        g_game = nullptr;
}

int32_t CKEMGame::Init()
{
    InitScreen();
    InitInput();
    InitResourceManager();
    return 0;
}

void CKEMGame::InitScreen()
{
    if (CreateMainWindow() == 0)
        log.PrintLog("[GAME] Create window: OK");
    else
        log.PrintError("[ERROR: GAME] Create window: FAILED");

    // Until a render device sizes the window to the screen mode, give it the screen's client size.
    if (window) {
        RECT frame = {0, 0, width, height};
        AdjustWindowRect(&frame, kWindowStyle, FALSE);
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOACTIVATE);
    }
    log.PrintLog("[GAME] Set windows size: W-%d, H-%d", width, height);
    log.PrintLog("[GAME] Init Screen finished");
}

void CKEMGame::InitInput()
{
    log.PrintLog("[GAME] Init Input");
}

void CKEMGame::InitResourceManager() {}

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
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    window = CreateWindowExA(0, kWindowClass, kWindowTitle, kWindowStyle, 0, 0, frame.right - frame.left,
                             frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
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

int32_t CKEMGame::DeviceFullScreen() const { return fullScreen; }

int32_t CKEMGame::SetFullScreen(int32_t fullScreen)
{
    this->fullScreen = fullScreen;
    return 1;
}

void CKEMGame::UpdateScene(float) {}

void CKEMGame::Update(float)
{
    OnUpdate();
}

void CKEMGame::OnUpdate() {}

void CKEMGame::Render(float, float) {}

void CKEMGame::SetPaused(int32_t p) { paused = p; }

void CKEMGame::Quit() { quit = 1; }

void CKEMGame::Shutdown() {}

void CKEMGame::Run()
{
    GetGlobalTimer()->Start();
    while (!quit) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            if (msg.message == WM_QUIT)
                return;
        }
        Frame();
        if (toggleRequested) {
            if (SetFullScreen(DeviceFullScreen() ? 0 : 1) == 0)
                return;
            toggleRequested = 0;
        }
    }
}

void CKEMGame::Frame()
{
    const float step = 1.0f / (float)updatesPerSecond;
    CKEMTimer* clock = GetGlobalTimer();

    if (!active) {
        if (g_focusMark)
            log.PrintLog("State changed");
        g_focusMark = false;
        if (soundManager && soundManager->IsMusicPlaying()) {
            soundManager->PauseMusic();
            musicPausedByFocus = 1;
        }
    } else {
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

    float e = clock->GetElapsedTime();
    if (e > 0.1f)
        e = 0.1f;
    if (e < 0.0f)
        e = 0.0f;
    totalTime += e;
    stepAccumulator += e;

    for (int32_t count = 0; stepAccumulator > step && count < maxUpdatesPerFrame; ++count) {
        UpdateScene(step);
        stepAccumulator -= step;
    }

    drawAccumulator += e;
    if (drawAccumulator > 0.01f || redraw) {
        drawnTime += drawAccumulator;
        framesThisSecond += 1;
        redraw = 0;

        CKEMTimer updateTimer;
        updateTimer.Start();
        Update(drawAccumulator);
        updateTimeThisSecond += updateTimer.GetElapsedTime();

        float alpha = stepAccumulator / step;
        if (alpha > 1.0f)
            alpha = 1.0f;
        Render(drawAccumulator, alpha);
        drawAccumulator = 0;
    }

    secondTimer += e;
    if (secondTimer > 1.0f) {
        fps = framesThisSecond;
        framesTotal += framesThisSecond;
        fpsSeconds += 1;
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
