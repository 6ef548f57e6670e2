// What a background asks of the game around it: the animation switch, the
// level-won flag that reveals a level's layers, the game mode and how far the
// current profile has come in the quest. The application's answers are the
// default; a test or a tool puts its own host in place.
#pragma once

#include <cstdint>

class FBackgroundHost {
public:
    FBackgroundHost() = default;
    FBackgroundHost(const FBackgroundHost&) = delete;
    FBackgroundHost& operator=(const FBackgroundHost&) = delete;
    virtual ~FBackgroundHost() = default;

    // The host in use: the one installed, else the application's answers.
    static FBackgroundHost& Get();
    // Null puts the application's answers back.
    static void Install(FBackgroundHost* host);

    // "anim_on": backgrounds move.
    virtual bool IsAnimOn();
    // The running level was won and its end animation has started.
    virtual bool IsLevelEnded();
    // 0 none, 1 quest, 2 arcade, 3 puzzle, 4 zen.
    virtual int32_t GetGameMode();
    // The current profile's quest level within its world; false without a profile.
    virtual bool GetQuestLevel(int32_t* level);
    // The quest's last level (world 8, level 9) has a task done.
    virtual bool IsQuestComplete();
};
