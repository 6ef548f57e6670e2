/*
 * Runs the game's data loading on the application object, if one exists.
 */
#include "game/CKEMBrevantResource.h"

#include "game/Brevant.h"

void CKEMBrevantResource::Load()
{
    if (Brevant* app = Brevant::GetSingletonPtr())
        app->LoadGameData();
}
