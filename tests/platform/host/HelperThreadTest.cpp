// A helper thread runs its work off its creator's processor, or, when no thread
// can start, in line on the caller: never a reason for the program to end.
#include "platform/host/HelperThread.h"
#include "platform/host/HostProcessors.h"
#include "platform/host/TestHooks.h"
#include "tests/support/ProcStatus.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <future>
#include <thread>

namespace {

// The process's mapped address space in bytes, or 0.
size_t AddressSpace() { return size_t(testsupport::StatusKilobytes("VmSize:")) * 1024; }

bool Sanitized()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#else
    return false;
#endif
}

// Starts a helper and reports where its work ran: 0 on another thread, 1 in line, 2 not at all.
int WhereTheWorkRuns()
{
    const pthread_t caller = pthread_self();
    std::promise<bool> ranInLine;
    std::future<bool> result = ranInLine.get_future();
    const bool started = HelperThread::Start([&] { ranInLine.set_value(pthread_equal(pthread_self(), caller) != 0); });
    if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        return 2;
    const bool inLine = result.get();
    return started == !inLine ? (inLine ? 1 : 0) : 2;
}

// As WhereTheWorkRuns, with room left in the address space for the in-line work but not for a new
// thread's stack; 3 when no limit could be set.
int WhereTheWorkRunsUnderALimit()
{
    const size_t used = AddressSpace();
    rlimit limit;
    limit.rlim_cur = limit.rlim_max = used + (1u << 20);
    if (used == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
        return 3;
    return WhereTheWorkRuns();
}

} // namespace

TEST(HelperThread, TheWorkRunsOnAThreadOfItsOwnPlacedAsAHelper)
{
    EXPECT_EQ(WhereTheWorkRuns(), 0);
}

TEST(HelperThreadDeathTest, WhenNoThreadStartsTheWorkRunsInLine)
{
    EXPECT_EXIT(
        {
            HostHook_FailThreadStarts(true);
            _Exit(WhereTheWorkRuns());
        },
        ::testing::ExitedWithCode(1), "");
}

// What the hook stands for: an address-space limit too small for a thread's stack.
TEST(HelperThreadDeathTest, UnderAnAddressSpaceLimitTheWorkRunsInLine)
{
    if (Sanitized())
        GTEST_SKIP() << "a sanitizer's shadow memory does not live under an address-space limit";
    EXPECT_EXIT(_Exit(WhereTheWorkRunsUnderALimit()), ::testing::ExitedWithCode(1), "");
}
