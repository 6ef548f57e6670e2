/*
 * Asks the UI singleton, when it exists, to close to the empty name.
 */
#include "game/screens/FPopupCommon.h"

#include "engine/ui/CKEMUI.h"

void CloseTopDialog()
{
    if (CKEMUI* ui = CKEMSingleton<CKEMUI>::GetSingletonPtr())
        ui->CloseTo("");
}
