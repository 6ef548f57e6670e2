// The catalogue of puzzle levels read from "arcade.ini": which quest levels
// (world, level) can be played as puzzles, the picture of each, and the three
// frame images of the puzzle list screen. Read once at start-up and kept by
// the application; level control asks it whether a level unlocks a puzzle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FArcadeEntry {
    int32_t world = 0;
    int32_t level = 0;
    std::string image; // texture name of the level's picture
};

class FArcadeList {
public:
    // Reads the table; an unreadable file changes nothing.
    void Load(const char* fileName);

    const char* GetCloseImage() const { return closeImage.c_str(); }
    const char* GetSelectionImage() const { return selectionImage.c_str(); }
    const char* GetFocusImage() const { return focusImage.c_str(); }

    // The first entry in file order for (world, level), null when none.
    FArcadeEntry* FindEntry(int32_t world, int32_t level);
    // In file order, for the puzzle list screen.
    const std::vector<FArcadeEntry>& GetEntries() const { return entries; }

private:
    std::vector<FArcadeEntry> entries;
    std::string closeImage;
    std::string selectionImage;
    std::string focusImage;
};
