// Writes a read-back frame (0xAARRGGBB, top row first) as a PNG file under
// the build folder's test-output/, for a person to look at.
#pragma once

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

inline void WriteFramePng(const char* name, const std::vector<uint32_t>& pixels, int width, int height)
{
    const std::filesystem::path folder = std::filesystem::path(QUILLMERE_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(folder);
    std::vector<uint8_t> rgb;
    for (uint32_t p : pixels)
        rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    const std::string path = (folder / (std::string(name) + ".png")).string();
    EXPECT_NE(stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3), 0) << path;
}
