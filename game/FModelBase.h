// The board as the rest of the game sees it. The running level holds one and
// does everything to its board through these operations: the fixed steps,
// the per-frame input pass, drawing, rotation, growth, panic, the end burst
// and the queries that decide danger, loss and the panic offer. One board is
// an FModel; several boards of one level act as one through FModelContainer.
#pragma once

#include "core/CKEMCore.h"

#include <cstdint>

class FLevel;
class FLevelHost;
class FModelParams;

class FModelBase {
public:
    FModelBase() = default;
    FModelBase(const FModelBase&) = delete;
    FModelBase& operator=(const FModelBase&) = delete;
    virtual ~FModelBase() = default;

    // Once, before anything else; neither argument is owned.
    virtual void Init(FModelParams* params, FLevel* level) = 0;
    // One fixed step (1/30 s): start fill, growth, settling, rotation, refill.
    virtual void Update(float dt) = 0;
    // Once per drawn frame, before the fixed steps: hover, picking, removal.
    virtual void HandleInput(float dt) = 0;
    // Once per drawn frame; blend is the fraction between the last two steps.
    virtual void Render(float dt, float blend) = 0;
    virtual void RenderDebris(float dt, float blend) = 0;
    // The smallest group a click removes.
    virtual void SetMinMatch(int32_t minMatch) = 0;
    // Turns continuously: input is seconds of turning, the sign the direction.
    virtual void Rotate(float input) = 0;
    // Quarter turns; a request during another turn is ignored.
    virtual void StartRotateLeft() = 0;
    virtual void StartRotateRight() = 0;
    virtual void SetFadeFactor(float fade) = 0;
    // Added to the board's centre before rotation.
    virtual CKEMVector3* GetOffset() = 0;
    virtual void SetOffset(const CKEMVector3& offset) = 0;
    // Where the level places the board, after rotation.
    virtual void SetPosition(const CKEMVector3& position) = 0;
    virtual float GetRenderMetric() = 0;
    // Removes that share of the cubes at random.
    virtual void Panic(float fraction) = 0;
    // One more row: at once when now is not 0, else at the next step.
    virtual void Grow(int32_t now) = 0;
    // The starting rows are spread over this many seconds.
    virtual void SetStartFillTime(float seconds) = 0;
    // End of the level: every cube leaves the board.
    virtual void BurstAllCubes() = 0;
    virtual bool HasCubes() = 0;
    virtual int32_t GetModelCount() = 0;
    // Lost (a growing board reached its top) or solved (a fixed board emptied).
    virtual bool IsOver() = 0;
    virtual bool IsDanger() = 0;
    virtual bool CanPanic() = 0;
    virtual void SetPaused(int32_t paused) = 0;
    virtual int32_t IsPaused() = 0;
    // Restarts the growth timer.
    virtual void ResetUpdate() = 0;
    // Cubes fall, slide or bounce.
    virtual int32_t IsFalling() = 0;
    // No panic is offered for this many seconds.
    virtual void SetPanicTime(float seconds) = 0;

    FLevel* GetLevel() const { return level; }
    // The mouse ray hit a cube in the last input pass.
    int32_t IsCursorOnCube() const { return cursorOnCube; }
    // The last click hit no cube and the interface did not take it.
    int32_t IsClickMissed() const { return missedClick; }

protected:
    // The application's answers: the level's host, or the stand-alone ones
    // for a board without a level.
    FLevelHost& Host() const;

    FLevel* level = nullptr; // not owned; null for a board alone
    int32_t cursorOnCube = 0;
    int32_t missedClick = 0;
};
