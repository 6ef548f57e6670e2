// The game's settings: the keys of "config.ini" (section "params"), read at
// start and the switches written back at once when they change. Every field
// holds its default until a file is read, so the game runs whether or not
// there is one. A new key is its field here and its line in the key table of
// FGameSettings.cpp; whatever reads a setting reads it from this record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FGameSettings {
    static constexpr const char* kFile = "config.ini";

    // ---- Switches, written back when they change ----
    int32_t fullScreen = 0;
    // Written but never read: sound and music start on with every run.
    int32_t soundOn = 1, musicOn = 1;
    // Automatic board rotation may turn smoothly.
    int32_t smoothOn = 1;
    // Backgrounds and dialogs move.
    int32_t animOn = 1;

    // ---- Play ----
    // The combo multiplier's fall per second, and its drop on a broken chain.
    float xcomboDecSpeed = 0.0f, xcomboDropDown = 0.0f;
    // How much the growth speed quickens the debris.
    float brevantModif = 1.0f;
    // The time factor of zen levels.
    float zenModif = 10.0f;
    // Every missesPerLine misses grow linesPerMisses rows (kept to the tallest board), unless disabled.
    int32_t missesPerLine = 3, linesPerMisses = 1, disableMisses = 0;
    // Clicks count while cubes settle.
    int32_t clickFall = 1;
    // The quest level whose start shows the right-button hint.
    int32_t rightHint = 2;

    // ---- Map and summaries ----
    int32_t showPedestals = 1, playLast = 0;
    // A click skips a finished quest summary after its first second.
    int32_t skipSummary = 1;

    // ---- Start-up and developer ----
    int32_t onlyBig = 0;
    // Open "gamelog.log".
    int32_t logging = 0;
    // The volumes of new profiles and of play without a profile.
    float defSound = 0.7f, defMusic = 0.5f;

    // Reads every key of the table that the file gives; a missing key keeps
    // its field. False, and nothing changed, when the file does not load. A
    // value kept within bounds adds its line for the log to logLines.
    bool Load(const char* path, std::vector<std::string>* logLines);
    // Sets a switch and writes it back (WriteSwitch).
    void Switch(int32_t FGameSettings::*field, int32_t on, const char* path = kFile);
    // Writes a switch's key as "true" or "false" into the file, keeping every
    // other key; a file that does not load is left alone, never created.
    // Fields that are no switch write nothing.
    static void WriteSwitch(int32_t FGameSettings::*field, int32_t on, const char* path = kFile);

    bool operator==(const FGameSettings&) const = default;
};
