// Test hooks of the host layer. The game never calls these; tests use them to
// script the host.
#pragma once

// Makes marking the heap for huge pages fail (HeapLargePages::Enable), as on a kernel that refuses it.
void HostHook_SetHugePagesFail(bool fail);
