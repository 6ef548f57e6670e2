/*
 * Keeps one process-wide pointer to the installed services; Get falls back to a static default
 * object, and a destructor clears the pointer only while it still names that object.
 */
#include "game/FModelServices.h"

#include "engine/CKEMSoundManagerBase.h"

namespace {

FModelServices* installed = nullptr;

} // namespace

FModelServices::~FModelServices()
{
    if (installed == this)
        installed = nullptr;
}

void FModelServices::Install() { installed = this; }

FModelServices& FModelServices::Get()
{
    // Built on first use; it keeps every base default.
    static FModelServices standAlone;
    return installed ? *installed : standAlone;
}

void PlayBoardSound(const char* name)
{
    if (CKEMSoundManagerBase* sound = CKEMSoundManagerBase::GetSingletonPtr())
        sound->PlaySound(name);
}
