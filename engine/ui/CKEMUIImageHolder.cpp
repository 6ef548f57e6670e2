/*
 * Shows one texture stretched over the control. SetImage loads a file into a texture id, and
 * SetTexture puts that id into element 0, creating a blank element 0 first if needed. Each redraw
 * fades element 0's texture colour toward its normal colour and draws it fitted to the control's
 * screen rectangle.
 */
#include "engine/ui/CKEMUIImageHolder.h"

#include "devices/CKEMTexture.h"
#include "engine/CKEMResourceManager.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(CKEMUIImageHolder, "CKEMUIImageHolder", CKEMUI_KIND_IMAGE_HOLDER);

CKEMUIImageHolder::CKEMUIImageHolder(CKEMUIControl* parent) : CKEMUIControl(parent) {}

void CKEMUIImageHolder::SetTexture(int32_t textureId)
{
    if (elements.empty()) {
        CKEMUIElement blank;
        // A control without elements gets a default one; if SetElement fails, the texture is not
        // set.
        if (SetElement(0, &blank) < 0)
            return;
    }
    CKEMUIElement* element = elements[0].get();
    element->texture = textureId;
    CKEMTexture* texture = g_pResourceManager ? g_pResourceManager->GetTexture(textureId) : nullptr;
    if (texture)
        element->src = CKEMRect{0, 0, (float)texture->imageWidth, (float)texture->imageHeight};
}

void CKEMUIImageHolder::SetImage(const char* file)
{
    // Stays -1 unless LoadTexture writes an id, so a null file or a missing manager passes -1 on.
    int32_t id = -1;
    if (g_pResourceManager && file)
        g_pResourceManager->LoadTexture(file, &id);
    SetTexture(id);
}

int32_t CKEMUIImageHolder::OnMessage(CKEMUIMessage* message)
{
    if (message->type == CKEMUI_MSG_REDRAW)
        return OnRedraw(message);
    // Mouse movement is consumed here and not handed to the base class.
    if (message->type == CKEMUI_MSG_MOUSE_MOVE)
        return 1;
    return CKEMUIControl::OnMessage(message);
}

int32_t CKEMUIImageHolder::OnRedraw(CKEMUIMessage* message)
{
    if (elements.empty())
        return 0;
    CKEMUIElement* element = elements[0].get();
    element->texColor.Update(CKEMUI_STATE_NORMAL, static_cast<CKEMUIRedrawMsg*>(message)->dt, 0.1f);
    float sx, sy;
    GetScreenPosition(sx, sy);
    const CKEMRect dst{sx, sy, sx + width, sy + height};
    DrawElementFitted(element, dst, 0);
    return 0;
}
