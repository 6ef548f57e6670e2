// What the game, and the benchmarks that run it as the game does, do first
// thing in main, before any thread starts: the start-up's heap
// (HeapLargePages) and the processors the process was given (HostProcessors).
#pragma once

class HostStartup {
public:
    static void Begin();
};
