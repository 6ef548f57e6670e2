/*
 * Implements the text label. It takes its text from a string-table id or a plain attribute, and
 * copies its text, alignment and wrap on clone. On each redraw it draws that text with the first
 * element's font and text colour.
 */
#include "engine/ui/CKEMUIStatic.h"

#include "engine/CKEMStringTable.h"

#include <cstring>
#include <new>

CKEMUI_IMPLEMENT_CLASS(CKEMUIStatic, "CKEMUIStatic", CKEMUI_KIND_STATIC);

CKEMUIStatic::CKEMUIStatic(CKEMUIControl* parent)
    : CKEMUIControl(parent), textScale(1.0f), alignment(CKEMUI_ALIGN_LEFT), wrap(0)
{
}

CKEMUIStatic::~CKEMUIStatic() {}

int32_t CKEMUIStatic::HitTest(float, float) { return 0; }

CKEMUIControl* CKEMUIStatic::Clone()
{
    CKEMUIStatic* copy = static_cast<CKEMUIStatic*>(CKEMUIControl::Clone());
    if (copy) {
        copy->text = text;
        copy->alignment = alignment;
        copy->wrap = wrap;
    }
    return copy;
}

void CKEMUIStatic::LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node)
{
    CKEMUIControl::LoadFromXML(loader, node);
    wrap = loader->GetAttributeBool(node, "wrap", wrap);
    if (node.has_attribute("text_id")) {
        const char* id = loader->GetAttributeString(node, "text_id", "");
        CKEMStringTable* table = CKEMSingleton<CKEMStringTable>::GetSingletonPtr();
        SetText(table ? table->GetString(id) : "???");
    } else {
        SetText(loader->GetAttributeString(node, "text", ""));
    }
    const char* align = loader->GetAttributeString(node, "align", "left");
    // Any align value other than left or right, unknown ones included, centres the text.
    alignment = strcmp(align, "center") == 0 ? CKEMUI_ALIGN_CENTER
                : strcmp(align, "left") == 0 ? CKEMUI_ALIGN_LEFT
                : strcmp(align, "right") == 0 ? CKEMUI_ALIGN_RIGHT
                                              : CKEMUI_ALIGN_CENTER;
    // A centred wrapping label is moved back by half its size: x 100 and width 40 give 80.
    if (alignment == CKEMUI_ALIGN_CENTER && wrap)
        SetPosition(x - width / 2, y - height / 2);
}

int32_t CKEMUIStatic::OnMessage(CKEMUIMessage* message)
{
    if (message->type == CKEMUI_MSG_REDRAW)
        return OnRedraw(message);
    return CKEMUIControl::OnMessage(message);
}

int32_t CKEMUIStatic::OnRedraw(CKEMUIMessage* message)
{
    // A label without elements draws nothing.
    CKEMUIElement* element = FirstElement();
    if (!element)
        return 0;
    const float dt = static_cast<CKEMUIRedrawMsg*>(message)->dt;
    // The text colour moves toward the enabled or disabled colour by this frame's seconds.
    element->textColor.Update(enabled ? CKEMUI_STATE_NORMAL : CKEMUI_STATE_DISABLED, dt, 0.7f);
    float sx, sy;
    GetScreenPosition(sx, sy);
    // An unwrapped label draws from its screen position; a wrapped one lays its text out inside
    // drawRect, moved to the screen.
    if (!wrap) {
        DrawElementTextAt(text.c_str(), element, sx, sy, alignment, textScale);
    } else {
        CKEMRect rect = drawRect;
        rect.Offset(sx, sy);
        DrawElementText(text.c_str(), element, rect, alignment, 1, textScale);
    }
    return 0;
}
