// The map's events: clearing them leaves nothing for the map to play back,
// whatever the last attempt raised, and opening a level or a world raises its
// own flag with the level it opened.
#include "game/FMapEvents.h"

#include <gtest/gtest.h>

namespace {

// Every field away from what Clear leaves.
FMapEvents Raised()
{
    FMapEvents events;
    events.mapQuiet = 0;
    events.taskCompleted = events.levelUpgraded = events.levelOpened = events.worldOpened = 1;
    events.moreTasksNeeded = 1;
    events.openedWorld = 3;
    events.openedLevel = 4;
    events.newCubeState = 3;
    events.newTasks = {{2, 3, 1}, {3, 3, 0}};
    return events;
}

// A field's name for failure messages, a reader returning it as int32_t, and the value Clear
// leaves in it.
struct Field {
    const char* name;
    int32_t (*read)(const FMapEvents&);
    int32_t cleared;
};

// Clear leaves mapQuiet at 1, the opened world and level at -1, and everything else at 0; the
// new-task list is read through its count.
const Field kFields[] = {
    {"mapQuiet", [](const FMapEvents& e) { return e.mapQuiet; }, 1},
    {"taskCompleted", [](const FMapEvents& e) { return e.taskCompleted; }, 0},
    {"levelUpgraded", [](const FMapEvents& e) { return e.levelUpgraded; }, 0},
    {"levelOpened", [](const FMapEvents& e) { return e.levelOpened; }, 0},
    {"worldOpened", [](const FMapEvents& e) { return e.worldOpened; }, 0},
    {"moreTasksNeeded", [](const FMapEvents& e) { return e.moreTasksNeeded; }, 0},
    {"openedWorld", [](const FMapEvents& e) { return e.openedWorld; }, -1},
    {"openedLevel", [](const FMapEvents& e) { return e.openedLevel; }, -1},
    {"newCubeState", [](const FMapEvents& e) { return e.newCubeState; }, 0},
    {"new tasks", [](const FMapEvents& e) { return e.GetNewTaskCount(); }, 0},
};

TEST(FMapEventsTest, ClearResetsEverythingTheLastAttemptRaised)
{
    FMapEvents events = Raised();
    // Guards the test: a field already at its cleared value would pass the later check without
    // Clear doing anything.
    for (const Field& field : kFields)
        ASSERT_NE(field.read(events), field.cleared) << field.name << ": the fixture leaves it as Clear would";
    events.Clear();
    for (const Field& field : kFields)
        EXPECT_EQ(field.read(events), field.cleared) << field.name;
    // After Clear no task is left to read, even at index 0.
    EXPECT_EQ(events.GetNewTask(0), nullptr);
}

TEST(FMapEventsTest, OpeningRaisesItsOwnFlagWithTheOpenedLevel)
{
    struct Case {
        const char* name;
        // Member pointers let both cases share one body: a method to call, the flag it must raise,
        // and the flag it must leave alone.
        void (FMapEvents::*open)(int32_t world, int32_t level);
        int32_t FMapEvents::*raised;
        int32_t FMapEvents::*untouched;
    };
    const Case cases[] = {
        {"level", &FMapEvents::OpenLevel, &FMapEvents::levelOpened, &FMapEvents::worldOpened},
        {"world", &FMapEvents::OpenWorld, &FMapEvents::worldOpened, &FMapEvents::levelOpened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FMapEvents events;
        // Cleared first so the untouched flag starts from 0.
        events.Clear();
        (events.*c.open)(9, 1);
        EXPECT_EQ(events.*c.raised, 1);
        EXPECT_EQ(events.*c.untouched, 0);
        EXPECT_EQ(events.mapQuiet, 0);
        // Both calls keep world 9 and level 1 as given and turn mapQuiet off.
        EXPECT_EQ(events.openedWorld, 9);
        EXPECT_EQ(events.openedLevel, 1);
    }
}

TEST(FMapEventsTest, NewTasksAreReadInTheirOrderAndNoneOutsideTheList)
{
    const FMapEvents events = Raised();
    ASSERT_EQ(events.GetNewTaskCount(), 2);
    // The first entry's level 2 and the second entry's task 0 follow the order set in Raised.
    EXPECT_EQ(events.GetNewTask(0)->level, 2);
    EXPECT_EQ(events.GetNewTask(1)->task, 0);
    // Negative and past-the-end indices give null, not an entry.
    for (int32_t index : {-1, 2, 1000})
        EXPECT_EQ(events.GetNewTask(index), nullptr) << index;
}

} // namespace
