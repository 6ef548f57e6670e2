#include "HeapLargePages.h"

#include "TestHooks.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
constexpr int kLargestHeapBlock = 32 << 20; // the C library's ceiling for blocks taken from the heap
// The C library's defaults (its documented values; setting any of them ends its own adjusting of
// the mapping threshold, which no call brings back).
constexpr int kDefaultThreshold = 128 * 1024;
constexpr int kDefaultTopPad = 128 * 1024;
// The C library's settings were changed by Enable and not yet put back: a heap never enabled keeps
// the library's own adjusting.
bool g_settingsChanged = false;
// Marking fails, as on a kernel that refuses it (HostHook_SetHugePagesFail).
bool g_hugePagesFail = false;

// CKEM_STARTUP_OFF=heap (read at each call) leaves the heap as the C library sets it, to measure
// what the heap gains (StartupBench).
bool SwitchedOff()
{
    const char* off = getenv("CKEM_STARTUP_OFF");
    return off && strcmp(off, "heap") == 0;
}

// The heap's extent as the kernel lists it (it may list it in several adjacent pieces), or false.
bool HeapRange(uintptr_t* start, uintptr_t* end)
{
    FILE* maps = fopen("/proc/self/maps", "r");
    if (!maps)
        return false;
    char line[512];
    bool found = false;
    while (fgets(line, sizeof line, maps)) {
        unsigned long a = 0, b = 0;
        if (strstr(line, "[heap]") && sscanf(line, "%lx-%lx", &a, &b) == 2) {
            if (!found)
                *start = a;
            *end = b;
            found = true;
        }
    }
    fclose(maps);
    return found;
}

// Reserves the heap in one growth and marks it; false when it cannot be marked.
bool ReserveAndMark(size_t reserveBytes)
{
    // Large blocks from the heap, and freed space kept for the next ones (until GiveBack).
    g_settingsChanged = true;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    // The next growth of the heap reserves the whole size at once: the mark below covers one mapping,
    // and a later growth with other flags would be a mapping of its own.
    mallopt(M_TRIM_THRESHOLD, (int)(reserveBytes * 2 > 0x7FFFFFFF ? 0x7FFFFFFF : reserveBytes * 2));
    mallopt(M_TOP_PAD, (int)(reserveBytes > 0x7FFFFFFF ? 0x7FFFFFFF : reserveBytes));
    void* volatile grow = malloc(kHugePage);
    if (grow)
        memset(grow, 0, 1);
    free(grow);
    mallopt(M_TOP_PAD, kDefaultTopPad);

    uintptr_t start = 0, end = 0;
    if (g_hugePagesFail || !HeapRange(&start, &end))
        return false;
    start = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (end <= start + kHugePage)
        return false;
    return madvise((void*)start, end - start, MADV_HUGEPAGE) == 0;
}

} // namespace

bool HeapLargePages::Enable(size_t reserveBytes)
{
    if (SwitchedOff() || !Offered())
        return false;
    if (ReserveAndMark(reserveBytes))
        return true;
    GiveBack();
    return false;
}

bool HeapLargePages::Offered()
{
    FILE* f = fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (!f)
        return false;
    char mode[128] = {};
    const bool read = fgets(mode, sizeof mode, f) != nullptr;
    fclose(f);
    return read && strstr(mode, "[never]") == nullptr;
}

void HeapLargePages::GiveBack()
{
    if (g_settingsChanged) {
        mallopt(M_MMAP_THRESHOLD, kDefaultThreshold);
        mallopt(M_TRIM_THRESHOLD, kDefaultThreshold);
        mallopt(M_TOP_PAD, kDefaultTopPad);
        g_settingsChanged = false;
    }
    malloc_trim(0);
}

// ---------------------------------------------------------------------------
// Test hooks

void HostHook_SetHugePagesFail(bool fail) { g_hugePagesFail = fail; }
