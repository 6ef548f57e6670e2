// A fixed pool of small spinning cubes that a board throws off: debris that
// falls under gravity when cubes are removed, and the cubes that fly off in a
// straight line when a level is won. The board owns two pools, launches into
// them, steps them once per drawn frame and draws them (FModel::DrawParticles).
// Removal swaps the dead particle with the last one, so order is not kept.
#pragma once

#include "core/CKEMCore.h"

#include <cstdint>

class FCubeParticles {
public:
    static constexpr int32_t kMaxParticles = 500;

    struct Particle {
        CKEMVector3 position;
        CKEMVector3 velocity;
        CKEMVector3 angles;  // radians
        CKEMVector3 spin;    // radians per second
        int32_t colour;      // 0..5
        int32_t opaque;      // else fades from half transparent
        float life;          // seconds left
        float maxLife;
        float straightTime;  // negative: ballistic flight
    };

    FCubeParticles();

    // Launch settings back to their defaults; no particles.
    void Init();
    // Upward with a random sideways part, turned by launchRotation. Ignored when the pool is full.
    void Spawn(const CKEMVector3& position, int32_t colour, int32_t opaque);
    // Fast along direction (jittered) for a short straight stretch, then ballistic. Ignored when full.
    void SpawnDirected(const CKEMVector3& position, const CKEMVector3& direction, int32_t colour, int32_t opaque);
    // Ages every particle by dt and moves it with the pool's time scale.
    void StepWithGravity(float dt);
    void StepStraight(float dt);
    void SetSpeedFactor(float factor) { speedFactor = factor; }

    int32_t count;
    Particle particles[kMaxParticles];
    float launchUpMin, launchUpMax;
    CKEMVector3 spinMin, spinMax;
    float gravity;
    float speedFactor;  // may be negative: the motion runs backwards
    float jitter;
    float launchSign;   // multiplies the upward part of a directed launch
    CKEMMatrix44 launchRotation;

private:
    // A free slot with the common launch values filled in, or null when full.
    Particle* Launch(const CKEMVector3& position, int32_t colour, int32_t opaque);
    // Ages the pool; a dead particle is replaced by the last one, which is then
    // stepped in the same pass. move is applied to each living particle.
    template <class Move>
    void Step(float dt, Move move);
};
