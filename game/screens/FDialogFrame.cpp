/*
 * Draws the shared popup frame. On the first call it loads the two textures. With `dim` set it
 * fills an 800×600 area with translucent black. It then nine-slices the back texture over the
 * rect. When a caption, the marker texture and the font are all present, it also draws a tab above
 * the frame with the caption centred in it. RedrawDialogFrame passes a dialog's screen rect and
 * caption into it, always dimmed.
 */
#include "game/screens/FDialogFrame.h"

#include "engine/CKEMFont.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUIDialog.h"

namespace {

int32_t g_backTexture = -1;
int32_t g_markerTexture = -1;
bool g_loaded = false;

CKEMTexture* Texture(int32_t id)
{
    // Negative ids, such as those of textures never loaded, give no texture without asking the
    // manager.
    return g_pResourceManager && id >= 0 ? g_pResourceManager->GetTexture(id) : nullptr;
}

} // namespace

void DrawDialogFrame(const float rect[4], const char* caption, int32_t font, int32_t dim)
{
    if (!g_pRenderer || !g_pResourceManager)
        return;
    if (!g_loaded) {
        // The flag is set before loading, so a failed load is not retried each frame. Its id stays
        // -1, and Texture returns null for it.
        g_loaded = true;
        g_pResourceManager->LoadTexture("dialog_back", &g_backTexture);
        g_pResourceManager->LoadTexture("dialog_top_marker", &g_markerTexture);
    }
    if (dim) {
        const float screen[4] = {0, 0, 800, 600};
        g_pRenderer->FillRect(screen, 0x80000000u);
    }
    if (CKEMTexture* back = Texture(g_backTexture)) {
        const float src[4] = {0, 0, float(back->imageWidth), float(back->imageHeight)};
        const float div[4] = {19, 32, 229, 212};
        g_pRenderer->DrawNineSlice(back, src, div, rect, 0xFFFFFFFFu, 0);
    }
    CKEMTexture* marker = Texture(g_markerTexture);
    CKEMFont* f = font >= 0 ? g_pResourceManager->GetFont(font) : nullptr;
    if (!caption || !marker || !f)
        return;
    // The tab is 120 wider than the caption, 60 on each side, and starts 30 above the frame's top.
    // A 100-wide caption over a frame from 200 to 600 gives a tab from 290 to 510.
    const float w = f->GetTextWidth(caption) + 120.0f;
    const float h = float(marker->imageHeight);
    const float centre = (rect[0] + rect[2]) / 2.0f;
    const float dst[4] = {centre - w / 2.0f, rect[1] - 30.0f, centre + w / 2.0f, rect[1] - 30.0f + h};
    const float src[4] = {0, 0, float(marker->imageWidth), h};
    const float div[4] = {45, 10, 182, 56};
    g_pRenderer->DrawNineSlice(marker, src, div, dst, 0xFFFFFFFFu, 0);
    f->SetAlignment(2);
    // The caption is drawn at the tab's centre x and centred vertically within the tab's height.
    f->DrawText(centre, dst[1] + (h - float(f->GetHeight())) / 2.0f, 0xFFFFFFFFu, 0, 1.0f, "%s", caption);
}

int32_t RedrawDialogFrame(CKEMUIDialog* dialog)
{
    CKEMRect r;
    dialog->GetScreenRect(r);
    const float rect[4] = {r.left, r.top, r.right, r.bottom};
    // The caption's font comes from element 1, so a caption is used only when the dialog has more
    // than one element.
    if (dialog->IsCaptionShown() && dialog->GetElementCount() > 1)
        DrawDialogFrame(rect, dialog->GetCaption().c_str(), dialog->GetElement(1)->font, 1);
    else
        DrawDialogFrame(rect, nullptr, -1, 1);
    return 0;
}
