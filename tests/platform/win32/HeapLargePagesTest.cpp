// The heap is reserved in one piece marked for huge pages, and large blocks
// come from it. Each case runs in a child process: the settings are the
// whole process's.
#include "HeapLargePages.h"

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

// The kernel's flags of the mapping holding address, e.g. "rd wr mr mw me ac hg", or "".
std::string FlagsOfMappingHolding(const void* address)
{
    FILE* smaps = fopen("/proc/self/smaps", "r");
    if (!smaps)
        return "";
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    char line[512];
    bool inside = false;
    std::string flags;
    while (fgets(line, sizeof line, smaps)) {
        unsigned long a = 0, b = 0;
        char dash = 0;
        if (sscanf(line, "%lx%c%lx", &a, &dash, &b) == 3 && dash == '-')
            inside = at >= a && at < b;
        else if (inside && strncmp(line, "VmFlags:", 8) == 0)
            flags = line + 8;
    }
    fclose(smaps);
    return flags;
}

// Under the address sanitizer the allocator is the sanitizer's own: the C library's settings do not reach it.
bool SanitizerAllocator()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

bool HugePagesOffered()
{
    FILE* f = fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (!f)
        return false;
    char mode[128] = {};
    const bool read = fgets(mode, sizeof mode, f) != nullptr;
    fclose(f);
    return read && strstr(mode, "[never]") == nullptr;
}

} // namespace

TEST(HeapLargePagesDeathTest, LargeBlocksComeFromTheMarkedHeap)
{
    if (SanitizerAllocator())
        GTEST_SKIP() << "the sanitizer's allocator is not the C library's";
    if (!HugePagesOffered())
        GTEST_SKIP() << "this system offers no transparent huge pages";
    // A 4 MiB block (a 1024 x 1024 texture) and a 20 MiB one lie in the marked heap, not in mappings of their own.
    EXPECT_EXIT(
        {
            if (!HeapLargePages::Enable(64u << 20))
                _Exit(2);
            char* small = static_cast<char*>(malloc(4u << 20));
            char* large = static_cast<char*>(malloc(20u << 20));
            // The middles: the heap's first huge page boundary may lie past a block's start.
            const bool marked = FlagsOfMappingHolding(small + (2u << 20)).find(" hg") != std::string::npos &&
                                FlagsOfMappingHolding(large + (10u << 20)).find(" hg") != std::string::npos;
            free(small);
            free(large);
            _Exit(marked ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(HeapLargePagesDeathTest, FreedSpaceIsUsedAgainRatherThanFaultedInAfresh)
{
    // A freed 8 MiB block's pages stay with the process and serve the next block: it is resident
    // before it is touched. (Left to itself the C library unmaps such a block when it is freed.)
    if (SanitizerAllocator())
        GTEST_SKIP() << "the sanitizer's allocator is not the C library's";
    EXPECT_EXIT(
        {
            HeapLargePages::Enable(64u << 20);
            const size_t size = 8u << 20;
            const long page = sysconf(_SC_PAGESIZE);
            char* first = static_cast<char*>(malloc(size));
            for (size_t at = 0; at < size; at += page)
                static_cast<volatile char*>(first)[at] = 1; // touched, whatever the optimiser makes of it
            free(first);
            char* second = static_cast<char*>(malloc(size));
            const uintptr_t from = (reinterpret_cast<uintptr_t>(second) + page - 1) & ~uintptr_t(page - 1);
            const size_t pages = (size - page) / page;
            std::vector<unsigned char> resident(pages);
            if (mincore(reinterpret_cast<void*>(from), pages * page, resident.data()) != 0)
                _Exit(2);
            size_t in = 0;
            for (unsigned char r : resident)
                in += r & 1;
            _Exit(in == pages ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}
