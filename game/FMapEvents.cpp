/*
 * Clear rebuilds every field from a default-constructed object, then sets the quiet flag and the
 * -1 opened markers that the defaults lack; the open calls raise a flag and unquiet the map.
 */
#include "game/FMapEvents.h"

void FMapEvents::Clear()
{
    *this = FMapEvents();
    mapQuiet = 1;
    openedWorld = openedLevel = -1;
}

void FMapEvents::OpenLevel(int32_t world, int32_t level)
{
    levelOpened = 1;
    mapQuiet = 0;
    openedWorld = world;
    openedLevel = level;
}

void FMapEvents::OpenWorld(int32_t world, int32_t level)
{
    worldOpened = 1;
    mapQuiet = 0;
    openedWorld = world;
    openedLevel = level;
}

const FNewTask* FMapEvents::GetNewTask(int32_t index) const
{
    return index >= 0 && index < GetNewTaskCount() ? &newTasks[std::size_t(index)] : nullptr;
}
