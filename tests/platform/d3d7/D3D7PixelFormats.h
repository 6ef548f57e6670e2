// Pixel formats as DirectDraw describes them, for tests that make surfaces or
// choose a converter by a format.
#pragma once

#include "platform/d3d7/DDraw.h"

namespace d3d7test {

// An RGB format of that many bits with these channel masks (alpha 0: none).
inline DDPIXELFORMAT Format(DWORD bits, DWORD a, DWORD r, DWORD g, DWORD b)
{
    DDPIXELFORMAT pf = {};
    pf.dwSize = sizeof(pf);
    pf.dwFlags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0);
    pf.dwRGBBitCount = bits;
    pf.dwRBitMask = r;
    pf.dwGBitMask = g;
    pf.dwBBitMask = b;
    pf.dwRGBAlphaBitMask = a;
    return pf;
}

// A depth buffer of 16 or 24 bits.
inline DDPIXELFORMAT DepthFormat(DWORD bits)
{
    DDPIXELFORMAT pf = {};
    pf.dwSize = sizeof(pf);
    pf.dwFlags = DDPF_ZBUFFER;
    pf.dwZBufferBitDepth = bits;
    pf.dwZBitMask = bits == 16 ? 0xFFFF : 0xFFFFFF;
    return pf;
}

} // namespace d3d7test
