/*
 * Implements the vertical scroll bar and the horizontal slider and registers both classes. The
 * vertical bar keeps an integer position within rangeStart..rangeEnd and a page. SetRange,
 * SetPageSize and Scroll clamp that position and then call UpdateThumb, which turns it into the
 * thumb's pixels inside trackRect; a thumb drag goes the other way, from pixels back to a
 * position. The track comes from the draw rectangle, so UpdateRects must run before the thumb can
 * be placed. The slider keeps its thumb's screen x and derives a value of 0 to 100 from it.
 */
#include "engine/ui/CKEMUIScrollBar.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(CKEMUIScrollBar, "CKEMUIScrollBar", CKEMUI_KIND_SCROLL_BAR);
CKEMUI_IMPLEMENT_CLASS(CKEMUIHScrollBar, "CKEMUIHScrollBar", CKEMUI_KIND_HSCROLL_BAR);

namespace {

// Smallest thumb height in pixels; UpdateThumb raises any shorter thumb to it.
const float kMinThumb = 8.0f;

} // namespace

// ---- Vertical scroll bar ----------------------------------------------------

CKEMUIScrollBar::CKEMUIScrollBar(CKEMUIControl* parent)
    : CKEMUIControl(parent), thumbShown(1), position(0), pageSize(1), rangeStart(0), rangeEnd(1), dragging(0),
      grabOffset(0)
{
}

// Arrows are squares as wide as the bar: a 16 by 200 bar at the origin gets arrows at 0..16 and
// 184..200 and a track at 16..184. Only the thumb's sides are set here; its top and bottom come
// from UpdateThumb.
void CKEMUIScrollBar::UpdateRects()
{
    CKEMUIControl::UpdateRects();
    const float l = drawRect.left, t = drawRect.top, r = drawRect.right, b = drawRect.bottom;
    const float w = r - l;
    upRect = CKEMRect{l, t, r, t + w};
    downRect = CKEMRect{l, b - w, r, b};
    trackRect = CKEMRect{l, t + w, r, b - w};
    thumbRect.left = l;
    thumbRect.right = r;
    UpdateThumb();
}

// Puts the position at the start when it lies below the start or the whole range fits in one page.
// Otherwise it caps the position so the page ends at rangeEnd: start 0, end 10, page 4 and
// position 8 give 6.
void CKEMUIScrollBar::ClampPosition()
{
    if (position >= rangeStart && rangeEnd - rangeStart > pageSize) {
        if (position > rangeEnd - pageSize)
            position = rangeEnd - pageSize;
    } else {
        position = rangeStart;
    }
}

void CKEMUIScrollBar::SetRange(int32_t start, int32_t end)
{
    rangeStart = start;
    rangeEnd = end;
    ClampPosition();
    UpdateThumb();
}

void CKEMUIScrollBar::SetPageSize(int32_t page)
{
    pageSize = page;
    ClampPosition();
    UpdateThumb();
}

void CKEMUIScrollBar::Scroll(int32_t delta)
{
    position += delta;
    ClampPosition();
    UpdateThumb();
}

// Clamps the row into 0..rangeEnd-1, then makes it the last visible row when it is below the page,
// or the first when it is above: position 0, page 4 and row 6 give position 3, showing rows 3 to
// 6.
void CKEMUIScrollBar::ShowItem(int32_t row)
{
    if (row < 0)
        row = 0;
    if (row >= rangeEnd)
        row = rangeEnd - 1;
    if (row >= position + pageSize)
        position = row - pageSize + 1;
    else if (row < position)
        position = row;
    UpdateThumb();
}

// A range that fits the page hides the thumb with zero height. Otherwise the thumb is the page's
// share of the track, at least kMinThumb, and its top moves over the free track in proportion to
// the position. A 168-pixel track, range 0..20 and page 5 give a 42-pixel thumb, at the track top
// for position 0 and at the bottom for 15.
void CKEMUIScrollBar::UpdateThumb()
{
    const int32_t range = rangeEnd - rangeStart;
    if (range <= pageSize) {
        thumbShown = 0;
        thumbRect.bottom = thumbRect.top;
        return;
    }
    const float length = trackRect.bottom - trackRect.top;
    float h = length * (float)pageSize / (float)range;
    if (h < kMinThumb)
        h = kMinThumb;
    thumbRect.top = trackRect.top + (length - h) * (float)(position - rangeStart) / (float)(range - pageSize);
    thumbRect.bottom = thumbRect.top + h;
    thumbShown = 1;
}

int32_t CKEMUIScrollBar::OnMessage(CKEMUIMessage* message)
{
    switch (message->type) {
    case CKEMUI_MSG_REDRAW:
        return OnRedraw(message);
    case CKEMUI_MSG_MOUSE_MOVE:
        return OnMouseMove(message);
    case CKEMUI_MSG_MOUSE_KEY_DOWN:
        return OnMouseKeyDown(message);
    case CKEMUI_MSG_MOUSE_KEY_UP:
        return OnMouseKeyUp(message);
    default:
        return CKEMUIControl::OnMessage(message);
    }
}

int32_t CKEMUIScrollBar::OnRedraw(CKEMUIMessage* message)
{
    const float dt = static_cast<CKEMUIRedrawMsg*>(message)->dt;
    // The first true test wins, so a bar with a hidden thumb draws as disabled even while the
    // mouse is over it.
    const int32_t state = !visible                  ? CKEMUI_STATE_HIDDEN
                          : !enabled || !thumbShown ? CKEMUI_STATE_DISABLED
                          : mouseOver               ? CKEMUI_STATE_MOUSEOVER
                          : hasFocus                ? CKEMUI_STATE_FOCUS
                                                    : CKEMUI_STATE_NORMAL;
    float sx, sy;
    GetScreenPosition(sx, sy);
    // Elements 0 to 3 draw the track, up arrow, down arrow and thumb in that order. Missing
    // elements skip their parts, and elements past the fourth are not drawn here.
    const CKEMRect* parts[4] = {&trackRect, &upRect, &downRect, &thumbRect};
    for (int32_t i = 0; i < 4 && i < (int32_t)elements.size(); ++i) {
        CKEMUIElement* element = elements[(size_t)i].get();
        element->texColor.Update(state, dt, 0.7f);
        CKEMRect dst = *parts[i];
        dst.Offset(sx, sy);
        DrawElementFitted(element, dst, 0);
    }
    return 0;
}

int32_t CKEMUIScrollBar::OnMouseKeyDown(CKEMUIMessage* message)
{
    auto* mouse = static_cast<CKEMUIMouseMessage*>(message);
    float sx, sy;
    GetScreenPosition(sx, sy);
    // Hit tests run in the control's own coordinates, as the rectangles are kept.
    const float px = mouse->x - sx, py = mouse->y - sy;
    if (upRect.Contains(px, py)) {
        if (position > rangeStart)
            --position;
        UpdateThumb();
    } else if (downRect.Contains(px, py)) {
        if (position + pageSize < rangeEnd)
            ++position;
        UpdateThumb();
    } else if (thumbRect.Contains(px, py)) {
        // grabOffset is the pressed point's distance below the thumb top; OnMouseMove keeps that
        // point under the cursor.
        SetCapture();
        dragging = 1;
        grabOffset = py - thumbRect.top;
    } else if (px >= thumbRect.left && px <= thumbRect.right) {
        // A press on the track above or below the thumb pages by pageSize - 1, so one row of the
        // old page stays in view.
        if (py >= trackRect.top && py < thumbRect.top)
            Scroll(1 - pageSize);
        else if (py >= thumbRect.bottom && py < trackRect.bottom)
            Scroll(pageSize - 1);
    }
    // Every press is taken, including one that hits no part.
    return 1;
}

int32_t CKEMUIScrollBar::OnMouseMove(CKEMUIMessage* message)
{
    if (!dragging)
        return 1;
    auto* mouse = static_cast<CKEMUIMouseMessage*>(message);
    float sx, sy;
    GetScreenPosition(sx, sy);
    const float h = thumbRect.bottom - thumbRect.top;
    // The thumb follows the cursor freely and is only pushed back inside the track; it snaps to
    // the chosen position on key up.
    thumbRect.top = mouse->y - sy - grabOffset;
    thumbRect.bottom = thumbRect.top + h;
    if (thumbRect.top < trackRect.top) {
        const float d = trackRect.top - thumbRect.top;
        thumbRect.top += d;
        thumbRect.bottom += d;
    } else if (thumbRect.bottom > trackRect.bottom) {
        const float d = thumbRect.bottom - trackRect.bottom;
        thumbRect.top -= d;
        thumbRect.bottom -= d;
    }
    const int32_t n = rangeEnd - pageSize - rangeStart;
    const int32_t travel = (int32_t)(trackRect.bottom - trackRect.top - h);
    const int32_t d = (int32_t)(thumbRect.top - trackRect.top);
    // A thumb with no free travel, or a range that fits the page, has no position to pick.
    if (n <= 0 || travel <= 0)
        return 1;
    // travel / (2n) adds about half a step before the integer division, so the result rounds
    // toward the nearest position: n 15 and travel 126 give (4 + d) * 15 / 126, so d 60 picks 7.
    position = rangeStart + ((travel / (2 * n) + d) * n) / travel;
    return 1;
}

int32_t CKEMUIScrollBar::OnMouseKeyUp(CKEMUIMessage*)
{
    // Any key up ends a drag; UpdateThumb then moves the thumb from where the drag left it to the
    // spot of the integer position.
    ReleaseCapture();
    dragging = 0;
    UpdateThumb();
    return 1;
}

// ---- Horizontal slider ------------------------------------------------------

CKEMUIHScrollBar::CKEMUIHScrollBar(CKEMUIControl* parent)
    : CKEMUIControl(parent), value(0), dragging(0), thumbX(0), trackWidth(0), thumbWidth(0), thumbOffset(0)
{
}

void CKEMUIHScrollBar::SetValue(float v)
{
    value = v;
    float sx, sy;
    GetScreenPosition(sx, sy);
    // Maps v onto the track in screen pixels, then lets UpdateValue clamp the thumb and read the
    // value back: track 200 and thumb 20 put v 50 at sx + 105, which reads back as 49.
    thumbX = sx + v * (trackWidth - thumbWidth / 2) / 100 + thumbWidth / 2;
    UpdateValue();
}

void CKEMUIHScrollBar::UpdateValue()
{
    float sx, sy;
    GetScreenPosition(sx, sy);
    const float half = thumbWidth / 2;
    if (thumbX - half < sx)
        thumbX = sx + half;
    if (thumbX - half > sx + trackWidth)
        thumbX = sx + trackWidth - half;
    thumbOffset = thumbX - sx;
    // A track no wider than half the thumb leaves no room to slide.
    const float span = trackWidth - half;
    // The value is truncated, lowered by 6 and clamped to 0..100; with span 190, offset 105 gives
    // int(55.26 - 6) = 49.
    float v = span > 0 ? (float)(int32_t)(100 * thumbOffset / span - 6) : 0;
    if (v < 0)
        v = 0;
    if (v > 100)
        v = 100;
    value = v;
}

int32_t CKEMUIHScrollBar::OnMessage(CKEMUIMessage* message)
{
    switch (message->type) {
    case CKEMUI_MSG_REDRAW:
        return OnRedraw(message);
    case CKEMUI_MSG_MOUSE_MOVE:
        if (dragging) {
            // Mouse x is in screen pixels, as thumbX is.
            thumbX = static_cast<CKEMUIMouseMessage*>(message)->x;
            UpdateValue();
        }
        return 1;
    case CKEMUI_MSG_MOUSE_KEY_DOWN:
        // A press anywhere on the slider jumps the thumb to the cursor and starts the drag.
        dragging = 1;
        thumbX = static_cast<CKEMUIMouseMessage*>(message)->x;
        UpdateValue();
        return 1;
    case CKEMUI_MSG_MOUSE_KEY_UP:
        dragging = 0;
        return 1;
    case CKEMUI_MSG_ACTIVATE:
        return OnActivate();
    default:
        return CKEMUIControl::OnMessage(message);
    }
}

int32_t CKEMUIHScrollBar::OnActivate()
{
    // Track and thumb widths come from the source rectangles of elements 0 and 1, or 0 when an
    // element is missing; each activation puts the value back to 0.
    trackWidth = elements.size() > 0 ? elements[0]->src.right - elements[0]->src.left : 0;
    thumbWidth = elements.size() > 1 ? elements[1]->src.right - elements[1]->src.left : 0;
    SetValue(0);
    return 0;
}

int32_t CKEMUIHScrollBar::OnRedraw(CKEMUIMessage*)
{
    float sx, sy;
    GetScreenPosition(sx, sy);
    if (elements.size() > 0) {
        CKEMRect dst = drawRect;
        dst.Offset(sx, sy);
        DrawElementImage(elements[0].get(), dst, 0);
    }
    if (elements.size() > 1) {
        const CKEMUIElement* thumb = elements[1].get();
        CKEMRect dst = thumb->src;
        // The thumb is drawn at its source size, centred on thumbOffset and raised 3 pixels above
        // the control's top.
        dst.Offset(sx + thumbOffset - thumbWidth / 2, sy - 3);
        DrawElementImage(thumb, dst, 0);
    }
    return 1;
}
