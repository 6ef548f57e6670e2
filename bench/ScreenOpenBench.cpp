// Each screen opened for the first time after start-up, as the preload list
// leaves it: whatever the list did not load (images, backdrops, models,
// dialog files) is read when the screen asks for it, in the frame that builds
// the screen. The time is the longest frame while the screen comes up (half a
// second of frames from the request); the counter "again_ms" is the same with
// everything already loaded (the screen opened a second time), so the
// difference is the hitch of reading on first use; "rss_mb" is the process's
// resident memory with the screen open (the application and this bench's
// little). One application object per
// screen, in a scratch copy of the built game folder (build/game), with a
// player at the first level of the quest. Needs a display:
//   xvfb-run -a -s "-screen 0 1024x768x24" taskset -c 4-7 build/bin/ScreenOpenBench
// bench-libs: QuillmereGame QuillmereEngine
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUILoader.h"
#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FBackgroundCache.h"
#include "game/FMeshCache.h"
#include "game/FProfile.h"
#include "tests/support/ProcStatus.h"
#include "tests/support/TestWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path GameFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "game"; }

struct Screen {
    const char* name;
    int32_t mode;     // the game mode the menu sets before it
    const char* file; // the dialog opened
    bool level;       // a quest level starts first
};

const Screen kScreens[] = {
    {"main menu", Brevant::MODE_NONE, "main_dialog.xml", false},
    {"new player", Brevant::MODE_NONE, "profile_create_dialog.xml", false},
    {"players", Brevant::MODE_NONE, "profile_dialog.xml", false},
    {"story", Brevant::MODE_QUEST, "story_dialog.xml", false},
    {"world map", Brevant::MODE_QUEST, "map_dialog.xml", false},
    {"level description", Brevant::MODE_QUEST, "level_desc_dialog.xml", false},
    {"quest level", Brevant::MODE_QUEST, "game_dialog.xml", true},
    {"arcade", Brevant::MODE_ARCADE, "arcade_dialog.xml", false},
    {"puzzles", Brevant::MODE_PUZZLE, "arcade_dialog2.xml", false},
    {"zen", Brevant::MODE_NONE, "zen_dialog.xml", false},
    {"awards", Brevant::MODE_NONE, "highscores_dialog.xml", false},
    {"options", Brevant::MODE_NONE, "options_dialog.xml", false},
    {"credits", Brevant::MODE_NONE, "credits_dialog.xml", false},
    {"arcade help", Brevant::MODE_NONE, "arcade_about.xml", false},
};

// A scratch working folder for the whole run, and a fresh save folder per application.
class Folder {
public:
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "screens-XXXXXX").string();
        path = mkdtemp(pattern.data());
        fs::copy(GameFolder(), path / "work", fs::copy_options::recursive);
        previous = fs::current_path();
        fs::current_path(path / "work");
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    ~Folder()
    {
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    void FreshSave()
    {
        fs::remove_all(path / "save");
        setenv("XDG_DATA_HOME", (path / "save").c_str(), 1);
    }

private:
    fs::path path, previous;
};

// The longest frame of the main loop over half a second, each pass after 10 ms so that it draws.
double LongestFrame(Brevant& app)
{
    double longest = 0;
    for (const Clock::time_point end = Clock::now() + std::chrono::milliseconds(500); Clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(11));
        const Clock::time_point start = Clock::now();
        testsupport::Pump();
        app.Frame();
        longest = std::max(longest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return longest;
}

using testsupport::ResidentMegabytes;

double Open(Brevant& app, const Screen& screen)
{
    const Clock::time_point start = Clock::now();
    app.SetGameMode(screen.mode);
    if (screen.level)
        app.StartQuestLevel(0);
    app.GetUI().ShowFirstDialog(screen.file);
    const double request = std::chrono::duration<double>(Clock::now() - start).count();
    return std::max(request, LongestFrame(app));
}

void BM_FirstOpen(benchmark::State& state)
{
    static Folder folder;
    const Screen& screen = kScreens[state.range(0)];
    double again = 0, resident = 0;
    for (auto _ : state) {
        folder.FreshSave();
        auto app = std::make_unique<Brevant>(GetModuleHandleA(nullptr));
        app->Init();
        app->CreateProfile("Player");
        app->SetLogosCompleted(1);
        while (!app->IsLoaded())
            app->Update(0.01f);
        LongestFrame(*app); // whatever the first frames cost stays out
        state.SetIterationTime(Open(*app, screen));
        resident = ResidentMegabytes();
        // Away and back: everything it reads is loaded now.
        app->GetUI().ShowFirstDialog("main_dialog.xml");
        LongestFrame(*app);
        again = Open(*app, screen);
        app->Shutdown();
        app.reset();
        FBackgroundCache::DestroyAll();
        DestroyMeshCache();
        FAchievements::Clear();
        CKEMUILoader::ClearCache();
    }
    state.counters["again_ms"] = again * 1000.0;
    state.counters["rss_mb"] = resident;
    state.SetLabel(screen.name);
}

} // namespace

BENCHMARK(BM_FirstOpen)
    ->DenseRange(0, (int)(sizeof(kScreens) / sizeof(kScreens[0])) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

BENCHMARK_MAIN();
