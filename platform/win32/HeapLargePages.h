// The program's heap backed by large pages. A game start-up touches tens of
// megabytes of fresh memory (the GL driver's contexts and buffers, textures,
// decoded pictures); faulting it in 4 KiB at a time is a large share of the
// time to the first screen, above all on virtual machines. The heap is
// reserved in one piece marked for transparent huge pages, and blocks up to
// 32 MiB come from it rather than from mappings of their own, so freed memory
// is used again instead of being faulted in afresh. Where the system offers no
// huge pages the heap simply keeps small ones.
#pragma once

#include <cstddef>

class HeapLargePages {
public:
    // The game's reserve: a level uses well under half of it.
    static constexpr size_t kGameReserve = size_t(256) << 20;

    // Call first thing in main, before any thread starts. Reserves reserveBytes of heap (address
    // space only; pages come when touched). True when the reserved heap is marked for huge pages.
    static bool Enable(size_t reserveBytes);
};
