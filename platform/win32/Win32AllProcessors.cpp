// The processors the process was started with, and the scope that lends them
// to a pinned thread while a driver starts its threads.
#include "Win32AllProcessors.h"
#include "Win32Internal.h"

#include <pthread.h>

namespace {

std::vector<int> ReadProcessors()
{
    std::vector<int> list;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed))
                list.push_back(cpu);
    return list;
}

// Read when the library loads, before any thread of the program has pinned itself.
const std::vector<int>& g_startProcessors = win32::ProcessProcessors();

} // namespace

namespace win32 {

const std::vector<int>& ProcessProcessors()
{
    static const std::vector<int> processors = ReadProcessors();
    return processors;
}

} // namespace win32

Win32AllProcessors::Win32AllProcessors()
{
    const std::vector<int>& processors = win32::ProcessProcessors();
    (void)g_startProcessors;
    CPU_ZERO(&saved_);
    if (processors.empty() || pthread_getaffinity_np(pthread_self(), sizeof(saved_), &saved_) != 0)
        return;
    cpu_set_t all;
    CPU_ZERO(&all);
    for (int cpu : processors)
        CPU_SET(cpu, &all);
    if (CPU_EQUAL(&all, &saved_))
        return;
    restore_ = pthread_setaffinity_np(pthread_self(), sizeof(all), &all) == 0;
}

Win32AllProcessors::~Win32AllProcessors()
{
    if (restore_)
        pthread_setaffinity_np(pthread_self(), sizeof(saved_), &saved_);
}

Win32AllProcessors::Helper::Helper()
{
    CPU_ZERO(&set_);
    const std::vector<int>& processors = win32::ProcessProcessors();
    cpu_set_t creator;
    CPU_ZERO(&creator);
    if (processors.empty() || pthread_getaffinity_np(pthread_self(), sizeof(creator), &creator) != 0)
        return;
    for (int cpu : processors)
        if (!CPU_ISSET(cpu, &creator))
            CPU_SET(cpu, &set_);
    if (CPU_COUNT(&set_) == 0)
        for (int cpu : processors)
            CPU_SET(cpu, &set_);
    known_ = true;
}

void Win32AllProcessors::Helper::Apply() const
{
    if (known_)
        pthread_setaffinity_np(pthread_self(), sizeof(set_), &set_);
}
