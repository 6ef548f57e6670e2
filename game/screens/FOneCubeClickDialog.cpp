#include "game/screens/FOneCubeClickDialog.h"

#include "game/Brevant.h"
#include "game/screens/FScreenUtil.h"

#include <new>
#include <string_view>

CKEMUI_IMPLEMENT_CLASS(FOneCubeClickDialog, "FOneCubeClickDialog", CKEMUI_KIND_DIALOG);

int32_t FOneCubeClickDialog::OnPressed(CKEMUIMessage* message)
{
    const std::string_view event = SenderEvent(message);
    if (event != "back")
        return 0;
    if (Brevant* app = App())
        app->SetPaused(0);
    CloseScreensTo("");
    return 1;
}

int32_t FOneCubeClickDialog::OnRedraw(CKEMUIMessage*) { return RedrawDialogFrame(this); }
