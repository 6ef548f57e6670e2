// Where the program's threads run. The processors the process was started
// with are what a Windows-style affinity mask counts (SetThreadAffinityMask's
// "first processor" is the first of them). Here a new thread inherits its
// creator's processors, unlike on Windows, so a main loop pinned to one
// processor would take every thread a driver starts onto that processor too:
// driver work that starts threads of its own (a GL driver's rasterisers, a
// sound device's mixer) runs inside a DriverScope, which lets the calling
// thread use every processor the process was started with until it ends.
#pragma once

#include <sched.h>

#include <vector>

class HostProcessors {
public:
    // Notes the processors the process was started with (a launcher's taskset included). Call first
    // thing in main, before any thread pins itself; later calls keep the first reading.
    static void NoteAtStart();

    // The processors noted at start, in order (read now when NoteAtStart was not called).
    static const std::vector<int>& AtStart();

    class DriverScope {
    public:
        DriverScope();
        ~DriverScope();
        DriverScope(const DriverScope&) = delete;
        DriverScope& operator=(const DriverScope&) = delete;

    private:
        cpu_set_t saved_;
        bool restore_ = false;
    };
};
