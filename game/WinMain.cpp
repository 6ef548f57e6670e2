// The program's entry point: refuses a second running instance, then drives
// the application object through start-up, the main loop and shutdown.
//
// Start-up, one line a step, with the file that does it:
//   1. note the processors the process was given     platform/host/HostProcessors.cpp
//   2. refuse a second instance (the lock file)       platform/win32/Win32System.cpp
//   3. pin the main loop to the first processor       engine/CKEMGame.cpp (constructor)
//   4. load the GL driver on a helper thread          platform/host/GlDriverPreload.cpp
//   5. read config.ini                                game/Brevant.cpp, game/FGameSettings.cpp
//   6. decode the logos and loading screen ahead      devices/imageloader/CKEMImageLoader.cpp
//   7. the render plug-in, the window and display     engine/CKEMGame.cpp, platform/win32/Win32Window.cpp
//      (the first GL window waits for step 4)
//   8. the render device and its empty first frame    devices/render_d3d7/, platform/d3d7/DDrawSurface.cpp
//   9. input, resources, the interface's defaults     engine/CKEMGame.cpp
//  10. the log, sound (its mixer thread), texts, the loading screen, the logos' textures, music
//                                                     game/Brevant.cpp, platform/audiere/Audiere.cpp
//  11. the main loop                                  engine/CKEMGame.cpp (Run)
// Helper threads (steps 4 and 6) keep off the main loop's processor, and where none can start
// their work is done here, in line (platform/host/HelperThread.cpp).
#include "game/Brevant.h"
#include "game/FBackgroundCache.h"
#include "game/FMeshCache.h"
#include "platform/host/GlDriverPreload.h"
#include "platform/host/HostProcessors.h"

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
    // After the pin: the loading thread is placed off the main loop's processor.
    GlDriverPreload::Start();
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
    HostProcessors::NoteAtStart();
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
}
