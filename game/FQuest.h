// The quest: the game's campaign of worlds, each holding levels, each level
// described by a level file. Read once at start-up from the quest file
// ("media\quest\1quest.xml") and kept by the application; level control walks
// it to start levels and to open the next level or world, the world map and
// the level description show it, and the puzzle and zen modes find their
// levels in it too (in worlds of their own, such as 100 and 101).
//
// Quest file: the first element is "quest"; its "world" children are the
// worlds in order (other children are ignored), and every child element of
// a world is a "level".
#pragma once

#include "game/FLevelSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FQuestLevel {
public:
    FQuestLevel() = default;
    // A copy has its own settings, with clones of the tasks.
    FQuestLevel(const FQuestLevel& other);
    FQuestLevel& operator=(const FQuestLevel&) = delete;

    int32_t GetId() const { return id; }
    // The level that follows this one.
    void GetNext(int32_t* world, int32_t* level) const;
    // Open in a new profile.
    bool IsOpen() const { return open; }
    // Counts for opening the next world.
    bool IsMandatory() const { return mandatory; }
    // The level file's name without ".lvl": "media\quest\" and the
    // attribute "setting_file".
    const char* GetSettingFile() const { return settingFile.c_str(); }
    // The level as read from its level file (reset settings when it could not be read).
    FLevelSettings* GetSettings() { return &settings; }
    const FLevelSettings* GetSettings() const { return &settings; }

private:
    friend class FQuest;

    int32_t id = 0;
    int32_t nextWorld = 0;
    int32_t nextLevel = 0;
    bool open = false;
    bool mandatory = true;
    std::string settingFile;
    FLevelSettings settings;
};

class FQuestWorld {
public:
    FQuestWorld() = default;
    // A copy owns copies of the levels.
    FQuestWorld(const FQuestWorld& other);
    FQuestWorld& operator=(const FQuestWorld& other);

    int32_t GetId() const { return id; }
    // Done tasks that the world's levels must gather before the next world opens.
    int32_t GetTasksToOpen() const { return tasks; }
    // The world that follows and the level of it where play continues.
    void GetNext(int32_t* world, int32_t* level) const;
    int32_t GetLevelCount() const { return int32_t(levels.size()); }
    // Null outside 0..count-1.
    FQuestLevel* GetLevel(int32_t index) const;
    const char* GetBackground() const { return back.c_str(); }

private:
    friend class FQuest;

    int32_t id = 0;
    int32_t tasks = 0;
    int32_t nextWorld = 0;
    int32_t nextLevel = 0;
    std::vector<std::unique_ptr<FQuestLevel>> levels;
    std::string back;
};

class FQuest {
public:
    // Reads the quest file in place of the tree held before. false when the
    // file does not parse, its first element is not "quest", or a world holds
    // an element other than "level"; the worlds read before that stay.
    // groups go to each level's settings (see FLevelSettings::Load).
    bool Load(const char* path, const FColorGroup* groups = nullptr);

    int32_t GetWorldCount() const { return int32_t(worlds.size()); }
    // Null outside 0..count-1.
    FQuestWorld* GetWorld(int32_t index) const;
    // The first world with that id, or null.
    FQuestWorld* FindWorld(int32_t id) const;
    // The first level levelId in a world worldId, worlds in order; or null.
    FQuestLevel* FindLevel(int32_t worldId, int32_t levelId) const;

private:
    // Worlds are held by pointer so that the ones handed out stay put.
    std::vector<std::unique_ptr<FQuestWorld>> worlds;
};
