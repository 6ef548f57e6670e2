// Backgrounds without a window: which layers the quest reveals, hides or fades,
// the oscillator's waves against their formulas, the animation files that
// place textures, the animation switch, and the cache's activation and reload.
#include "tests/game/BackgroundTestSupport.h"
#include "game/FRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace backgroundtest;
using Osc = FBackground::FOscillator;

// Each Update call advances the background by one thirtieth of a second, so 30 steps make one
// second and 90 steps make three.
constexpr float kStep = 1.0f / 30.0f;

// The tests set the shared host state (mode, quest level, profile, level end, animation switch)
// before calling Load. The reveal cases show that this state decides, at load time, which layers
// are kept.
class Background : public testing::Test, public HostedFolder {
protected:
    // One file, loaded afresh.
    std::unique_ptr<FBackground> Load(const std::string& layers)
    {
        // Writes the layers under a fixed name and loads them into a new FBackground. Each call
        // therefore starts from nothing, so the cases in a loop do not share layers or timers.
        WriteBackground("test.xml", layers);
        auto background = std::make_unique<FBackground>();
        background->Load("test.xml");
        return background;
    }
    static void Run(FBackground& background, int steps)
    {
        // Steps the background by kStep the given number of times. For example, Run(b, 25)
        // advances it by 25/30 ≈ 0.833 s.
        for (int i = 0; i < steps; ++i)
            background.Update(kStep);
    }
};

// ---- Quest reveal ----------------------------------------------------------------------------

struct RevealCase {
    // The case's own label, printed with every failed expectation so the failing row can be found
    // in the table.
    const char* what;
    // Copied into the host before loading. Mode 1 is the quest and mode 2 is arcade, as the cases'
    // labels read them.
    int32_t mode, questLevel;
    bool hasProfile, questComplete;
    // Extra attributes placed on the first layer's tag only. The second layer never gets them.
    const char* attributes;
    // Whether the first layer survives loading. When it is left out, only the plain second layer
    // remains.
    bool loaded;
    // The expected fade flags, starting alpha and effect, checked only when the layer is loaded.
    int32_t fadeIn, fadeOut;
    float alpha;
    int32_t effect;
};

TEST_F(Background, TheQuestRevealsTheNextLevelsLayersAndLeavesOutLaterOnes)
{
    // At quest level 2, a layer tagged level 3 is revealed: it has fadeIn 1, alpha 0 and keeps
    // effect 2. A layer tagged level 2 or untagged is shown at alpha 1 with effect 0, even though
    // effect 2 or 3 was given. A layer tagged level 5 is dropped.
    const RevealCase cases[] = {
        {"next level: revealed", 1, 2, true, false, R"(level="3" effect="2")", true, 1, 0, 0.0f, 2},
        {"same level: shown", 1, 2, true, false, R"(level="2" effect="2")", true, 0, 0, 1.0f, 0},
        {"untagged: shown", 1, 2, true, false, R"(effect="3")", true, 0, 0, 1.0f, 0},
        {"two levels on: left out", 1, 2, true, false, R"(level="5")", false, 0, 0, 0, 0},
        {"at level 1: shown, fades out", 1, 1, true, false, R"(level="3" effect="1")", true, 0, 1, 1.0f, 0},
        {"at level 1, untagged: stays", 1, 1, true, false, "", true, 0, 0, 1.0f, 0},
        {"no profile: every layer", 1, 0, false, false, R"(level="7")", true, 0, 0, 1.0f, 0},
        {"arcade: every layer, none fades", 2, 2, true, false, R"(level="5")", true, 0, 0, 1.0f, 0},
        {"arcade at level 1", 2, 1, true, false, R"(level="3")", true, 0, 0, 1.0f, 0},
        {"only_entire before the end", 1, 9, true, false, R"(only_entire="true")", false, 0, 0, 0, 0},
        {"only_entire after the end", 1, 9, true, true, R"(only_entire="true")", true, 0, 0, 1.0f, 0},
        {"only_entire outside the quest", 0, 9, true, false, R"(only_entire="1")", true, 0, 0, 1.0f, 0},
    };
    for (const RevealCase& c : cases) {
        host.mode = c.mode;
        host.questLevel = c.questLevel;
        host.hasProfile = c.hasProfile;
        host.questComplete = c.questComplete;
        // The second layer, with width 800, is loaded in every case, so the layer count alone
        // tells whether the first one was left out.
        auto background = Load(std::string("<layer x='10' y='20' width='300' height='40' ") + c.attributes +
                               "/><layer width='800'/>");
        const auto& layers = background->GetLayers();
        // ASSERT ends the test on a wrong count, because indexing layers[0] afterwards would read
        // the wrong layer.
        ASSERT_EQ(layers.size(), c.loaded ? 2u : 1u) << c.what;
        if (!c.loaded)
            continue;
        const FBackground::FLayer& layer = *layers[0];
        EXPECT_EQ(layer.fadeIn, c.fadeIn) << c.what;
        EXPECT_EQ(layer.fadeOut, c.fadeOut) << c.what;
        EXPECT_EQ(layer.alpha, c.alpha) << c.what;
        EXPECT_EQ(layer.effect, c.effect) << c.what;
        // The placement attributes are read the same way whatever the reveal decision was.
        EXPECT_EQ(layer.x, 10.0f);
        EXPECT_EQ(layer.height, 40.0f);
    }
}

TEST_F(Background, ARevealedLayerWaitsForTheWonLevelThenFadesInOverAbout1point7Seconds)
{
    host.mode = 1;
    host.questLevel = 2;
    // The level-3 layer is the next level's layer, so it loads hidden. The level-2 layer belongs
    // to the current level and serves as the unchanging reference.
    auto background = Load(R"(<layer level="3" width="100" height="100"/><layer level="2"/>)");
    FBackground::FLayer& layer = *background->GetLayers()[0];
    // Three seconds of updates must not start the fade while the level is still running.
    Run(*background, 90);
    EXPECT_EQ(layer.alpha, 0.0f) << "hidden until the level is won";
    EXPECT_TRUE(layer.IsWaiting());

    host.levelEnded = true;
    // No Update runs between setting the flag and this check, so IsWaiting must read the host's
    // level-end state directly.
    EXPECT_FALSE(layer.IsWaiting());
    int steps = 0;
    // Counting stops at 200 steps, so a fade that never finishes fails the test instead of looping
    // forever.
    while (layer.alpha < 1.0f && steps < 200) {
        background->Update(kStep);
        ++steps;
    }
    // A rate of 0.6 per second takes 1/0.6 ≈ 1.667 s, which is 50 steps. The tolerance allows one
    // step either way.
    EXPECT_NEAR(steps * kStep, 1.0f / 0.6f, kStep + 1e-4f);
    background->Update(kStep);
    EXPECT_EQ(layer.alpha, 1.0f) << "set to the limit in the step after it passed";
    EXPECT_EQ(background->GetLayers()[1]->alpha, 1.0f) << "the level's own layer does not change";
}

// At quest level 1, the same fade runs in reverse.
TEST_F(Background, AtTheFirstLevelTheTaggedLayersFadeOutOnceTheLevelIsWon)
{
    host.mode = 1;
    host.questLevel = 1;
    auto background = Load(R"(<layer level="4"/>)");
    FBackground::FLayer& layer = *background->GetLayers()[0];
    Run(*background, 30);
    EXPECT_EQ(layer.alpha, 1.0f);
    host.levelEnded = true;
    // After 25 steps, alpha is 1 − 0.6 × 25/30 = 0.5.
    Run(*background, 25);
    EXPECT_NEAR(layer.alpha, 0.5f, 0.001f);
    // 27 more steps bring the total to 52 steps, about 1.733 s. That is past the 1.667 s the fade
    // needs, so alpha must be at 0 by now.
    Run(*background, 27);
    EXPECT_EQ(layer.alpha, 0.0f) << "it may pass 0 by a step before it is set to 0";
}

TEST_F(Background, WithTheAnimationSwitchOffNothingFadesOrMoves)
{
    host.mode = 1;
    host.questLevel = 2;
    host.levelEnded = true;
    // The level is already won, so only the animation switch holds back both the fade and the
    // move.
    host.gameSettings.animOn = 0;
    auto background = Load(R"(<layer level="3"/><layer x="50" width="100"><animation type="move_x" speed="-30"/></layer>)");
    Run(*background, 60);
    EXPECT_EQ(background->GetLayers()[0]->alpha, 0.0f) << "a revealed layer stays hidden";
    EXPECT_EQ(background->GetLayers()[1]->x, 50.0f);
    host.gameSettings.animOn = 1;
    // With the switch on, one second of steps moves x by the speed, −30 × 1, from 50 to 20. It
    // also raises alpha by about 0.6, which is above 0.5.
    Run(*background, 30);
    EXPECT_GT(background->GetLayers()[0]->alpha, 0.5f);
    EXPECT_NEAR(background->GetLayers()[1]->x, 20.0f, 0.01f);
}

TEST_F(Background, UnknownElementsAndAnimationTypesAreLeftOut)
{
    // From this markup, only the texture and its move animation are expected to survive. The
    // animations of type spin, untyped and move_y, the note, the sprite, "Layer" and "picture" are
    // all dropped.
    auto background = Load(R"(<layer><texture name="x"><animation type="spin"/><animation/>
        <animation type="move"/><note/></texture><animation type="move_y"/><sprite/></layer><Layer/><picture/>)");
    const auto& layers = background->GetLayers();
    ASSERT_EQ(layers.size(), 1u) << "names are exact";
    ASSERT_EQ(layers[0]->children.size(), 1u);
    const FBackground::FNode* texture = layers[0]->children[0];
    ASSERT_EQ(texture->children.size(), 1u);
    EXPECT_NE(dynamic_cast<const FBackground::FTexAnimMove*>(texture->children[0]), nullptr);
    // A texture without a name attribute that resolves to an image keeps textureId −1.
    EXPECT_EQ(static_cast<const FBackground::FTexture*>(texture)->textureId, -1) << "no image: not drawn";
}

TEST_F(Background, AFileThatCannotBeReadGivesAnEmptyBackground)
{
    // There are three unreadable cases: a missing file, a file whose root is not the background
    // element, and XML that is cut off.
    FBackground missing;
    missing.Load("missing.xml");
    EXPECT_TRUE(missing.GetLayers().empty());
    // Written with ScratchFolder directly, so the text given is the whole file, root element
    // included.
    ScratchFolder::Write("media/backgrounds/other.xml", "<scenery><layer/></scenery>");
    FBackground other;
    other.Load("other.xml");
    EXPECT_TRUE(other.GetLayers().empty());
    ScratchFolder::Write("media/backgrounds/broken.xml", "<background><layer>");
    FBackground broken;
    broken.Load("broken.xml");
    EXPECT_TRUE(broken.GetLayers().empty());
    // Updating a background with no layers must also pass without failing.
    other.Update(kStep);
}

// ---- Oscillator ------------------------------------------------------------------------------

Osc MakeOscillator(int32_t mode, float min, float max, float speed, float initial)
{
    // Fields that are not set here keep the oscillator's defaults. Value and output both start at
    // the initial value.
    Osc o;
    o.mode = mode;
    o.rangeMin = min;
    o.rangeMax = max;
    o.speed = speed;
    o.value = o.output = initial;
    return o;
}

// Steps n times and compares the output with the wave at each time t (the phase
// being speed·t) wherever the phase is not within a step of a corner.
void ExpectWave(Osc o, int n, float (*wave)(float phase), float period)
{
    for (int i = 1; i <= n; ++i) {
        o.Update(kStep);
        // The expected phase is speed × t wrapped into the period. For example, at step 30 with
        // speed 0.7, the phase is 0.7.
        const float phase = std::fmod(i * kStep * o.speed, period);
        // Near a corner of the wave, a single step can land on either side of the jump, so those
        // samples are skipped.
        if (phase < 0.01f || period - phase < 0.01f)
            continue;
        EXPECT_NEAR(o.output, wave(phase), 2e-3f) << "step " << i;
    }
}

TEST(BackgroundOscillator, LoopModesAreASawtoothFromMinToMax)
{
    // The range is 1 to 3, so the sawtooth has period 2. At t = 1 s with speed 0.7, the expected
    // output is 1.7.
    for (int32_t mode : {Osc::LOOP, Osc::SIMPLE})
        ExpectWave(MakeOscillator(mode, 1.0f, 3.0f, 0.7f, 0.0f), 400, [](float p) { return 1.0f + p; }, 2.0f);
}

TEST(BackgroundOscillator, PingPongIsATriangleBetweenMinAndMax)
{
    // The range has width 1.5, so the triangle rises for a phase of 1.5 and falls for another 1.5,
    // giving a period of 3.
    ExpectWave(MakeOscillator(Osc::PING_PONG, -1.0f, 0.5f, 0.9f, 0.0f), 400,
               [](float p) { return -1.0f + (p <= 1.5f ? p : 3.0f - p); }, 3.0f);
}

TEST(BackgroundOscillator, HoldsWaitAtEachEndBetweenRampsOfRangeOverSpeed)
{
    Osc o = MakeOscillator(Osc::PING_PONG_HOLDS, 0.2f, 1.0f, 0.4f, 0.0f);
    // The wait at the minimum comes first. The wait at the maximum comes second.
    o.interval = 0.5f;
    o.interval2 = 0.3f;
    // Ramps of T = 0.8 / 0.4 = 2; the phase (speed·t) runs over 2T + 0.5 + 0.3.
    ExpectWave(o, 400, [](float p) {
        if (p < 0.5f)
            return 0.2f;
        if (p - 0.5f < 2.0f)
            return 0.2f + 0.8f * (p - 0.5f) / 2.0f;
        if (p - 2.5f < 0.3f)
            return 1.0f;
        return 1.0f - 0.8f * (p - 2.8f) / 2.0f;
    }, 4.8f);
}

TEST(BackgroundOscillator, RandomPulsesStartAfterSeededPausesCountedFromThePreviousStart)
{
    Osc o = MakeOscillator(Osc::PING_PONG_RANDOM, 0.0f, 1.0f, 4.0f, 0.0f);
    o.intervalMin = 1.0f;
    o.intervalMax = 3.0f;
    // Both marks start at next_interval, as the parser sets them.
    o.nextMark = o.nextStart = 0.5f;

    // The starts the formula gives: the first at "next_interval", then each
    // previous start plus a + (b - a)·R / 32767 for the seeded draws R.
    FSeedRand(1234);
    std::vector<float> starts{0.5f};
    for (int i = 0; i < 6; ++i)
        starts.push_back(starts.back() + 1.0f + 2.0f * float(FRand()) / 32767.0f);

    // Reseeding makes the oscillator draw the same sequence of values that built the expected
    // starts.
    FSeedRand(1234);
    std::vector<float> seen;
    float peak = 0.0f;
    float previous = o.output;
    // 600 steps is 20 s. Seven starts with gaps of at most 3 s end by 0.5 + 18 = 18.5 s, so the
    // cap leaves room.
    for (int i = 1; i <= 600 && seen.size() < starts.size(); ++i) {
        o.Update(kStep);
        const float t = i * kStep;
        // A start is counted when the output rises from exactly 0.
        if (previous == 0.0f && o.output > 0.0f)
            seen.push_back(t);
        // The peak is taken over the first pulse only.
        if (seen.size() == 1)
            peak = std::max(peak, o.output);
        if (o.output == 0.0f && !seen.empty()) {
            EXPECT_GT(t - seen.back(), 0.45f) << "a pulse of 2R / speed = 0.5 s";
        }
        previous = o.output;
    }
    ASSERT_EQ(seen.size(), starts.size());
    for (size_t k = 0; k < starts.size(); ++k) {
        // Starts are seen at the end of a step, so each seen start falls within one step after the
        // formula's start.
        EXPECT_GT(seen[k], starts[k] - 1e-4f) << k;
        EXPECT_LE(seen[k], starts[k] + kStep + 1e-4f) << k;
    }
    // At speed 4, one step moves the output by 4/30. The top of the pulse can therefore fall up to
    // four such steps short of 1.
    EXPECT_NEAR(peak, 1.0f, 4.0f * kStep);
}

TEST(BackgroundOscillator, AnEmptyRangeStaysAtItsMinimum)
{
    // PING_PONG_RANDOM is not in this list. Each listed mode must pin an empty range at its
    // minimum while time still advances by ten steps.
    for (int32_t mode : {Osc::LOOP, Osc::PING_PONG, Osc::PING_PONG_HOLDS, Osc::SIMPLE}) {
        Osc o = MakeOscillator(mode, 0.4f, 0.4f, 1.0f, 0.0f);
        for (int i = 0; i < 10; ++i)
            o.Update(kStep);
        EXPECT_EQ(o.output, 0.4f) << mode;
        EXPECT_NEAR(o.time, 10 * kStep, 1e-5f);
    }
}

TEST_F(Background, AnimationsReadTheirRangesInEitherOrderAndTheirWords)
{
    auto background = Load(R"(<layer><texture>
        <animation type="rotation" angle="0.2" speed="1" start="3" end="-1" anim_type="ping_pong_rot"
                   interval="4" next_interval="5"/>
        <animation type="color" value="0.3" speed="2" start="1" end="0" interval_min="6" interval_max="2"
                   next_interval="1.5" interval="0.25" interval2="0.75" anim_type="ping_pong_random"
                   start_r="1" end_g="0.5" end_a="1"/>
        <animation type="rotation" anim_type="wobble"/>
        <animation type="color" anim_type="loop"/>
        <animation type="color" anim_type="ping_inter_pong_inter"/>
        </texture></layer>)");
    const auto& animations = background->GetLayers()[0]->children[0]->children;
    ASSERT_EQ(animations.size(), 5u);
    // Start 3 and end −1 become min −1 and max 3. The angle, 0.2, becomes both value and output.
    const Osc& turn = static_cast<FBackground::FTexAnimRotate*>(animations[0])->angle;
    EXPECT_EQ(turn.mode, Osc::PING_PONG);
    EXPECT_EQ(turn.value, 0.2f);
    EXPECT_EQ(turn.output, 0.2f);
    EXPECT_EQ(turn.rangeMin, -1.0f);
    EXPECT_EQ(turn.rangeMax, 3.0f);
    EXPECT_EQ(turn.interval, 0.0f) << "a rotation reads no intervals";
    EXPECT_EQ(turn.nextStart, 0.0f);

    // interval_min 6 and interval_max 2 are stored swapped, as 2 and 6. Colour channels that are
    // not given stay at 0, as start alpha does here.
    const auto* colour = static_cast<FBackground::FColorAnim*>(animations[1]);
    const Osc& blend = colour->blend;
    EXPECT_EQ(blend.mode, Osc::PING_PONG_RANDOM);
    EXPECT_EQ(blend.rangeMin, 0.0f);
    EXPECT_EQ(blend.rangeMax, 1.0f);
    EXPECT_EQ(blend.intervalMin, 2.0f);
    EXPECT_EQ(blend.intervalMax, 6.0f);
    EXPECT_EQ(blend.nextMark, 1.5f);
    EXPECT_EQ(blend.nextStart, 1.5f);
    EXPECT_EQ(blend.interval, 0.25f);
    EXPECT_EQ(blend.interval2, 0.75f);
    EXPECT_EQ(colour->startColor.r, 1.0f);
    EXPECT_EQ(colour->startColor.a, 0.0f);
    EXPECT_EQ(colour->endColor.g, 0.5f);
    EXPECT_EQ(colour->endColor.a, 1.0f);

    EXPECT_EQ(static_cast<FBackground::FTexAnimRotate*>(animations[2])->angle.mode, Osc::SIMPLE)
        << "an unknown word keeps the plain loop";
    // Unlike the unknown rotation word above, the colour's "loop" gives LOOP, and
    // ping_inter_pong_inter gives PING_PONG_HOLDS.
    EXPECT_EQ(static_cast<FBackground::FColorAnim*>(animations[3])->blend.mode, Osc::LOOP);
    EXPECT_EQ(static_cast<FBackground::FColorAnim*>(animations[4])->blend.mode, Osc::PING_PONG_HOLDS);
}

// ---- Animation files on textures -------------------------------------------------------------

class BackgroundExternal : public Background {
protected:
    FBackground::FExternalAnim* External(FBackground& background, size_t layer = 0)
    {
        // Takes the first child of the layer's first child. dynamic_cast gives null when that node
        // is not an external animation.
        return dynamic_cast<FBackground::FExternalAnim*>(
            background.GetLayers()[layer]->children[0]->children[0]);
    }
};

TEST_F(BackgroundExternal, TheFileStartsFromTheLayersCornerAndLoopsOnTheSameState)
{
    WriteAnimation("bob.xml", R"(<StepByStep><move y="10" time="0.5"/><move y="-10" time="0.5"/></StepByStep>)");
    auto background = Load(R"(<layer x="120" y="80" width="64" height="32"><texture>
        <animation type="external" file="bob.xml" a="200" sx="2" sy="0.5" rotate_by="4"/></texture></layer>)");
    FBackground::FExternalAnim* node = External(*background);
    ASSERT_NE(node, nullptr);
    // The first animation file loaded gets id 1. The node in the next test that loads its file
    // second gets 2, and a missing file gets 0.
    EXPECT_EQ(node->definitionId, 1);
    EXPECT_EQ(node->state.x, 120.0f);
    EXPECT_EQ(node->state.y, 80.0f);
    EXPECT_EQ(node->state.sx, 2.0f);
    EXPECT_EQ(node->state.sy, 0.5f);
    EXPECT_EQ(node->state.a, 200.0f);
    EXPECT_EQ(node->state.r, 255.0f);
    // The pivot takes the layer's width and height, 64 and 32.
    EXPECT_EQ(node->pivotX, 64.0f);
    EXPECT_EQ(node->pivotY, 32.0f);
    const FBackground::FLayer& layer = *background->GetLayers()[0];
    EXPECT_EQ(layer.x, 0.0f) << "the state places the texture";
    EXPECT_EQ(layer.y, 0.0f);

    background->Update(kStep);
    EXPECT_EQ(node->state.inUse, 1);
    // 15 steps are 0.5 s, the length of each move, so y runs from 80 to 90 and then back to 80.
    Run(*background, 15);
    EXPECT_NEAR(node->state.y, 90.0f, 0.01f);
    Run(*background, 15);
    EXPECT_NEAR(node->state.y, 80.0f, 0.01f);
    // Round and round: the file returns to its start, so the loops do not drift.
    Run(*background, 300);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 60; ++i) {
        background->Update(kStep);
        low = std::min(low, node->state.y);
        high = std::max(high, node->state.y);
    }
    EXPECT_NEAR(low, 80.0f, 0.5f);
    EXPECT_NEAR(high, 90.0f, 0.5f);
}

TEST_F(BackgroundExternal, StartInDelaysTheFirstStartOnly)
{
    WriteAnimation("slide.xml", R"(<move x="30" time="1"/>)");
    // start_in is 1 s. x stays at 5 for the first 30 steps.
    auto background = Load(R"(<layer x="5"><texture>
        <animation type="external" file="slide.xml" start_in="1"/></texture></layer>)");
    FBackground::FExternalAnim* node = External(*background);
    background->Update(kStep);
    EXPECT_EQ(node->startIn, 0.0f) << "used once";
    Run(*background, 29);
    EXPECT_EQ(node->state.x, 5.0f) << "still waiting";
    Run(*background, 32);
    // The slide covers 30 in 1 s, which is 1 per step. The tolerance of 1.1 allows about a step of
    // lag.
    EXPECT_NEAR(node->state.x, 35.0f, 1.1f);
}

TEST_F(BackgroundExternal, OnceKeepsTheLoadedPlacementAndAWaitingLayerStartsNothing)
{
    WriteAnimation("slide.xml", R"(<move x="30" time="1"/>)");
    host.mode = 1;
    // At quest level 3, the second layer's level-4 tag makes it the next level's hidden layer.
    host.questLevel = 3;
    auto background = Load(R"(<layer x="7" y="9"><texture><animation type="external" file="slide.xml" once="true"/>
        </texture></layer><layer x="11" level="4"><texture><animation type="external" file="slide.xml" start_in="2"/>
        </texture></layer>)");
    FBackground::FExternalAnim* once = External(*background, 0);
    FBackground::FExternalAnim* waiting = External(*background, 1);
    EXPECT_EQ(waiting->definitionId, 2) << "every node loads its file";
    Run(*background, 40);
    EXPECT_EQ(once->state.inUse, 0);
    EXPECT_EQ(once->state.x, 7.0f);
    EXPECT_EQ(waiting->state.inUse, 0);
    EXPECT_EQ(waiting->startIn, 0.0f) << "a layer still to come forgets its delay";
    host.levelEnded = true;
    // Once the level is won, one update puts the waiting node in use, even though start_in was 2.
    background->Update(kStep);
    EXPECT_EQ(waiting->state.inUse, 1);
    Run(*background, 5);
    EXPECT_GT(waiting->state.x, 11.0f) << "started at once";
}

TEST_F(BackgroundExternal, AMissingFileShowsItsBoxesAndPlaysNothing)
{
    auto background = Load(R"(<layer x="3"><texture><animation type="external" file="gone.xml"/></texture></layer>)");
    FBackground::FExternalAnim* node = External(*background);
    // Without a file there is nothing to play, so the placement from the layer is kept.
    EXPECT_EQ(node->definitionId, 0);
    Run(*background, 10);
    EXPECT_EQ(node->state.x, 3.0f);
}

// ---- Cache -----------------------------------------------------------------------------------

class BackgroundCache : public testing::Test, public HostedFolder {};

TEST_F(BackgroundCache, UnloadThenActivateReadsTheChangedFile)
{
    WriteBackground("menu.xml", "<layer/>");
    // Activate is called before any GetOrLoad of this name, yet the background returned afterwards
    // is active.
    FBackgroundCache::Activate("menu.xml");
    FBackground* first = FBackgroundCache::GetOrLoad("menu.xml");
    EXPECT_EQ(first->active, 1);
    ASSERT_EQ(first->GetLayers().size(), 1u);

    WriteBackground("menu.xml", "<layer/><layer/>");
    FBackgroundCache::Activate("menu.xml");
    // A second Activate does not reread the changed file while the background is still cached.
    EXPECT_EQ(FBackgroundCache::GetOrLoad("menu.xml")->GetLayers().size(), 1u) << "kept while cached";

    FBackgroundCache::Unload("menu.xml");
    FBackgroundCache::Activate("menu.xml");
    FBackground* again = FBackgroundCache::GetOrLoad("menu.xml");
    EXPECT_EQ(again->GetLayers().size(), 2u);
    EXPECT_EQ(again->active, 1);
    // Unloading a name that was never loaded must pass without failing.
    FBackgroundCache::Unload("never-loaded.xml");
}

TEST_F(BackgroundCache, OnlyActiveBackgroundsMoveAndNamesAreExact)
{
    WriteBackground("a.xml", R"(<layer x="100" width="10"><animation type="move_x" speed="30"/></layer>)");
    WriteBackground("b.xml", R"(<layer x="100" width="10"><animation type="move_x" speed="30"/></layer>)");
    FBackgroundCache::Activate("a.xml");
    FBackground* a = FBackgroundCache::GetOrLoad("a.xml");
    // Fetching b without activating it leaves it loaded but inactive.
    FBackground* b = FBackgroundCache::GetOrLoad("b.xml");
    EXPECT_EQ(b->active, 0);
    // Names are case-sensitive keys, so "A.xml" gives a different entry.
    EXPECT_NE(FBackgroundCache::GetOrLoad("A.xml"), a);
    // One second at speed 30 moves only the active background: x goes from 100 to 130.
    FBackgroundCache::UpdateAll(1.0f);
    EXPECT_EQ(a->GetLayers()[0]->x, 130.0f);
    EXPECT_EQ(b->GetLayers()[0]->x, 100.0f);

    FBackgroundCache::DeactivateAll();
    FBackgroundCache::UpdateAll(1.0f);
    EXPECT_EQ(a->GetLayers()[0]->x, 130.0f);
    EXPECT_EQ(FBackgroundCache::GetOrLoad("a.xml"), a) << "still loaded";
    FBackgroundCache::DrawAll(0.0f, 0.0f); // nothing active, no device: nothing happens
}

TEST_F(BackgroundCache, AMissingFileIsCachedAsAnEmptyBackground)
{
    FBackground* missing = FBackgroundCache::GetOrLoad("missing.xml");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->GetLayers().empty());
    WriteBackground("missing.xml", "<layer/>");
    // The empty background stays cached, so writing the file afterwards changes neither the
    // pointer nor its layers.
    EXPECT_EQ(FBackgroundCache::GetOrLoad("missing.xml"), missing);
    EXPECT_TRUE(missing->GetLayers().empty());
}

} // namespace
