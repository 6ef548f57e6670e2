// The program's entry point: refuses a second running instance, then drives
// the application object through start-up, the main loop and shutdown.
//
// Start-up, one line a step, with the file that does it:
//   1. the heap in large pages, the processors noted  platform/host/HostStartup.cpp
//   2. refuse a second instance (the lock file)       platform/win32/Win32System.cpp
//   3. pin the main loop to the first processor       engine/CKEMGame.cpp (constructor)
//   4. read config.ini                                game/Brevant.cpp (Init), game/FGameSettings.cpp
//   5. the render plug-in, the window and display     engine/CKEMGame.cpp, platform/win32/Win32Window.cpp
//   6. the render device and its empty first frame    devices/render_d3d7/, platform/d3d7/DDrawSurface.cpp
//   7. input, resources, the interface's defaults     engine/CKEMGame.cpp
//   8. the log, sound (its mixer thread), texts, the loading screen, the logos, music
//                                                     game/Brevant.cpp, platform/audiere/Audiere.cpp
//   9. the main loop: logos, then loading            engine/CKEMGame.cpp (Run), game/Brevant.cpp (Update)
//  10. loading done: the heap's settings back to the C library's defaults, free memory returned
//                                                     game/Brevant.cpp (Update), platform/host/HeapLargePages.cpp
// The GL driver's and the mixer's own threads start inside HostProcessors::DriverScope
// (platform/host/HostProcessors.h), off the main loop's pin.
#include "game/Brevant.h"
#include "game/FBackgroundCache.h"
#include "game/FMeshCache.h"
#include "platform/host/HostStartup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
{
    (void)previous;
    (void)commandLine;
    (void)showCommand;

    HANDLE mutex = CreateMutexA(nullptr, TRUE, "TAC_VEHBK_96473915");
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        MessageBoxA(nullptr, "Only one instance of the game may be opened at any time.", "Warning",
                    MB_ICONINFORMATION | MB_SYSTEMMODAL);
        ExitProcess(0);
    }

    CKEMGame* game = new Brevant(instance);
    game->Init();
    game->Run();
    game->Shutdown();
    delete game;
    // Models and backgrounds outlive the application object; backgrounds
    // release their textures only while the resource manager exists.
    FBackgroundCache::DestroyAll();
    DestroyMeshCache();

    CloseHandle(mutex);
    return 0;
}

int main()
{
    HostStartup::Begin();
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
}
