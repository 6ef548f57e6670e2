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

private:
    cpu_set_t saved_;
    bool restore_ = false;
};
