// The engine's application base: owns the window, the start-up order of the
// engine services, the single-threaded main loop with fixed-step scene updates
// and variable-rate drawing, the window procedure, the switch between window
// and full screen and the recovery from a lost render device. A program
// derives its application class from it and fills in the hooks.
#pragma once

#include "core/CKEMCore.h"
#include "engine/CKEMStringTable.h"
#include "engine/ui/CKEMUI.h"
#include "platform/win32/Win32.h"

#include <string>
#include <vector>

class CKEMRenderer;
class CKEMInput;
class CKEMSoundManagerBase;
class CKEMResourceManager;

class CKEMGame {
public:
    explicit CKEMGame(HINSTANCE instance);
    CKEMGame(const CKEMGame&) = delete;
    CKEMGame& operator=(const CKEMGame&) = delete;

    // Virtual operations, in slot order.
    virtual ~CKEMGame();
    virtual int32_t Init();
    // Switches the screen mode; 1 on success, 0 on failure.
    virtual int32_t SetFullScreen(int32_t fullScreen);
    // One fixed scene step of 1/updatesPerSecond seconds; never draws.
    virtual void UpdateScene(float step);
    // Once per drawn frame, before drawing: input, OnUpdate, interface.
    virtual void Update(float dt);
    // Hook called inside Update, between input and interface.
    virtual void OnUpdate();
    // Draws the frame; alpha is the fraction of a fixed step gathered since the last one.
    virtual void Render(float dt, float alpha);
    virtual void Run();
    virtual void SetPaused(int32_t paused);
    virtual void Quit();
    virtual void Shutdown();
    virtual HICON GetIcon() = 0;
    virtual LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual void InitScreen();
    virtual void InitInput();
    virtual void InitResourceManager();
    virtual void InitLog();

    void SetFullScreenFlag(int32_t fullScreen) { this->fullScreen = fullScreen; }
    void RequestScreenModeToggle() { toggleRequested = 1; }
    int32_t IsPaused() const { return paused; }
    // 1 while the application is the active one.
    int32_t IsActive() const { return active; }
    float GetTotalTime() const { return totalTime; }
    float GetDrawnTime() const { return drawnTime; }
    int32_t GetFPS() const { return fps; }

    // One pass of the main loop.
    void Frame();
    // Registers the window class and creates the main window; 0 or 0x80004005.
    int32_t CreateMainWindow();
    static LRESULT WndProcThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    CKEMUI& GetUI() { return ui; }

    // The one application object, or null.
    static CKEMGame* GetGame();

protected:
    // The render device's full-screen flag (the wanted mode while no device is bound).
    int32_t DeviceFullScreen() const;
    // The drawing of one frame: begin, clear, Render, end; a lost device is rebuilt instead.
    void DrawFrame(float alpha);

    HINSTANCE instance;
    HWND window;
    int32_t active;
    int32_t redraw;
    int32_t toggleRequested;
    float totalTime;
    float drawnTime;
    float stepAccumulator;
    float drawAccumulator;
    float secondTimer;
    float updateTimeThisSecond;
    float updateTimeLastSecond;
    double updateTimeTotal;
    float updateTimeAverage;
    int32_t updateSeconds;
    int32_t fps;
    int32_t framesThisSecond;
    int32_t framesTotal;
    int32_t fpsAverage;
    int32_t fpsSeconds;
    CKEMRenderer* renderer;
    CKEMInput* input;
    CKEMSoundManagerBase* soundManager;
    CKEMResourceManager* resourceManager;
    // Declared before the log: destroyed after it, as the last of the application's services.
    CKEMUI ui;
    CKEMLog log;
    CKEMStringTable strings;
    int32_t updatesPerSecond;
    int32_t maxUpdatesPerFrame;
    int32_t quit;
    int32_t paused;
    int32_t musicPausedByFocus;
    int32_t fullScreen;
    int32_t width, height;
    uint32_t clearColor;

private:
    // The phases of Frame, in the order it runs them.
    void PauseForLostFocus(CKEMTimer* clock);
    void ResumeWithFocus(CKEMTimer* clock);
    static float SampleClock(CKEMTimer* clock);
    void RunFixedSteps(float elapsed, float step);
    void DrawWhenDue(float elapsed, float step);
    // Update, timed for the per-second statistics.
    void TimedUpdate();
    void CountFrameStatistics(float elapsed);
};

// The process-wide frame clock, built on first use; only the main loop starts it.
CKEMTimer* GetGlobalTimer();

// The game's own names for engine result codes; "UNKNOWN ERROR!" for any other value.
const char* GetEngineErrorName(int32_t code);
