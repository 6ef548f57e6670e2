#include "tests/game/screens/GameHarness.h"

#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUILoader.h"
#include "game/FMeshCache.h"
#include "platform/d3d7/TestHooks.h"
#include "platform/win32/TestHooks.h"
#include "tests/support/GameDriver.h"

#include <cstdlib>
#include <fstream>

namespace {

std::filesystem::path AppDataFolder() { return std::filesystem::current_path() / "appdata"; }

// Start-up and settling step 50 frames a second, whatever a kit's own frame length.
constexpr float kSettleStep = 0.02f;

} // namespace

GameHarnessFolder::GameHarnessFolder(const GameSave& save)
{
    harness::CopyInto(std::filesystem::path(getenv("QUILLMERE_SOURCE_DIR")) / "data", folder.Path());
    // The save folder as the application makes it, under an application-data folder of our own.
    Win32Hook_SetAppDataFolder(AppDataFolder().c_str());
    const std::filesystem::path saveFolder = AppDataFolder() / "KPLW" / "Quillmere" / "1.0.61";
    std::filesystem::create_directories(saveFolder);
    for (const auto& [name, bytes] : save.files)
        std::ofstream(saveFolder / name, std::ios::binary) << bytes;
    if (!save.profiles.empty()) {
        std::vector<std::string> paths;
        for (const std::string& name : save.profiles)
            paths.push_back(testsupport::GamePath(saveFolder, name));
        std::ofstream(saveFolder / "profiles", std::ios::binary) << testsupport::ProfileListBytes(paths, save.current);
    }
    // Parsed dialogs are kept by relative name: another folder's must not answer for ours.
    CKEMUILoader::ClearCache();
    D3D7Hook_Reset();
    Win32Hook_SetManualClock(true);
}

// The models the application loaded were made on its device, which is gone: a second
// application in the same test must load its own. The rest is cleared after the test.
GameHarnessFolder::~GameHarnessFolder() { DestroyMeshCache(); }

GameHarness::GameHarness(const GameSave& save)
    : GameHarnessFolder(save), TestBrevant(GetModuleHandleA(nullptr))
{
    frameSeconds = 0.02f;
    Init();
    // The window shows itself active; the first frame only settles the clock.
    Step(0.05f);
}

GameHarness::~GameHarness() { Shutdown(); }

std::filesystem::path GameHarness::SaveFolder() const { return Work() / "appdata" / "KPLW" / "Quillmere" / "1.0.61"; }

bool GameHarness::SkipStartup(int maxFrames)
{
    SetLogosCompleted(1);
    for (int i = 0; i < maxFrames && !IsLoaded(); ++i)
        Step(kSettleStep);
    return IsLoaded() && Settle();
}

void GameHarness::Step(float seconds)
{
    harness::AppDriver::Step(seconds);
    frame.Read();
}


bool GameHarness::Settle(int maxFrames)
{
    // Two quiet frames in a row: a close or show request made in one frame is carried out in the next.
    int quiet = 0;
    for (int i = 0; i < maxFrames && quiet < 2; ++i) {
        Step(kSettleStep);
        quiet = ui.IsMoveQueued() || ui.GetPendingCount() > 0 ? 0 : quiet + 1;
    }
    return quiet >= 2;
}

CKEMUIDialog* GameHarness::Open(const char* file)
{
    if (ui.ShowFirstDialog(file) < 0)
        return nullptr;
    Settle();
    return Top();
}

CKEMUIControl* GameHarness::Find(const std::string& path) const { return harness::FindControl(Top(), path); }

void GameHarness::SaveFrame(const std::string& name) const
{
    frame.SavePpm((std::filesystem::path(QUILLMERE_BINARY_DIR) / "screenshots" / (name + ".ppm")).string());
}
