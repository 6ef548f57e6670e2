#include "game/Brevant.h"

#include "engine/CKEMSoundManagerBase.h"

#include <algorithm>

Brevant::Brevant(HINSTANCE instance) : CKEMGame(instance) {}

Brevant::~Brevant()
{
    DestroySoundManager(soundManager);
    soundManager = nullptr;
}

int32_t Brevant::Init()
{
    int32_t result = CKEMGame::Init();
    // Without an audio device the game runs silent; the manager says so in the log.
    soundManager = CreateSoundManager("AUDIERE");
    if (soundManager)
        soundManager->Init(instance, window);
    strings.Load("media\\text\\text.xml");
    LoadColorGroups();
    return result;
}

HICON Brevant::GetIcon()
{
    return LoadIconA(instance, MAKEINTRESOURCEA(101));
}

void Brevant::LoadColorGroups()
{
    ::LoadColorGroups("groups.ini", colourGroups);
}

const FColorGroup& Brevant::GetColorGroup(int32_t colours) const
{
    return colourGroups[std::clamp(colours, 1, 6) - 1];
}
