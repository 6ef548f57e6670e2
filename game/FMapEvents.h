// What the last quest attempt leaves for the world map to play back: the
// event flags, the level or world it opened, the state the level's map cube
// moves to and the new-task notices. The booking raises them, the map plays
// them back and goes quiet; a start, a summary or a profile change clears them.
#pragma once

#include <cstdint>
#include <vector>

// A task of the map's new-task notices: stored as 12 bytes in this order.
struct FNewTask {
    int32_t level;
    int32_t world;
    int32_t task;
};

struct FMapEvents {
    // 1: nothing to play back, the map opens at the profile's current level.
    int32_t mapQuiet = 0;
    int32_t taskCompleted = 0, levelUpgraded = 0, levelOpened = 0, worldOpened = 0;
    // The world's levels are done but it lacks tasks to open the next world.
    int32_t moreTasksNeeded = 0;
    // The level the attempt opened (the first of a new world included), while levelOpened or worldOpened is up.
    int32_t openedWorld = 0, openedLevel = 0;
    // Done tasks + 1 of the booked level: the state its map cube moves to.
    int32_t newCubeState = 0;
    std::vector<FNewTask> newTasks;

    // Nothing to play back: quiet, every flag down, no opened level (-1),
    // no cube state and no new tasks.
    void Clear();
    // The attempt opened the next level of its world, or the first level of
    // the next world: the flag, the level, and the map has something to play back.
    void OpenLevel(int32_t world, int32_t level);
    void OpenWorld(int32_t world, int32_t level);
    int32_t GetNewTaskCount() const { return int32_t(newTasks.size()); }
    // Null outside 0..count-1.
    const FNewTask* GetNewTask(int32_t index) const;
};
