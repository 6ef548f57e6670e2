// Level control: starting quest, puzzle and zen attempts, and booking their
// results into the current profile, with the map's event flags and new-task
// records that the world map plays back.
#include "game/Brevant.h"

#include "engine/CKEMSoundManagerBase.h"
#include "game/FAchievements.h"
#include "game/FArcadeList.h"
#include "game/FLevel.h"
#include "game/FLevelHost.h"
#include "game/FMath.h"
#include "game/FProfile.h"
#include "game/FQuest.h"
#include "game/FTaskBase.h"
#include "platform/host/HeapLargePages.h"

#include <algorithm>
#include <string>

namespace {

// Name of the last music asked for; PlayMusic compares against it so the same track is not
// restarted.
std::string g_lastMusic;

// The quest's final level; completing it opens world 9.
constexpr int32_t kLastWorld = 8;
constexpr int32_t kLastLevel = 9;
// Puzzle attempts get ten times the quest level's time.
constexpr int32_t kPuzzleTimeFactor = 10;

void LogWarning(const char* text, int32_t world, int32_t level)
{
    // Writes nothing when no log exists.
    if (CKEMLog* log = CKEMSingleton<CKEMLog>::GetSingletonPtr())
        log->PrintWarning("%s (world %d, level %d)", text, world, level);
}

} // namespace

// The application's answers to the running level and its boards: the game
// mode, the current profile, the settings of "config.ini", the pause, the
// danger notice and highlight, the arrow heights and the frame counters.
class Brevant::LevelHost : public FLevelHost {
public:
    // Keeps a reference to the application, which creates the host as a member and deletes it in
    // its destructor.
    explicit LevelHost(Brevant& app) : app(app) {}

    int32_t GetGameMode() override { return app.gameMode; }
    bool GetProfilePosition(int32_t* world, int32_t* level) override
    {
        // Returns false without a profile and leaves the outputs untouched.
        if (!app.profile)
            return false;
        app.profile->GetPosition(world, level, nullptr);
        return true;
    }
    int32_t GetProfileTotalScore() override
    {
        return app.profile ? app.profile->GetTotalStatistics()->GetScore() : 0;
    }
    int32_t GetProfileFlag(int32_t index) override { return app.profile ? app.profile->GetFlag(index) : 0; }
    void SetProfileFlag(int32_t index, int32_t value) override
    {
        if (app.profile)
            app.profile->SetFlag(index, value);
    }
    void SaveProfile() override
    {
        if (app.profile)
            app.profile->Save();
    }

    const FGameSettings& GetGameSettings() override { return app.gameSettings; }

    bool IsGamePaused() override { return app.IsPaused() != 0; }
    void PauseGame() override { app.SetPaused(1); }
    float GetDangerCountdown() override { return app.shared.dangerCountdown; }
    void SetLevelEnded(int32_t ended) override { app.shared.levelEnded = ended; }
    void SetLastHint(int32_t hint) override { app.shared.lastHint = hint; }
    void ShowDialog(const char* file) override { app.ui.ShowDialog(file, nullptr, 1, nullptr, nullptr); }

    bool IsBoardHighlighted() override { return app.shared.boardHighlight != 0; }
    void GetArrowHeights(int32_t* a1, int32_t* a2) override
    {
        // Starts at 0, 0, so without a profile GetArrowPosition falls back to the default (200,
        // 200).
        int32_t world = 0, level = 0;
        GetProfilePosition(&world, &level);
        app.GetArrowPosition(world, level, a1, a2);
    }
    float GetDrawnTime() override { return app.GetDrawnTime(); }
    // Board cubes count as drawn; the total adds the particle cubes.
    void CountDrawnCubes(int32_t n) override
    {
        app.drawnCubes += n;
        app.totalCubes += n;
    }
    void CountParticleCubes(int32_t opaque, int32_t translucent) override { app.totalCubes += opaque + translucent; }
    int32_t GetFPS() override { return app.GetFPS(); }
    void GetCubeCounts(int32_t* total, int32_t* drawn) override
    {
        *total = app.totalCubes;
        *drawn = app.drawnCubes;
    }

private:
    Brevant& app;
};

FLevelHost* Brevant::CreateLevelHost()
{
    return new LevelHost(*this);
}

void Brevant::DeleteRunningLevel()
{
    delete level;
    level = nullptr;
}

void Brevant::DestroyLevel()
{
    if (!level)
        return;
    // The score is kept before the level is deleted; with no level the last score stays as it was.
    shared.lastScore = level->GetStatistics()->GetScore();
    DeleteRunningLevel();
    HeapLargePages::GiveBack(); // what the level freed goes back to the system
}

void Brevant::ResetLevelState()
{
    mapEvents.Clear();
}

void Brevant::ResetSelection()
{
    puzzleWorld = puzzleLevel = zenWorld = zenLevel = -1;
    ResetLevelState();
}

void Brevant::GetZenLevel(int32_t* world, int32_t* level) const
{
    *world = zenWorld;
    *level = zenLevel;
}

void Brevant::GetPuzzleLevel(int32_t* world, int32_t* level) const
{
    *world = puzzleWorld;
    *level = puzzleLevel;
}

void Brevant::GetOpenedLevel(int32_t* world, int32_t* level) const
{
    *world = mapEvents.openedWorld;
    *level = mapEvents.openedLevel;
}

void Brevant::GetNextLevel(int32_t* world, int32_t* level, int32_t* hasRecord)
{
    *world = *level = -1;
    *hasRecord = 0;
    // The outputs stay -1, -1 and 0 unless a profile, a quest and the profile's current quest
    // level all exist.
    if (!profile || !quest)
        return;
    int32_t w, l;
    profile->GetPosition(&w, &l, nullptr);
    const FQuestLevel* current = quest->FindLevel(w, l);
    if (!current)
        return;
    current->GetNext(world, level);
    *hasRecord = profile->FindLevelRecord(*world, *level) != nullptr;
}

void Brevant::PlayMusic(const char* name)
{
    if (!soundManager || !name)
        return;
    // The same name restarts only when the music has stopped; any other name stops the current
    // track first.
    if (g_lastMusic == name && soundManager->IsMusicPlaying())
        return;
    g_lastMusic = name;
    soundManager->StopMusic();
    soundManager->PlayMusic(name, 0);
}

void Brevant::PlayWorldMusic()
{
    // Only quest, arcade and puzzle modes play world music, leaving zen and no mode with the
    // current music; world 3 plays "mus_w3".
    if (gameMode < MODE_QUEST || gameMode > MODE_PUZZLE || !profile)
        return;
    int32_t world, level;
    profile->GetPosition(&world, &level, nullptr);
    PlayMusic(("mus_w" + std::to_string(world)).c_str());
}

void Brevant::StartLevel()
{
    // The previous attempt is deleted and the map's events are cleared before the new level is
    // built from the settings.
    DeleteRunningLevel();
    shared.levelEnded = 0;
    ResetLevelState();
    levelSettings.PrepareTry();
    level = new FLevel(&levelSettings, levelHost);
    level->SetPanicCount(1);
    // A new attempt always starts unpaused.
    paused = 0;
    PlayWorldMusic();
}

void Brevant::RestartLevel()
{
    if (level)
        StartLevel();
}

void Brevant::StartQuestLevel(int32_t delta)
{
    // A running level is deleted even when nothing can start.
    DeleteRunningLevel();
    if (!profile || !quest)
        return;
    int32_t world, levelId, task;
    profile->GetPosition(&world, &levelId, &task);
    // A position past the quest (the game is complete) starts nothing.
    if (!AssignQuestLevel(world, levelId))
        return;
    // The task is clamped only when the level has a record: with 4 tasks, task 2 and delta +5 give
    // 3. The moved index is stored only for a non-zero delta.
    if (profile->FindLevelRecord(world, levelId)) {
        const int32_t count = int32_t(levelSettings.GetTasks().size());
        task = std::max(0, std::min(task + delta, count - 1));
        if (delta != 0)
            profile->SetPosition(world, levelId, task);
    }
    levelSettings.SetCurrentTask(task);
    StartLevel();
}

void Brevant::StartZenLevel(int32_t world, int32_t levelId)
{
    zenWorld = world;
    zenLevel = levelId;
    // Nothing else enters the zen mode, and the booking and the in-game
    // screens tell zen play by it.
    gameMode = MODE_ZEN;
    LaunchZenLevel();
}

void Brevant::StartPuzzleLevel(int32_t world, int32_t levelId)
{
    puzzleWorld = world;
    puzzleLevel = levelId;
    // The game mode is left as it is here, unlike in zen play.
    LaunchPuzzleLevel();
}

bool Brevant::AssignQuestLevel(int32_t world, int32_t levelId)
{
    const FQuestLevel* questLevel = quest ? quest->FindLevel(world, levelId) : nullptr;
    if (!questLevel) {
        // The screens offer only levels of the quest; another stops the running one.
        LogWarning("The quest has no such level", world, levelId);
        DeleteRunningLevel();
        return false;
    }
    // The running settings are a copy, so the changes made after this leave the quest's own level
    // intact.
    levelSettings.Assign(*questLevel->GetSettings());
    return true;
}

void Brevant::LaunchZenLevel()
{
    if (!AssignQuestLevel(zenWorld, zenLevel))
        return;
    // Zen play has no tasks, and its time is the level's time multiplied by the zen factor from
    // the settings.
    levelSettings.ClearTasks();
    levelSettings.SetTime(levelSettings.GetTime() * gameSettings.zenModif);
    StartLevel();
}

void Brevant::LaunchPuzzleLevel()
{
    if (!AssignQuestLevel(puzzleWorld, puzzleLevel))
        return;
    int32_t index = 0;
    if (FTaskBase* scores = levelSettings.FindScoresTask(&index)) {
        if (FProfilePuzzleRecord* record = profile ? profile->FindPuzzleRecord(puzzleWorld, puzzleLevel) : nullptr) {
            // The target is the higher of best and reference, so best 1200 and reference 1500 give
            // 1500. Without a profile or a record the task keeps its own target.
            const int32_t target = std::max(record->bestScore, record->referenceScore);
            scores->SetTarget(&target);
        }
    } else {
        // Without a scores task the attempt is played against the first task,
        // so that the running level always has one.
        LogWarning("The puzzle level has no scores task", puzzleWorld, puzzleLevel);
        index = 0;
    }
    levelSettings.SetCurrentTask(index);
    levelSettings.SetTime(levelSettings.GetTime() * float(kPuzzleTimeFactor));
    StartLevel();
}

void Brevant::FinishLevel(uint8_t rebook)
{
    // The new-task records are cleared even when nothing is booked.
    mapEvents.newTasks.clear();
    if (!profile || !level)
        return;
    switch (gameMode) {
    case MODE_QUEST:
        FinishQuestLevel(rebook);
        break;
    case MODE_PUZZLE: {
        FProfilePuzzleRecord* record = profile->FindPuzzleRecord(puzzleWorld, puzzleLevel);
        const int32_t score = level->GetStatistics()->GetScore();
        // Only a better score is kept and saved.
        if (record && score > record->bestScore) {
            record->bestScore = score;
            profile->Save();
        }
        break;
    }
    case MODE_ZEN:
        if (FProfileZenRecord* record = profile->FindZenRecord(zenWorld, zenLevel)) {
            // Each zen attempt's score is added to the level's running sum, which is then saved.
            record->scoreSum = SaturatingAdd(record->scoreSum, level->GetStatistics()->GetScore());
            profile->Save();
        }
        break;
    default:
        // Arcade play and no mode book nothing.
        break;
    }
}

void Brevant::FinishQuestLevel(uint8_t rebook)
{
    // A rebook keeps the new awards and the attempt result already booked; only the task's best
    // and what follows from it are done again.
    if (!rebook)
        profile->ClearNewAchievements();
    int32_t world, levelId, t;
    profile->GetPosition(&world, &levelId, &t);
    const bool lastLevel = world == kLastWorld && levelId == kLastLevel;
    if (!rebook)
        profile->AddLevelResult(world, levelId, level->IsWon(), *level->GetStatistics(), &levelSettings);

    FTaskBase* task = levelSettings.GetCurrentTask();
    // The record keeps ten task slots; an index beyond them books no task.
    if (task && t >= 0 && t < FProfileLevelRecord::kTaskSlots) {
        FProfileLevelRecord* record = profile->AddLevelRecord(world, levelId);
        task->UpdateBest(&record->tasks[t].best, level);
        if (task->IsDone()) {
            // The level counts as upgraded when an earlier task was still open, or when this is
            // the final level.
            if ((t > 0 && record->tasks[t - 1].done == 0) || lastLevel)
                mapEvents.levelUpgraded = 1;
            mapEvents.taskCompleted = 1;
            mapEvents.mapQuiet = 0;
            // Counted before the earlier tasks are marked done below, so with 2 tasks done it is
            // 3.
            mapEvents.newCubeState = record->CountTasksDone() + 1;
            // Completing task t marks every earlier task done too.
            for (int32_t i = 0; i < t; ++i)
                record->tasks[i].done = 1;
            profile->SetMapSelection(world, levelId, 0);
            // Entries hold the level, the world and the 1-based task; the level opened below gets
            // task 0.
            mapEvents.newTasks.push_back({levelId, world, t + 1});

            const FQuestLevel* questLevel = quest ? quest->FindLevel(world, levelId) : nullptr;
            int32_t nextWorld = 0, nextLevel = 0;
            if (questLevel)
                questLevel->GetNext(&nextWorld, &nextLevel);
            // Only a next level in the same world opens here, and only once: finishing (2, 4) adds
            // (2, 5) when it has no record. The next world is left to UpdateWorldAccess.
            if (questLevel && nextWorld == world && !profile->FindLevelRecord(nextWorld, nextLevel)) {
                profile->AddLevelRecord(nextWorld, nextLevel);
                mapEvents.OpenLevel(nextWorld, nextLevel);
                mapEvents.newTasks.push_back({nextLevel, nextWorld, 0});
            }
            UpdateWorldAccess(world);
            if (lastLevel) {
                mapEvents.OpenWorld(kLastWorld + 1, 1);
                profile->SetFlag(kFlagGameCompleteNotice, 1);
                profile->SetFlag(kFlagBridgeReveal + 3, 1);
            }
            // A puzzle record starts with the last attempt's score as its reference, and only for
            // levels on the arcade list.
            if (arcadeList && arcadeList->FindEntry(world, levelId) && !profile->FindPuzzleRecord(world, levelId))
                profile->AddPuzzleRecord(world, levelId, profile->GetLastStatistics()->GetScore());
            if (!profile->FindZenRecord(world, levelId))
                profile->AddZenRecord(world, levelId);
        }
    } else {
        LogWarning("No task to book", world, levelId);
    }
    // Awards are checked and the profile saved even when no task was booked.
    FAchievements::CheckAll(profile, quest);
    profile->Save();
}

void Brevant::UpdateWorldAccess(int32_t world)
{
    const FQuestWorld* questWorld = quest && profile ? quest->FindWorld(world) : nullptr;
    if (!questWorld)
        return;
    int32_t nextWorld, nextLevel;
    questWorld->GetNext(&nextWorld, &nextLevel);
    // A next world that is already open needs nothing.
    if (profile->FindLevelRecord(nextWorld, nextLevel))
        return;
    for (int32_t i = 0; i < questWorld->GetLevelCount(); ++i) {
        const FQuestLevel* questLevel = questWorld->GetLevel(i);
        // Every mandatory level needs at least one task done; otherwise nothing changes and no
        // flag is set.
        if (!questLevel->IsMandatory())
            continue;
        const FProfileLevelRecord* record = profile->FindLevelRecord(world, questLevel->GetId());
        if (!record || record->CountTasksDone() == 0)
            return;
    }
    // Too few tasks done in the world, such as 10 of 12 needed, only raises moreTasksNeeded.
    if (profile->CountTasksDoneInWorld(world) < questWorld->GetTasksToOpen()) {
        mapEvents.moreTasksNeeded = 1;
        return;
    }
    profile->SetFlag(kFlagTasksNotice, 1);
    profile->AddLevelRecord(nextWorld, nextLevel);
    mapEvents.OpenWorld(nextWorld, nextLevel);
}
