// What the screens hand each other through the application, with the level
// and the backgrounds where they share it: the last score, the danger notice
// and its highlight, the in-game hints, the options guard, the music volume a
// summary lowers, the leave-game flag, the map's scroll step for the fade to
// the cube, the background tint and the level-won flag.
#pragma once

#include <cstdint>

struct FScreenShared {
    // The score of the last level destroyed; the arcade and puzzle screens show it.
    int32_t lastScore = 0;
    // Seconds of the danger notice, -1 when idle; timed rows and the player's rows wait while it is positive.
    float dangerCountdown = -1.0f;
    // The second danger hint points at the board (the danger arrow is drawn).
    int32_t boardHighlight = 0;
    // The code (profile flag) of the last in-game hint shown.
    int32_t lastHint = 0;
    // The in-game help dialog has been shown.
    int32_t helpShown = 0;
    // Set when the in-game options open, cleared by the options screen and
    // at the end of every loaded frame: one click opens them once.
    int32_t optionsGuard = 0;
    // The player left a finished quest level from its summary: the in-game dialog closes.
    uint8_t leaveGame = 0;
    // The music volume kept while a summary lowers the music.
    float savedMusicVolume = 0.5f;
    // The quest summary lowered the music from savedMusicVolume; "summary_end" gives it back once.
    uint8_t musicLowered = 0;
    // The world map's scroll step of this frame in whole pixels; the fade to the cube follows it.
    struct {
        int32_t x = 0, y = 0;
    } mapScrollStep;
    // Multiplied into background textures.
    float backgroundTint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The running level's end animation has started (the backgrounds reveal their layers).
    int32_t levelEnded = 0;
};
