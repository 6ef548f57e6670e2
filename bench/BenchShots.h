// CKEM_BENCH_SHOTS=folder: a benchmark keeps the last picture of each side
// as <name>.ppm there, to see that the plain program draws what the plug-in
// drew. Without the variable nothing is read back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline bool BenchShotsWanted() { return getenv("CKEM_BENCH_SHOTS") != nullptr; }

// pixels: 0xAARRGGBB, top row first.
inline void SaveBenchShot(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height)
{
    const char* folder = getenv("CKEM_BENCH_SHOTS");
    if (!folder || pixels.size() != (size_t)width * (size_t)height)
        return;
    FILE* f = fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
    if (!f)
        return;
    fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (uint32_t p : pixels) {
        const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
        fwrite(rgb, 1, 3, f);
    }
    fclose(f);
}
