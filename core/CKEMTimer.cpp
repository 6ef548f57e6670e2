/*
 * Implements the timer on the performance counter: each time reading converts counter ticks to
 * float seconds through ticksPerSecond, and while the timer is stopped Now returns the frozen stop
 * value instead of the live counter.
 */
#include "core/CKEMTimer.h"

#include "platform/win32/Win32.h"

namespace {

int64_t ReadCounter()
{
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

} // namespace

// Without a usable counter, ticksPerSecond stays 0; every method checks hasCounter first, so
// Seconds never divides by it.
CKEMTimer::CKEMTimer()
    : hasCounter(0)
    , stopped(1)
    , ticksPerSecond(0)
    , stopTime(0)
    , lastElapsedTime(0)
    , baseTime(0)
{
    LARGE_INTEGER frequency;
    hasCounter = QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0 ? 1 : 0;
    ticksPerSecond = hasCounter ? frequency.QuadPart : 0;
}

void CKEMTimer::Start()
{
    if (!hasCounter)
        return;
    int64_t counter = ReadCounter();
    // The time origin moves forward by the stopped span, so GetTime leaves that span out: with
    // base 0, stopped at 100 and restarted at 160, the base becomes 60.
    if (stopped)
        baseTime += counter - stopTime;
    stopTime = 0;
    lastElapsedTime = counter;
    stopped = 0;
}

void CKEMTimer::Stop()
{
    if (!hasCounter || stopped)
        return;
    stopTime = lastElapsedTime = Now();
    stopped = 1;
}

void CKEMTimer::Reset()
{
    if (!hasCounter)
        return;
    baseTime = lastElapsedTime = Now();
    stopTime = 0;
    stopped = 0;
}

void CKEMTimer::Advance()
{
    if (!hasCounter)
        return;
    stopTime += ticksPerSecond / 10;
}

float CKEMTimer::GetTime()
{
    if (!hasCounter)
        return -1.0f;
    return Seconds(Now() - baseTime);
}

float CKEMTimer::GetElapsedTime()
{
    if (!hasCounter)
        return -1.0f;
    int64_t now = Now();
    float elapsed = Seconds(now - lastElapsedTime);
    lastElapsedTime = now;
    return elapsed;
}

float CKEMTimer::GetLastTime()
{
    if (!hasCounter)
        return -1.0f;
    return Seconds(Now() - lastElapsedTime);
}

float CKEMTimer::GetAbsoluteTime()
{
    if (!hasCounter)
        return -1.0f;
    return Seconds(Now());
}

int CKEMTimer::IsStopped()
{
    return stopped;
}

// A stopped timer's "now" is frozen at the moment it stopped.
int64_t CKEMTimer::Now() const
{
    return stopTime != 0 ? stopTime : ReadCounter();
}

float CKEMTimer::Seconds(int64_t ticks) const
{
    // The division is done in double so that large counter values keep their precision until the
    // result is narrowed to float.
    return (float)((double)ticks / (double)ticksPerSecond);
}
