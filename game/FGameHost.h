// What every host of the game's objects answers, the level's and the
// backgrounds' alike: the game mode and the settings of "config.ini". The
// answers here are the stand-alone ones (no mode, every setting at its
// default); the application's hosts answer with its own.
#pragma once

#include "game/FGameSettings.h"

#include <cstdint>

class FGameHost {
public:
    FGameHost() = default;
    FGameHost(const FGameHost&) = delete;
    FGameHost& operator=(const FGameHost&) = delete;
    virtual ~FGameHost() = default;

    // 0 none, 1 quest, 2 arcade, 3 puzzle, 4 zen.
    virtual int32_t GetGameMode() { return 0; }
    virtual const FGameSettings& GetGameSettings()
    {
        static const FGameSettings defaults;
        return defaults;
    }
};
