#include "game/Brevant.h"

#include "engine/CKEMSoundManagerBase.h"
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

const char* Brevant::GetTaskDialog(int32_t taskType) const
{
    for (const auto& entry : taskDialogs)
        if (entry.first == taskType)
            return entry.second.c_str();
    return "";
}

void Brevant::AddTaskDialog(int32_t taskType, const char* dialog)
{
    taskDialogs.emplace_back(taskType, dialog ? dialog : "");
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
