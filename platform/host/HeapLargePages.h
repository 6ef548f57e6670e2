// The start-up's heap backed by large pages. A game start-up touches tens of
// megabytes of fresh memory (the GL driver's contexts and buffers, textures,
// decoded pictures); faulting it in 4 KiB at a time is a measurable share of
// the time to the first screen, above all on virtual machines. The heap is
// reserved in one piece marked for transparent huge pages, and blocks up to
// 32 MiB come from it rather than from mappings of their own, so freed memory
// is used again instead of being faulted in afresh. That lasts for the
// start-up only: GiveBack sets the C library's mapping threshold, trim
// threshold and top pad back to their default values and returns what is free
// to the system; the game calls it when its loading ends (the menu comes next)
// and when a level ends. What it cannot give back is the library's own
// adjusting of the mapping threshold (raised as large blocks are freed): any
// setting of these values ends it for the life of the process, and no call
// turns it on again, so after an Enable that changed them the threshold stays
// at the default value GiveBack sets. Where the system offers no huge pages,
// or CKEM_STARTUP_OFF is "heap" (to measure what the heap gains), nothing is
// changed.
#pragma once

#include <cstddef>

class HeapLargePages {
public:
    // The game's reserve: its start-up uses well under half of it.
    static constexpr size_t kGameReserve = size_t(256) << 20;

    // Call first thing in main, before any thread starts. Reserves reserveBytes of heap (address
    // space only; pages come when touched). True when the reserved heap is marked for huge pages;
    // false with the C library's settings untouched (nothing to mark) or given back as GiveBack
    // does (marking failed).
    static bool Enable(size_t reserveBytes);

    // The C library's thresholds and top pad back at their default values (its adjusting of the
    // mapping threshold stays off once Enable changed them; a heap never enabled keeps it) and
    // free memory returned to the system.
    static void GiveBack();

    // True when the system offers transparent huge pages (not switched to "never").
    static bool Offered();
};
