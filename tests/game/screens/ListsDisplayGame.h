// The application as the player sees it, for the lists' display tests: a
// Brevant with its window, render and input plug-ins and the interface's
// default looks (the engine's start-up, without the logos and the preload),
// the bundled data copied into a scratch working folder, profiles in scratch
// space, a frozen clock stepped one drawn frame at a time, and the frame read
// back after every step. Needs an X display (suites named ...Display).
#pragma once

#include "core/ScratchFolder.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIControl.h"
#include "game/Brevant.h"

#include <cstdint>
#include <string>
#include <vector>

// Set up before the application exists: the working folder, the save folder and the clock.
struct ListsDisplayFolder {
    ListsDisplayFolder();
    ~ListsDisplayFolder();
    ScratchFolder folder;
    std::string previousDataHome;
};

class ListsDisplayGame : private ListsDisplayFolder, public Brevant {
public:
    ListsDisplayGame();
    ~ListsDisplayGame() override;

    void Render(float dt, float alpha) override;

    // Advances the clock and runs one pass of the main loop.
    void Step(float seconds);
    void Steps(int32_t n, float seconds);
    // Opens the file's dialog as the only one and lets it settle.
    CKEMUIDialog* Open(const char* file);
    // Input as the input device reports it.
    void MoveTo(float x, float y);
    void Click(float x, float y);

    // The last frame, 0xAARRGGBB, top row first; 0xDEADBEEF outside.
    uint32_t Pixel(int x, int y) const;
    // The sum of the three channels.
    int Brightness(int x, int y) const;
    // Writes the last frame as build/screenshots/<name>.png.
    void Screenshot(const char* name) const;

private:
    void Input(int32_t device, int32_t action, int32_t code, float x, float y);

    std::vector<uint32_t> pixels;
    int width_ = 0, height_ = 0;
};
