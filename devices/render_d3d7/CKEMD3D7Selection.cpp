// Set-up choices of the Direct3D 7 render device.
#include "devices/render_d3d7/CKEMD3D7Selection.h"

#include <cstdlib>
#include <cstring>

int CKEMChooseAdapter(const std::vector<CKEMD3D7Adapter>& adapters)
{
    if (adapters.empty())
        return -1;
    // Index 0 is the default, so the loop starts at 1. For descriptions "A", "Primary X", "Primary
    // Y" the result is 2.
    int chosen = 0;
    for (size_t i = 1; i < adapters.size(); ++i)
        if (adapters[i].description.find("Primary") != std::string::npos)
            chosen = (int)i;
    return chosen;
}

int CKEMScoreDisplayMode(const DDSURFACEDESC2& mode, int width, int height)
{
    // Example: an 800x600 16-bit mode, asked for 1024x768, scores 168 + 224 + 16 = 408. An exact
    // 32-bit match scores 0.
    return abs((int)mode.dwHeight - height) + abs((int)mode.dwWidth - width) +
           abs((int)mode.ddpfPixelFormat.dwRGBBitCount - 32);
}

int CKEMChooseDisplayMode(const std::vector<DDSURFACEDESC2>& modes, int width, int height)
{
    // bestScore is only compared once best is set, so its starting 0 never beats a real score.
    int best = -1, bestScore = 0;
    for (size_t i = 0; i < modes.size(); ++i) {
        const DDPIXELFORMAT& pf = modes[i].ddpfPixelFormat;
        DWORD bits = pf.dwRGBBitCount;
        // A mode that fails this test is skipped however low it would score.
        if (!(pf.dwFlags & DDPF_RGB) || (bits != 16 && bits != 24 && bits != 32))
            continue;
        int score = CKEMScoreDisplayMode(modes[i], width, height);
        // The strict less-than keeps the earliest of equal scores.
        if (best < 0 || score < bestScore) {
            best = (int)i;
            bestScore = score;
        }
    }
    return best;
}

int CKEMChooseDepthFormat(const std::vector<DDPIXELFORMAT>& formats)
{
    int best = -1;
    for (size_t i = 0; i < formats.size(); ++i) {
        // The first format is taken as it is, so later ones have something to compare against.
        if (best < 0) {
            best = (int)i;
            continue;
        }
        const DDPIXELFORMAT& f = formats[i];
        const DDPIXELFORMAT& b = formats[best];
        if (f.dwZBufferBitDepth > b.dwZBufferBitDepth ||
            (f.dwZBufferBitDepth == b.dwZBufferBitDepth && f.dwStencilBitDepth < b.dwStencilBitDepth))
            best = (int)i;
    }
    return best;
}

DWORD CKEMFullScreenStyle(DWORD style)
{
    return (style & ~(DWORD)(WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_MINIMIZEBOX)) | WS_POPUP;
}

DWORD CKEMWindowedStyle(DWORD style) { return (style & ~(DWORD)WS_POPUP) | WS_CAPTION | WS_MINIMIZEBOX; }

POINT CKEMPlaceInWorkArea(const RECT& window, const RECT& workArea)
{
    POINT p = {window.left, window.top};
    if (p.x < workArea.left)
        p.x = workArea.left;
    if (p.y < workArea.top)
        p.y = workArea.top;
    return p;
}
