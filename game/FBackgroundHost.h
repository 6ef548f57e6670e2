// What a background asks of the game around it: beside the game mode and the
// animation switch of the settings (FGameHost), the level-won flag that
// reveals a level's layers and how far the current profile has come in the
// quest. The answers here are the stand-alone ones; Get hands out the
// application's unless a test or a tool has put its own host in place.
#pragma once

#include "game/FGameHost.h"

#include <cstdint>

class FBackgroundHost : public FGameHost {
public:
    // The host in use: the one installed, else the application's answers.
    static FBackgroundHost& Get();
    // Null puts the application's answers back.
    static void Install(FBackgroundHost* host);

    // The running level was won and its end animation has started.
    virtual bool IsLevelEnded() { return false; }
    // The current profile's quest level within its world; false without a profile.
    virtual bool GetQuestLevel(int32_t* level) { return (void)level, false; }
    // The quest's last level (world 8, level 9) has a task done.
    virtual bool IsQuestComplete() { return false; }
};
