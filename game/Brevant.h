// The game's application object. It reads the settings of "config.ini" and
// writes the switched ones back, runs the start-up (engine, sound, texts,
// loading screen, two logos and the intro music, then the preload queue one
// item per drawn frame), keeps the colour-group records that level files take
// their group thresholds from and the danger arrow's heights, owns the save
// folder, the player profiles, the quest and the puzzle list, drives the
// running level, starts, finishes and books the level attempts, and owns the
// records the screens share (FScreenShared) and the map's events (FMapEvents).
#pragma once

#include "engine/CKEMGame.h"
#include "engine/CKEMResourceLoader.h"
#include "game/FGameSettings.h"
#include "game/FLevelSettings.h"
#include "game/FMapEvents.h"
#include "game/FScreenShared.h"

#include <string>
#include <vector>

class FArcadeList;
class FLevel;
class FLevelHost;
class FProfile;
class FQuest;

// One row of "task_dialogs.ini": the help dialog of a task type.
struct FTaskDialogEntry {
    int32_t taskType;
    std::string dialog;
};

class Brevant : public CKEMGame, public CKEMSingleton<Brevant> {
public:
    // Game modes.
    enum : int32_t { MODE_NONE = 0, MODE_QUEST = 1, MODE_ARCADE = 2, MODE_PUZZLE = 3, MODE_ZEN = 4 };

    static constexpr int32_t kWorlds = 8;
    static constexpr int32_t kLevels = 9;

    // Finds the save folder and reads the profile list; every setting takes
    // its default, so they hold whether or not "config.ini" can be read.
    explicit Brevant(HINSTANCE instance);
    ~Brevant() override;

    // Settings, engine, sound, preload list, texts, loading screen, logos and
    // intro music, colour groups and arrow heights.
    int32_t Init() override;
    // Switches the screen mode and writes "full_screen" back, whatever the outcome.
    int32_t SetFullScreen(int32_t fullScreen) override;
    void UpdateScene(float step) override;
    void Update(float dt) override;
    void Render(float dt, float alpha) override;
    HICON GetIcon() override;
    // Opens the log, then writes the lines kept for it before.
    void InitLog() override;

    using CKEMSingleton<Brevant>::GetSingletonPtr;

    // ---- Start-up ----
    // Reads the settings; false (nothing changed) when the file does not load.
    bool LoadConfig(const char* path = FGameSettings::kFile);
    // The danger arrow's heights; a file that does not load leaves (200, 200) everywhere.
    void LoadArrowPositions(const char* path = "arrow_pos.ini");
    // The pair of world 1..8, level 1..9; (200, 200) outside.
    void GetArrowPosition(int32_t world, int32_t level, int32_t* a1, int32_t* a2) const;
    // The game's data step, then the "init" group of the preload list.
    void GeneratePreload(const char* path = ".\\media\\preload\\preload.xml");
    // Level settings reset, quest, puzzle list, task help table, awards.
    void LoadGameData();
    // Reads "task_dialogs.ini" (appending to the table).
    void LoadTaskDialogs(const char* path = "task_dialogs.ini");
    // The help dialog of the first entry of that task type; null without one.
    const char* GetTaskDialog(int32_t taskType) const;
    CKEMResourceLoader& GetLoader() { return loader; }
    int32_t IsLoaded() const { return loaded; }
    float GetLoadingProgress() const { return loader.GetProgress(); }
    // Draws the logos; 1 once the sequence is over (preloading may start).
    int32_t ShowLogos();
    int32_t IsLogosCompleted() const { return logosCompleted; }
    // Texture id of logo 1 or 2; -1 when it did not load.
    int32_t GetLogoTexture(int32_t which) const { return which == 1 ? logoTexture1 : logoTexture2; }
    // Ends the logo sequence at once (tools and tests that need no logos).
    void SetLogosCompleted(int32_t completed) { logosCompleted = logosDone = completed; }

    // ---- Settings ----
    const FGameSettings& GetGameSettings() const { return gameSettings; }
    // Changing a field here writes nothing back; the switches' setters below do.
    FGameSettings& GetGameSettings() { return gameSettings; }
    int32_t IsSoundOn() const { return gameSettings.soundOn; }
    int32_t IsMusicOn() const { return gameSettings.musicOn; }
    int32_t IsSmoothOn() const { return gameSettings.smoothOn; }
    int32_t IsAnimOn() const { return gameSettings.animOn; }
    // Each writes its key back into an existing "config.ini"; sound and music also set their volume to 1 or 0.
    void SetSoundOn(int32_t on);
    void SetMusicOn(int32_t on);
    void SetSmoothOn(int32_t on) { gameSettings.Switch(&FGameSettings::smoothOn, on); }
    void SetAnimOn(int32_t on) { gameSettings.Switch(&FGameSettings::animOn, on); }
    float GetXComboDecSpeed() const { return gameSettings.xcomboDecSpeed; }
    float GetBrevantModif() const { return gameSettings.brevantModif; }
    float GetXComboDropDown() const { return gameSettings.xcomboDropDown; }
    int32_t GetMissesPerLine() const { return gameSettings.missesPerLine; }
    int32_t GetLinesPerMisses() const { return gameSettings.linesPerMisses; }
    int32_t IsMissesDisabled() const { return gameSettings.disableMisses; }
    int32_t GetRightHint() const { return gameSettings.rightHint; }

    // ---- Records the screens share ----
    FScreenShared& GetShared() { return shared; }
    void SetHelpShown(int32_t shown) { shared.helpShown = shown; }

    // Reads "groups.ini" from the working directory.
    void LoadColorGroups();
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
    // The map has nothing to play back (its events cleared).
    void ResetLevelState();
    // No puzzle or zen level selected, then ResetLevelState.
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

    // ---- Map events of the last attempt ----
    FMapEvents& GetMapEvents() { return mapEvents; }
    int32_t IsMapQuiet() const { return mapEvents.mapQuiet; }
    void SetMapQuiet(int32_t quiet) { mapEvents.mapQuiet = quiet; }
    int32_t IsTaskCompleted() const { return mapEvents.taskCompleted; }
    int32_t IsLevelUpgraded() const { return mapEvents.levelUpgraded; }
    int32_t IsLevelOpened() const { return mapEvents.levelOpened; }
    int32_t IsWorldOpened() const { return mapEvents.worldOpened; }
    void GetOpenedLevel(int32_t* world, int32_t* level) const;
    int32_t IsMoreTasksNeeded() const { return mapEvents.moreTasksNeeded; }
    void SetMoreTasksNeeded(int32_t needed) { mapEvents.moreTasksNeeded = needed; }
    int32_t GetNewTaskCount() const { return mapEvents.GetNewTaskCount(); }
    // Null outside 0..count-1.
    const FNewTask* GetNewTask(int32_t index) const { return mapEvents.GetNewTask(index); }

    // ---- Profiles ----
    FProfile* CreateProfile(const char* name);
    // Out of range selects none.
    void SelectProfile(int32_t index);
    void DeleteProfile(int32_t index);
    FProfile* GetProfile() { return profile; }
    const std::vector<FProfile*>& GetProfiles() const { return profiles; }
    // Reads "profiles" from the save folder (at construction), with every
    // other readable profile file of the folder; what it repairs is logged.
    void LoadProfiles();
    // Writes "profiles" and gives the current profile's volumes to the sound.
    void SaveProfiles();
    // A profile or the list whose last write failed: each loaded frame tells
    // of it once (log, and a popup once no level is in play) and writes it
    // again every few seconds, as the game does once more at its end.
    bool HasUnsavedProfiles() const;
    // Ends with a backslash, or "." (the working directory).
    const char* GetSaveFolder() const { return saveFolder.c_str(); }

    // ---- Sound ----
    // The base's manager, or the silent one that replaced a manager that could not be made.
    CKEMSoundManagerBase* GetSoundManager() { return soundManager; }
    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    // Restarts nothing when that music already plays.
    void PlayMusic(const char* name);
    // The music of the current profile's world, outside zen play.
    void PlayWorldMusic();

private:
    class LevelHost;
    FLevelHost* CreateLevelHost();

    // A line for the log, kept until the log opens when it is not open yet
    // (the profiles and the settings are read before).
    void Warn(const std::string& text);
    void KeepProfilesSaved(float dt);
    // Writes "profiles"; false when it cannot be written.
    bool WriteProfileList();
    // Writes again every profile and the list whose last write failed.
    void RetrySaves();

#ifdef QUILLMERE_CHEATS
    // The developer keys; true when the key ends the update.
    bool HandleDeveloperKeys();
#endif

    // Books a quest attempt: the task's best, its completion and what it opens.
    void FinishQuestLevel(uint8_t rebook);
    void DeleteRunningLevel();
    // levelSettings = a copy of the quest level; false (and no level running) when the quest lacks it.
    bool AssignQuestLevel(int32_t world, int32_t level);

    FColorGroup colourGroups[6];
    int32_t arrowPositions[kWorlds][kLevels][2];
    // Cube counters of this frame: board cubes drawn, and all cubes with the particles.
    int32_t drawnCubes = 0, totalCubes = 0;
    FScreenShared shared;
    CKEMResourceLoader loader;
    int32_t loaded = 0;
    int32_t logosCompleted = 0;
    int32_t logoTexture1 = -1, logoTexture2 = -1;
    CKEMTimer logoTimer;
    float logoStart = 0.0f;
    int32_t logosDone = 0;
    float logoAlpha1 = 255.0f, logoAlpha2 = 255.0f;
    FGameSettings gameSettings;
    FLevelSettings levelSettings;
    FLevel* level = nullptr;
    int32_t gameMode = MODE_NONE;
    FQuest* quest = nullptr;
    FArcadeList* arcadeList = nullptr;
    int32_t puzzleWorld = -1, puzzleLevel = -1, zenWorld = -1, zenLevel = -1;
    FMapEvents mapEvents;
    FProfile* profile = nullptr;
    std::vector<FProfile*> profiles;
    std::vector<FTaskDialogEntry> taskDialogs;
    std::string saveFolder = ".";
    int32_t listSaveError = 0; // errno of the list's last failed write, 0 when it did not fail
    bool savesFailing = false; // told of, and being retried
    bool saveNoticeDue = false;
    float saveRetryWait = 0.0f;
    std::vector<std::string> earlyLogLines;
    bool keepEarlyLogLines = true; // until Init has opened the log, or not
    // What every level the application creates asks of it; owned.
    FLevelHost* levelHost = CreateLevelHost();
};
