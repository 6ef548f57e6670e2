// What the running level asks of the application around it: the game mode,
// the current profile's position, total score and hint flags, the settings of
// "config.ini", the pause, the danger notice and the dialogs of the hints.
// The application installs its host once; without one the
// level runs on its own (tests, tools): no game mode and no profile, the
// settings at their "config.ini" defaults, nothing paused and nothing shown.
// Main thread only.
#pragma once

#include <cstdint>

class FLevelHost {
public:
    FLevelHost() = default;
    FLevelHost(const FLevelHost&) = delete;
    FLevelHost& operator=(const FLevelHost&) = delete;
    // Uninstalls this host if it is the installed one.
    virtual ~FLevelHost();

    // Serves every level until it is destroyed or another is installed.
    void Install();
    // The installed host, or the stand-alone defaults.
    static FLevelHost& Get();

    // 0 none, 1 quest, 2 arcade, 3 puzzle, 4 zen.
    virtual int32_t GetGameMode() { return 0; }
    // The current profile's quest world and level; false without a profile.
    virtual bool GetProfilePosition(int32_t* world, int32_t* level)
    {
        (void)world;
        (void)level;
        return false;
    }
    // The score summed over the current profile's attempts; 0 without one.
    virtual int32_t GetProfileTotalScore() { return 0; }
    // A hint flag of the current profile: not 0 while its hint is still to
    // be shown. 0 without a profile.
    virtual int32_t GetProfileFlag(int32_t index) { return (void)index, 0; }
    virtual void SetProfileFlag(int32_t index, int32_t value) { (void)index, (void)value; }
    virtual void SaveProfile() {}

    // "misses_per_line", "lines_per_misses", "disable_misses", "right_hint",
    // "click_fall", "smooth_on", "brevant_modif", "xcombo_drop_dawn",
    // "xcombo_dec_speed".
    virtual int32_t GetMissesPerLine() { return 3; }
    virtual int32_t GetLinesPerMisses() { return 1; }
    virtual bool IsMissesDisabled() { return false; }
    virtual int32_t GetRightHint() { return 2; }
    virtual bool IsClickFallOn() { return true; }
    virtual bool IsSmoothOn() { return true; }
    virtual float GetBrevantModif() { return 1.0f; }
    virtual float GetXComboDropDown() { return 0.0f; }
    virtual float GetXComboDecSpeed() { return 0.0f; }

    // The whole game is paused (a dialog over the level); PauseGame pauses it.
    virtual bool IsGamePaused() { return false; }
    virtual void PauseGame() {}
    // Seconds of the danger notice, -1 when idle.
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
    // The game's drawn time in seconds.
    virtual float GetDrawnTime() { return 0.0f; }
    // Frame statistics: cubes drawn, particle cubes drawn opaque and translucent.
    virtual void CountDrawnCubes(int32_t n) { (void)n; }
    virtual void CountParticleCubes(int32_t opaque, int32_t translucent) { (void)opaque, (void)translucent; }
};
