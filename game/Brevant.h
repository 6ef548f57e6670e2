// The game's application object. It supplies the window icon, starts the
// sound, keeps the colour-group records that level files take their group
// thresholds from, owns the save folder, the player profiles, the quest and
// the puzzle list, and starts, finishes and books the level attempts.
#pragma once

#include "engine/CKEMGame.h"
#include "game/FLevelSettings.h"

#include <string>
#include <vector>

class FArcadeList;
class FLevel;
class FLevelHost;
class FProfile;
class FQuest;

// A task of the map's new-task notices: stored as 12 bytes in this order.
struct FNewTask {
    int32_t level;
    int32_t world;
    int32_t task;
};

class Brevant : public CKEMGame, public CKEMSingleton<Brevant> {
public:
    // Game modes.
    enum : int32_t { MODE_NONE = 0, MODE_QUEST = 1, MODE_ARCADE = 2, MODE_PUZZLE = 3, MODE_ZEN = 4 };

    // Finds the save folder and reads the profile list.
    explicit Brevant(HINSTANCE instance);
    ~Brevant() override;

    int32_t Init() override;
    HICON GetIcon() override;

    using CKEMSingleton<Brevant>::GetSingletonPtr;

    // Reads "groups.ini" from the working directory.
    void LoadColorGroups();
    // The record for a number of colours 1..6 (kept to that range).
    const FColorGroup& GetColorGroup(int32_t colours) const;
    // The six records, for the level settings the application loads.
    const FColorGroup* GetColorGroups() const { return colourGroups; }

    // ---- Levels ----
    // A new attempt built from the level settings, in place of the running one.
    void StartLevel();
    // StartLevel when a level runs.
    void RestartLevel();
    // The current profile's quest level with its task index moved by delta.
    // Nothing starts without a profile or when the quest lacks the level.
    void StartQuestLevel(int32_t delta);
    // Select the level, then launch it; zen play enters the zen mode.
    void StartZenLevel(int32_t world, int32_t level);
    void StartPuzzleLevel(int32_t world, int32_t level);
    void LaunchZenLevel();
    void LaunchPuzzleLevel();
    // Books the attempt into the current profile. rebook 1: the quest summary
    // books the medal of a completed task a second time.
    void FinishLevel(uint8_t rebook);
    // Keeps the level's score as the last score and deletes it.
    void DestroyLevel();
    // The map has nothing to play back: quiet, no flags, no new tasks.
    void ResetLevelState();
    // No puzzle, zen or opened level selected, then ResetLevelState.
    void ResetSelection();
    // Opens the world after world when its levels meet the requirements.
    void UpdateWorldAccess(int32_t world);

    int32_t GetGameMode() const { return gameMode; }
    void SetGameMode(int32_t mode) { gameMode = mode; }
    FLevel* GetLevel() { return level; }
    FLevelSettings* GetLevelSettings() { return &levelSettings; }
    FQuest* GetQuest() { return quest; }
    FArcadeList* GetArcadeList() { return arcadeList; }
    // The application owns them from here on (the start-up data step).
    void SetQuest(FQuest* newQuest);
    void SetArcadeList(FArcadeList* newList);
    void GetZenLevel(int32_t* world, int32_t* level) const;
    void GetPuzzleLevel(int32_t* world, int32_t* level) const;
    // The quest level after the profile's current one and whether the profile has a record for it.
    void GetNextLevel(int32_t* world, int32_t* level, int32_t* hasRecord);
    // The score of the last level destroyed.
    static int32_t GetLastScore();

    // ---- Map event flags and new-task records of the last attempt ----
    int32_t IsMapQuiet() const { return mapQuiet; }
    void SetMapQuiet(int32_t quiet) { mapQuiet = quiet; }
    int32_t IsTaskCompleted() const { return taskCompleted; }
    int32_t IsLevelUpgraded() const { return levelUpgraded; }
    int32_t IsLevelOpened() const { return levelOpened; }
    int32_t IsWorldOpened() const { return worldOpened; }
    void GetOpenedLevel(int32_t* world, int32_t* level) const;
    int32_t IsMoreTasksNeeded() const { return moreTasksNeeded; }
    void SetMoreTasksNeeded(int32_t needed) { moreTasksNeeded = needed; }
    int32_t GetNewCubeState() const { return newCubeState; }
    int32_t GetNewTaskCount() const { return int32_t(newTasks.size()); }
    // Null outside 0..count-1.
    const FNewTask* GetNewTask(int32_t index) const;

    // ---- Profiles ----
    FProfile* CreateProfile(const char* name);
    // Out of range selects none.
    void SelectProfile(int32_t index);
    void DeleteProfile(int32_t index);
    FProfile* GetProfile() { return profile; }
    const std::vector<FProfile*>& GetProfiles() const { return profiles; }
    bool HasCurrentProfile() const { return profile != nullptr; }
    // Reads "profiles" from the save folder (at construction).
    void LoadProfiles();
    // Writes "profiles" and gives the current profile's volumes to the sound.
    void SaveProfiles();
    // Ends with a backslash, or "." (the working directory).
    const char* GetSaveFolder() const { return saveFolder.c_str(); }

    // ---- Sound ----
    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    // Restarts nothing when that music already plays.
    void PlayMusic(const char* name);
    // The music of the current profile's world, outside zen play.
    void PlayWorldMusic();
    // The music volume a summary keeps while it lowers the music.
    float GetSavedMusicVolume() const { return savedMusicVolume; }
    void SetSavedMusicVolume(float volume) { savedMusicVolume = volume; }
    // The "skip_summary" setting: a click may cut the quest summary short.
    int32_t IsSkipSummary() const { return skipSummary; }
    void SetSkipSummary(int32_t on) { skipSummary = on; }

private:
    class LevelHost;
    FLevelHost* CreateLevelHost();

    // The profile file path for a new profile: the first number not in use.
    std::string NewProfilePath() const;
    // Books a quest attempt: the task's best, its completion and what it opens.
    void FinishQuestLevel(uint8_t rebook);
    void DeleteRunningLevel();
    // levelSettings = a copy of the quest level; false (and no level running) when the quest lacks it.
    bool AssignQuestLevel(int32_t world, int32_t level);

    FColorGroup colourGroups[6];
    float defSound = 0.7f, defMusic = 0.5f;
    float zenModif = 10.0f;
    float savedMusicVolume = 0.5f;
    int32_t skipSummary = 1;
    FLevelSettings levelSettings;
    FLevel* level = nullptr;
    int32_t gameMode = MODE_NONE;
    FQuest* quest = nullptr;
    FArcadeList* arcadeList = nullptr;
    int32_t puzzleWorld = -1, puzzleLevel = -1, zenWorld = -1, zenLevel = -1;
    int32_t mapQuiet = 0, taskCompleted = 0, levelUpgraded = 0, levelOpened = 0, worldOpened = 0,
            moreTasksNeeded = 0;
    int32_t openedWorld = 0, openedLevel = 0;
    FProfile* profile = nullptr;
    std::vector<FProfile*> profiles;
    std::vector<FNewTask> newTasks;
    int32_t newCubeState = 0;
    std::string saveFolder = ".";
    int32_t levelEnded = 0;
    // What every level the application creates asks of it; owned.
    FLevelHost* levelHost = CreateLevelHost();
};
