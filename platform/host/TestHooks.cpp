#include "TestHooks.h"

#include <cstdlib>
#include <cstring>

bool HostHook_StartupOff(const char* device)
{
    const char* list = getenv("CKEM_STARTUP_OFF");
    if (!list || !device || !*device)
        return false;
    const size_t length = strlen(device);
    for (const char* at = list; *at;) {
        const char* end = strchr(at, ',');
        const size_t size = end ? size_t(end - at) : strlen(at);
        if (size == length && strncmp(at, device, length) == 0)
            return true;
        if (!end)
            break;
        at = end + 1;
    }
    return false;
}

namespace {
bool g_hugePagesFail = false;
} // namespace

void HostHook_SetHugePagesFail(bool fail) { g_hugePagesFail = fail; }
bool HostHook_HugePagesFail() { return g_hugePagesFail; }
