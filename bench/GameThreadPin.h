// Which processors a benchmark's drawing thread may use. The game pins its
// main loop to the first processor the process was given (its driver's
// threads still use every processor); a plain GL program pins nothing.
#pragma once

#include "platform/win32/Win32.h"
#include "platform/host/HostProcessors.h"

// The calling thread as the game's main loop runs.
inline void PinLikeTheGame() { SetThreadAffinityMask(GetCurrentThread(), 1); }

// For its life the calling thread runs on every processor, as an unpinned program's.
using EveryProcessor = HostProcessors::DriverScope;
