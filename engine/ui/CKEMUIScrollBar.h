// Scroll bars. CKEMUIScrollBar is the list box's vertical bar: arrows, a
// track and a thumb over an integer position within a range and a page.
// CKEMUIHScrollBar is a horizontal slider with a value from 0 to 100.
// Neither tells anybody of a change: owners read the position or value.
#pragma once

#include "engine/ui/CKEMUIClassRegistry.h"
#include "engine/ui/CKEMUIControl.h"

class CKEMUIScrollBar : public CKEMUIControl {
public:
    explicit CKEMUIScrollBar(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    int32_t CanTakeFocus() override { return visible && enabled; }
    // Arrows as squares at both ends, the track between them.
    void UpdateRects() override;
    int32_t OnMessage(CKEMUIMessage* message) override;

    int32_t GetPosition() const { return position; }
    int32_t GetPageSize() const { return pageSize; }
    int32_t IsThumbShown() const { return thumbShown; }
    const CKEMRect& GetThumbRect() const { return thumbRect; }
    const CKEMRect& GetTrackRect() const { return trackRect; }
    // Each stores, clamps the position and places the thumb.
    void SetRange(int32_t start, int32_t end);
    void SetPageSize(int32_t page);
    void Scroll(int32_t delta);
    // Moves the position as little as makes the row visible.
    void ShowItem(int32_t row);
    void UpdateThumb();

private:
    void ClampPosition();
    int32_t OnRedraw(CKEMUIMessage* message);
    int32_t OnMouseKeyDown(CKEMUIMessage* message);
    int32_t OnMouseMove(CKEMUIMessage* message);
    int32_t OnMouseKeyUp(CKEMUIMessage* message);

    int32_t thumbShown;
    CKEMRect upRect;
    CKEMRect downRect;
    CKEMRect trackRect;
    CKEMRect thumbRect;
    int32_t position;
    int32_t pageSize;
    int32_t rangeStart;
    int32_t rangeEnd;
    int32_t dragging;
    float grabOffset;
};

class CKEMUIHScrollBar : public CKEMUIControl {
public:
    explicit CKEMUIHScrollBar(CKEMUIControl* parent);
    CKEMUI_DECLARE_CLASS();

    int32_t OnMessage(CKEMUIMessage* message) override;

    // Places the thumb for v (0 to 100), then reads the value back from it.
    void SetValue(float v);
    // Keeps the thumb on the track and computes the value from its place.
    void UpdateValue();
    float GetValue() const { return value; }
    int32_t IsDragging() const { return dragging; }

    float value;

private:
    int32_t OnRedraw(CKEMUIMessage* message);
    int32_t OnActivate();

    int32_t dragging;
    float thumbX;
    float trackWidth;
    float thumbWidth;
    float thumbOffset;
};
