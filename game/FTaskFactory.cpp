/*
 * Maps a task type number to a new task of that kind. It builds tasks from a level file by reading
 * the type first and then letting the new task load its own keys.
 */
#include "game/FTaskFactory.h"

#include "engine/FIniFile.h"
#include "game/FCombosTask.h"
#include "game/FCubeTask.h"
#include "game/FLinesTask.h"
#include "game/FMatchCountTask.h"
#include "game/FMatchTask.h"
#include "game/FPerfectsTask.h"
#include "game/FScoresTask.h"
#include "game/FSequenceTask.h"
#include "game/FTimeTask.h"
#include "game/FXComboTask.h"

FTaskBase* CreateTask(int32_t type)
{
    switch (type) {
    case FTASK_TIME:
        return new FTimeTask();
    case FTASK_CUBES:
        return new FCubeTask();
    case FTASK_SCORES:
        return new FScoresTask();
    case FTASK_LINES:
        return new FLinesTask();
    case FTASK_PERFECTS:
        return new FPerfectsTask();
    case FTASK_MATCH:
        return new FMatchTask();
    case FTASK_COMBOS:
        return new FCombosTask();
    case FTASK_XCOMBO:
        return new FXComboTask();
    case FTASK_MATCH_COUNT:
        return new FMatchCountTask();
    case FTASK_SEQUENCE:
        return new FSequenceTask();
    default:
        // Any other number gives no task, and ReadTask then skips loading.
        return nullptr;
    }
}

FTaskBase* ReadTask(const char* section, FIniFile& ini)
{
    // A section without "task_type" makes a time task, and the result of Load is not checked.
    FTaskBase* task = CreateTask(ini.GetInt(section, "task_type", FTASK_TIME));
    if (task)
        task->Load(section, ini);
    return task;
}
