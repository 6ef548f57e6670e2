// Making tasks by kind: the one place that knows every kind, so the task base
// and the kinds need not know each other.
#pragma once

#include "game/FTaskBase.h"

#include <cstdint>

class FIniFile;

// A new task of kind type with its constructor values; null for a type
// outside 0..9. The caller owns it.
FTaskBase* CreateTask(int32_t type);
// The task of a level file's section ("task%d"): its kind from "task_type"
// (0 when missing), then its keys. Null for an unknown kind.
FTaskBase* ReadTask(const char* section, FIniFile& ini);
