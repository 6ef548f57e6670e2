// What the running level asks of the application around it: beside the game
// mode and the settings of "config.ini" (FGameHost), the current profile's
// position, total score and hint flags, the pause, the danger notice, the
// dialogs of the hints and the frame counters of the board's drawing.
//
// The application hands its host to each level it creates. A level created
// without one, or a board without a level (tests, tools, previews), gets the
// stand-alone answers below: no game mode and no profile, the settings at
// their "config.ini" defaults, nothing paused and nothing shown.
#pragma once

#include "game/FGameHost.h"

#include <cstdint>

class FLevelHost : public FGameHost {
public:
    // The stand-alone answers.
    static FLevelHost& StandAlone();

    // The current profile's quest world and level; false without a profile.
    virtual bool GetProfilePosition(int32_t* world, int32_t* level)
    {
        (void)world;
        (void)level;
        return false;
    }
    // The current profile's quest world; 0 without a profile.
    int32_t GetCurrentWorld();
    // The score summed over the current profile's attempts; 0 without one.
    virtual int32_t GetProfileTotalScore() { return 0; }
    // A hint flag of the current profile: not 0 while its hint is still to
    // be shown. 0 without a profile.
    virtual int32_t GetProfileFlag(int32_t index) { return (void)index, 0; }
    virtual void SetProfileFlag(int32_t index, int32_t value) { (void)index, (void)value; }
    virtual void SaveProfile() {}

    // The whole game is paused (a dialog over the level); PauseGame pauses it.
    virtual bool IsGamePaused() { return false; }
    virtual void PauseGame() {}
    // Seconds of the danger notice, -1 when idle; timed rows and the player's
    // rows wait while it is positive.
    virtual float GetDangerCountdown() { return -1.0f; }
    // The end animation of a won level has started (the backgrounds react).
    virtual void SetLevelEnded(int32_t ended) { (void)ended; }
    // The code of the last in-game hint shown.
    virtual void SetLastHint(int32_t hint) { (void)hint; }
    // Opens a dialog file over the game: no owner, with its transition.
    virtual void ShowDialog(const char* file) { (void)file; }

    // ---- The board's drawing ----
    // The danger hint points at the board (the danger arrow is drawn).
    virtual bool IsBoardHighlighted() { return false; }
    // The danger arrow's heights for the current quest world and level ("arrow_pos.ini").
    virtual void GetArrowHeights(int32_t* a1, int32_t* a2) { *a1 = *a2 = 200; }
    // The game's drawn time in seconds: the arrow bobs with it.
    virtual float GetDrawnTime() { return 0.0f; }
    // Frame statistics: cubes drawn, particle cubes drawn opaque and translucent.
    virtual void CountDrawnCubes(int32_t n) { (void)n; }
    virtual void CountParticleCubes(int32_t opaque, int32_t translucent) { (void)opaque, (void)translucent; }
    // The developer line of the cheats build: frames per second and the cubes counted this frame.
    virtual int32_t GetFPS() { return 0; }
    virtual void GetCubeCounts(int32_t* total, int32_t* drawn) { *total = *drawn = 0; }
};
