// Driver work that starts threads of its own (a GL driver's rasterisers, a
// sound device's mixer) runs inside this scope. Here a new thread inherits its
// creator's processors, unlike on Windows, so a main loop pinned to one
// processor would take the driver's threads onto that processor too. For the
// scope's life the calling thread may run on every processor the process was
// started with; its own pin comes back when the scope ends.
#pragma once

#include <sched.h>

class Win32AllProcessors {
public:
    Win32AllProcessors();
    ~Win32AllProcessors();
    Win32AllProcessors(const Win32AllProcessors&) = delete;
    Win32AllProcessors& operator=(const Win32AllProcessors&) = delete;

    // A helper thread the program starts itself (loading ahead, decoding) is placed without touching
    // its creator: Taken on the creating thread, Apply first thing on the new one. The helper runs on
    // the processors the process was started with except its creator's own, so it never takes time
    // from a pinned main loop; on all of them when that leaves none.
    class Helper {
    public:
        Helper();
        void Apply() const;
        // The set Apply gives (empty when the process's processors are unknown).
        const cpu_set_t& Processors() const { return set_; }

    private:
        cpu_set_t set_;
        bool known_ = false;
    };

private:
    cpu_set_t saved_;
    bool restore_ = false;
};
