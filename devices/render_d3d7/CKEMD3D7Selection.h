// The set-up choices of the Direct3D 7 render device, as plain logic over the
// platform's enumeration records: which adapter, which full-screen display
// mode, which depth format, and how the window is styled and placed.
#pragma once

#include "platform/d3d7/D3D.h"

#include <string>
#include <vector>

// One enumerated adapter; the primary display driver has an all-zero GUID.
struct CKEMD3D7Adapter {
    GUID guid;
    std::string description;
    std::string driverName;
};

// The first adapter, replaced by every later one whose description contains
// "Primary" (the last such wins); -1 for an empty list.
int CKEMChooseAdapter(const std::vector<CKEMD3D7Adapter>& adapters);

// |mode height - height| + |mode width - width| + |bits - 32|.
int CKEMScoreDisplayMode(const DDSURFACEDESC2& mode, int width, int height);

// Among RGB modes of 16, 24 or 32 bits, the first with the least score; -1 when none.
int CKEMChooseDisplayMode(const std::vector<DDSURFACEDESC2>& modes, int width, int height);

// The format with the most depth bits, on equal depth the one with fewer
// stencil bits, the first on a full tie; -1 for an empty table.
int CKEMChooseDepthFormat(const std::vector<DDPIXELFORMAT>& formats);

// Window styles: full screen a pop-up without border, frames and minimise box;
// windowed no pop-up, with caption and minimise box, the thick frame left as it was.
DWORD CKEMFullScreenStyle(DWORD style);
DWORD CKEMWindowedStyle(DWORD style);

// Where the window's top-left corner goes so that its left and top edges are
// not outside the work area (only those two edges are corrected).
POINT CKEMPlaceInWorkArea(const RECT& window, const RECT& workArea);
