/*
 * A single-line text field. Key messages become characters through the input manager and go into a
 * buffer limited to maxTextSize characters; caret is the insertion index and firstVisible marks
 * where the shown text starts. SetCaret keeps the caret inside textRect by moving firstVisible,
 * measuring with the buffer's measureFont, which OnRedraw takes from element 0 each frame before
 * calling it. OnRedraw then draws the background, the clipped text and a blinking caret.
 */
#include "engine/ui/CKEMUIEditBox.h"

#include "devices/CKEMInputDevice.h"
#include "engine/CKEMFont.h"
#include "engine/CKEMInput.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/CKEMSoundManagerBase.h"

#include <cctype>
#include <cstring>
#include <new>
#include <string>

CKEMUI_IMPLEMENT_CLASS(CKEMUIEditBox, "CKEMUIEditBox", CKEMUI_KIND_EDIT_BOX);

namespace {

const int32_t kScanEscape = 1;
const int32_t kScanLeftCtrl = 0x1D;
const int32_t kScanRightCtrl = 0x9D;
const int32_t kCommandEnter = 6;
const int32_t kCommandTab = 7;
const int32_t kCommandBackspace = 8;

} // namespace

CKEMUIEditBox::CKEMUIEditBox(CKEMUIControl* parent)
    : CKEMUIControl(parent), maxTextSize(128), align(CKEMUI_ALIGN_LEFT), spacingTop(10.0f), spacingLeft(10.0f),
      caretBlinkTime(0.5f), caretTimer(0), caretShown(1), showWithNoFocus(0), canLoseFocus(1), caret(0),
      selectionAnchor(0), firstVisible(0), unusedColors{0, 0}, caretColor(0xFF000000), onlyUpper(0)
{
    if (buffer.Grow(2))
        buffer.SetText("", 0);
}

CKEMUIEditBox::~CKEMUIEditBox() {}

bool CKEMUIEditBox::IsValidChar(char c)
{
    // Only ASCII letters, digits and space pass; a typed '-' or '.' is dropped.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

void CKEMUIEditBox::LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node)
{
    CKEMUIControl::LoadFromXML(loader, node);
    // These four default to 0 when the attribute is missing, not to the constructor's values,
    // while the two flags below keep their current values.
    spacingLeft = loader->GetAttributeFloat(node, "spacing_left", 0);
    spacingTop = loader->GetAttributeFloat(node, "spacing_top", 0);
    maxTextSize = loader->GetAttributeInt(node, "max_text_size", 0);
    onlyUpper = loader->GetAttributeBool(node, "only_upper", 0);
    // Null when the file has no text; SetText ignores null, so the text stays as it was.
    const char* value = loader->GetAttributeString(node, "text", nullptr);
    const char* alignment = loader->GetAttributeString(node, "align", "");
    if (strcmp(alignment, "center") == 0)
        align = CKEMUI_ALIGN_CENTER;
    else if (strcmp(alignment, "left") == 0)
        align = CKEMUI_ALIGN_LEFT;
    else if (strcmp(alignment, "right") == 0)
        align = CKEMUI_ALIGN_RIGHT;
    showWithNoFocus = loader->GetAttributeBool(node, "show_with_no_focus", showWithNoFocus);
    canLoseFocus = loader->GetAttributeBool(node, "can_lose_focus", canLoseFocus);
    // Laid out first, because SetText places the caret, which measures against textRect's width.
    UpdateRects();
    SetText(value);
}

void CKEMUIEditBox::UpdateRects()
{
    CKEMUIControl::UpdateRects();
    // Inset by the spacing on both sides: a 200-wide drawRect with spacing_left 10 leaves 180 for
    // the text.
    textRect = drawRect;
    textRect.left += spacingLeft;
    textRect.right -= spacingLeft;
    textRect.top += spacingTop;
    textRect.bottom -= spacingTop;
}

void CKEMUIEditBox::SetText(const char* value)
{
    if (!value)
        return;
    int32_t n = (int32_t)strlen(value);
    // With maxTextSize 5, "HELLOWORLD" keeps "HELLO"; a negative limit keeps nothing.
    if (n > maxTextSize)
        n = maxTextSize < 0 ? 0 : maxTextSize;
    buffer.SetText(value, n);
    firstVisible = 0;
    SetCaret(buffer.GetLength());
}

void CKEMUIEditBox::TypeChar(char c)
{
    if (buffer.GetLength() < maxTextSize && buffer.InsertChar(caret, c))
        SetCaret(caret + 1);
}

void CKEMUIEditBox::Backspace()
{
    if (caret <= 0)
        return;
    // Moving first makes the removal hit the character before the old caret: caret 3 in "abcd"
    // becomes 2 and 'c' goes.
    SetCaret(caret - 1);
    buffer.RemoveChar(caret);
}

void CKEMUIEditBox::SetCaret(int32_t pos)
{
    caret = pos;
    // a is the offset where the view starts, b the caret's offset, and e the right edge of the
    // character after it (b at the end of the text).
    const float w = textRect.right - textRect.left;
    const float a = buffer.Measure(firstVisible - 1);
    const float b = buffer.Measure(pos - 1);
    const float e = pos == buffer.GetLength() ? b : buffer.Measure(pos);
    // Caret left of the view: the view starts at the caret. Past the right edge: the view starts
    // near e - w, so the caret's character ends inside.
    if (b < a) {
        firstVisible = pos;
    } else if (e > a + w) {
        int32_t i = 0;
        bool atEnd = false;
        buffer.CharIndexAt(e - w, i, atEnd);
        firstVisible = buffer.Measure(i - 1) < e - w ? i + 1 : i;
        // The font's index is the nearest character edge, which can leave the caret's character half a
        // glyph past the right: step on until it ends inside.
        while (firstVisible < pos && buffer.Measure(firstVisible - 1) < e - w)
            ++firstVisible;
    }
}

void CKEMUIEditBox::ShowCaret()
{
    caretTimer = 0;
    caretShown = 1;
}

int32_t CKEMUIEditBox::OnMessage(CKEMUIMessage* message)
{
    switch (message->type) {
    case CKEMUI_MSG_KEYBOARD_KEY_DOWN:
        return OnKeyDown(message);
    case CKEMUI_MSG_MOUSE_KEY_DOWN:
    case CKEMUI_MSG_MOUSE_KEY_UP:
        // Clicks are answered 1, so they stop here.
        return 1;
    case CKEMUI_MSG_REDRAW:
        OnRedraw(message);
        return 0;
    case CKEMUI_MSG_FOCUS_GAINED:
        OnFocusGained(message);
        ShowCaret();
        return 1;
    default:
        return CKEMUIControl::OnMessage(message);
    }
}

int32_t CKEMUIEditBox::OnKeyDown(CKEMUIMessage* message)
{
    if (!HasFocus())
        return 0;
    auto* key = static_cast<CKEMUIKeyboardMessage*>(message);
    switch (key->command) {
    case 0:
        // Command 0 is a key with no binding: it is typed unless it is Escape, which is left
        // untaken.
        return key->key == kScanEscape ? 0 : Type(key);
    case kCommandEnter: {
        // Enter tells the parent the text is confirmed, and the key is taken even without a
        // parent.
        if (parent) {
            CKEMUINotifyEditStrConfirm confirm(this);
            parent->Notify(&confirm);
        }
        return 1;
    }
    case kCommandTab:
        // Tab stays untaken, so the dialog's navigation moves the focus on.
        return 0;
    case kCommandBackspace:
        Backspace();
        ShowCaret();
        return 1;
    default:
        return Type(key);
    }
}

int32_t CKEMUIEditBox::Type(CKEMUIKeyboardMessage* key)
{
    // At the limit the key is still taken, though nothing is typed.
    if (buffer.GetLength() >= maxTextSize)
        return 1;
    // With either Ctrl held the key is left untaken and nothing is typed.
    if (g_pInputDevice && (g_pInputDevice->IsDown(0, kScanLeftCtrl) || g_pInputDevice->IsDown(0, kScanRightCtrl)))
        return 0;
    CKEMInput* input = CKEMSingleton<CKEMInput>::GetSingletonPtr();
    // Without an input manager the character is 0, which fails IsValidChar; keys that give invalid
    // characters are still taken.
    char c = input ? input->CommandToChar(key->command, 1, 1) : 0;
    if (IsValidChar(c)) {
        if (CKEMSoundManagerBase* sound = CKEMSingleton<CKEMSoundManagerBase>::GetSingletonPtr())
            sound->PlaySound("type_click");
        if (onlyUpper)
            c = (char)toupper((unsigned char)c);
        TypeChar(c);
        ShowCaret();
    }
    return 1;
}

int32_t CKEMUIEditBox::OnRedraw(CKEMUIMessage* message)
{
    const float dt = static_cast<CKEMUIRedrawMsg*>(message)->dt;
    // Hidden outranks disabled, disabled outranks mouse-over and mouse-over outranks focus.
    const int32_t state = !visible    ? CKEMUI_STATE_HIDDEN
                          : !enabled  ? CKEMUI_STATE_DISABLED
                          : mouseOver ? CKEMUI_STATE_MOUSEOVER
                          : hasFocus  ? CKEMUI_STATE_FOCUS
                                      : CKEMUI_STATE_NORMAL;
    if (elements.empty())
        return 0;
    CKEMUIElement* element = elements[0].get();
    element->texColor.Update(state, dt, 0.7f);
    element->textColor.Update(state, dt, 0.7f);
    // Taken from element 0 before SetCaret, so the scroll is computed with the font the text is
    // drawn in.
    buffer.measureFont = g_pResourceManager ? g_pResourceManager->GetFont(element->font) : nullptr;
    SetCaret(caret);

    float sx, sy;
    GetScreenPosition(sx, sy);
    CKEMRect box = drawRect;
    box.Offset(sx, sy);
    DrawElementFitted(element, box, 0);

    CKEMRect textArea = textRect;
    textArea.Offset(sx, sy);
    // Clipped on both sides: the text starts where the caret's place counts from (the width of the characters
    // before firstVisible - 1), and only the whole characters that fit are drawn.
    const int32_t skip = firstVisible - 1 < 0 ? 0 : firstVisible - 1;
    const char* shown = buffer.GetText() + (skip < buffer.GetLength() ? skip : buffer.GetLength());
    std::string fitting(shown);
    if (buffer.measureFont) {
        // Characters are dropped from the end until the rest fits the text area's width.
        while (!fitting.empty() &&
               buffer.measureFont->MeasureString(fitting.c_str(), (int32_t)fitting.size()) > textArea.right - textArea.left)
            fitting.pop_back();
    }
    DrawElementText(fitting.c_str(), element, textArea, align, 0, 1.0f);

    caretTimer += dt;
    // Subtracting keeps the overshoot: with a blink time of 0.5, a timer at 0.45 plus a 0.1 frame
    // becomes 0.05 and the caret toggles.
    if (caretTimer >= caretBlinkTime) {
        caretTimer -= caretBlinkTime;
        caretShown = !caretShown;
    }
    if ((HasFocus() || showWithNoFocus) && caretShown && g_pRenderer) {
        const float cx = textArea.left - buffer.Measure(firstVisible - 1) + buffer.Measure(caret);
        // A bar two units wide, two units right of the caret's offset, as tall as the text area.
        const float rect[4] = {cx + 2, textArea.top, cx + 4, textArea.bottom};
        g_pRenderer->FillRect(rect, caretColor);
    }
    return 0;
}
