// Comparing a drawn pixel with the colour a test expects.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace testsupport {

// Each colour channel of pixel (0xAARRGGBB) within tolerance of rgb (0xRRGGBB); alpha is not compared.
inline bool ColourNear(uint32_t pixel, uint32_t rgb, int tolerance)
{
    for (int shift : {16, 8, 0})
        if (std::abs((int)((pixel >> shift) & 0xFF) - (int)((rgb >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

} // namespace testsupport
