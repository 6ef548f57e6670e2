// Test hooks of the host layer. The game never calls these.
#pragma once

// Makes every HelperThread::Start find no thread to start, as under an address-space limit
// (as CKEM_THREAD_START_FAILS=1 does for a whole program).
void HostHook_FailThreadStarts(bool fail);

// True when CKEM_STARTUP_OFF (a comma-separated list, read at each call) names device: the
// start-up's helpers are switched off one by one to measure what each gains.
bool HostHook_StartupOff(const char* device);
