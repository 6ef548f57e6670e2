// The start-up's heap is reserved in one piece marked for huge pages, large
// blocks come from it and freed space is used again, until GiveBack returns
// the free memory and sets the C library's default values again; where the
// heap cannot be marked the default values stay. Each case runs in a child process: the settings
// are the whole process's.
#include "platform/host/HeapLargePages.h"
#include "platform/host/TestHooks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The kernel's line of the mapping holding address, from /proc/self/maps or (smaps) with the
// flags line "VmFlags: ..." following it; "" when none holds it.
std::string MappingHolding(const void* address, bool flags)
{
    FILE* file = fopen(flags ? "/proc/self/smaps" : "/proc/self/maps", "r");
    if (!file)
        return "";
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    char line[512];
    bool inside = false;
    std::string found;
    while (fgets(line, sizeof line, file)) {
        unsigned long a = 0, b = 0;
        char dash = 0;
        if (sscanf(line, "%lx%c%lx", &a, &dash, &b) == 3 && dash == '-') {
            inside = at >= a && at < b;
            if (inside && !flags)
                found = line;
        } else if (inside && strncmp(line, "VmFlags:", 8) == 0) {
            found = line + 8;
        }
    }
    fclose(file);
    return found;
}

bool MarkedForHugePages(const void* address) { return MappingHolding(address, true).find(" hg") != std::string::npos; }
bool InTheHeap(const void* address) { return MappingHolding(address, false).find("[heap]") != std::string::npos; }

// The pages of [from, from + size) that are resident; mapped gone counts none.
size_t ResidentPages(uintptr_t from, size_t size)
{
    const long page = sysconf(_SC_PAGESIZE);
    const uintptr_t start = (from + page - 1) & ~uintptr_t(page - 1);
    const size_t pages = (size - page) / page;
    std::vector<unsigned char> resident(pages);
    if (mincore(reinterpret_cast<void*>(start), pages * page, resident.data()) != 0)
        return 0;
    size_t in = 0;
    for (unsigned char r : resident)
        in += r & 1;
    return in;
}

// Under a sanitizer the allocator is the sanitizer's own: the C library's settings do not reach it.
bool SanitizerAllocator()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#else
    return false;
#endif
}

char* Touched(size_t size)
{
    char* block = static_cast<char*>(malloc(size));
    for (size_t at = 0; at < size; at += 4096)
        static_cast<volatile char*>(block)[at] = 1; // touched, whatever the optimiser makes of it
    return block;
}

// A 4 MiB block (a 1024 x 1024 texture) and a 20 MiB one lie in the marked heap, not in mappings of
// their own.
int LargeBlocksInTheMarkedHeap()
{
    if (!HeapLargePages::Enable(64u << 20))
        return 2;
    char* small = static_cast<char*>(malloc(4u << 20));
    char* large = static_cast<char*>(malloc(20u << 20));
    // The middles: the heap's first huge page boundary may lie past a block's start.
    return MarkedForHugePages(small + (2u << 20)) && MarkedForHugePages(large + (10u << 20)) ? 0 : 3;
}

// A freed 8 MiB block's pages stay with the process and serve the next block (resident before it is
// touched); after GiveBack they are the system's again.
int FreedSpaceKeptUntilGiveBack()
{
    HeapLargePages::Enable(64u << 20);
    const size_t size = 8u << 20, pages = (size - 4096) / 4096;
    free(Touched(size));
    char* second = static_cast<char*>(malloc(size));
    const uintptr_t at = reinterpret_cast<uintptr_t>(second);
    if (ResidentPages(at, size) != pages)
        return 2;
    free(second);
    HeapLargePages::GiveBack();
    return ResidentPages(at, size) == 0 ? 0 : 3;
}

// The end of the heap as the kernel lists it, or 0.
uintptr_t HeapEnd()
{
    FILE* maps = fopen("/proc/self/maps", "r");
    if (!maps)
        return 0;
    char line[512];
    uintptr_t end = 0;
    while (fgets(line, sizeof line, maps)) {
        unsigned long a = 0, b = 0;
        if (strstr(line, "[heap]") && sscanf(line, "%lx-%lx", &a, &b) == 2)
            end = b;
    }
    fclose(maps);
    return end;
}

// The reserve is given back and a 1 MiB block is a mapping of its own again, as by default.
int DefaultsWhereMarkingFails()
{
    HostHook_SetHugePagesFail(true);
    if (HeapLargePages::Enable(256u << 20))
        return 2;
    char* small = static_cast<char*>(malloc(64));
    char* block = static_cast<char*>(malloc(1u << 20));
    const bool reserveKept = HeapEnd() > reinterpret_cast<uintptr_t>(small) + (64u << 20);
    return InTheHeap(small) && !InTheHeap(block) && !reserveKept ? 0 : 3;
}

// A process that never enabled the heap keeps the C library adjusting its threshold after GiveBack
// (a level's end): a freed 1 MiB mapping raises it, so the next such block comes from the heap.
int GiveBackWithoutEnableKeepsTheLibrarysOwnAdjusting()
{
    HeapLargePages::GiveBack();
    free(Touched(1u << 20));
    char* block = static_cast<char*>(malloc(1u << 20));
    return InTheHeap(block) ? 0 : 3;
}

} // namespace

class HeapLargePagesDeathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (SanitizerAllocator())
            GTEST_SKIP() << "the sanitizer's allocator is not the C library's";
        if (!HeapLargePages::Offered())
            GTEST_SKIP() << "this system offers no transparent huge pages";
    }
};

TEST_F(HeapLargePagesDeathTest, LargeBlocksComeFromTheMarkedHeap)
{
    EXPECT_EXIT(_Exit(LargeBlocksInTheMarkedHeap()), ::testing::ExitedWithCode(0), "");
}

// During the start-up freed space is used again rather than faulted in afresh (left to itself the
// C library unmaps such a block when it is freed); GiveBack, at the loading's or a level's end,
// returns it.
TEST_F(HeapLargePagesDeathTest, FreedSpaceIsUsedAgainUntilGiveBackReturnsIt)
{
    EXPECT_EXIT(_Exit(FreedSpaceKeptUntilGiveBack()), ::testing::ExitedWithCode(0), "");
}

TEST_F(HeapLargePagesDeathTest, WhereTheHeapCannotBeMarkedTheDefaultsStay)
{
    EXPECT_EXIT(_Exit(DefaultsWhereMarkingFails()), ::testing::ExitedWithCode(0), "");
}

TEST_F(HeapLargePagesDeathTest, GiveBackWithoutEnableLeavesTheLibrarysSettings)
{
    EXPECT_EXIT(_Exit(GiveBackWithoutEnableKeepsTheLibrarysOwnAdjusting()), ::testing::ExitedWithCode(0), "");
}
