// The start-up's heap backed by large pages. A game start-up touches tens of
// megabytes of fresh memory (the GL driver's contexts and buffers, textures,
// decoded pictures); faulting it in 4 KiB at a time is a measurable share of
// the time to the first screen, above all on virtual machines. The heap is
// reserved in one piece marked for transparent huge pages, and blocks up to
// 32 MiB come from it rather than from mappings of their own, so freed memory
// is used again instead of being faulted in afresh. That lasts for the
// start-up only: GiveBack puts the C library's settings back to their
// defaults and returns what is free to the system; the game calls it when its
// loading ends (the menu comes next) and when a level ends. Where the system
// offers no huge pages nothing is changed.
#pragma once

#include <cstddef>

class HeapLargePages {
public:
    // The game's reserve: its start-up uses well under half of it.
    static constexpr size_t kGameReserve = size_t(256) << 20;

    // Call first thing in main, before any thread starts. Reserves reserveBytes of heap (address
    // space only; pages come when touched). True when the reserved heap is marked for huge pages;
    // false with the C library's settings at their defaults.
    static bool Enable(size_t reserveBytes);

    // The C library's settings back at their defaults and free memory returned to the system.
    static void GiveBack();

    // True when the system offers transparent huge pages (not switched to "never").
    static bool Offered();
};
