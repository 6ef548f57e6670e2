// A single-line text entry: a caret, horizontal scrolling that keeps the
// caret in view, a character filter, an optional upper-case mode and a
// maximum length. Enter reports the text as confirmed to the parent
// (EditStrConfirm); the owner reads the text from the buffer. A box from a
// dialog file accepts input only with "max_text_size".
#pragma once

#include "engine/ui/CKEMUIClassRegistry.h"
#include "engine/ui/CKEMUIControl.h"
#include "engine/ui/CKEMUIEditBuffer.h"

class CKEMUIEditBox : public CKEMUIControl {
public:
    explicit CKEMUIEditBox(CKEMUIControl* parent);
    ~CKEMUIEditBox() override;
    CKEMUI_DECLARE_CLASS();

    int32_t CanTakeFocus() override { return visible && enabled; }
    void LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node) override;
    // The control's rectangles, then the text rectangle inside the spacings.
    void UpdateRects() override;
    int32_t OnMessage(CKEMUIMessage* message) override;
    // Letters, digits and the space.
    virtual bool IsValidChar(char c);

    // Cut to the maximum length; the caret goes to the end. Null does nothing.
    void SetText(const char* text);
    const char* GetText() const { return buffer.GetText(); }
    void TypeChar(char c);
    void Backspace();
    // Moves the caret and scrolls so that the caret's character ends inside the box.
    void SetCaret(int32_t pos);
    int32_t GetCaret() const { return caret; }
    int32_t GetFirstVisible() const { return firstVisible; }
    void SetMaxTextSize(int32_t size) { maxTextSize = size; }
    const CKEMRect& GetTextRect() const { return textRect; }
    CKEMUIEditBuffer& Buffer() { return buffer; }

private:
    int32_t OnKeyDown(CKEMUIMessage* message);
    int32_t Type(CKEMUIKeyboardMessage* key);
    int32_t OnRedraw(CKEMUIMessage* message);
    void ShowCaret();

    CKEMUIEditBuffer buffer;
    int32_t maxTextSize;
    int32_t align;
    float spacingTop;
    float spacingLeft;
    float caretBlinkTime;
    float caretTimer;
    CKEMRect textRect;
    int32_t caretShown;
    int32_t showWithNoFocus;
    int32_t canLoseFocus;
    int32_t caret;
    int32_t selectionAnchor;
    int32_t firstVisible;
    uint32_t unusedColors[2];
    uint32_t caretColor;
    int32_t onlyUpper;
};
