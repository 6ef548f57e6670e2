// A board's fixed step and one pick-and-remove, on the largest board the
// parameters allow (50 x 50 x 50) and on a typical one (8 x 12 x 8). A fixed
// step has 33 ms; a board's share of it should stay far below that. Also the
// faces the board draws, and what working out the buried ones costs.
// bench-libs: QuillmereGame QuillmereEngine
#include "game/FFormHolderBase.h"
#include "game/FModel.h"
#include "game/FModelParams.h"
#include "game/FRandom.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 30.0f;

// A seeded board filled to 60 % of its height (below the danger line) or to
// the rows given, at rest, that can be put back as it was.
struct BenchBoard {
    // Arguments: width, height, depth, colours.
    explicit BenchBoard(const benchmark::State& state, int32_t rows = -1)
    {
        const auto w = static_cast<int32_t>(state.range(0));
        const auto h = static_cast<int32_t>(state.range(1));
        const auto d = static_cast<int32_t>(state.range(2));
        const auto colours = static_cast<int32_t>(state.range(3));
        params.width = w;
        params.height = h;
        params.depth = d;
        params.colors = colours;
        params.minSpeed = params.maxSpeed = 0;
        params.rotationType = 4;
        params.rotationY = 0.0f;
        params.startHeight = 0;
        params.minMatch = 1; // every pick removes its group, whatever its size
        FRectHolder rect;
        rect.Init(w, h, d);
        params.SetFormHolder(&rect);
        FSeedRand(1);
        board = std::make_unique<FBoardModel>();
        board->Init(&params, nullptr);
        Container& c = board->container;
        for (int32_t y = 0; y < (rows < 0 ? h * 6 / 10 : rows); ++y)
            for (int32_t x = c.minX; x <= c.maxX; ++x)
                for (int32_t z = c.minZ; z <= c.maxZ; ++z)
                    c.AddRandomCube(x, y, z);
        for (const FCell& cell : c.cells)
            layout.push_back(cell.cube ? cell.cube->colour : -1);
        board->Update(kStep);
    }

    void Restore()
    {
        Container& c = board->container;
        c.Clear();
        for (size_t i = 0; i < layout.size(); ++i)
            if (layout[i] >= 0)
                c.AddCube(c.cells[i].x, c.cells[i].y, c.cells[i].z, layout[i]);
        c.settling = 0;
        for (int32_t i = 0; i < FSimpleUpdateSrategy::ListCount; ++i) {
            board->updateStrategy.moveLists[i].clear();
            board->updateStrategy.bounceLists[i].clear();
        }
    }

    // A ray straight into the front of the board, a little left of and below its middle.
    void Pick(int32_t click)
    {
        const float y = -0.2f * static_cast<float>(params.height) * board->cubeSize;
        board->Pick(CKEMVector3(-0.3f * board->cubeSize, y, -400.0f), CKEMVector3(0.0f, 0.0f, 1.0f), click);
    }

    using Container = FCubeContainer<FSimpleGenerator>;
    FModelParams params;
    std::unique_ptr<FBoardModel> board;
    std::vector<int32_t> layout;
};

// One step of a board at rest: it looks for holes and gaps, finds none.
void BM_StepAtRest(benchmark::State& state)
{
    BenchBoard b(state);
    for (auto _ : state)
        b.board->Update(kStep);
    state.counters["cubes"] = static_cast<double>(b.board->container.liveCubes.size());
}

// One step while the cubes above a removed group fall.
void BM_StepFalling(benchmark::State& state)
{
    BenchBoard b(state);
    size_t falling = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.Restore();
        b.Pick(1);
        for (int32_t i = 0; i < 4; ++i)
            b.board->Update(kStep);
        falling = b.board->updateStrategy.moveLists[FSimpleUpdateSrategy::Falling].size();
        state.ResumeTiming();
        b.board->Update(kStep);
    }
    state.counters["falling"] = static_cast<double>(falling);
}

// One pick with a click: the ray through the picking tree, the flood fill
// and the removal of the group.
void BM_PickAndRemove(benchmark::State& state)
{
    BenchBoard b(state);
    size_t removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.Restore();
        const size_t before = b.board->container.liveCubes.size();
        state.ResumeTiming();
        b.Pick(1);
        removed = before - b.board->container.liveCubes.size();
    }
    state.counters["removed"] = static_cast<double>(removed);
}

// One pick without a click: hover and highlight, as every drawn frame does.
void BM_Hover(benchmark::State& state)
{
    BenchBoard b(state);
    for (auto _ : state)
        b.Pick(0);
    state.counters["group"] = static_cast<double>(b.board->selection.size());
}

// A panic on a board filled to 60 %: three quarters of its cubes leave at random.
void BM_Panic(benchmark::State& state)
{
    BenchBoard b(state);
    for (auto _ : state) {
        state.PauseTiming();
        b.Restore();
        state.ResumeTiming();
        b.board->Panic(0.75f);
    }
}

// The buried faces worked out afresh, as after every step that moves a cube;
// the counters are the faces of every cube and those the board draws.
// Arguments: width, height, depth, colours, rows filled.
void BM_BuriedFaces(benchmark::State& state)
{
    BenchBoard b(state, static_cast<int32_t>(state.range(4)));
    auto& c = b.board->container;
    for (auto _ : state) {
        c.MarkChanged();
        c.UpdateBuriedFaces();
    }
    int64_t drawn = 0;
    for (const FCube* cube : c.liveCubes)
        drawn += __builtin_popcount(cube->DrawnFaces());
    state.counters["cubes"] = static_cast<double>(c.liveCubes.size());
    state.counters["faces"] = static_cast<double>(c.liveCubes.size() * 6);
    state.counters["drawn"] = static_cast<double>(drawn);
}

} // namespace

BENCHMARK(BM_StepAtRest)->Args({8, 12, 8, 6})->Args({50, 50, 50, 6})->Unit(benchmark::kMicrosecond);
// Six colours make small groups; three make one group that reaches across the board.
BENCHMARK(BM_StepFalling)
    ->Args({8, 12, 8, 6})
    ->Args({50, 50, 50, 6})
    ->Args({50, 50, 50, 3})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickAndRemove)
    ->Args({8, 12, 8, 6})
    ->Args({8, 12, 8, 3})
    ->Args({50, 50, 50, 6})
    ->Args({50, 50, 50, 3})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Hover)->Args({8, 12, 8, 6})->Args({50, 50, 50, 6})->Args({50, 50, 50, 3})->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_Panic)->Args({8, 12, 8, 6})->Args({50, 50, 50, 6})->Unit(benchmark::kMillisecond);
// The game's usual board with eleven of its twelve rows filled, and full boards.
BENCHMARK(BM_BuriedFaces)
    ->Args({8, 12, 8, 6, 11})
    ->Args({8, 12, 8, 6, 12})
    ->Args({50, 50, 50, 6, 50})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
