// What the end-to-end tests read from the test application: the lines it
// appends to "events.txt" in its working directory.
#pragma once

#include "tests/support/ProgramRunner.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace testsupport {

inline std::string DialogTestAppExe() { return BuiltProgram("DialogTestApp"); }

inline std::string Events(const ScratchDir& dir)
{
    std::ifstream f(dir.Work() / "events.txt");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Waits up to `seconds` for a line (or consecutive lines) of events.txt; false when it never came.
inline bool WaitForEvent(const ScratchDir& dir, const std::string& line, int seconds = 20)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (Events(dir).find(line + "\n") != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace testsupport
