#include "game/FTaskBase.h"

#include "engine/FIniFile.h"

int32_t FTaskBase::Load(const char* section, FIniFile& ini)
{
    optional = ini.GetBool(section, "optional", 0);
    return 1;
}

FTaskBase* CreateTask(int32_t type)
{
    if (type < 0 || type > 9)
        return nullptr;
    FTaskBase* task = new FTaskBase();
    task->type = type;
    return task;
}
