// The popup frame every in-game popup shares: the screen dimmed, the
// nine-slice "dialog_back" and, with a caption, the "dialog_top_marker" tab
// above it with the caption centred in it.
#pragma once

#include <cstdint>

class CKEMUIDialog;

// rect: left, top, right, bottom on the screen. A missing texture or font skips its part.
void DrawDialogFrame(const float rect[4], const char* caption, int32_t font, int32_t dim);
// The dialog's own frame, with its caption when it shows one; dimmed. 0.
int32_t RedrawDialogFrame(CKEMUIDialog* dialog);
