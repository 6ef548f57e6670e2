#include "game/screens/FOneCubeClickDialog.h"

#include "game/screens/FScreenUtil.h"

#include <new>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FOneCubeClickDialog, "FOneCubeClickDialog", CKEMUI_KIND_DIALOG);

int32_t FOneCubeClickDialog::OnLoaded()
{
    // The level's hints open the notice and pause the game right after: the pause is the notice's.
    pause.Take();
    return PassOn();
}

int32_t FOneCubeClickDialog::OnPressed(CKEMUIMessage* message)
{
    const std::string_view event = SenderEvent(message);
    if (event != "back")
        return 0;
    pause.Release();
    CloseScreensTo("");
    return 1;
}

int32_t FOneCubeClickDialog::OnRedraw(CKEMUIMessage*) { return RedrawDialogFrame(this); }
