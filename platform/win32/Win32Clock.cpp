// The performance counter of the Win32 stand-in, with the clock and frame-trace
// hooks that end-to-end tests set through the environment (FrameTrace.h).
#include "FrameTrace.h"
#include "TestHooks.h"
#include "Win32.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace {

constexpr int64_t kTicksPerSecond = 1000000000; // nanoseconds
constexpr int64_t kTicksPerReading = 1000;      // a stepped clock's microsecond per reading

bool g_manualClock = false;
int64_t g_manualTicks = 0;
bool g_frequencyFails = false;

// The clock as the environment sets it, fixed at the first reading. Written only
// by ReadEnvironment, before g_envRead says so; other threads only read it then.
struct EnvironmentClock {
    double scale = 1.0;    // real time times this
    int64_t stepTicks = 0; // ticks per presented frame; 0: not stepped
    int64_t origin = 0;    // real ticks at the first reading
    int64_t stepped = 0;   // ticks a stepped clock has moved
    int traceFd = -1;
    int64_t frames = 0;
    bool pictured = false; // a picture hash waits for the next line
    uint64_t picture = 0;
    std::string pauseFile; // while it exists, each present waits the seconds it holds
};
EnvironmentClock g_env;
std::atomic<bool> g_envRead{false};
std::mutex g_envReading;

// Paths named since the last frame. Any thread that opens a file names it, while the
// main thread writes and clears the set with each frame.
std::mutex g_namedLock;
std::set<std::string> g_named;

int64_t RealTicks()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * kTicksPerSecond + ts.tv_nsec;
}

// A positive, finite number, or 0 when the text is no such number.
double PositiveNumber(const char* text)
{
    if (!text || !*text)
        return 0.0;
    char* end = nullptr;
    const double v = strtod(text, &end);
    if (end == text || *end != 0 || !std::isfinite(v) || v <= 0.0)
        return 0.0;
    return v;
}

void ReadEnvironmentHeld()
{
    if (g_env.traceFd >= 0)
        close(g_env.traceFd);
    g_env = EnvironmentClock();
    {
        std::lock_guard<std::mutex> holdNamed(g_namedLock);
        g_named.clear();
    }
    g_env.origin = RealTicks();
    const double scale = PositiveNumber(getenv("CKEM_CLOCK_SCALE"));
    if (scale > 0.0)
        g_env.scale = scale;
    const double step = PositiveNumber(getenv("CKEM_CLOCK_STEP"));
    if (step > 0.0)
        g_env.stepTicks = (int64_t)std::llround(step * (double)kTicksPerSecond);
    const char* pause = getenv("CKEM_FRAME_PAUSE_FILE");
    if (pause)
        g_env.pauseFile = pause;
    const char* trace = getenv("CKEM_FRAME_TRACE");
    if (trace && *trace)
        g_env.traceFd = open(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    g_envRead.store(true, std::memory_order_release);
}

// Reads the environment again (a test's fresh start).
void ReadEnvironment()
{
    std::lock_guard<std::mutex> hold(g_envReading);
    ReadEnvironmentHeld();
}

// The environment read once, by whichever thread comes first.
void EnsureEnvironment()
{
    if (g_envRead.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> hold(g_envReading);
    if (!g_envRead.load(std::memory_order_relaxed))
        ReadEnvironmentHeld();
}

// Ticks since the first reading, as the environment's clock counts them.
int64_t EnvironmentTicks(bool reading)
{
    EnsureEnvironment();
    if (g_env.stepTicks > 0) {
        if (reading)
            g_env.stepped += kTicksPerReading;
        return g_env.stepped;
    }
    const int64_t real = RealTicks() - g_env.origin;
    return g_env.scale == 1.0 ? real : (int64_t)((double)real * g_env.scale);
}

// A machine too busy to draw quickly, for as long as a test wants one: the seconds written in
// CKEM_FRAME_PAUSE_FILE (at most one) pass in real time after each present.
void PauseAfterPresent()
{
    if (g_env.pauseFile.empty())
        return;
    FILE* f = fopen(g_env.pauseFile.c_str(), "r");
    if (!f)
        return;
    double seconds = 0.0;
    const bool read = fscanf(f, "%lf", &seconds) == 1;
    fclose(f);
    if (!read || !(seconds > 0.0))
        return;
    const int64_t ns = std::llround(std::min(seconds, 1.0) * 1e9);
    timespec wait;
    wait.tv_sec = (time_t)(ns / kTicksPerSecond);
    wait.tv_nsec = (long)(ns % kTicksPerSecond);
    nanosleep(&wait, nullptr);
}

} // namespace

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (!frequency)
        return FALSE;
    if (g_frequencyFails) {
        frequency->QuadPart = 0;
        return FALSE;
    }
    frequency->QuadPart = kTicksPerSecond;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter)
{
    if (!counter)
        return FALSE;
    if (g_manualClock) {
        counter->QuadPart = g_manualTicks;
        return TRUE;
    }
    // Counted from the origin, offset by it so that readings look like the real counter's.
    counter->QuadPart = EnvironmentTicks(true) + (g_env.origin ? g_env.origin : RealTicks());
    return TRUE;
}

DWORD GetTickCount()
{
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return (DWORD)(c.QuadPart / 1000000);
}

double Win32_ClockSeconds() { return (double)EnvironmentTicks(false) / (double)kTicksPerSecond; }

void Win32_NotePathNamed(const char* path)
{
    EnsureEnvironment();
    if (g_env.traceFd >= 0 && path && *path) {
        std::lock_guard<std::mutex> hold(g_namedLock);
        g_named.insert(path);
    }
}

bool Win32_FrameTraceOn()
{
    EnsureEnvironment();
    return g_env.traceFd >= 0;
}

void Win32_FramePicture(uint64_t hash)
{
    g_env.pictured = true;
    g_env.picture = hash;
}

void Win32_FramePresented()
{
    EnsureEnvironment();
    g_env.stepped += g_env.stepTicks;
    if (g_env.traceFd < 0) {
        PauseAfterPresent();
        return;
    }
    char head[96];
    char picture[24] = "-";
    if (g_env.pictured)
        snprintf(picture, sizeof picture, "%016llx", (unsigned long long)g_env.picture);
    g_env.pictured = false;
    snprintf(head, sizeof head, "%lld\t%.4f\t%s", (long long)++g_env.frames, Win32_ClockSeconds(), picture);
    std::set<std::string> named;
    {
        std::lock_guard<std::mutex> hold(g_namedLock);
        named.swap(g_named);
    }
    std::string line = head;
    for (const std::string& path : named)
        line += "\t" + path;
    line += "\n";
    // One write per line, so a reader never sees half a frame.
    if (write(g_env.traceFd, line.data(), line.size()) < 0)
        return;
    PauseAfterPresent();
}

// Test hooks

void Win32Hook_SetManualClock(bool manual)
{
    if (manual && !g_manualClock)
        g_manualTicks = RealTicks();
    g_manualClock = manual;
}

void Win32Hook_AdvanceClock(double seconds)
{
    g_manualTicks += (int64_t)(seconds * (double)kTicksPerSecond + (seconds >= 0 ? 0.5 : -0.5));
}

void Win32Hook_SetFrequencyFails(bool fails) { g_frequencyFails = fails; }

void Win32Hook_ReadClockEnvironment() { ReadEnvironment(); }
