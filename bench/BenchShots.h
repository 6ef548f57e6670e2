// CKEM_BENCH_SHOTS=folder: a benchmark keeps the last picture of each side
// as <name>.ppm there, to see that the plain program draws what the plug-in
// drew. Without the variable nothing is read back.
#pragma once

#include "platform/d3d7/TestHooks.h"
#include "tests/support/PpmFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

inline bool BenchShotsWanted() { return getenv("CKEM_BENCH_SHOTS") != nullptr; }

// pixels: 0xAARRGGBB, top row first.
inline void SaveBenchShot(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height)
{
    if (const char* folder = getenv("CKEM_BENCH_SHOTS"))
        testsupport::WritePpm(std::string(folder) + "/" + name + ".ppm", pixels, width, height);
}

// The plug-in's side: one more frame (frame()) drawn with its present captured, the
// picture shown in the window kept as name.ppm. Nothing without the variable.
template <class Frame>
void SavePresentedShot(const std::string& name, Frame frame)
{
    if (!BenchShotsWanted())
        return;
    D3D7Hook_CapturePresents(true);
    frame();
    D3D7Hook_CapturePresents(false);
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (D3D7Hook_LastPresent(&pixels, &w, &h))
        SaveBenchShot(name, pixels, w, h);
}
