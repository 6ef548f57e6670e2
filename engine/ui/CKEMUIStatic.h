// A text label: one line (or a wrapped block) drawn with element 0's font.
// Labels are transparent to the mouse, so presses reach what lies below.
// Every button derives from it.
#pragma once

#include "engine/ui/CKEMUIClassRegistry.h"
#include "engine/ui/CKEMUIControl.h"

#include <string>

class CKEMUIStatic : public CKEMUIControl {
public:
    explicit CKEMUIStatic(CKEMUIControl* parent);
    ~CKEMUIStatic() override;
    CKEMUI_DECLARE_CLASS();

    // Always 0: the mouse passes through a label.
    int32_t HitTest(float x, float y) override;
    // The control's copy plus text, alignment and wrap; the copy's text scale is 1.
    CKEMUIControl* Clone() override;
    // "wrap", "text_id" (beats "text"), "text", "align"; a centred wrapping label's position names its centre.
    void LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node) override;
    int32_t OnMessage(CKEMUIMessage* message) override;

    void SetText(const char* value) { text = value ? value : ""; }
    const char* GetText() const { return text.c_str(); }
    void SetTextScale(float scale) { textScale = scale; }
    float GetTextScale() const { return textScale; }
    int32_t GetAlignment() const { return alignment; }
    void SetAlignment(int32_t value) { alignment = value; }
    int32_t GetWrap() const { return wrap; }

protected:
    int32_t OnRedraw(CKEMUIMessage* message);
    // Element 0, or null while the control has none.
    CKEMUIElement* FirstElement() { return elements.empty() ? nullptr : elements[0].get(); }

    std::string text;
    float textScale;
    int32_t alignment;
    int32_t wrap;
};
