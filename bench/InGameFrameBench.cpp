// One whole in-game frame against the same board drawn alone, in the game's
// window through the render plug-in. The whole frame is a pass of the main
// loop of the application (its fixed steps, the interface update, then the
// drawing): the level's background, a board of 8 x 12 x 8 filled to 11 rows
// (704 cubes; a full top row would end the level), the head-up display and
// the game dialog with its buttons. The board alone is that board drawn with
// the level's camera and lights and nothing else, in the same window. The
// ratio of the two frame rates closes the run.
// Run under a display:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bin/InGameFrameBench
//       --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true
// bench-libs: QuillmereGame QuillmereEngine CKEMCore platform_d3d7 platform_win32
#include "bench/BenchRatioReporter.h"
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
#include "platform/win32/TestHooks.h"
#include "platform/win32/Win32.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The build's copy of the game's data, beside the programs' folder.
std::filesystem::path GameData() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "game"; }

// The game's data in a scratch folder: the sound cache writes its decoded copies beside the sources.
std::filesystem::path ScratchData()
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillmere-ingame-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy(GameData(), folder / "work", std::filesystem::copy_options::recursive);
    setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::filesystem::current_path(folder / "work");
    return folder;
}

class InGame : public Brevant {
public:
    InGame() : Brevant(nullptr)
    {
        Win32Hook_SetManualClock(true);
        Init();
        for (int32_t i = 0; i < 2000 && !IsLoaded(); ++i)
            Step(0.1f);
        if (!g_pRenderDevice || !IsLoaded())
            return;
        // A quest level's settings (its background with them), then the board under test.
        FProfile* player = CreateProfile("Bench");
        if (!player)
            return;
        for (int32_t flag = 0; flag < 32; ++flag)
            player->SetFlag(flag, 0);
        SetGameMode(MODE_QUEST);
        player->SetPosition(1, 2, 0);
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
        s->GetTasks().push_back(CreateTimeTask());
        s->ArrangeModels();
        SetGameMode(MODE_ARCADE);
        StartLevel();
        ui.ShowDialog("game_dialog.xml", nullptr, 0, nullptr, nullptr);
        for (int32_t i = 0; i < 400 && GetLevel() && !GetLevel()->IsIdle(); ++i)
            Step(1.0f / 30.0f);
        ready = GetLevel() && GetLevel()->IsIdle();
    }
    ~InGame() override
    {
        ui.DestroyDialogs();
        DestroyLevel();
        Shutdown();
        Win32Hook_SetManualClock(false);
    }

    // One pass of the main loop.
    void Step(float seconds)
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Win32Hook_AdvanceClock(seconds);
        redraw = 1;
        Frame();
    }

    // The running level's board alone, with the level's camera and lights.
    void BoardFrame()
    {
        CKEMRenderDevice* d = g_pRenderDevice;
        d->BeginFrame();
        d->SetClearColor(clearColor);
        d->ClearTarget();
        FLevel::ApplyCameraAndLights(GetLevel()->GetCamera());
        GetLevel()->GetModel()->Render(0.0f, 1.0f);
        GetLevel()->GetModel()->RenderDebris(0.0f, 1.0f);
        d->EndFrame();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }

    static FTaskBase* CreateTimeTask();

    bool ready = false;
};

} // namespace

#include "game/FTaskFactory.h"

namespace {

// A time task that outlasts any run, so the level never ends under the benchmark.
FTaskBase* InGame::CreateTimeTask()
{
    FTaskBase* task = CreateTask(0);
    const int32_t seconds = 1000000;
    task->SetTarget(&seconds);
    return task;
}

std::filesystem::path g_scratch;

InGame& Game()
{
    static bool made = (g_scratch = ScratchData(), true);
    static InGame game;
    (void)made;
    return game;
}

void Counters(benchmark::State& state)
{
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_InGameFrame(benchmark::State& state)
{
    InGame& game = Game();
    if (!game.ready) {
        state.SkipWithError("no running level (is there a display?)");
        return;
    }
    for (auto _ : state)
        game.Step(kFrame);
    Counters(state);
}

void BM_BoardAlone(benchmark::State& state)
{
    InGame& game = Game();
    if (!game.ready) {
        state.SkipWithError("no running level (is there a display?)");
        return;
    }
    for (auto _ : state)
        game.BoardFrame();
    Counters(state);
}

BENCHMARK(BM_InGameFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoardAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter("BM_InGame",
                                [](const std::string&) { return std::string("whole in-game frame, 8 x 12 x 8 board of 704 cubes"); },
                                "board alone");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!g_scratch.empty()) {
        std::error_code ignored;
        std::filesystem::current_path(g_scratch.parent_path(), ignored);
        std::filesystem::remove_all(g_scratch, ignored);
    }
    return 0;
}
