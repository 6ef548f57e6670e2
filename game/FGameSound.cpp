/*
 * Plays a named sound through the sound manager singleton, doing nothing when there is none.
 */
#include "game/FGameSound.h"

#include "engine/CKEMSoundManagerBase.h"

void PlayGameSound(const char* name)
{
    if (CKEMSoundManagerBase* sound = CKEMSoundManagerBase::GetSingletonPtr())
        sound->PlaySound(name);
}
