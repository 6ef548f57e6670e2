/*
 * Thin links to the interface manager and the application singletons; each does nothing, or
 * answers null, when its singleton is absent.
 */
#include "game/screens/FScreen.h"

#include "engine/ui/CKEMUI.h"
#include "game/Brevant.h"

void OpenScreen(const char* file, const FOpenAs& how)
{
    if (CKEMUI* ui = CKEMUI::GetSingletonPtr())
        ui->ShowDialog(file, how.owner, how.transition ? 1 : 0, how.userData, nullptr);
}

void CloseScreensTo(const char* name)
{
    // A null name becomes "", which closes only the top dialog.
    if (CKEMUI* ui = CKEMUI::GetSingletonPtr())
        ui->CloseTo(name ? name : "");
}

Brevant* App() { return Brevant::GetSingletonPtr(); }

FProfile* CurrentProfile()
{
    Brevant* app = App();
    return app ? app->GetProfile() : nullptr;
}
