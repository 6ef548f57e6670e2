/*
 * Starts an animation from the dialog's screen position and size and the render device's size,
 * using zeros for a missing dialog or device. The base StartAt ignores all three.
 */
#include "engine/ui/CKEMUITransAnimBase.h"

#include "engine/CKEMRenderer.h"
#include "engine/ui/CKEMUIDialog.h"

void CKEMUITransAnimBase::Start(CKEMUIDialog* dialog)
{
    CKEMVector2 position = CKEMVector2::zero, size = CKEMVector2::zero, screen;
    if (dialog) {
        dialog->GetScreenPosition(position.x, position.y);
        size.Set(dialog->GetWidth(), dialog->GetHeight());
    }
    int w = 0, h = 0;
    if (g_pRenderDevice)
        g_pRenderDevice->GetSize(&w, &h);
    screen.Set((float)w, (float)h);
    StartAt(position, size, screen);
}

void CKEMUITransAnimBase::StartAt(const CKEMVector2&, const CKEMVector2&, const CKEMVector2&) {}
