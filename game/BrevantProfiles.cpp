// The player profiles of the application: the list file in the save folder,
// and creating, selecting and deleting profiles.
#include "game/Brevant.h"

#include "game/FArcadeList.h"
#include "game/FProfile.h"
#include "game/FProfileList.h"
#include "game/FQuest.h"
#include "game/FTaskBase.h"
#include "platform/win32/NativePath.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kPuzzleWorld = 100;
// Far more profiles than the profile screens hold.
constexpr int32_t kMaxProfileNumber = 100000;

} // namespace

void Brevant::LoadProfiles()
{
    std::vector<std::string> paths;
    int32_t current = -1;
    if (!FProfileList::Read((saveFolder + "\\profiles").c_str(), &paths, &current))
        return;
    for (const std::string& path : paths) {
        FProfile* p = new FProfile();
        p->SetPath(path.c_str());
        p->Load();
        profiles.push_back(p);
    }
    profile = current >= 0 && current < int32_t(profiles.size()) ? profiles[size_t(current)] : nullptr;
}

void Brevant::SaveProfiles()
{
    std::vector<std::string> paths;
    for (const FProfile* p : profiles)
        paths.push_back(p->GetPath());
    auto it = std::find(profiles.begin(), profiles.end(), profile);
    const int32_t current = it == profiles.end() ? -1 : int32_t(it - profiles.begin());
    if (!FProfileList::Write((saveFolder + "\\profiles").c_str(), paths, current))
        return;
    if (profile) {
        SetMusicVolume(profile->GetMusicVolume());
        SetSoundVolume(profile->GetSoundVolume());
    }
}

std::string Brevant::NewProfilePath() const
{
    for (int32_t n = 0; n < kMaxProfileNumber; ++n) {
        const std::string path = saveFolder + "\\profile" + std::to_string(n);
        FILE* f = fopen(NativePath(path).c_str(), "rb");
        if (!f)
            return path;
        fclose(f);
    }
    return saveFolder + "\\profile" + std::to_string(kMaxProfileNumber);
}

FProfile* Brevant::CreateProfile(const char* name)
{
    ResetSelection();
    FProfile* created = new FProfile();
    profile = created;
    created->SetPath(NewProfilePath().c_str());
    created->SetName(name);
    if (quest) {
        for (int32_t w = 0; w < quest->GetWorldCount(); ++w) {
            const FQuestWorld* world = quest->GetWorld(w);
            for (int32_t l = 0; l < world->GetLevelCount(); ++l)
                if (world->GetLevel(l)->IsOpen())
                    created->AddLevelRecord(world->GetId(), world->GetLevel(l)->GetId());
        }
        if (const FQuestWorld* puzzles = quest->FindWorld(kPuzzleWorld)) {
            for (int32_t l = 0; l < puzzles->GetLevelCount(); ++l) {
                const FQuestLevel* puzzle = puzzles->GetLevel(l);
                if (!arcadeList || !arcadeList->FindEntry(kPuzzleWorld, puzzle->GetId()) ||
                    created->FindPuzzleRecord(kPuzzleWorld, puzzle->GetId()))
                    continue;
                int32_t index;
                FTaskBase* scores = puzzle->GetSettings()->FindScoresTask(&index);
                created->AddPuzzleRecord(kPuzzleWorld, puzzle->GetId(), scores ? scores->GetTarget() : 0);
            }
        }
    }
    created->SetPosition(1, 1, 0);
    created->SetMusicVolume(defMusic);
    created->SetSoundVolume(defSound);
    created->Save();
    profiles.push_back(created);
    SaveProfiles();
    return created;
}

void Brevant::SelectProfile(int32_t index)
{
    ResetSelection();
    profile = index >= 0 && index < int32_t(profiles.size()) ? profiles[size_t(index)] : nullptr;
    SaveProfiles();
}

void Brevant::DeleteProfile(int32_t index)
{
    if (index < 0 || index >= int32_t(profiles.size()))
        return;
    FProfile* removed = profiles[size_t(index)];
    std::remove(NativePath(removed->GetPath()).c_str());
    profiles.erase(profiles.begin() + index);
    if (removed == profile) {
        if (profiles.empty())
            profile = nullptr;
        else
            profile = profiles[size_t(std::min(index, int32_t(profiles.size()) - 1))];
    }
    delete removed;
    SaveProfiles();
}
