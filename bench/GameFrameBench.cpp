// Whole frames of the game as it runs them (passes of the application's main
// loop, its thread pinned to the first processor as the game pins it) beside
// a plain OpenGL program drawing the same triangles: the draws the render
// plug-in was given for one frame of each scene, recorded once and replayed
// with the same textures, matrices, lights and state by a thread that may
// use every processor. The ratio of the two closes the run. Scenes: the main
// menu, the quest map, and a level (world 1's background, a board of
// 8 x 12 x 8 filled to 11 rows (704 cubes; a full top row would end the
// level), the head-up display and the game dialog with its buttons).
// The resident memory of the process closes each of the game's rows (rss_mb):
// run one scene alone (--benchmark_filter=BM_GameFrame/2) for the game's own.
// Run under a display:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bin/GameFrameBench
//       --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true
// bench-libs: QuillmereGame QuillmereEngine CKEMCore platform_d3d7 platform_win32 OpenGL::GL
#include "bench/BenchGameData.h"
#include "bench/BenchRatioReporter.h"
#include "bench/BenchShots.h"
#include "bench/GameThreadPin.h"
#include "devices/CKEMRenderDevice.h"
#include "engine/CKEMRenderer.h"
#include "engine/ui/CKEMUI.h"
#include "game/Brevant.h"
#include "game/FFormHolderBase.h"
#include "game/FLevel.h"
#include "game/FLevelSettings.h"
#include "game/FModelBase.h"
#include "game/FModelParams.h"
#include "game/FProfile.h"
#include "game/FTaskBase.h"
#include "game/FTaskFactory.h"
#include "platform/d3d7/TestHooks.h"
#include "platform/host/HostStartup.h"
#include "platform/win32/TestHooks.h"
#include "platform/win32/Win32.h"
#include "tests/support/ProcStatus.h"
#include "tests/support/TestWindow.h"
// After the Win32 stand-in, whose APIENTRY the GL header then leaves alone.
#include "bench/PlainGlReplay.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 800, kHeight = 600;

enum Scene { kMenu, kMap, kLevel, kScenes };
const char* const kSceneNames[kScenes] = {"main menu", "quest map",
                                          "in-game frame, 8 x 12 x 8 board of 704 cubes"};

// The game's data in a scratch folder: the sound cache writes its decoded copies beside the sources.
std::filesystem::path ScratchData()
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillmere-frame-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy(BenchGameData(), folder / "work", std::filesystem::copy_options::recursive);
    setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::filesystem::current_path(folder / "work");
    return folder;
}

// A time task that outlasts any run, so the level never ends under the benchmark.
FTaskBase* EndlessTimeTask()
{
    FTaskBase* task = CreateTask(0);
    const int32_t seconds = 1000000;
    task->SetTarget(&seconds);
    return task;
}

class Game : public Brevant {
public:
    Game() : Brevant(nullptr)
    {
        Win32Hook_SetManualClock(true);
        Init();
        for (int32_t i = 0; i < 2000 && !IsLoaded(); ++i)
            Step(0.1f);
        if (!g_pRenderDevice || !IsLoaded())
            return;
        player = CreateProfile("Bench");
        if (!player)
            return;
        for (int32_t flag = 0; flag < 32; ++flag)
            player->SetFlag(flag, 0);  // the story is seen
        player->SetPosition(1, 2, 0);
        loaded = true;
    }
    ~Game() override
    {
        ui.DestroyDialogs();
        DestroyLevel();
        Shutdown();
        Win32Hook_SetManualClock(false);
    }

    // One pass of the main loop, drawing.
    void Step(float seconds)
    {
        testsupport::Pump();
        Win32Hook_AdvanceClock(seconds);
        redraw = 1;
        Frame();
    }

    // Puts the scene on screen unless it is there; false when it cannot be had.
    bool Enter(Scene scene)
    {
        if (!loaded)
            return false;
        if (scene == current)
            return true;
        current = kScenes;
        ui.DestroyDialogs();
        DestroyLevel();
        SetGameMode(MODE_QUEST);
        if (scene == kLevel) {
            if (!StartBoardLevel())
                return false;
        } else {
            ui.ShowFirstDialog(scene == kMenu ? "main_dialog.xml" : "map_dialog.xml");
            // Until the screen stands and its openings have played.
            for (int32_t i = 0; i < 600 && (ui.IsMoveQueued() || ui.GetPendingCount() > 0 || i < 180); ++i)
                Step(kFrame);
        }
        current = scene;
        return true;
    }

    // The draws of one frame of the scene on screen.
    const std::vector<D3D7HookDraw>& Recorded()
    {
        auto found = recorded.find(current);
        if (found != recorded.end())
            return found->second;
        D3D7Hook_RecordDraws(true);
        Step(kFrame);
        D3D7Hook_RecordDraws(false);
        std::vector<D3D7HookDraw>& draws = recorded[current] = D3D7Hook_TakeDraws();
        PlainGlReplay::TurnUpright(draws, kHeight);
        return draws;
    }

    uint32_t ClearColour() const { return clearColor; }

private:
    // A quest level's settings (its background with them), then the board under test.
    bool StartBoardLevel()
    {
        StartQuestLevel(0);
        DestroyLevel();
        FLevelSettings* s = GetLevelSettings();
        s->SetModelCount(1);
        FModelParams* p = s->GetModel(0);
        p->width = 8;
        p->height = 12;
        p->depth = 8;
        p->fixed = false;
        p->colors = 6;
        p->startHeight = 11;
        p->minSpeed = p->maxSpeed = 0;
        p->rotationType = 4;
        FRectHolder rect;
        rect.Init(8, 12, 8);
        p->SetFormHolder(&rect);
        s->ClearTasks();
        s->GetTasks().push_back(EndlessTimeTask());
        s->ArrangeModels();
        SetGameMode(MODE_ARCADE);
        StartLevel();
        ui.ShowDialog("game_dialog.xml", nullptr, 0, nullptr, nullptr);
        for (int32_t i = 0; i < 400 && GetLevel() && !GetLevel()->IsIdle(); ++i)
            Step(1.0f / 30.0f);
        return GetLevel() && GetLevel()->IsIdle();
    }

    bool loaded = false;
    FProfile* player = nullptr;
    Scene current = kScenes;
    std::map<Scene, std::vector<D3D7HookDraw>> recorded;
};

std::filesystem::path g_scratch;

Game& TheGame()
{
    static bool made = (g_scratch = ScratchData(), true);
    static Game game;
    (void)made;
    return game;
}

using testsupport::ResidentMegabytes;

void BM_GameFrame(benchmark::State& state)
{
    Game& game = TheGame();
    if (!game.Enter((Scene)state.range(0))) {
        state.SkipWithError("the scene did not start (is there a display?)");
        return;
    }
    PinLikeTheGame();
    for (auto _ : state)
        game.Step(kFrame);
    SavePresentedShot(std::string("frame-") + std::to_string(state.range(0)) + "-plugin", [&] { game.Step(kFrame); });
    // The whole process: measured alone (one scene, no plain GL program) it is the game's.
    state.counters["rss_mb"] = ResidentMegabytes();
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

PlainGlReplay& Plain()
{
    static PlainGlReplay replay(kWidth, kHeight);
    return replay;
}

void BM_PlainGlFrame(benchmark::State& state)
{
    EveryProcessor unpinned;
    Game& game = TheGame();
    if (!game.Enter((Scene)state.range(0))) {
        state.SkipWithError("the scene did not start (is there a display?)");
        return;
    }
    const std::vector<D3D7HookDraw>& draws = game.Recorded();
    PlainGlReplay& plain = Plain();
    if (!plain.Ready() || !plain.Prepare(draws)) {
        state.SkipWithError("no GL context (is there a display?)");
        return;
    }
    for (auto _ : state)
        plain.Frame(draws, game.ClearColour());
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    if (BenchShotsWanted())
        SaveBenchShot(std::string("frame-") + std::to_string(state.range(0)) + "-plain", plain.ReadBack(), kWidth, kHeight);
    state.counters["draws"] = (double)draws.size();
}

BENCHMARK(BM_GameFrame)->DenseRange(0, kScenes - 1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.3);
BENCHMARK(BM_PlainGlFrame)->DenseRange(0, kScenes - 1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.3);

} // namespace

int main(int argc, char** argv)
{
    HostStartup::Begin(); // as the game's own start does
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter("BM_Game", [](const std::string& args) {
        const int scene = std::stoi(args);
        return std::string(scene >= 0 && scene < kScenes ? kSceneNames[scene] : "?");
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!g_scratch.empty()) {
        std::error_code ignored;
        std::filesystem::current_path(g_scratch.parent_path(), ignored);
        std::filesystem::remove_all(g_scratch, ignored);
    }
    return 0;
}
