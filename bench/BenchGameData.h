// The build's copy of the game's data (build/game), beside the programs'
// folder, found from the running program wherever it is started from.
#pragma once

#include <filesystem>

inline std::filesystem::path BenchGameData()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "game";
}
