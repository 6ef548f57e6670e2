// Test hooks of the host layer. The game never calls these.
#pragma once

// True when CKEM_STARTUP_OFF (read at each call) names device ("heap", the one start-up helper
// there is): switched off to measure what it gains.
bool HostHook_StartupOff(const char* device);

// Makes marking the heap for huge pages fail (HeapLargePages::Enable), as on a kernel that refuses it.
void HostHook_SetHugePagesFail(bool fail);
bool HostHook_HugePagesFail();
