/*
 * Reads the puzzle catalogue from an INI file and answers lookups by world and level. Load takes
 * three image names from the "params" section, then sections "level0", "level1" and so on, up to
 * level_count of them, each giving a world, a level and an image name.
 */
#include "game/FArcadeList.h"

#include "engine/FIniFile.h"

#include <algorithm>
#include <string>

namespace {

const char* const kParams = "params";
// Far more puzzles than a list screen can page through; a larger count in a
// damaged file would only exhaust the memory.
constexpr int32_t kMaxEntries = 10000;

} // namespace

void FArcadeList::Load(const char* fileName)
{
    FIniFile ini;
    if (!ini.Load(fileName))
        return;
    closeImage = ini.GetString(kParams, "close_image", "");
    selectionImage = ini.GetString(kParams, "selection_image", "");
    focusImage = ini.GetString(kParams, "focus_image", "");

    // A negative or missing level_count reads no entries, and a key missing from a section reads
    // as 0 or an empty name.
    int32_t count = std::min(ini.GetInt(kParams, "level_count", 0), kMaxEntries);
    // The table is cleared only after the file has opened, so a failed Load keeps the previous
    // one.
    entries.clear();
    for (int32_t i = 0; i < count; ++i) {
        std::string section = "level" + std::to_string(i);
        FArcadeEntry entry;
        entry.world = ini.GetInt(section.c_str(), "world", 0);
        entry.level = ini.GetInt(section.c_str(), "level", 0);
        entry.image = ini.GetString(section.c_str(), "image", "");
        entries.push_back(entry);
    }
}

FArcadeEntry* FArcadeList::FindEntry(int32_t world, int32_t level)
{
    for (FArcadeEntry& entry : entries)
        if (entry.world == world && entry.level == level)
            return &entry;
    return nullptr;
}
