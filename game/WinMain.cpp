// The program's entry point: refuses a second running instance, then drives
// the application object through start-up, the main loop and shutdown.
#include "game/Brevant.h"
#include "game/FBackgroundCache.h"
#include "game/FMeshCache.h"
#include "platform/win32/HeapLargePages.h"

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
    // First of all, before much is allocated: the start-up's memory then comes in large pages.
    HeapLargePages::Enable(HeapLargePages::kGameReserve);
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
}
