/*
 * Records once, on first use, which processors the process may run on. DriverScope widens the
 * calling thread to that whole set and puts back the thread's own set when it ends.
 */
#include "HostProcessors.h"

#include <pthread.h>

#include <mutex>

namespace {

std::once_flag g_readOnce;
std::vector<int>* g_atStart = nullptr; // never destroyed: helper threads may still ask while the program ends

void Read()
{
    g_atStart = new std::vector<int>;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // When the affinity cannot be read, the list stays empty and every DriverScope leaves the
    // thread as it is.
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed))
                g_atStart->push_back(cpu);
}

} // namespace

void HostProcessors::NoteAtStart() { std::call_once(g_readOnce, Read); }

const std::vector<int>& HostProcessors::AtStart()
{
    NoteAtStart();
    return *g_atStart;
}

HostProcessors::DriverScope::DriverScope()
{
    const std::vector<int>& processors = AtStart();
    CPU_ZERO(&saved_);
    if (processors.empty() || pthread_getaffinity_np(pthread_self(), sizeof(saved_), &saved_) != 0)
        return;
    cpu_set_t all;
    CPU_ZERO(&all);
    for (int cpu : processors)
        CPU_SET(cpu, &all);
    // The thread already has every processor, so restore_ stays false and the destructor changes
    // nothing.
    if (CPU_EQUAL(&all, &saved_))
        return;
    // The saved set is put back only when widening took effect.
    restore_ = pthread_setaffinity_np(pthread_self(), sizeof(all), &all) == 0;
}

HostProcessors::DriverScope::~DriverScope()
{
    if (restore_)
        pthread_setaffinity_np(pthread_self(), sizeof(saved_), &saved_);
}
