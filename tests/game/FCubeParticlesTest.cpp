// The particle pools on their own: launches, the cap of 500, gravity, the
// straight stretch of a directed launch, the time scale and swap-with-last removal.
#include "game/FCubeParticles.h"

#include "game/FRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const CKEMVector3 kOrigin(0.0f, 0.0f, 0.0f);

// Magnitude of the particle's velocity.
float Speed(const FCubeParticles::Particle& p) { return p.velocity.Length(); }

// The pool is large: keep it off the stack.
std::unique_ptr<FCubeParticles> Pool()
{
    // The seed is set before building, so every test sees the same launch jitter.
    FSeedRand(5);
    return std::make_unique<FCubeParticles>();
}

// The third Spawn argument is 0 throughout this test.
TEST(FCubeParticles, APlainLaunchGoesUpAt180AndLivesTwoSeconds)
{
    auto pool = Pool();
    for (int i = 0; i < 20; ++i)
        pool->Spawn(CKEMVector3(1, 2, 3), i % 6, 0);
    ASSERT_EQ(pool->count, 20);
    for (int i = 0; i < 20; ++i) {
        const auto& p = pool->particles[i];
        EXPECT_NEAR(Speed(p), 180.0f, 1e-3f);
        // Up part 3..4 against sideways parts of at most 1 each.
        EXPECT_GT(p.velocity.y / Speed(p), 0.9f);
        EXPECT_EQ(p.position, CKEMVector3(1, 2, 3));
        EXPECT_EQ(p.life, 2.0f);
        EXPECT_EQ(p.maxLife, 2.0f);
        // A negative straightTime marks a plain launch with no straight stretch.
        EXPECT_LT(p.straightTime, 0.0f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(p.spin[axis], 0.0f);
            EXPECT_LE(p.spin[axis], 3.0f);
        }
        EXPECT_EQ(p.colour, i % 6);
    }
}

TEST(FCubeParticles, TheLaunchRotationTurnsPlainLaunches)
{
    auto pool = Pool();
    pool->launchRotation.RotationX(3.14159265f);  // an upside-down board
    pool->Spawn(kOrigin, 0, 0);
    // A half turn about x points the launch down. At least 0.905 of the speed of 180 gives about
    // -163, below -160.
    EXPECT_LT(pool->particles[0].velocity.y, -160.0f);
}

TEST(FCubeParticles, The501stLaunchIsIgnored)
{
    auto pool = Pool();
    for (int i = 0; i < 500; ++i)
        pool->Spawn(kOrigin, 1, 0);
    // Past 500, both a plain and a directed launch are dropped, and the 500 earlier particles keep
    // their colour.
    pool->Spawn(CKEMVector3(9, 9, 9), 2, 1);
    pool->SpawnDirected(CKEMVector3(9, 9, 9), CKEMVector3(1, 0, 0), 2, 1);
    EXPECT_EQ(pool->count, 500);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(pool->particles[i].colour, 1);
}

TEST(FCubeParticles, DebrisFallsUnderGravityAndVanishes)
{
    auto pool = Pool();
    pool->Spawn(kOrigin, 0, 0);
    const CKEMVector3 v0 = pool->particles[0].velocity;
    const float dt = 0.1f;
    pool->StepWithGravity(dt);
    const auto& p = pool->particles[0];
    // Gravity is taken off the velocity first and the position then moves by the new velocity.
    // That is why position.y equals the updated velocity.y times dt.
    EXPECT_NEAR(p.velocity.y, v0.y - 200.0f * dt, 1e-3f);
    EXPECT_NEAR(p.position.y, p.velocity.y * dt, 1e-3f);
    EXPECT_NEAR(p.position.x, v0.x * dt, 1e-3f);
    EXPECT_NEAR(p.angles.x, p.spin.x * dt, 1e-5f);

    float highest = p.position.y;
    // Life counts down by dt, so 1.9 s keeps the particle and two more steps, past 2 s, remove it.
    // The extra step leaves room for float rounding in the summed steps.
    for (int i = 0; i < 18; ++i) {  // 1.9 s in all
        pool->StepWithGravity(dt);
        highest = std::max(highest, pool->particles[0].position.y);
    }
    EXPECT_EQ(pool->count, 1) << "alive until its two seconds are up";
    EXPECT_LT(pool->particles[0].position.y, 0.0f) << "came down below where it started";
    EXPECT_GT(highest, 0.0f);
    pool->StepWithGravity(dt);
    pool->StepWithGravity(dt);
    EXPECT_EQ(pool->count, 0);
}

TEST(FCubeParticles, ANegativeTimeScaleRunsAgainstGravity)
{
    for (float s : {1.0f, -1.0f}) {
        auto pool = Pool();
        pool->SetSpeedFactor(s);
        pool->Spawn(kOrigin, 0, 0);
        const float vy = pool->particles[0].velocity.y;
        pool->StepWithGravity(0.1f);
        // Velocity changes by -gravity x s x dt, and the position moves by it x s x dt.
        EXPECT_NEAR(pool->particles[0].velocity.y, vy - 200.0f * s * 0.1f, 1e-3f) << s;
        // The factor scales the time step for both the velocity and the position update. At -1
        // gravity adds speed and the particle moves backwards along its velocity.
        EXPECT_NEAR(pool->particles[0].position.y, pool->particles[0].velocity.y * s * 0.1f, 1e-3f) << s;
    }
}

TEST(FCubeParticles, ADirectedLaunchFliesStraightThenSlowsToBallistic)
{
    auto pool = Pool();
    pool->SpawnDirected(kOrigin, CKEMVector3(1, 0, 0), 3, 0);
    auto& p = pool->particles[0];
    EXPECT_NEAR(Speed(p), 400.0f, 1e-2f);
    EXPECT_GT(p.velocity.x, 390.0f);
    EXPECT_GE(p.velocity.y, 0.0f) << "the jitter only lifts";
    // The first 0.13 s fly straight. A step of 0.1 stays inside it, and the second step passes it.
    EXPECT_FLOAT_EQ(p.straightTime, 0.13f);

    const CKEMVector3 v0 = p.velocity;
    pool->StepWithGravity(0.1f);
    EXPECT_EQ(p.velocity, v0) << "no gravity on the straight stretch";
    pool->StepWithGravity(0.1f);
    // When the stretch ends, the speed is cut from 400 to 100 and gravity applies from then on:
    // 200 * 0.1 takes 20 off velocity.y per step.
    EXPECT_NEAR(Speed(p), 100.0f, 1e-3f) << "renormalised when the stretch ends";
    const float vy = p.velocity.y;
    pool->StepWithGravity(0.1f);
    EXPECT_NEAR(p.velocity.y, vy - 20.0f, 1e-3f);
}

TEST(FCubeParticles, TheLaunchSignTurnsTheUpwardPartOfADirectedLaunch)
{
    auto pool = Pool();
    pool->launchSign = -1.0f;
    pool->SpawnDirected(kOrigin, CKEMVector3(0, 1, 0), 0, 0);
    // launchSign flips the upward part, so a launch straight up goes down at nearly the full 400.
    EXPECT_LT(pool->particles[0].velocity.y, -390.0f);
}

TEST(FCubeParticles, StraightStepsHaveNoGravity)
{
    auto pool = Pool();
    pool->SetSpeedFactor(0.5f);
    pool->SpawnDirected(kOrigin, CKEMVector3(0, 1, 0), 0, 0);
    const CKEMVector3 v0 = pool->particles[0].velocity;
    for (int i = 0; i < 10; ++i)
        pool->StepStraight(0.1f);
    EXPECT_EQ(pool->particles[0].velocity, v0);
    EXPECT_NEAR(pool->particles[0].position.y, v0.y * 0.5f, 1e-2f);
}

TEST(FCubeParticles, ADeadParticleIsReplacedByTheLastWhichIsSteppedInTheSamePass)
{
    auto pool = Pool();
    for (int i = 0; i < 4; ++i)
        pool->Spawn(kOrigin, i, 0);
    pool->particles[1].life = 0.05f;  // dies in the next step
    // Particle 1 drops below zero life. The last particle, colour 3, moves into its place and is
    // aged in the same pass, so 2.0 - 0.1 leaves 1.9.
    pool->StepStraight(0.1f);
    ASSERT_EQ(pool->count, 3);
    EXPECT_EQ(pool->particles[0].colour, 0);
    EXPECT_EQ(pool->particles[1].colour, 3) << "the last moved into the gap";
    EXPECT_FLOAT_EQ(pool->particles[1].life, 1.9f) << "and was aged once";
    EXPECT_EQ(pool->particles[2].colour, 2);
}

TEST(FCubeParticles, InitPutsEverySettingBack)
{
    auto pool = Pool();
    pool->Spawn(kOrigin, 0, 0);
    pool->SetSpeedFactor(-1.0f);
    pool->launchSign = -1.0f;
    pool->launchRotation.RotationX(1.0f);
    // Init empties the pool and puts every tunable back, including the launch rotation, whatever
    // was set before.
    pool->Init();
    EXPECT_EQ(pool->count, 0);
    EXPECT_EQ(pool->speedFactor, 1.0f);
    EXPECT_EQ(pool->launchSign, 1.0f);
    EXPECT_EQ(pool->gravity, 200.0f);
    EXPECT_EQ(pool->jitter, 0.05f);
    EXPECT_EQ(pool->launchUpMin, 3.0f);
    EXPECT_EQ(pool->launchUpMax, 4.0f);
    EXPECT_EQ(pool->spinMax, CKEMVector3(3, 3, 3));
    EXPECT_EQ(pool->launchRotation.m5, 1.0f);
}

} // namespace
