/*
 * Shared helpers for game screens: they paint the popup frame and its caption marker, handle
 * Escape, trim blanks, read notify codes and senders, and keep a control's resting rectangle so it
 * can be put back after a pulse or hover. RedrawDialogFrame takes a dialog's screen rectangle and
 * caption and hands them to DrawDialogFrame. DrawDialogFrame gets its two texture ids through
 * LoadFrameTextures, which loads them once for each resource manager.
 */
#include "game/screens/FScreenUtil.h"

#include "engine/CKEMFont.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "devices/CKEMTexture.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUIMessage.h"
#include "game/screens/FScreen.h"

namespace {

// Colours are ARGB, so this is half-transparent black laid over the screen when dim is set.
const uint32_t kDimColour = 0x80000000;
const uint32_t kWhite = 0xFFFFFFFF;
const int32_t kEscapeKey = 1;
// Inner edges of the two frame images, in image pixels.
const float kBackDivider[4] = {19, 32, 229, 212};
const float kMarkerDivider[4] = {45, 10, 182, 56};
// The marker is this much wider than its caption, and stands this far above the frame.
const float kMarkerPadding = 120;
const float kMarkerRise = 30;

// The frame images are loaded once per resource manager: a test run may make several in turn.
struct FrameTextures {
    const CKEMResourceManager* owner = nullptr;
    int32_t back = -1;
    int32_t marker = -1;
};

FrameTextures& LoadFrameTextures()
{
    static FrameTextures ids;
    // Comparing owners reloads both ids whenever the resource manager has changed, so ids from an
    // earlier manager are not reused; with no manager both stay -1.
    if (ids.owner != g_pResourceManager) {
        ids.owner = g_pResourceManager;
        ids.back = ids.marker = -1;
        if (g_pResourceManager) {
            g_pResourceManager->LoadTexture("dialog_back", &ids.back);
            g_pResourceManager->LoadTexture("dialog_top_marker", &ids.marker);
        }
    }
    return ids;
}

}  // namespace

int32_t RedrawDialogFrame(CKEMUIDialog* dialog)
{
    if (!dialog)
        return 0;
    float x = 0, y = 0;
    dialog->GetScreenPosition(x, y);
    const float rect[4] = {x, y, x + dialog->GetWidth(), y + dialog->GetHeight()};
    if (dialog->IsCaptionShown()) {
        // Element 1's font is used only when the dialog has at least two elements; otherwise -1 is
        // passed as the font id.
        const int32_t font = dialog->GetElementCount() > 1 ? dialog->GetElement(1)->font : -1;
        DrawDialogFrame(rect, dialog->GetCaption().c_str(), font, 1);
    } else {
        DrawDialogFrame(rect, nullptr, -1, 1);
    }
    return 0;
}

void DrawDialogFrame(const float rect[4], const char* caption, int32_t fontId, int32_t dim)
{
    if (!g_pRenderer || !g_pResourceManager)
        return;
    const FrameTextures& ids = LoadFrameTextures();
    if (dim) {
        // Dimming covers a fixed 800x600 area, not just the dialog rectangle.
        const float screen[4] = {0, 0, 800, 600};
        g_pRenderer->FillRect(screen, kDimColour);
    }
    if (CKEMTexture* back = g_pResourceManager->GetTexture(ids.back)) {
        const float src[4] = {0, 0, (float)back->imageWidth, (float)back->imageHeight};
        g_pRenderer->DrawNineSlice(back, src, kBackDivider, rect, kWhite, 0);
    }
    if (!caption)
        return;
    CKEMTexture* marker = g_pResourceManager->GetTexture(ids.marker);
    CKEMFont* font = g_pResourceManager->GetFont(fontId);
    if (!marker || !font)
        return;
    const float markerHeight = (float)marker->imageHeight;
    // The plate stretches with its caption: a 200-pixel caption gives a 320-pixel plate, centred
    // on the frame and starting 30 pixels above the frame's top edge.
    const float markerWidth = font->GetTextWidth(caption) + kMarkerPadding;
    const float centreX = (rect[0] + rect[2]) / 2;
    const float top = rect[1] - kMarkerRise;
    const float src[4] = {0, 0, (float)marker->imageWidth, markerHeight};
    const float dst[4] = {centreX - markerWidth / 2, top, centreX + markerWidth / 2, top + markerHeight};
    g_pRenderer->DrawNineSlice(marker, src, kMarkerDivider, dst, kWhite, 0);
    font->SetAlignment(2);
    // The y offset centres the font's line height in the plate: a 60-pixel plate and a 20-pixel
    // font put the text 20 pixels below the plate's top.
    font->DrawText(centreX, top + (markerHeight - (float)font->GetHeight()) / 2, kWhite, 0, 1.0f, "%s", caption);
}

int32_t EscapeCloses(CKEMUIMessage* message)
{
    if (message && message->type == CKEMUI_MSG_KEYBOARD_KEY_DOWN) {
        auto* key = static_cast<CKEMUIKeyboardMessage*>(message);
        // Only Escape with command 0 closes anything, but 1 is returned for every message, so
        // every key is consumed even when nothing closed.
        if (key->key == kEscapeKey && key->command == 0)
            CloseScreensTo("");
    }
    return 1;
}

const char* SenderEvent(CKEMUIMessage* message)
{
    return message && message->sender ? message->sender->GetEvent() : "";
}

void TrimSpaces(std::string& text)
{
    // An empty or all-blank string has no non-blank character and is cleared. For "  ab ", first
    // is 2 and the last non-blank index is 3; erasing from 4 leaves "  ab", and then erasing 2
    // characters leaves "ab".
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, first);
}

int32_t NotifyCode(CKEMUIMessage* message)
{
    if (!message || message->type != CKEMUI_MSG_NOTIFY)
        return -1;
    return static_cast<CKEMUINotify*>(message)->code;
}

CKEMUIControl* PressedSender(CKEMUIMessage* message)
{
    // A null message or any non-Pressed message makes NotifyCode differ from Pressed, so the
    // answer is null.
    return NotifyCode(message) == CKEMUI_NOTIFY_PRESSED ? message->sender : nullptr;
}

FControlRest FControlRest::Of(const CKEMUIControl* control)
{
    return {control->GetX(), control->GetY(), control->GetWidth(), control->GetHeight()};
}

void FControlRest::PutBack(CKEMUIControl* control) const
{
    control->SetPosition(x, y);
    control->SetSize(width, height);
}

// A 40x40 control resting at (10,10) and grown by 5 sits at (5,5) at 50x50, so its centre stays
// where it was.
void FControlRest::PutGrown(CKEMUIControl* control, float by) const
{
    control->SetPosition(x - by, y - by);
    control->SetSize(width + 2 * by, height + 2 * by);
}
