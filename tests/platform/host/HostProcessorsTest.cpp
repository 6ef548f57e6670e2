// The processors the process was given are noted once, at start: a thread that pins itself
// afterwards does not narrow them (an affinity mask's "first processor" stays the first given).
#include "platform/host/HostProcessors.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <thread>
#include <vector>

namespace {

std::vector<int> ThreadProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    pthread_getaffinity_np(pthread_self(), sizeof(set), &set);
    std::vector<int> list;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            list.push_back(cpu);
    return list;
}

} // namespace

TEST(HostProcessors, TheProcessorsNotedAtStartOutlastAPin)
{
    HostProcessors::NoteAtStart(); // as main does, before anything pins itself
    const std::vector<int> given = ThreadProcessors();
    ASSERT_FALSE(given.empty());
    EXPECT_EQ(HostProcessors::AtStart(), given);
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(given.back(), &one);
        ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof(one), &one), 0);
        HostProcessors::NoteAtStart(); // a later call keeps the first reading
        EXPECT_EQ(HostProcessors::AtStart(), given);
    }).join();
}
