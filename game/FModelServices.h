// What a board needs from the game around it: the running level's speed
// factors, flags, clock, floating texts and score sparks; the attempt's
// statistics; the application's settings; and the debris and flying cubes
// that the board's drawing shows.
//
// The running level installs its services while it runs, so that every board
// and board strategy reaches the same ones. Without any installed, a board
// runs on its own (tests, tools): every factor is 1, no click is taken by an
// interface, the settings have their "config.ini" defaults, nothing is counted
// and nothing is shown. Main thread only.
#pragma once

#include "core/CKEMCore.h"

#include <cstdint>
#include <string>

class FModelBase;

class FModelServices {
public:
    FModelServices() = default;
    FModelServices(const FModelServices&) = delete;
    FModelServices& operator=(const FModelServices&) = delete;
    // Uninstalls these services if they are the installed ones.
    virtual ~FModelServices();

    // These serve every board until they are destroyed or others are installed.
    void Install();
    // The installed services, or the stand-alone defaults.
    static FModelServices& Get();

    // ---- The running level ----
    // Multiplies the growth speed.
    virtual float GetGrowthFactor() { return 1.0f; }
    // Multiplies every settling acceleration.
    virtual float GetFallSpeedFactor() { return 1.0f; }
    // Multiplies the automatic rotation.
    virtual float GetAutoRotationFactor() { return 1.0f; }
    // The attempt was won (the end burst sends the cubes flying).
    virtual bool IsWon() { return false; }
    // The in-game interface took this frame's click: a miss is not counted.
    virtual bool IsClickTaken() { return false; }
    // Play time and the level's time limit, in seconds (0: no limit).
    virtual float GetElapsed() { return 0.0f; }
    virtual float GetTimeLimit() { return 0.0f; }
    virtual void AddFloatingText(const char*, float, float) {}
    // A score spark at the screen position with the points and the combo text.
    virtual void EmitScoreSpark(float, float, const char*, const char*) {}

    // ---- The attempt's statistics ----
    // Scores one removed group; text receives "BIG!", "HUGE!" or "CLEARED!".
    virtual int32_t AddGroup(FModelBase*, int32_t, int32_t, std::string*) { return 0; }
    virtual const char* GetComboText() { return ""; }
    virtual void AddMisses(int32_t) {}
    virtual void AddLines(int32_t) {}
    virtual void AddScore(int32_t) {}

    // ---- The application ----
    // "click_fall": clicks count while cubes settle.
    virtual bool IsClickFallOn() { return true; }
    // "smooth_on": automatic rotation may turn smoothly.
    virtual bool IsSmoothOn() { return true; }
    // "brevant_modif": how much the growth speed quickens the debris.
    virtual float GetBrevantModif() { return 1.0f; }
    // Seconds of the danger notice; timed rows wait while it is positive.
    virtual float GetDangerCountdown() { return -1.0f; }
    // 0 none, 1 quest, 2 arcade, 3 puzzle, 4 zen; and the profile's quest world.
    virtual int32_t GetGameMode() { return 0; }
    virtual int32_t GetCurrentWorld() { return 0; }

    // ---- The board's particles (positions and directions in world space) ----
    virtual void LaunchDebris(FModelBase*, const CKEMVector3&, int32_t) {}
    virtual void LaunchDirectedDebris(FModelBase*, const CKEMVector3&, const CKEMVector3&, int32_t) {}
    virtual void LaunchFlyingCube(FModelBase*, const CKEMVector3&, const CKEMVector3&, int32_t) {}
    virtual void SetDebrisSpeedFactor(FModelBase*, float) {}
};

// Plays an effect by name through the sound manager; nothing without one.
void PlayBoardSound(const char* name);
