// Where the program's threads run. Here a new thread inherits its creator's
// processors, unlike on Windows, so a main loop pinned to one processor would
// take every thread it starts onto that processor too. The rules live here:
//  - helper threads the program starts itself (decoding ahead, loading a
//    driver) run on the processors the process was started with except their
//    creator's own, so they never take time from a pinned main loop (on all of
//    them when that leaves none);
//  - driver work that starts threads of its own (a GL driver's rasterisers, a
//    sound device's mixer) runs inside a DriverScope, which lets the calling
//    thread use every processor the process was started with until it ends.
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

    // The processors a helper thread created by the calling thread runs on; false when unknown.
    static bool ForHelper(cpu_set_t* set);

    // Places the calling thread on set (a helper's first step).
    static void Apply(const cpu_set_t& set);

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
