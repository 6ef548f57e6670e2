// The player profiles of the application: the list file in the save folder,
// and creating, selecting and deleting profiles.
#include "game/Brevant.h"
#include "game/FDialogFiles.h"

#include "game/FArcadeList.h"
#include "game/FGameText.h"
#include "game/FLevel.h"
#include "game/FProfile.h"
#include "game/FProfileFolder.h"
#include "game/FQuest.h"
#include "game/FTaskBase.h"
#include "platform/win32/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The quest world whose levels a new profile gets as puzzle records, looked up in the arcade list
// under the same id.
constexpr int32_t kPuzzleWorld = 100;
// How often a save that failed is tried again while the game runs.
constexpr float kSaveRetrySeconds = 5.0f;

} // namespace

void Brevant::LoadProfiles()
{
    // A current index below zero in the folder's contents means no profile was selected.
    FProfileFolder::Contents found = FProfileFolder(saveFolder).Load();
    profiles = std::move(found.profiles);
    profile = found.current >= 0 ? profiles[size_t(found.current)] : nullptr;
    // Each repair the loader made to the folder is reported once as a warning.
    for (const std::string& repair : found.repairs)
        Warn("[PROFILE] " + repair);
}

bool Brevant::WriteProfileList()
{
    const bool written = FProfileFolder(saveFolder).WriteList(profiles, profile);
    // errno is read right after the write, before another call can change it; 0 marks the list as
    // written for HasUnsavedProfiles and KeepProfilesSaved.
    listSaveError = written ? 0 : errno;
    return written;
}

void Brevant::SaveProfiles()
{
    // The volumes follow the current profile even when the list cannot be written.
    WriteProfileList();
    if (profile) {
        SetMusicVolume(profile->GetMusicVolume());
        SetSoundVolume(profile->GetSoundVolume());
    }
}

bool Brevant::HasUnsavedProfiles() const
{
    return listSaveError != 0 ||
           std::any_of(profiles.begin(), profiles.end(), [](const FProfile* p) { return p->GetSaveError() != 0; });
}

void Brevant::RetrySaves()
{
    for (FProfile* p : profiles)
        if (p->GetSaveError() != 0)
            p->Save();
    if (listSaveError != 0)
        WriteProfileList();
}

// Called every frame. While saves fail, a retry runs each time the waited time reaches
// kSaveRetrySeconds, so with dt 0.02 about every 250 frames. Warnings are logged only when the
// state changes between saved and failing.
void Brevant::KeepProfilesSaved(float dt)
{
    if (savesFailing) {
        saveRetryWait += dt;
        if (saveRetryWait >= kSaveRetrySeconds) {
            saveRetryWait = 0.0f;
            RetrySaves();
        }
    }
    if (!HasUnsavedProfiles()) {
        if (savesFailing)
            Warn("[SAVE] The profiles are written again");
        savesFailing = saveNoticeDue = false;
        return;
    }
    if (!savesFailing) {
        savesFailing = saveNoticeDue = true;
        saveRetryWait = 0.0f;
        for (const FProfile* p : profiles)
            if (p->GetSaveError() != 0)
                Warn(FormatText("[SAVE] Could not write the profile of \"%s\" to %s: %s", p->GetName(), p->GetPath(),
                                strerror(p->GetSaveError())));
        if (listSaveError != 0)
            Warn(FormatText("[SAVE] Could not write the profile list %s: %s",
                            FProfileFolder(saveFolder).GetListPath().c_str(), strerror(listSaveError)));
        Warn(FormatText("[SAVE] The game keeps what is not written and tries again every %d s", int(kSaveRetrySeconds)));
    }
    // Told over whatever screen is up, but never over a level in play.
    if (saveNoticeDue && (!level || level->IsOver())) {
        ui.ShowDialog(FDialogFiles::kNotificationSaveFailed, nullptr, 1, nullptr, nullptr);
        // Cleared so the notice appears once per run of failures; only a new failure, after
        // everything was written, sets it again.
        saveNoticeDue = false;
    }
}

FProfile* Brevant::CreateProfile(const char* name)
{
    ResetSelection();
    FProfile* created = new FProfile();
    // The new profile becomes current before its path is chosen, and NewProfilePath gets the list
    // as it was before this profile is added.
    profile = created;
    created->SetPath(FProfileFolder(saveFolder).NewProfilePath(profiles).c_str());
    created->SetName(name);
    // Every open level of every quest world gets a level record; without a quest the profile
    // starts with none.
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
                // A puzzle is seeded only when the arcade list names it and the profile has no
                // record for it yet; its target is the scores task's target, or 0 without one.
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
    created->SetMusicVolume(gameSettings.defMusic);
    created->SetSoundVolume(gameSettings.defSound);
    // The profile file is written before the list, and SaveProfiles then writes the list naming it
    // and applies its volumes.
    created->Save();
    profiles.push_back(created);
    SaveProfiles();
    return created;
}

void Brevant::SelectProfile(int32_t index)
{
    ResetSelection();
    // Any index out of range, -1 included, leaves no profile selected.
    profile = index >= 0 && index < int32_t(profiles.size()) ? profiles[size_t(index)] : nullptr;
    SaveProfiles();
}

void Brevant::DeleteProfile(int32_t index)
{
    if (index < 0 || index >= int32_t(profiles.size()))
        return;
    FProfile* removed = profiles[size_t(index)];
    // A file left behind would come back as a profile at the next start.
    if (std::remove(NativePath(removed->GetPath()).c_str()) != 0 && errno != ENOENT)
        Warn(FormatText("[PROFILE] Could not remove the profile file %s: %s", removed->GetPath(), strerror(errno)));
    // A file that could not be removed is only warned about; the profile still leaves the list.
    profiles.erase(profiles.begin() + index);
    // A deleted current profile passes the selection to the one that moves into its index, or to
    // the new last one: deleting index 2 of 3 gives min(2, 1) = 1.
    if (removed == profile) {
        if (profiles.empty())
            profile = nullptr;
        else
            profile = profiles[size_t(std::min(index, int32_t(profiles.size()) - 1))];
    }
    // Freed only after the pointer comparison above and the erase; the list holds the only
    // reference.
    delete removed;
    SaveProfiles();
}
