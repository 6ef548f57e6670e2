// What the running level asks of the application around it: the game mode,
// the current profile's position, total score and hint flags, the settings of
// "config.ini", the pause, the danger notice, the dialogs of the hints and the
// frame counters of the board's drawing. Every setting is declared and
// defaulted here, once; the level answers its boards from it.
//
// The application hands its host to each level it creates. A level created
// without one, or a board without a level (tests, tools, previews), gets the
// stand-alone answers below: no game mode and no profile, the settings at
// their "config.ini" defaults, nothing paused and nothing shown.
#pragma once

#include <cstdint>

class FLevelHost {
public:
    FLevelHost() = default;
    FLevelHost(const FLevelHost&) = delete;
    FLevelHost& operator=(const FLevelHost&) = delete;
    virtual ~FLevelHost() = default;

    // The stand-alone answers.
    static FLevelHost& StandAlone();

    // 0 none, 1 quest, 2 arcade, 3 puzzle, 4 zen.
    virtual int32_t GetGameMode() { return 0; }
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

    // ---- "config.ini" ----
    // "misses_per_line", "lines_per_misses", "disable_misses", "right_hint".
    virtual int32_t GetMissesPerLine() { return 3; }
    virtual int32_t GetLinesPerMisses() { return 1; }
    virtual bool IsMissesDisabled() { return false; }
    virtual int32_t GetRightHint() { return 2; }
    // "click_fall": clicks count while cubes settle.
    virtual bool IsClickFallOn() { return true; }
    // "smooth_on": automatic rotation may turn smoothly.
    virtual bool IsSmoothOn() { return true; }
    // "brevant_modif": how much the growth speed quickens the debris.
    virtual float GetBrevantModif() { return 1.0f; }
    // "xcombo_drop_dawn", "xcombo_dec_speed": the combo multiplier's drop on
    // a broken chain and its fall per second.
    virtual float GetXComboDropDown() { return 0.0f; }
    virtual float GetXComboDecSpeed() { return 0.0f; }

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
