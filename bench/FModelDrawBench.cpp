// One drawn frame of a board through the board's own drawing and the render
// plug-in, as the game runs it (the drawing thread pinned to the first
// processor), beside a plain OpenGL program drawing the same triangles: the
// draws the plug-in was given for that board, recorded once per board and
// replayed with the same textures, matrices, lights and state by a thread
// that may use every processor. The ratio of the two closes the run.
// Boards: empty, 100 cubes (5 x 4 x 5), the full 8 x 12 x 8 (768 cubes) and
// the largest, 50 x 50 x 50.
// Run under a display:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bin/FModelDrawBench
//       --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true
// bench-libs: QuillmereGame QuillmereEngine CKEMCore platform_d3d7 platform_win32 OpenGL::GL
#include "bench/BenchGameData.h"
#include "bench/BenchRatioReporter.h"
#include "bench/BenchShots.h"
#include "bench/GameThreadPin.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "game/FFormHolderBase.h"
#include "game/FLevel.h"
#include "game/FLevelSettings.h"
#include "game/FModel.h"
#include "game/FModelParams.h"
#include "game/FRandom.h"
#include "platform/d3d7/TestHooks.h"
#include "platform/host/HostStartup.h"
#include "platform/win32/Win32.h"
#include "tests/support/TestWindow.h"
// After the Win32 stand-in, whose APIENTRY the GL header then leaves alone.
#include "bench/PlainGlReplay.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600;

struct BoardSize {
    const char* name;
    int32_t width, height, depth, filled;  // filled: rows of cubes from the bottom
};
const BoardSize kBoards[] = {{"empty 8 x 12 x 8 board", 8, 12, 8, 0},
                             {"5 x 4 x 5 board (100 cubes)", 5, 4, 5, 4},
                             {"8 x 12 x 8 board (768 cubes)", 8, 12, 8, 12},
                             {"50 x 50 x 50 board (125000 cubes)", 50, 50, 50, 50}};
constexpr uint32_t kClear = 0xFF203040;

FModelParams FullParams(int32_t size[3])
{
    FModelParams p;
    p.width = size[0];
    p.height = size[1];
    p.depth = size[2];
    p.minSpeed = p.maxSpeed = 0;
    p.startHeight = 0;
    p.rotationType = 4;
    FRectHolder rect;
    rect.Init(size[0], size[1], size[2]);
    p.SetFormHolder(&rect);
    return p;
}

// ---- The board through the plug-in ------------------------------------------------

struct BoardScene {
    HWND window = nullptr;
    CKEMRenderer renderer;
    std::unique_ptr<CKEMResourceManager> manager;
    std::map<int, std::pair<FModelParams, std::unique_ptr<FBoardModel>>> boards;  // by board
    std::map<int, std::vector<D3D7HookDraw>> recorded;                           // by board
    CKEMCamera camera;
    bool ready = false;

    BoardScene()
    {
        // The board reads "cubetextures.ini" and its images from the working directory.
        std::filesystem::current_path(BenchGameData());
        testsupport::RegisterPlainWindowClass("CKEMWindowClass");
        window = CreateWindowExA(0, "CKEMWindowClass", "Quillmere", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                 nullptr, nullptr, nullptr, nullptr);
        if (!window || renderer.LoadRenderDevice("CKEMRenderDeviceD3D7.dll") != 0 ||
            renderer.InitDevice(window, kWidth, kHeight, 0) < 0 || renderer.RestoreDevice() < 0)
            return;
        manager = std::make_unique<CKEMResourceManager>(nullptr);
        manager->AddSearchPath(CKEMResourceManager::kImageFolders, "media\\images\\");
        ready = true;
    }

    // Board b of kBoards, filled to its top with seeded colours.
    FBoardModel& Board(int b)
    {
        auto& entry = boards[b];
        if (!entry.second) {
            int32_t size[3] = {kBoards[b].width, kBoards[b].height, kBoards[b].depth};
            entry.first = FullParams(size);
            entry.second = std::make_unique<FBoardModel>();
            entry.second->Init(&entry.first, nullptr);
            FSeedRand(3);
            auto& c = entry.second->container;
            for (int32_t y = 0; y < kBoards[b].filled; ++y)
                for (int32_t x = c.minX; x <= c.maxX; ++x)
                    for (int32_t z = c.minZ; z <= c.maxZ; ++z)
                        c.AddCube(x, y, z, FRand() % 6);
        }
        return *entry.second;
    }

    // The draws one frame of board b gives the plug-in, with that board's own matrices.
    const std::vector<D3D7HookDraw>& Recorded(int b)
    {
        auto found = recorded.find(b);
        if (found != recorded.end())
            return found->second;
        D3D7Hook_RecordDraws(true);
        Frame(Board(b));
        D3D7Hook_RecordDraws(false);
        std::vector<D3D7HookDraw>& draws = recorded[b] = D3D7Hook_TakeDraws();
        PlainGlReplay::TurnUpright(draws, kHeight);
        return draws;
    }

    void Frame(FBoardModel& board)
    {
        CKEMRenderDevice* d = g_pRenderDevice;
        d->BeginFrame();
        d->SetClearColor(kClear);
        d->ClearTarget();
        // The running level's camera and lights, with a level's default camera settings.
        const FLevelSettings defaults;
        FLevel::PlaceCamera(camera, defaults.GetCameraZ(), defaults.GetCameraRotationX());
        FLevel::ApplyCameraAndLights(camera);
        board.Render(0.0f, 0.0f);
        board.RenderDebris(0.0f, 0.0f);
        d->EndFrame();
        testsupport::Pump();
    }
};

BoardScene& Board()
{
    static BoardScene scene;
    return scene;
}

void BM_BoardFrame(benchmark::State& state)
{
    BoardScene& scene = Board();
    if (!scene.ready) {
        state.SkipWithError("no render device (is there a display?)");
        return;
    }
    PinLikeTheGame();
    FBoardModel& board = scene.Board((int)state.range(0));
    for (auto _ : state)
        scene.Frame(board);
    SavePresentedShot(std::string("board-") + std::to_string(state.range(0)) + "-plugin", [&] { scene.Frame(board); });
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["cubes"] = (double)board.container.liveCubes.size();
}

// ---- The plain OpenGL program -------------------------------------------------------

PlainGlReplay& Plain()
{
    static PlainGlReplay replay(kWidth, kHeight);
    return replay;
}

void BM_PlainGlFrame(benchmark::State& state)
{
    EveryProcessor unpinned;
    BoardScene& board = Board();  // the same SDL video, started by the window stand-in
    if (!board.ready) {
        state.SkipWithError("no render device (is there a display?)");
        return;
    }
    const std::vector<D3D7HookDraw>& draws = board.Recorded((int)state.range(0));
    PlainGlReplay& plain = Plain();
    if (!plain.Ready() || !plain.Prepare(draws)) {
        state.SkipWithError("no GL context (is there a display?)");
        return;
    }
    for (auto _ : state)
        plain.Frame(draws, kClear);
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    if (BenchShotsWanted())
        SaveBenchShot(std::string("board-") + std::to_string(state.range(0)) + "-plain", plain.ReadBack(), kWidth, kHeight);
    state.counters["draws"] = (double)draws.size();
}

BENCHMARK(BM_BoardFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.3);
BENCHMARK(BM_PlainGlFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.3);

} // namespace

int main(int argc, char** argv)
{
    HostStartup::Begin(); // as the game's own start does
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter("BM_Board", [](const std::string& args) {
        const int b = std::stoi(args);
        return std::string(b >= 0 && b < 4 ? kBoards[b].name : "?");
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
