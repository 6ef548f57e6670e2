#include "HostStartup.h"

#include "HeapLargePages.h"
#include "HostProcessors.h"

void HostStartup::Begin()
{
    // Before much is allocated: the start-up's memory then comes in large pages.
    HeapLargePages::Enable(HeapLargePages::kGameReserve);
    HostProcessors::NoteAtStart();
}
