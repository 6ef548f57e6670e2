// The GL driver's libraries, loaded on a helper thread while the display
// connection starts (in line when no thread starts). A software driver brings a compiler library whose loading
// and relocation is the longest step before the first window exists; the first
// GL window then finds it loaded. Nothing here decides which driver runs: the
// GL library picks the same one later, and a library not found is simply left
// to it.
#pragma once

#include <string>
#include <vector>

class GlDriverPreload {
public:
    // Starts the loading once per process; later calls do nothing.
    static void Start();

    // Waits until the loading started by Start has ended (at once when none was started): before
    // the first GL window, whose driver the loading may be binding still.
    static void Wait();

    // The files a driver loader would try for "swrast" (the one file of every gallium driver):
    // each folder of driversPath (colon-separated, as the GL library reads it) when given,
    // else the "dri" folder beside the GL vendor library's folder.
    static std::vector<std::string> DriverCandidates(const char* driversPath, const std::string& vendorFolder);
};
