// Float seconds from the high-resolution performance counter. A timer can be
// stopped and started again without losing the time that ran before the stop.
// The frame loop's global clock, the application's timer and short-lived
// local timers are all instances. A new timer is stopped: call Start first.
// Without a performance counter the timer never runs and every reading is -1.
#pragma once

#include "core/CKEMExport.h"

#include <cstdint>

class CKEM_API CKEMTimer {
public:
    CKEMTimer();

    void Start();   // from stopped: continues where it stopped; running: moves the elapsed mark only
    void Stop();
    void Reset();   // runs from 0
    void Advance(); // moves a stopped timer's frozen time forward by 0.1 s

    float GetTime();        // running time without the stopped intervals
    float GetElapsedTime(); // since the last elapsed mark, then moves the mark
    float GetLastTime();    // since the last elapsed mark, without moving it
    float GetAbsoluteTime(); // since the counter's own origin
    int IsStopped();

    int32_t hasCounter;
    int32_t stopped;
    int64_t ticksPerSecond;
    int64_t stopTime;        // counter value when stopped; 0 while running
    int64_t lastElapsedTime; // counter value of the last elapsed mark
    int64_t baseTime;        // counter value that counts as time 0

private:
    int64_t Now() const;
    float Seconds(int64_t ticks) const;
};

static_assert(sizeof(CKEMTimer) == 40, "CKEMTimer is a plain record of two 32-bit and four 64-bit fields");
