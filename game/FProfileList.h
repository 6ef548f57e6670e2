// The file "profiles" in the save folder: the paths of the player profiles
// in list order and which of them is current. The application reads it at
// start and writes it whenever the list or the current profile changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FProfileList {
public:
    // Paths are at most this long with their terminating zero.
    static constexpr int32_t kMaxPathBytes = 260;

    // false when the file cannot be opened. A damaged file is read up to the
    // first length the limits or the rest of the file cannot hold; a current
    // index that was not read is -1. whole (when given) tells whether the
    // file was read through to its current index.
    static bool Read(const char* file, std::vector<std::string>* paths, int32_t* current, bool* whole = nullptr);
    // Written beside the old file and renamed over it; false on failure.
    static bool Write(const char* file, const std::vector<std::string>& paths, int32_t current);
};
