/*
 * Runs work on a detached thread placed by HostProcessors' helper rule. When the test flag or the
 * environment variable asks for failure, or the thread cannot be created, the work runs in line
 * and false is returned.
 */
#include "HelperThread.h"

#include "HostProcessors.h"
#include "TestHooks.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

namespace {

std::atomic<bool> g_failStarts{false};

bool StartsFail()
{
    if (g_failStarts)
        return true;
    const char* fail = getenv("CKEM_THREAD_START_FAILS");
    return fail && strcmp(fail, "1") == 0;
}

} // namespace

bool HelperThread::Start(std::function<void()> work)
{
    cpu_set_t placement;
    if (!HostProcessors::ForHelper(&placement))
        CPU_ZERO(&placement);
    if (!StartsFail()) {
        try {
            // The placement and work are captured by value, so the thread keeps its own copies
            // after Start returns.
            std::thread([placement, work] {
                HostProcessors::Apply(placement);
                work();
            }).detach();
            return true;
        } catch (const std::system_error&) {
            // No thread to be had: the caller does the work.
        }
    }
    work();
    return false;
}

void HostHook_FailThreadStarts(bool fail) { g_failStarts = fail; }
