/*
 * Keeps the items in a vector and a selection range from anchor to selection; mouse, keyboard and
 * wheel input move them, and SendSelChanged reports the lower end to the parent. The child scroll
 * bar made at Init holds the first visible row and the page size. FirstRow and Page read those
 * values, UpdateRects sets the page from the font height, and MoveSelection scrolls the selection
 * into view. Drawing stores rowHeight, which RowAt needs to turn a pointer into a row, so clicks
 * do nothing before the first draw with a font. A double click is two button releases within
 * kDoubleClickTime, counted down by update messages.
 */
#include "engine/ui/CKEMUIListBox.h"

#include "devices/CKEMInputDevice.h"
#include "engine/CKEMFont.h"
#include "engine/CKEMInput.h"
#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUIScrollBar.h"

#include <cstring>
#include <new>

CKEMUI_IMPLEMENT_CLASS(CKEMUIListBox, "CKEMUIListBox", CKEMUI_KIND_LIST_BOX);

namespace {

const float kDoubleClickTime = 0.3f;
const int32_t kLeftShift = 42;
const int32_t kRightShift = 54;

enum : int32_t {
    kCommandUp = 1,
    kCommandDown = 2,
    kCommandLeft = 3,
    kCommandRight = 4,
    kCommandHome = 9,
    kCommandEnd = 10,
};

CKEMFont* FontOf(const CKEMUIElement* element)
{
    return element && g_pResourceManager ? g_pResourceManager->GetFont(element->font) : nullptr;
}

} // namespace

CKEMUIListBox::CKEMUIListBox(CKEMUIControl* parent)
    : CKEMUIControl(parent), doubleClickTimer(0), scrollBarWidth(16.0f), border(6.0f), textMargin(5.0f),
      rowHeight(0), selection(-1), anchor(0), dragging(0), scrollBar(nullptr)
{
}

CKEMUIListBox::~CKEMUIListBox() {}

// ---- Items ------------------------------------------------------------------

void CKEMUIListBox::AddItem(const char* text, int32_t userData)
{
    CKEMUIListBoxItem item{};
    if (text)
        strncpy(item.text, text, sizeof item.text - 1);
    item.userData = userData;
    items.push_back(item);
    if (scrollBar)
        scrollBar->SetRange(0, (int32_t)items.size());
}

void CKEMUIListBox::RemoveItem(int32_t index)
{
    if (index < 0 || index >= (int32_t)items.size())
        return;
    items.erase(items.begin() + index);
    const int32_t count = (int32_t)items.size();
    if (scrollBar)
        scrollBar->SetRange(0, count);
    // An emptied list leaves selection at -1; the anchor is not adjusted.
    if (selection >= count)
        selection = count - 1;
    SendSelChanged();
}

CKEMUIListBoxItem* CKEMUIListBox::GetItem(int32_t index)
{
    if (index < 0 || index >= (int32_t)items.size())
        return nullptr;
    return &items[(size_t)index];
}

int32_t CKEMUIListBox::SetSelection(int32_t index)
{
    if (items.empty())
        return 0;
    MoveSelection(index);
    return SendSelChanged();
}

bool CKEMUIListBox::MoveSelection(int32_t index)
{
    const int32_t count = (int32_t)items.size();
    // Callers return before this on an empty list, where count - 1 would be -1.
    if (index > count - 1)
        index = count - 1;
    if (index < 0)
        index = 0;
    if (index == selection)
        return false;
    selection = index;
    anchor = index;
    if (scrollBar)
        scrollBar->ShowItem(selection);
    return true;
}

int32_t CKEMUIListBox::FindItem(const char* text)
{
    if (!text)
        return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (strcmp(items[i].text, text) == 0)
            return (int32_t)i;
    return -1;
}

int32_t CKEMUIListBox::SelectItem(const char* text)
{
    // Cleared first so that a found row always counts as a move and is scrolled into view; an
    // unknown text leaves nothing selected and sends no notification.
    selection = -1;
    const int32_t found = FindItem(text);
    return found >= 0 ? SetSelection(found) : -1;
}

void CKEMUIListBox::SetScrollBarWidth(float value)
{
    scrollBarWidth = value;
    UpdateRects();
}

int32_t CKEMUIListBox::SendSelChanged()
{
    if (!parent)
        return 0;
    // Reports the lower end of the range: anchor 2 with selection 5 gives 2, and so do anchor 5
    // with selection 2.
    CKEMUINotifySelChanged changed(this, selection < anchor ? selection : anchor);
    return parent->Notify(&changed);
}

int32_t CKEMUIListBox::FirstRow() const { return scrollBar ? scrollBar->GetPosition() : 0; }

int32_t CKEMUIListBox::Page() const { return scrollBar ? scrollBar->GetPageSize() : 0; }

// ---- Layout and drawing -----------------------------------------------------

void CKEMUIListBox::UpdateRects()
{
    CKEMUIControl::UpdateRects();
    listRect = drawRect;
    // listRect leaves room for the scroll bar on the right and for the border on every side;
    // itemRect is listRect narrowed by textMargin on both sides.
    listRect.right -= scrollBarWidth;
    listRect.left += border;
    listRect.top += border;
    listRect.right -= border;
    listRect.bottom -= border;
    itemRect = listRect;
    itemRect.left += textMargin;
    itemRect.right -= textMargin;
    if (!scrollBar)
        return;
    scrollBar->SetPosition(drawRect.right - scrollBarWidth, drawRect.top);
    scrollBar->SetSize(scrollBarWidth, drawRect.bottom - drawRect.top);
    if (CKEMFont* font = elements.empty() ? nullptr : FontOf(elements[0].get())) {
        const float rows = itemRect.bottom - itemRect.top;
        const float fontHeight = (float)font->GetHeight();
        // The page is the number of whole rows: 120 pixels of items with a 16-pixel font give 7,
        // and a zero font height falls back to the height itself.
        scrollBar->SetPageSize((int32_t)(fontHeight != 0 ? rows / fontHeight : rows));
    }
    scrollBar->ShowItem(selection);
}

int32_t CKEMUIListBox::OnInit()
{
    CKEMUIScrollBar* bar = new (std::nothrow) CKEMUIScrollBar(this);
    if (!bar)
        return 0;
    // The bar takes its looks from the dialog's element states before it joins the list.
    if (CKEMUIControl* dialog = GetDialog())
        dialog->ApplyElementStates(bar);
    // Also returns 0 on failure, leaving scrollBar null, which makes FirstRow and Page answer 0.
    if (AddChild(bar, 0) < 0) {
        delete bar;
        return 0;
    }
    scrollBar = bar;
    scrollBar->SetRange(0, (int32_t)items.size());
    UpdateRects();
    return 0;
}

int32_t CKEMUIListBox::OnRedraw(CKEMUIMessage* message)
{
    const float dt = static_cast<CKEMUIRedrawMsg*>(message)->dt;
    const int32_t state = enabled ? CKEMUI_STATE_NORMAL : CKEMUI_STATE_DISABLED;
    // Elements 0 (background and rows) and 1 (selected row) blend every frame, even when there are
    // no items.
    for (size_t i = 0; i < 2 && i < elements.size(); ++i) {
        elements[i]->texColor.Update(state, dt, 0.7f);
        elements[i]->textColor.Update(state, dt, 0.7f);
    }
    if (elements.empty())
        return 0;
    float sx, sy;
    GetScreenPosition(sx, sy);
    CKEMRect background = drawRect;
    background.Offset(sx, sy);
    DrawElementFitted(elements[0].get(), background, 0);

    CKEMFont* font = FontOf(elements[0].get());
    if (items.empty() || !font)
        return 0;
    // Stored for RowAt, which uses it for hit testing.
    rowHeight = (float)font->GetHeight();
    const CKEMUIElement* highlight = elements.size() > 1 ? elements[1].get() : nullptr;
    const float bottom = itemRect.bottom + sy;
    const int32_t first = FirstRow() < 0 ? 0 : FirstRow();
    for (int32_t row = first, n = 0; row < (int32_t)items.size(); ++row, ++n) {
        const float top = itemRect.top + sy + (float)n * rowHeight;
        // Stops at the first row that would cross the bottom of itemRect, so only whole rows are
        // drawn.
        if (top + rowHeight > bottom)
            break;
        const CKEMUIElement* look = elements[0].get();
        // The selected row gets the highlight background across listRect and the highlight
        // element's font colours.
        if (row == selection && highlight) {
            DrawElementFitted(highlight, CKEMRect{listRect.left + sx, top, listRect.right + sx, top + rowHeight}, 0);
            look = highlight;
        }
        DrawElementTextAt(items[(size_t)row].text, look, itemRect.left + sx, top, CKEMUI_ALIGN_LEFT, 1.0f);
    }
    return 0;
}

// ---- Mouse ------------------------------------------------------------------

int32_t CKEMUIListBox::RowAt(float pointerY)
{
    if (rowHeight <= 0)
        return -1;
    float sx, sy;
    GetScreenPosition(sx, sy);
    // Example: itemRect.top 6, screen y 100, rowHeight 16 and pointer y 140 give (140 - 106) / 16
    // = 2.1, which is row 2 after the first visible row.
    return (int32_t)((pointerY - itemRect.top - sy) / rowHeight) + FirstRow();
}

int32_t CKEMUIListBox::OnMouseKeyDown(CKEMUIMessage* message)
{
    auto* mouse = static_cast<CKEMUIMouseMessage*>(message);
    const bool shift =
        g_pInputDevice && (g_pInputDevice->IsDown(0, kLeftShift) || g_pInputDevice->IsDown(0, kRightShift));
    if (items.empty())
        return 1;
    float sx, sy;
    GetScreenPosition(sx, sy);
    if (!drawRect.Contains(mouse->x - sx, mouse->y - sy))
        return 1;
    const int32_t row = RowAt(mouse->y);
    const int32_t first = FirstRow();
    // Clicks below the last item or outside the visible page are ignored.
    if (row < first || row >= (int32_t)items.size() || row >= first + Page())
        return 1;
    const int32_t before = selection;
    dragging = 1;
    selection = row;
    // With shift held the anchor stays, which extends the range from the anchor to the clicked
    // row.
    if (!shift)
        anchor = row;
    // Without shift, this cancels a pending double click when the click lands on a row other than
    // the one selected before.
    if (before != anchor)
        doubleClickTimer = -1.0f;
    SendSelChanged();
    return 1;
}

int32_t CKEMUIListBox::OnMouseMove(CKEMUIMessage* message)
{
    if (!dragging)
        return 1;
    const int32_t row = RowAt(static_cast<CKEMUIMouseMessage*>(message)->y);
    const int32_t first = FirstRow();
    const int32_t page = Page();
    const int32_t count = (int32_t)items.size();
    // Dragging above the list scrolls up one row and selects the new top row. Below the page it
    // scrolls down and selects the last row of the page as it stood before the scroll, or count
    // when that is smaller.
    if (row < first) {
        if (scrollBar) {
            scrollBar->Scroll(-1);
            selection = scrollBar->GetPosition();
            SendSelChanged();
        }
    } else if (row < first + page) {
        if (row < count) {
            selection = row;
            SendSelChanged();
        }
    } else if (scrollBar) {
        scrollBar->Scroll(1);
        const int32_t last = first + page - 1;
        selection = count < last ? count : last;
        SendSelChanged();
    }
    return 1;
}

int32_t CKEMUIListBox::OnMouseKeyUp(CKEMUIMessage*)
{
    dragging = 0;
    if (selection == -1)
        return 1;
    // A range that ends away from its anchor is reported once more on release.
    if (anchor != selection)
        SendSelChanged();
    // The first release arms the timer; a second release before update messages have run it down
    // to zero sends DoubleClick and disarms the timer.
    if (doubleClickTimer > 0) {
        if (parent) {
            CKEMUINotifyDoubleClick twice(this, 0);
            parent->Notify(&twice);
        }
        doubleClickTimer = -1.0f;
    } else {
        doubleClickTimer = kDoubleClickTime;
    }
    return 1;
}

void CKEMUIListBox::OnWheel()
{
    // The wheel scrolls the list under the mouse a row a notch; turning it away from the player goes up.
    CKEMUIControl* hover = GetHoverControl();
    if (!scrollBar || !g_pInputDevice || (hover != this && hover != scrollBar))
        return;
    float notches = 0;
    g_pInputDevice->GetWheelDelta(&notches);
    if (notches != 0)
        scrollBar->Scroll(-(int32_t)notches);
}

// ---- Keys -------------------------------------------------------------------

int32_t CKEMUIListBox::OnKeyDown(CKEMUIMessage* message)
{
    // Keys count only while the list or its scroll bar has focus.
    if (!HasFocus() && !(scrollBar && scrollBar->HasFocus()))
        return 0;
    const int32_t count = (int32_t)items.size();
    const int32_t page = Page();
    int32_t next;
    switch (static_cast<CKEMUIKeyboardMessage*>(message)->command) {
    case kCommandUp:
        next = selection - 1;
        break;
    case kCommandDown:
        next = selection + 1;
        break;
    case kCommandLeft:
        // Left moves the selection a page further down the list and Right a page back up.
        next = selection + page;
        break;
    case kCommandRight:
        next = selection - page;
        break;
    case kCommandHome:
        next = 0;
        break;
    case kCommandEnd:
        next = count - 1;
        break;
    default:
        return 0;
    }
    // A recognised command is consumed even on an empty list.
    if (count == 0)
        return 1;
    if (MoveSelection(next))
        SendSelChanged();
    return 1;
}

int32_t CKEMUIListBox::OnMessage(CKEMUIMessage* message)
{
    switch (message->type) {
    case CKEMUI_MSG_REDRAW:
        // The device's wheel counts the notches of one drawn frame, and updates may run several per frame.
        OnWheel();
        return OnRedraw(message);
    case CKEMUI_MSG_MOUSE_MOVE:
        return OnMouseMove(message);
    case CKEMUI_MSG_MOUSE_KEY_DOWN:
        return OnMouseKeyDown(message);
    case CKEMUI_MSG_MOUSE_KEY_UP:
        return OnMouseKeyUp(message);
    case CKEMUI_MSG_KEYBOARD_KEY_DOWN:
        return OnKeyDown(message);
    case CKEMUI_MSG_INIT:
        return OnInit();
    case CKEMUI_MSG_UPDATE:
        OnUpdate(message);
        // The double-click window runs down by update time, not by draw time.
        if (doubleClickTimer > 0)
            doubleClickTimer -= static_cast<CKEMUIUpdate*>(message)->dt;
        return 0;
    default:
        return CKEMUIControl::OnMessage(message);
    }
}
