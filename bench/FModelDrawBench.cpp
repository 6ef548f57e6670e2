// One drawn frame of a full board through the board's own drawing and the
// render plug-in, beside a plain OpenGL loop drawing the same triangles (the
// same cube vertices, texture, lights and batches of 1000 cubes, built once)
// into a window of the same size; the ratio of the two closes the run.
// Boards: the full 8 x 12 x 8 board (768 cubes) and the largest, 50 x 50 x 50.
// Run under a display:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bin/FModelDrawBench
//       --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true
// bench-libs: QuillmereGame QuillmereEngine CKEMCore platform_d3d7 platform_win32 OpenGL::GL
#include "bench/BenchRatioReporter.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "game/FCubeGeometry.h"
#include "game/FFormHolderBase.h"
#include "game/FLevel.h"
#include "game/FLevelSettings.h"
#include "game/FModel.h"
#include "game/FModelParams.h"
#include "game/FRandom.h"
#include "platform/win32/Win32.h"
// After the Win32 stand-in, whose APIENTRY the GL header then leaves alone.
#include "bench/PlainGlWindow.h"

#include <benchmark/benchmark.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kBatch = 1000;

// The game's data: the board reads "cubetextures.ini" and its images from the working directory.
const std::filesystem::path kData = std::filesystem::path(__FILE__).parent_path().parent_path() / "data";

LRESULT WindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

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
    std::map<int, std::pair<FModelParams, std::unique_ptr<FBoardModel>>> boards;  // by cube count
    CKEMCamera camera;
    bool ready = false;

    BoardScene()
    {
        std::filesystem::current_path(kData);
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = WindowProc;
        wc.lpszClassName = "CKEMWindowClass";
        RegisterClassExA(&wc);
        window = CreateWindowExA(0, "CKEMWindowClass", "Quillmere", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                 nullptr, nullptr, nullptr, nullptr);
        if (!window || renderer.LoadRenderDevice("CKEMRenderDeviceD3D7.dll") != 0 ||
            renderer.InitDevice(window, kWidth, kHeight, 0) < 0 || renderer.RestoreDevice() < 0)
            return;
        manager = std::make_unique<CKEMResourceManager>(nullptr);
        manager->AddSearchPath(CKEMResourceManager::kImageFolders, "media\\images\\");
        ready = true;
    }

    FBoardModel& Board(int32_t size[3])
    {
        const int key = size[0] * size[1] * size[2];
        auto& entry = boards[key];
        if (!entry.second) {
            entry.first = FullParams(size);
            entry.second = std::make_unique<FBoardModel>();
            entry.second->Init(&entry.first, nullptr);
            FSeedRand(3);
            auto& c = entry.second->container;
            for (int32_t y = 0; y < size[1]; ++y)
                for (int32_t x = c.minX; x <= c.maxX; ++x)
                    for (int32_t z = c.minZ; z <= c.maxZ; ++z)
                        c.AddCube(x, y, z, FRand() % 6);
        }
        return *entry.second;
    }

    void Frame(FBoardModel& board)
    {
        CKEMRenderDevice* d = g_pRenderDevice;
        d->BeginFrame();
        d->SetClearColor(0xFF203040);
        d->ClearTarget();
        // The running level's camera and lights, with a level's default camera settings.
        const FLevelSettings defaults;
        FLevel::PlaceCamera(camera, defaults.GetCameraZ(), defaults.GetCameraRotationX());
        FLevel::ApplyCameraAndLights(camera);
        board.Render(0.0f, 0.0f);
        board.RenderDebris(0.0f, 0.0f);
        d->EndFrame();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
};

BoardScene& Board()
{
    static BoardScene scene;
    return scene;
}

int32_t kFull[3] = {8, 12, 8};
int32_t kLargest[3] = {50, 50, 50};

int32_t* SizeOf(const benchmark::State& state) { return state.range(0) == 0 ? kFull : kLargest; }

void BM_BoardFrame(benchmark::State& state)
{
    BoardScene& scene = Board();
    if (!scene.ready) {
        state.SkipWithError("no render device (is there a display?)");
        return;
    }
    FBoardModel& board = scene.Board(SizeOf(state));
    for (auto _ : state)
        scene.Frame(board);
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["cubes"] = (double)board.container.liveCubes.size();
}

// ---- The plain OpenGL loop --------------------------------------------------------

struct PlainScene {
    PlainGlWindow gl{kWidth, kHeight};
    GLuint texture = 0;
    std::map<int, std::vector<CKEMVertex>> vertices;  // by cube count, in board space
    std::vector<uint16_t> indices;
    float projection[16], view[16], world[16];
    CKEMVector3 lights[2];
    bool ready = false;

    PlainScene()
    {
        if (!gl.Ready())
            return;
        int w = 0, h = 0, channels = 0;
        stbi_uc* image = stbi_load((kData / "media/images/cubes.png").c_str(), &w, &h, &channels, 4);
        if (!image)
            return;
        // The plug-in holds the image in a power-of-two surface; so does this loop.
        int sw = 1, sh = 1;
        while (sw < w)
            sw *= 2;
        while (sh < h)
            sh *= 2;
        std::vector<uint8_t> texels((size_t)sw * sh * 4, 0);
        for (int y = 0; y < h; ++y)
            std::copy(image + (size_t)y * w * 4, image + (size_t)(y + 1) * w * 4, texels.begin() + (size_t)y * sw * 4);
        stbi_image_free(image);
        // The level sets no filters: the device samples the nearest texel, as here.
        texture = gl.UploadTexture(sw, sh, GL_RGBA, GL_UNSIGNED_BYTE, texels.data(), false);
        indices.resize((size_t)kBatch * kCubeIndices);
        for (int i = 0; i < kBatch; ++i)
            WriteCubeIndices(&indices[(size_t)i * kCubeIndices], (uint16_t)(i * kCubeVertices));
        ready = true;
    }

    // The board's cubes and matrices as the plug-in frame drew them, taken once.
    void Take(FBoardModel& board, const CKEMCamera& camera)
    {
        const int key = (int)board.container.liveCubes.size();
        if (vertices.count(key))
            return;
        std::vector<CKEMVertex>& out = vertices[key];
        out.resize((size_t)key * kCubeVertices);
        const CKEMVector3 half(board.halfCube, board.halfCube, board.halfCube);
        size_t i = 0;
        for (const FCube* cube : board.container.liveCubes) {
            const CKEMVector3 centre =
                CKEMVector3((float)cube->cell->x, (float)cube->cell->y, (float)cube->cell->z) * board.cubeSize;
            WriteCubeVertices(&out[i++ * kCubeVertices], centre, half, 0xFFFFFFFF,
                              board.colourRects[std::min(std::max(cube->colour, 0), 5)]);
        }
        // Direct3D's depth range 0..1 becomes OpenGL's -1..1: z' = 2z - w.
        CKEMMatrix44 fix = CKEMMatrix44::one;
        fix.m10 = 2.0f;
        fix.m14 = -1.0f;
        const CKEMMatrix44 p = camera.projection * fix;
        std::copy(&p.m0, &p.m0 + 16, projection);
        std::copy(&camera.view.m0, &camera.view.m0 + 16, view);
        std::copy(&board.boardMatrix.m0, &board.boardMatrix.m0 + 16, world);
        for (int l = 0; l < 2; ++l) {
            const float side = l == 0 ? -0.5f : 0.5f;
            lights[l] = camera.direction + CKEMVector3(side, side, 0.0f);
            lights[l].Normalize();
        }
    }

    void Frame(int key)
    {
        gl.BeginFrame(0x203040, texture);
        const float white[4] = {1, 1, 1, 1}, half[4] = {0.5f, 0.5f, 0.5f, 1}, black[4] = {0, 0, 0, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(view);
        for (int l = 0; l < 2; ++l) {
            const float toward[4] = {-lights[l].x, -lights[l].y, -lights[l].z, 0};
            glEnable(GL_LIGHT0 + l);
            glLightfv(GL_LIGHT0 + l, GL_DIFFUSE, white);
            glLightfv(GL_LIGHT0 + l, GL_AMBIENT, half);
            glLightfv(GL_LIGHT0 + l, GL_POSITION, toward);
        }
        glMultMatrixf(world);

        const std::vector<CKEMVertex>& all = vertices[key];
        const int cubes = (int)(all.size() / kCubeVertices);
        for (int first = 0; first < cubes; first += kBatch) {
            PlainGlWindow::PointArraysAt(&all[(size_t)first * kCubeVertices], sizeof(CKEMVertex));
            const int n = std::min(kBatch, cubes - first);
            glDrawElements(GL_TRIANGLES, n * kCubeIndices, GL_UNSIGNED_SHORT, indices.data());
        }
        gl.Present();
    }
};

PlainScene& Plain()
{
    static PlainScene scene;
    return scene;
}

void BM_PlainGlFrame(benchmark::State& state)
{
    BoardScene& board = Board();  // the same SDL video, started by the window stand-in
    PlainScene& scene = Plain();
    if (!board.ready || !scene.ready) {
        state.SkipWithError("no GL context (is there a display?)");
        return;
    }
    FBoardModel& model = board.Board(SizeOf(state));
    board.Frame(model);  // builds the board's matrices and the camera
    scene.Take(model, board.camera);
    const int key = (int)model.container.liveCubes.size();
    for (auto _ : state)
        scene.Frame(key);
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["cubes"] = (double)key;
}

BENCHMARK(BM_BoardFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainGlFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter("BM_Board", [](const std::string& args) {
        return std::string(args == "0" ? "8 x 12 x 8 board (768 cubes)" : "50 x 50 x 50 board (125000 cubes)");
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
