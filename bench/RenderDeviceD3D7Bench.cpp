// Frame rate of N textured, lit cubes drawn through the render plug-in, beside
// a plain OpenGL loop drawing the same triangles with the same texture and
// light into a window of the same size; the ratio of the two closes the run.
// Run under a display; on a busy machine interleave repeated runs:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bin/RenderDeviceD3D7Bench
//       --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// bench-libs: CKEMRenderDeviceD3D7 platform_d3d7 platform_win32 OpenGL::GL
#include "bench/BenchRatioReporter.h"
#include "devices/CKEMDevices.h"
#include "platform/win32/Win32.h"
#include "tests/support/TestWindow.h"
// After the Win32 stand-in, whose APIENTRY the GL header then leaves alone.
#include "bench/PlainGlWindow.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Both loops draw into windows of this size.
constexpr int kWidth = 800, kHeight = 600;
// Side of the square test texture, in texels.
constexpr int kTexture = 64;

// ---- The scene both loops draw ----------------------------------------------------

struct Cube {
    std::vector<CKEMVertex> vertices;
    std::vector<uint16_t> indices;
};

// Builds a unit cube around the origin: four vertices and two triangles for each of six faces, 24
// vertices and 36 indices in all.
Cube MakeCube()
{
    struct Face {
        float n[3], r[3], d[3];
    };
    // Each face has a normal n and axes r and d; for every face r × d equals n, so all six faces'
    // triangles wind the same way.
    const Face faces[] = {{{0, 0, -1}, {1, 0, 0}, {0, -1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                          {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
                          {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}}};
    Cube cube;
    for (const Face& f : faces) {
        uint16_t base = (uint16_t)cube.vertices.size();
        for (int c = 0; c < 4; ++c) {
            // Bit 0 of the corner picks the side along r and bit 1 the side along d; on the first
            // face, corner 3 lands at (0.5, -0.5, -0.5).
            float sx = (c & 1) ? 0.5f : -0.5f, sy = (c & 2) ? 0.5f : -0.5f;
            CKEMVertex v;
            v.x = 0.5f * f.n[0] + sx * f.r[0] + sy * f.d[0];
            v.y = 0.5f * f.n[1] + sx * f.r[1] + sy * f.d[1];
            v.z = 0.5f * f.n[2] + sx * f.r[2] + sy * f.d[2];
            v.nx = f.n[0], v.ny = f.n[1], v.nz = f.n[2];
            v.diffuse = 0xFFC0A080;
            // Both coordinate sets get the same corner of the texture.
            v.u0 = v.u1 = (c & 1) ? 1.0f : 0.0f;
            v.v0 = v.v1 = (c & 2) ? 1.0f : 0.0f;
            cube.vertices.push_back(v);
        }
        for (uint16_t i : {0, 1, 2, 2, 1, 3})
            cube.indices.push_back((uint16_t)(base + i));
    }
    return cube;
}

// An 8 x 8 checkerboard in 0xAARRGGBB: (0, 0) gives 0xFF4080C0 and (8, 0) gives white.
uint32_t Texel(int x, int y) { return ((x / 8 + y / 8) & 1) ? 0xFFFFFFFF : 0xFF4080C0; }

// World matrix of cube i of n: a grid filling the view, each cube turned a little.
CKEMMatrix44 Placement(int i, int n, float turn)
{
    // The grid is side x side: 100 cubes give side 10 and spacing 1.2, and 1600 give side 40 and
    // spacing 0.3; with n 0 no cube is placed.
    int side = (int)std::ceil(std::sqrt((float)n));
    float spacing = 12.0f / side;
    CKEMMatrix44 m;
    m.RotationYawPitchRoll(CKEMVector3(turn + i * 0.1f, 0.4f, 0.0f));
    CKEMMatrix44 s;
    s.Scaling(CKEMVector3(spacing * 0.7f, spacing * 0.7f, spacing * 0.7f));
    m = m * s;
    // Cube i sits in column i % side and row i / side, spanning x from -6 to 6 and stepping down
    // from y 4.5 by three quarters of the spacing per row.
    m.Translate(CKEMVector3(-6.0f + spacing * (i % side + 0.5f), 4.5f - spacing * 0.75f * (i / side + 0.5f), 0.0f));
    return m;
}

// ---- The plug-in ----------------------------------------------------------------

struct PluginScene {
    HWND window = nullptr;
    CKEMRenderDevice* device = nullptr;
    CKEMTexture* texture = nullptr;
    Cube cube = MakeCube();
    bool ready = false;

    // Each failing step returns early and leaves ready false.
    PluginScene()
    {
        window = testsupport::MakeGameWindow(kWidth, kHeight);
        HMODULE plugin = LoadLibraryA("CKEMRenderDeviceD3D7.dll");
        auto create = plugin ? reinterpret_cast<CKEMCreateRenderDeviceFunc>(reinterpret_cast<void (*)()>(
                                   GetProcAddress(plugin, "CreateRenderDevice")))
                             : nullptr;
        device = create ? create() : nullptr;
        // A negative result from either call is failure.
        if (!window || !device || device->Init(window, kWidth, kHeight, 0) < 0 || device->RestoreDeviceObjects() < 0)
            return;
        // The texture comes from a file, as the game's do.
        std::vector<uint32_t> rgba(kTexture * kTexture);
        for (int y = 0; y < kTexture; ++y)
            for (int x = 0; x < kTexture; ++x) {
                uint32_t c = Texel(x, y);
                // Swaps red and blue so that, on a little-endian machine, the bytes run R, G, B, A
                // as the PNG writer expects: 0xFF4080C0 becomes 0xFFC08040.
                rgba[(size_t)y * kTexture + x] = (c & 0xFF00FF00) | (c >> 16 & 0xFF) | (c & 0xFF) << 16;
            }
        const char* file = "/tmp/ckem-bench-texture.png";
        stbi_write_png(file, kTexture, kTexture, 4, rgba.data(), kTexture * 4);
        device->CreateTexture(&texture);
        if (!texture || texture->Load(file, nullptr, 1, 0, 2, 1) < 0)
            return;

        // Camera at z -10 looking at the origin, a vertical field of pi/3, depth from 1 to 100;
        // the plain loop builds the same.
        CKEMMatrix44 view, projection;
        CKEMVector3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
        device->BuildViewMatrix(&view, &eye, &at, &up);
        device->BuildProjectionMatrix(&projection, 3.14159265f / 3, (float)kWidth / kHeight, 1.0f, 100.0f);
        device->SetViewMatrix(&view);
        device->SetProjectionMatrix(&projection);
        CKEMLight light = {};
        light.type = CKEM_LIGHT_DIRECTIONAL;
        light.diffuse = {1, 1, 1};
        light.direction = {0.3f, -0.4f, 1.0f};
        device->SetLight(0, &light);
        device->EnableLight(0, 1);
        // An ambient of 0x40 per channel, about 0.25, which the plain loop uses as its light-model
        // ambient.
        device->SetRenderStateDword(CKEM_RS_AMBIENT, 0xFF404040);
        CKEMMaterial material = {{1, 1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 0};
        device->SetMaterial(&material);
        // Stage 0 multiplies the texture by the lit diffuse colour, with linear filtering and
        // linear mip blending.
        device->SetTextureStageState(0, CKEM_TSS_COLOR_OP, CKEM_TOP_MODULATE);
        device->SetTextureStageState(0, CKEM_TSS_COLOR_ARG1, CKEM_TA_TEXTURE);
        device->SetTextureStageState(0, CKEM_TSS_COLOR_ARG2, CKEM_TA_DIFFUSE);
        device->SetTextureStageState(0, CKEM_TSS_MAG_FILTER, CKEM_TFG_LINEAR);
        device->SetTextureStageState(0, CKEM_TSS_MIN_FILTER, CKEM_TFN_LINEAR);
        device->SetTextureStageState(0, CKEM_TSS_MIP_FILTER, CKEM_TFP_LINEAR);
        ready = true;
    }

    void Frame(int n, float turn)
    {
        device->BeginFrame();
        device->SetClearColor(0xFF203040);
        device->ClearTarget();
        // One description serves every cube; only the world matrix changes between draws.
        CKEMPrimitiveDesc desc = {CKEM_PT_TRIANGLELIST, CKEM_VF_VERTEX, (uint32_t)cube.vertices.size(),
                                  (uint32_t)cube.indices.size(), cube.vertices.data(), cube.indices.data()};
        for (int i = 0; i < n; ++i) {
            CKEMMatrix44 world = Placement(i, n, turn);
            device->SetWorldMatrix(&world);
            device->SetTexture(0, texture);
            device->Render(desc);
        }
        device->EndFrame();
        testsupport::Pump();
    }
};

// Built on first use and shared by every argument of both benchmarks.
PluginScene& Plugin()
{
    static PluginScene scene;
    return scene;
}

void BM_PluginCubes(benchmark::State& state)
{
    PluginScene& scene = Plugin();
    if (!scene.ready) {
        state.SkipWithError("no render device (is there a display?)");
        return;
    }
    // The turn grows by 0.01 per frame, so successive frames differ.
    float turn = 0.0f;
    for (auto _ : state)
        scene.Frame((int)state.range(0), turn += 0.01f);
    // A rate counter divides the iteration count by elapsed time, giving frames per second.
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

// ---- The plain OpenGL loop --------------------------------------------------------

struct PlainScene {
    PlainGlWindow gl{kWidth, kHeight};
    GLuint texture = 0;
    Cube cube = MakeCube();
    bool ready = false;

    PlainScene()
    {
        if (!gl.Ready())
            return;
        std::vector<uint32_t> texels(kTexture * kTexture);
        for (int y = 0; y < kTexture; ++y)
            for (int x = 0; x < kTexture; ++x)
                texels[(size_t)y * kTexture + x] = Texel(x, y);
        // GL_BGRA with GL_UNSIGNED_INT_8_8_8_8_REV reads each 0xAARRGGBB texel as it is, the same
        // colours the plug-in gets from the PNG.
        texture = gl.UploadTexture(kTexture, kTexture, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
        ready = true;
    }

    void Frame(int n, float turn)
    {
        // The same clear colour as the plug-in's 0xFF203040.
        gl.BeginFrame(0x203040, texture);
        glEnable(GL_LIGHT0);
        const float ambient[4] = {0.25f, 0.25f, 0.25f, 1}, white[4] = {1, 1, 1, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);

        // The same matrices: perspective (z mapped to GL's range) and a look-at from (0, 0, -10).
        float f = 1.0f / std::tan(3.14159265f / 6), zn = 1.0f, zf = 100.0f;
        // Column-major and left-handed: w takes z, and z 1 maps to -1 while z 100 maps to 1.
        const float projection[16] = {f / ((float)kWidth / kHeight), 0, 0, 0, 0, f, 0, 0,
                                      0, 0, (zf + zn) / (zf - zn), 1, 0, 0, -2 * zn * zf / (zf - zn), 0};
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection);
        // Only a translation of 10 along z, the view from (0, 0, -10) toward the origin.
        const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1};
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(view);
        // A directional GL light's position points toward the light, so this is the negation of
        // the plug-in light's direction.
        const float toward[4] = {-0.3f, 0.4f, -1.0f, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, toward);

        // Set once for all cubes, with each vertex's stride taken from CKEMVertex.
        PlainGlWindow::PointArraysAt(cube.vertices.data(), sizeof(CKEMVertex));
        for (int i = 0; i < n; ++i) {
            CKEMMatrix44 world = Placement(i, n, turn);
            // The view is reloaded and each cube's world matrix multiplied onto it, so cubes do
            // not accumulate each other's transforms.
            glLoadMatrixf(view);
            glMultMatrixf(&world.m0);
            glDrawElements(GL_TRIANGLES, (GLsizei)cube.indices.size(), GL_UNSIGNED_SHORT, cube.indices.data());
        }
        gl.Present();
    }
};

PlainScene& Plain()
{
    static PlainScene scene;
    return scene;
}

// Measures the plain loop per argument, after the plug-in scene has been made.
void BM_PlainGlCubes(benchmark::State& state)
{
    PluginScene& plugin = Plugin(); // the same SDL video, started by the window stand-in
    (void)plugin;
    PlainScene& scene = Plain();
    if (!scene.ready) {
        state.SkipWithError("no GL context (is there a display?)");
        return;
    }
    float turn = 0.0f;
    for (auto _ : state)
        scene.Frame((int)state.range(0), turn += 0.01f);
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

// Zero cubes times the clear and swap alone; wall-clock time counts waits that are not this
// thread's processor time.
BENCHMARK(BM_PluginCubes)->Arg(0)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainGlCubes)->Arg(0)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The reporter is given the plug-in benchmarks' name prefix and a label built from each
    // argument string.
    BenchRatioReporter reporter("BM_Plugin",
                                [](const std::string& args) { return args + " cubes through the plug-in"; });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
