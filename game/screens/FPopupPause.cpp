#include "game/screens/FPopupPause.h"

#include "game/Brevant.h"
#include "game/screens/FScreen.h"

// Pauses only a running app and records that in held, so Release unpauses only its own pause.
void FPopupPause::Take()
{
    Brevant* app = App();
    held = app && !app->IsPaused();
    if (held)
        app->SetPaused(1);
}

void FPopupPause::Release()
{
    if (Brevant* app = App(); app && held)
        app->SetPaused(0);
    held = false;
}
