// A helper thread the program starts itself: placed by HostProcessors' rule for
// helpers, and never a reason for the program to end. When no thread can start
// (an address-space or thread limit), the work runs in line on the caller.
#pragma once

#include <functional>

class HelperThread {
public:
    // Runs work on a detached thread of its own, or in line before returning when none starts
    // (then false).
    static bool Start(std::function<void()> work);
};
