// Process-wide state a test can leave behind (caches, the devices' globals, the
// frozen clock, the working directory, the data folder): each layer's test
// support registers how to clear its part, and the listener TestMain.cpp adds
// once per test program runs every reset after each test, after its fixture
// is gone. Fixtures set up what they need and leave the clearing to it.
#pragma once

namespace testsupport {

using ProcessReset = void (*)();

// A static of this type registers a reset for the whole program.
struct RegisterProcessReset {
    explicit RegisterProcessReset(ProcessReset reset);
};

} // namespace testsupport
