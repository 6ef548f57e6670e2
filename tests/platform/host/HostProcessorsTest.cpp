// Where a helper thread the program starts itself may run: every processor of the process but
// its creator's own, so that a pinned main loop keeps its processor to itself.
#include "platform/host/HostProcessors.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <thread>

namespace {

cpu_set_t Affinity()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    pthread_getaffinity_np(pthread_self(), sizeof(set), &set);
    return set;
}

// Pins the calling thread to one processor for the scope's life.
class PinnedTo {
public:
    explicit PinnedTo(int cpu) : saved_(Affinity())
    {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        pinned_ = pthread_setaffinity_np(pthread_self(), sizeof(one), &one) == 0;
    }
    ~PinnedTo() { pthread_setaffinity_np(pthread_self(), sizeof(saved_), &saved_); }
    bool Pinned() const { return pinned_; }

private:
    cpu_set_t saved_;
    bool pinned_ = false;
};

int FirstOf(const cpu_set_t& set)
{
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            return cpu;
    return -1;
}

} // namespace

TEST(HostProcessors, AHelperThreadRunsOnEveryProcessorButItsPinnedCreators)
{
    HostProcessors::NoteAtStart(); // as main does, before anything pins itself
    const cpu_set_t all = Affinity();
    const int main = FirstOf(all);
    ASSERT_GE(main, 0);
    PinnedTo pin(main);
    ASSERT_TRUE(pin.Pinned());

    cpu_set_t placement;
    ASSERT_TRUE(HostProcessors::ForHelper(&placement));
    cpu_set_t want = all;
    if (CPU_COUNT(&all) > 1)
        CPU_CLR(main, &want); // with one processor there is no other: the helper shares it
    EXPECT_TRUE(CPU_EQUAL(&placement, &want));

    cpu_set_t seen;
    std::thread([&] {
        HostProcessors::Apply(placement);
        seen = Affinity();
    }).join();
    EXPECT_TRUE(CPU_EQUAL(&seen, &want));
    // The creator was not touched.
    const cpu_set_t after = Affinity();
    EXPECT_EQ(CPU_COUNT(&after), 1);
    EXPECT_TRUE(CPU_ISSET(main, &after));
}
