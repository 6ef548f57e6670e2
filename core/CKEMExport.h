// Marks what the core library exports. The library is built with hidden
// visibility, so only what carries this mark is reachable from the program
// and the plug-ins, as with a Windows DLL's export table.
#pragma once

#define CKEM_API __attribute__((visibility("default")))
