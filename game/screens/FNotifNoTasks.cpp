/*
 * Draws the notice as a plain dialog frame over its own screen area.
 */
#include "game/screens/FNotifNoTasks.h"

#include "engine/ui/CKEMUIElement.h"
#include "game/screens/FScreenUtil.h"

CKEMUI_IMPLEMENT_CLASS(FNotifNoTasks, "FNotifNoTasks", CKEMUI_KIND_DIALOG);

int32_t FNotifNoTasks::OnRedraw(CKEMUIMessage*)
{
    float x, y;
    GetScreenPosition(x, y);
    // The frame's rectangle in screen coordinates: left, top, right, bottom.
    const float rect[4] = {x, y, x + width, y + height};
    DrawDialogFrame(rect, nullptr, -1, 1);
    return 1;
}
