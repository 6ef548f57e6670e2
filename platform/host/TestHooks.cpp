/*
 * Lets one start-up step be switched off by naming it in CKEM_STARTUP_OFF, which is read at each
 * call, and holds the huge-page failure flag.
 */
#include "TestHooks.h"

#include <cstdlib>
#include <cstring>

bool HostHook_StartupOff(const char* device)
{
    const char* off = getenv("CKEM_STARTUP_OFF");
    return off && device && *device && strcmp(off, device) == 0;
}

namespace {
bool g_hugePagesFail = false;
} // namespace

void HostHook_SetHugePagesFail(bool fail) { g_hugePagesFail = fail; }
bool HostHook_HugePagesFail() { return g_hugePagesFail; }
