// The game's start-up, wall time from the application object's construction
// to the end of preloading: Init (window, device, sound, texts, preload list)
// and the preload queue stepped one item per frame, the logos skipped as a
// clock at full speed would. Once with the decoded sound cache cold (every
// effect decoded into its .WAV), once warm (the .WAV files read).
// Needs a display (run under xvfb-run) and the built game folder (target
// game_data); sound goes to SDL's dummy output.
// bench-libs: QuillmereGame QuillmereEngine
#include "engine/ui/CKEMUILoader.h"
#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FMeshCache.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// The build's copy of the bundled data beside the programs' folder (build/game/).
fs::path DataFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "game";
}

// A copy of the bundled data as the working directory, and a scratch save folder.
class ScratchGameFolder {
public:
    ScratchGameFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "startup-XXXXXX").string();
        path = mkdtemp(pattern.data());
        fs::copy(DataFolder(), path, fs::copy_options::recursive);
        ClearSoundCache();
        previous = fs::current_path();
        fs::current_path(path);
        setenv("XDG_DATA_HOME", (path / "xdg").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    ~ScratchGameFolder()
    {
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // Drops the decoded sound cache.
    void ClearSoundCache() const
    {
        for (const auto& entry : fs::directory_iterator(path / "media/sounds"))
            if (entry.path().extension() == ".WAV")
                fs::remove(entry.path());
    }

private:
    fs::path path, previous;
};

// One start: construction, Init, every preload item; then everything the
// process keeps between starts is let go, so the next start begins cold.
int StartAndPreload()
{
    auto app = std::make_unique<Brevant>(GetModuleHandleA(nullptr));
    app->Init();
    app->SetLogosCompleted(1);
    int frames = 0;
    while (!app->IsLoaded()) {
        app->Update(0.01f);
        ++frames;
    }
    app->Shutdown();
    app.reset();
    FAchievements::Clear();
    CKEMUILoader::ClearCache();
    DestroyMeshCache();
    return frames;
}

void BM_StartupColdSoundCache(benchmark::State& state)
{
    ScratchGameFolder folder;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        folder.ClearSoundCache();
        state.ResumeTiming();
        frames = StartAndPreload();
    }
    state.counters["items"] = frames;
}

void BM_StartupWarmSoundCache(benchmark::State& state)
{
    ScratchGameFolder folder;
    StartAndPreload(); // fills the cache
    int frames = 0;
    for (auto _ : state)
        frames = StartAndPreload();
    state.counters["items"] = frames;
}

} // namespace

BENCHMARK(BM_StartupColdSoundCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_StartupWarmSoundCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK_MAIN();
