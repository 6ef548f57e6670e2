// One player's saved progress: name, statistics, the quest position, the
// results of each opened level's tasks, puzzle and zen records, the notices
// already shown, 26 progress flags, granted awards and the worlds' pedestals.
// Each profile is one binary file in the save folder; the application keeps
// the list of them. Game code saves a profile whenever it changes it.
#pragma once

#include "game/FProfileFlag.h"

#include "game/FStatistics.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class FBinaryWriter;
class FLevelSettings;

// The best value and the done flag of one task index.
struct FProfileTaskResult {
    int32_t best = 0;
    int32_t done = 0;
};

// An opened level: stored as 88 bytes.
struct FProfileLevelRecord {
    static constexpr int32_t kTaskSlots = 10;

    int32_t world = 0;
    int32_t level = 0;
    FProfileTaskResult tasks[kTaskSlots];

    // Task indices whose done flag is not 0.
    int32_t CountTasksDone() const;
};

// An unlocked puzzle level: stored as 20 bytes.
struct FProfilePuzzleRecord {
    int32_t world = 0;
    int32_t level = 0;
    int32_t bestScore = 0;
    int32_t referenceScore = 0;
    int32_t completed = 0;
};

// An unlocked zen level: stored as 20 bytes.
struct FProfileZenRecord {
    int32_t world = 0;
    int32_t level = 0;
    int32_t scoreSum = 0;
    int32_t spare1 = 0;
    int32_t spare2 = 0;
};

// A quest world's progress and pedestal (0 bronze, 1 silver, 2 gold).
struct FProfileWorldRecord {
    int32_t levelsWith1 = 0;
    int32_t levelsWith2 = 0;
    int32_t levelsWith3 = 0;
    int32_t pedestal = 0;
    uint8_t unchanged = 1;
    uint8_t enabled = 0;
};

class FProfile {
public:
    using Key = std::pair<int32_t, int32_t>;               // world, level
    using TaskKey = std::tuple<int32_t, int32_t, int32_t>; // world, level, task

    static constexpr int32_t kWorldCount = 8;
    static constexpr int32_t kFlagCount = 26;

    FProfile();
    virtual ~FProfile() = default;
    FProfile(const FProfile&) = delete;
    FProfile& operator=(const FProfile&) = delete;

    void SetPath(const char* path) { this->path = path ? path : ""; }
    const char* GetPath() const { return path.c_str(); }
    int32_t GetPathLength() const { return int32_t(path.size()); }
    void SetName(const char* name) { this->name = name ? name : ""; }
    const char* GetName() const { return name.c_str(); }

    void SetPosition(int32_t world, int32_t level, int32_t task);
    void GetPosition(int32_t* world, int32_t* level, int32_t* task) const;
    void SetLastZenLevel(int32_t world, int32_t level);
    void GetLastZenLevel(int32_t* world, int32_t* level) const;
    int32_t GetTries() const { return tries; }
    int32_t GetWins() const { return wins; }
    bool HasPlayed() const { return tries > 0; }
    void SetPuzzlePage(int32_t page) { puzzlePage = page; }
    int32_t GetPuzzlePage() const { return puzzlePage; }
    int32_t GetPuzzleUnlockPage() const { return puzzleUnlockPage; }
    void GetMapSelection(int32_t* world, int32_t* level, int32_t* task) const;
    void SetMapSelection(int32_t world, int32_t level, int32_t task);
    FStatistics* GetTotalStatistics() { return &totalStats; }
    const FStatistics* GetTotalStatistics() const { return &totalStats; }
    FStatistics* GetLastStatistics() { return &lastStats; }
    // Index 0..25; others are ignored (set) or read as unset, -1 (get).
    void SetFlag(int32_t index, int32_t value);
    int32_t GetFlag(int32_t index) const;
#ifdef QUILLMERE_CHEATS
    // Flag i + 9 back to unset: the developer keys' world-end notices.
    void ResetFlag(int32_t i) { SetFlag(i + 9, -1); }
#endif
    void SetSoundVolume(float v) { soundVolume = v; }
    void SetMusicVolume(float v) { musicVolume = v; }
    float GetSoundVolume() const { return soundVolume; }
    float GetMusicVolume() const { return musicVolume; }
    std::map<Key, FProfileLevelRecord>& GetLevelRecords() { return levelRecords; }
    std::map<Key, FProfilePuzzleRecord>& GetPuzzleRecords() { return puzzleRecords; }
    std::map<Key, FProfileZenRecord>& GetZenRecords() { return zenRecords; }
    // Worlds 1..8 by index 0..7; null outside.
    FProfileWorldRecord* GetWorldRecord(int32_t index);
    int32_t GetLastPedestal() const { return lastPedestal; }

    // Counts one attempt; a won one adds all its statistics to the totals, a
    // lost one only its time and panics.
    void AddLevelResult(int32_t world, int32_t level, int32_t won, const FStatistics& stats,
                        const FLevelSettings* settings);

    FProfileLevelRecord* FindLevelRecord(int32_t world, int32_t level);
    // An all-zero record; an existing one is kept. Returns the record.
    FProfileLevelRecord* AddLevelRecord(int32_t world, int32_t level);
    // The last level record in (world, level) order; (-1, -1) without any.
    void GetFurthestLevel(int32_t* world, int32_t* level) const;
    int32_t CountTasksDoneInWorld(int32_t world) const;
    void CountLevelsByTasksDone(int32_t* one, int32_t* two, int32_t* three) const;

    void UpdateWorldPedestal(int32_t index);
    int32_t CountFullLevels() const;
    int32_t CountGoldPedestals() const;

    FProfilePuzzleRecord* FindPuzzleRecord(int32_t world, int32_t level);
    FProfileZenRecord* FindZenRecord(int32_t world, int32_t level);
    FProfileZenRecord* GetPrevZenRecord(int32_t world, int32_t level);
    FProfileZenRecord* GetNextZenRecord(int32_t world, int32_t level);
    int32_t GetZenScoreTotal() const;
    // An existing record is kept. Outside world 100 the unlock may move the
    // puzzle list to its page, and the profile is saved.
    void AddPuzzleRecord(int32_t world, int32_t level, int32_t reference);
    void AddZenRecord(int32_t world, int32_t level);

    bool IsNewTaskShown(int32_t world, int32_t level, int32_t task) const;
    void MarkNewTaskShown(int32_t world, int32_t level, int32_t task);
    bool IsTaskDialogShown(int32_t world, int32_t level, int32_t task) const;
    void MarkTaskDialogShown(int32_t world, int32_t level, int32_t task);
    bool IsTaskDescShown(int32_t world, int32_t level, int32_t task) const;
    void MarkTaskDescShown(int32_t world, int32_t level, int32_t task);
    bool IsWorldNoticeShown(int32_t taskType) const;
    void MarkWorldNoticeShown(int32_t taskType);

    void GrantAchievement(int32_t id);
    bool HasAchievement(int32_t id) const;
    int32_t GetAchievementCount() const { return int32_t(achievements.size()); }
    int32_t GetAchievement(int32_t index) const;
    int32_t GetNewAchievementCount() const { return int32_t(newAchievements.size()); }
    // -1 outside the list.
    int32_t GetNewAchievement(int32_t index) const;
    void ClearNewAchievements() { newAchievements.clear(); }

    // Writes the profile file: 1, or 0 when it cannot be written. The file is
    // written beside the old one and renamed over it, so a failed write
    // leaves the previous profile whole. A profile without a name is never
    // written (0): it would read back as no profile at all.
    int32_t Save();
    // The reason (an errno value) the last write failed, 0 when it did not:
    // the profile then holds more than its file, to be written again.
    int32_t GetSaveError() const { return saveError; }
    // Reads the profile file; nothing happens when it cannot be opened. A
    // damaged file is read up to the first length or count that the rest of
    // the file cannot hold; what follows counts as missing. The position
    // then moves to the furthest level record.
    void Load();

private:
    void Write(FBinaryWriter& out) const;

    FProfileWorldRecord worlds[kWorldCount];
    std::string path;
    std::string name;
    FStatistics totalStats;
    FStatistics lastStats;
    int32_t positionWorld = 0, positionLevel = 0, positionTask = 0;
    int32_t lastZenWorld = 0, lastZenLevel = 0;
    int32_t tries = 0, wins = 0;
    int32_t mapSelectionWorld = -1, mapSelectionLevel = -1, mapSelectionTask = -1;
    int32_t puzzlePage = 0;
    int32_t puzzleUnlockPage = 0;
    int32_t firstUnlockMark = 1;
    float soundVolume = 0.0f, musicVolume = 0.0f;
    std::map<Key, FProfileLevelRecord> levelRecords;
    std::map<Key, FProfilePuzzleRecord> puzzleRecords;
    std::map<Key, FProfileZenRecord> zenRecords;
    std::set<TaskKey> newTasksShown, taskDialogsShown, taskDescsShown;
    std::set<int32_t> helpShownTypes;
    int32_t flags[kFlagCount];
    std::vector<int32_t> achievements;
    std::vector<int32_t> newAchievements;
    int32_t lastPedestal = 0;
    int32_t saveError = 0;
};
