#include "game/Brevant.h"

#include "engine/CKEMSoundManagerBase.h"
#include "engine/FIniFile.h"
#include "game/FAchievements.h"
#include "game/FArcadeList.h"
#include "game/FLevel.h"
#include "game/FLevelHost.h"
#include "game/FProfile.h"
#include "game/FQuest.h"
#include "game/FSaveFolder.h"

#include <algorithm>

Brevant::Brevant(HINSTANCE instance) : CKEMGame(instance)
{
    saveFolder = FSaveFolder::Make();
    LoadProfiles();
}

Brevant::~Brevant()
{
    DeleteRunningLevel();
    delete levelHost;
    delete quest;
    delete arcadeList;
    for (FProfile* p : profiles)
        delete p;
    profiles.clear();
    profile = nullptr;
    FAchievements::Clear();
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
    return ColorGroupFor(colourGroups, colours);
}

void Brevant::SetQuest(FQuest* newQuest)
{
    if (newQuest != quest)
        delete quest;
    quest = newQuest;
}

void Brevant::SetArcadeList(FArcadeList* newList)
{
    if (newList != arcadeList)
        delete arcadeList;
    arcadeList = newList;
}

namespace {

// A switch goes back into "config.ini" only when the file is there: a missing one is never made.
void WriteSwitch(const char* key, int32_t on)
{
    FIniFile ini;
    if (!ini.Load("config.ini"))
        return;
    ini.SetString("params", key, on ? "true" : "false");
    ini.Save("config.ini");
}

} // namespace

int32_t Brevant::SetFullScreen(int32_t fullScreen)
{
    const int32_t result = CKEMGame::SetFullScreen(fullScreen);
    WriteSwitch("full_screen", fullScreen);
    return result;
}

void Brevant::SetSoundOn(int32_t on)
{
    soundOn = on;
    WriteSwitch("sound_on", on);
    SetSoundVolume(on ? 1.0f : 0.0f);
}

void Brevant::SetMusicOn(int32_t on)
{
    musicOn = on;
    WriteSwitch("music_on", on);
    SetMusicVolume(on ? 1.0f : 0.0f);
}

void Brevant::SetSmoothOn(int32_t on)
{
    smoothOn = on;
    WriteSwitch("smooth_on", on);
}

void Brevant::SetAnimOn(int32_t on)
{
    animOn = on;
    WriteSwitch("anim_on", on);
}

void Brevant::SetMusicVolume(float volume)
{
    if (soundManager)
        soundManager->SetMusicVolume(volume);
}

void Brevant::SetSoundVolume(float volume)
{
    if (soundManager)
        soundManager->SetSoundVolume(volume);
}
