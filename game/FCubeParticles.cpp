/*
 * Runs a fixed particle pool. Launch fills the next slot with a two-second life, and Spawn and
 * SpawnDirected add velocity and spin. Each step ages every particle by the raw dt, drops dead
 * ones by swapping in the last, and moves the rest by dt times speedFactor.
 */
#include "game/FCubeParticles.h"

#include "game/FRandom.h"

namespace {

constexpr float kLife = 2.0f;
constexpr float kLaunchSpeed = 180.0f;
constexpr float kDirectedSpeed = 400.0f;
constexpr float kStraightTime = 0.13f;
constexpr float kSpeedAfterStraight = 100.0f;

// A fresh random number in 0..1.
float Share() { return static_cast<float>(FRand()) / static_cast<float>(FRAND_MAX); }

} // namespace

FCubeParticles::FCubeParticles() { Init(); }

void FCubeParticles::Init()
{
    count = 0;
    launchUpMin = 3.0f;
    launchUpMax = 4.0f;
    spinMin = CKEMVector3(0.0f, 0.0f, 0.0f);
    spinMax = CKEMVector3(3.0f, 3.0f, 3.0f);
    gravity = 200.0f;
    speedFactor = 1.0f;
    jitter = 0.05f;
    launchSign = 1.0f;
    launchRotation = CKEMMatrix44::one;
}

FCubeParticles::Particle* FCubeParticles::Launch(const CKEMVector3& position, int32_t colour, int32_t opaque)
{
    if (count >= kMaxParticles)
        return nullptr;
    Particle& p = particles[count++];
    p.position = position;
    p.angles = CKEMVector3(0.0f, 0.0f, 0.0f);
    p.colour = colour;
    p.opaque = opaque;
    p.life = p.maxLife = kLife;
    return &p;
}

void FCubeParticles::Spawn(const CKEMVector3& position, int32_t colour, int32_t opaque)
{
    Particle* p = Launch(position, colour, opaque);
    if (!p)
        return;
    // Draw order is x, y, z of the velocity, then the spin.
    const float x = 2.0f * Share() - 1.0f;
    // With y at least 3 against sideways parts of at most 1, the default launch stays within about
    // 25 degrees of straight up before launchRotation turns it.
    const float y = launchUpMin + Share() * (launchUpMax - launchUpMin);
    const float z = 2.0f * Share() - 1.0f;
    p->velocity = CKEMVector3(x, y, z);
    p->velocity.Normalize();
    p->velocity *= kLaunchSpeed;
    p->velocity.TransformNormal(launchRotation);
    for (int axis = 0; axis < 3; ++axis)
        p->spin[axis] = spinMin[axis] + Share() * (spinMax[axis] - spinMin[axis]);
    // Negative from the start, so the gravity step treats the particle as ballistic at once.
    p->straightTime = -1.0f;
}

void FCubeParticles::SpawnDirected(const CKEMVector3& position, const CKEMVector3& direction, int32_t colour,
                                   int32_t opaque)
{
    Particle* p = Launch(position, colour, opaque);
    if (!p)
        return;
    const float x = (2.0f * Share() - 1.0f) * jitter;
    // The upward jitter is never negative, so directed launches lean up before launchSign may flip
    // the vertical part.
    const float y = 2.0f * Share() * jitter;
    const float z = (2.0f * Share() - 1.0f) * jitter;
    p->velocity = direction + CKEMVector3(x, y, z);
    p->velocity.Normalize();
    p->velocity.y *= launchSign;
    p->velocity *= kDirectedSpeed;
    for (int axis = 0; axis < 3; ++axis)
        p->spin[axis] = spinMin[axis] + Share() * (spinMax[axis] - spinMin[axis]);
    // At speed factor 1 the particle flies about 52 units straight at 400 before it slows.
    p->straightTime = kStraightTime;
}

template <class Move>
void FCubeParticles::Step(float dt, Move move)
{
    int32_t i = 0;
    while (i < count) {
        Particle& p = particles[i];
        // Life counts down by unscaled dt, so particles still age when speedFactor is negative.
        p.life -= dt;
        if (p.life <= 0.0f) {
            p = particles[--count];
            continue;
        }
        move(p);
        ++i;
    }
}

void FCubeParticles::StepWithGravity(float dt)
{
    const float s = speedFactor;
    Step(dt, [&](Particle& p) {
        if (p.straightTime < 0.0f) {
            p.velocity.y -= gravity * s * dt;
        } else {
            p.straightTime -= dt;
            // When the straight stretch runs out, the speed drops to 100 along the current
            // heading, and no gravity is applied on that step.
            if (p.straightTime < 0.0f) {
                p.velocity.Normalize();
                p.velocity *= kSpeedAfterStraight;
            }
        }
        // Velocity is updated before position, so the new velocity moves the particle this step.
        p.position += p.velocity * (s * dt);
        p.angles += p.spin * (s * dt);
    });
}

void FCubeParticles::StepStraight(float dt)
{
    // No gravity and no straight stretch, so each particle keeps its launch velocity and spin.
    const float s = speedFactor;
    Step(dt, [&](Particle& p) {
        p.position += p.velocity * (s * dt);
        p.angles += p.spin * (s * dt);
    });
}
