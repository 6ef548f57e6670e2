// What the group scoring reads of the game around it: the running level's
// thresholds and cleared-board bonus, the combo settings of "config.ini", and
// the running level that is told the colour of every chain. The caller of the
// scoring hands them in; default-constructed, they are those of a fresh level
// of the default board with the defaults of "groups.ini" and "config.ini".
#pragma once

#include <cstdint>

class FScoringRules {
public:
    virtual ~FScoringRules() = default;

    // Told the colour of each removal that extended or broke a chain (not of
    // the first group of an attempt, nor of the one that clears the board).
    virtual void NoteRemovedColor(int32_t colour) { (void)colour; }

    int32_t bigGroup = 82;   // a larger group shows "BIG!"
    int32_t hugeGroup = 165; // a larger group shows "HUGE!"
    int32_t minScoreFx = 100; // a cleared board is worth five times this
    bool perfectsEnabled = true;
    // The level's drop of the multiplier on a broken chain; -0.00001 or less
    // (the level's default -1) takes configDropDawn instead.
    float levelDropDawn = -1.0f;
    float configDropDawn = 0.0f; // "xcombo_drop_dawn" of "config.ini"
    float configDecSpeed = 0.0f; // "xcombo_dec_speed": multiplier lost per second
};

