// The picture last shown in the window, as the Direct3D stand-in keeps it
// while it captures presents (D3D7Hook_CapturePresents).
#pragma once

#include "platform/d3d7/TestHooks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace testsupport {

// Each pixel 0xRRGGBB (the window's alpha is not compared); empty, with a failure, when
// nothing was presented.
inline std::vector<uint32_t> LastPresentedRgb()
{
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(D3D7Hook_LastPresent(&pixels, &w, &h));
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

} // namespace testsupport
