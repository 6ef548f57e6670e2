// A vertical list of one-line texts with one selected row, its own vertical
// scroll bar (made at Init, a child), keys to move the selection, and
// notifications to the parent: SelChanged and DoubleClick.
#pragma once

#include "engine/ui/CKEMUIClassRegistry.h"
#include "engine/ui/CKEMUIControl.h"

#include <vector>

class CKEMUIScrollBar;

struct CKEMUIListBoxItem {
    char text[256];
    int32_t userData;
};

class CKEMUIListBox : public CKEMUIControl {
public:
    explicit CKEMUIListBox(CKEMUIControl* parent);
    ~CKEMUIListBox() override;
    CKEMUI_DECLARE_CLASS();

    int32_t CanTakeFocus() override { return visible && enabled; }
    void UpdateRects() override;
    int32_t OnMessage(CKEMUIMessage* message) override;

    // Keeps the first 255 characters; touches neither the selection nor anybody else.
    void AddItem(const char* text, int32_t userData);
    void RemoveItem(int32_t index);
    // The selection, anchor and scroll bar keep their values.
    void Clear() { items.clear(); }
    CKEMUIListBoxItem* GetItem(int32_t index);
    CKEMUIListBoxItem* GetSelectedItem() { return GetItem(selection); }
    int32_t GetItemCount() const { return (int32_t)items.size(); }
    int32_t GetSelection() const { return selection; }
    int32_t GetAnchor() const { return anchor; }
    // Clamped into the list; SelChanged follows in every case and its answer is returned (0 for an empty list).
    int32_t SetSelection(int32_t index);
    // Case-sensitive; -1 when no item has the text.
    int32_t FindItem(const char* text);
    int32_t SelectItem(const char* text);
    void SetScrollBarWidth(float width);
    CKEMUIScrollBar* GetScrollBar() const { return scrollBar; }
    int32_t SendSelChanged();

private:
    // Clamps into the list; a new row becomes selection and anchor and is scrolled into view. True when it moved.
    bool MoveSelection(int32_t index);
    int32_t OnInit();
    int32_t OnRedraw(CKEMUIMessage* message);
    int32_t RowAt(float pointerY);
    int32_t OnMouseKeyDown(CKEMUIMessage* message);
    int32_t OnMouseMove(CKEMUIMessage* message);
    int32_t OnMouseKeyUp(CKEMUIMessage* message);
    int32_t OnKeyDown(CKEMUIMessage* message);
    void OnWheel();
    int32_t FirstRow() const;
    int32_t Page() const;

    float doubleClickTimer;
    CKEMRect itemRect;
    CKEMRect listRect;
    float scrollBarWidth;
    float border;
    float textMargin;
    float rowHeight;
    int32_t selection;
    int32_t anchor;
    int32_t dragging;
    std::vector<CKEMUIListBoxItem> items;
    CKEMUIScrollBar* scrollBar;
};
