// 2-D animations stepped as the game steps them, 1/30 s at a time: moves with
// a speed profile or along a curve, colour, scale and turn rates, sequences
// and parallel groups, the start delay and the linger, and the files that
// fail with their message boxes (answered at once: the tests run headless).
#include "game/FAnimationSet.h"
#include "platform/win32/TestHooks.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>

namespace {

// The game's frame length: 30 steps make one second, which the step counts below rely on.
constexpr float kStep = 1.0f / 30.0f;

class AnimationSet : public testing::Test {
protected:
    // Writes an animation file whose "animation" element holds body; returns its path.
    static std::string Write(const std::string& name, const std::string& body)
    {
        // Wraps the body in the single "animation" element a definition file needs. The bare name
        // is what LoadDefinition is given.
        ScratchFolder::Write(name, "<animation>" + body + "</animation>");
        return name;
    }
    int32_t Load(const std::string& body)
    {
        // Each load writes a file with a new name (anim1.xml, anim2.xml, …), so no earlier file is
        // overwritten.
        const std::string name = "anim" + std::to_string(++files) + ".xml";
        return set.LoadDefinition(Write(name, body).c_str());
    }
    // Steps until the caller's state is no longer driven; the number of steps.
    int Run(FAnimationState& state, int limit = 2000)
    {
        int steps = 0;
        // inUse stays 1 while the set drives the state. The limit of 2000 steps (about 67 s) stops
        // a state that is never released from hanging the test.
        while (state.inUse == 1 && steps < limit) {
            set.Update(kStep);
            ++steps;
        }
        return steps;
    }
    // Running total of message boxes from the test hook; tests compare it before and after a call.
    static int Boxes() { return Win32Hook_LastMessageBox().count; }
    // A caller's state, kept alive as long as the set that may still drive it.
    FAnimationState& NewState() { return states.emplace_back(); }

    ScratchFolder folder;
    // A deque keeps references to existing elements valid across emplace_back, so states already
    // handed to PlayOn never move.
    std::deque<FAnimationState> states;
    // Declared after states, so it is destroyed first; no state is freed while the set may still
    // write to it.
    FAnimationSet set;
    int files = 0;
};

TEST_F(AnimationSet, AMoveThenAWaitReachesItsTargetWaitsAndEndsInTheStepThatPasses2s)
{
    // A StepByStep of a 1 s move and a 1 s wait, so the definition's duration is 1 + 1 = 2 s.
    const int32_t id = Load(R"(<StepByStep><move x="100" time="1"/><wait time="1"/></StepByStep>)");
    // The first load in a fresh set gets id 1.
    ASSERT_EQ(id, 1);
    EXPECT_FLOAT_EQ(set.FindDefinition(id)->duration, 2.0f);

    FAnimationState start;
    start.x = 50.0f;
    start.y = 20.0f;
    // The arguments after the id are the start delay, the two factors for relative moves and the
    // linger, here 0, 1, 1 and 0.
    set.Play(start, -1, id, 0.0f, 1.0f, 1.0f, 0.0f);
    const FAnimationInstance* instance = set.GetInstances();
    ASSERT_NE(instance, nullptr);
    const FAnimationState* state = instance->state;
    for (int i = 0; i < 15; ++i)
        set.Update(kStep);
    // Fifteen steps are 0.5 s. At 100 pixels a second that is 50 pixels, and 50 + 50 = 100.
    EXPECT_NEAR(state->x, 100.0f, 0.01f) << "halfway at a steady 100 pixels a second";
    for (int i = 0; i < 15; ++i)
        set.Update(kStep);
    EXPECT_NEAR(state->x, 150.0f, 0.01f);
    EXPECT_FLOAT_EQ(state->y, 20.0f);

    float before = 0.0f;
    int steps = 30;
    // Records the elapsed time at the start of each step until the instance list is empty.
    while (set.GetInstances()) {
        before = set.GetInstances()->elapsed;
        EXPECT_NEAR(set.GetInstances()->state->x, 150.0f, 0.01f) << "the wait keeps the place";
        set.Update(kStep);
        ++steps;
        ASSERT_LT(steps, 200);
    }
    EXPECT_LT(before, 2.0f);
    EXPECT_GE(before + kStep, 2.0f - 1e-4f) << "ended in the step that passes 2 s";
    // Two seconds at 30 steps a second is 60 steps.
    EXPECT_NEAR(steps, 60, 1);
}

TEST_F(AnimationSet, ALingerKeepsTheFinishedInstanceAboutFifteenStepsAtItsEndState)
{
    const int32_t id = Load(R"(<StepByStep><move x="100" time="1"/><wait time="1"/></StepByStep>)");
    auto run = [&](float linger) {
        // The linger is the only difference between the two runs.
        set.Play(FAnimationState(), -1, id, 0.0f, 1.0f, 1.0f, linger);
        int steps = 0;
        while (set.GetInstances()) {
            EXPECT_LE(set.GetInstances()->state->x, 100.01f);
            set.Update(kStep);
            ++steps;
        }
        return steps;
    };
    const int plain = run(0.0f);
    const int lingering = run(0.5f);
    // 0.5 s of linger, plus the one or two steps in which the finished
    // sequence still reports that it goes on before it is over by its time.
    EXPECT_GE(lingering - plain, 15);
    // Half a second of linger is 15 steps.
    EXPECT_LE(lingering - plain, 17);
}

TEST_F(AnimationSet, ARootMoveEndsOnlyInTheFirstStepThatStartsPast1sPlusTheStep)
{
    const int32_t id = Load(R"(<move x="90" time="1"/>)");
    FAnimationState& state = NewState();
    set.PlayOn(&state, id, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(state.inUse, 1);
    float lastStart = 0.0f;
    int steps = 0;
    while (state.inUse == 1) {
        lastStart = set.GetInstances()->elapsed;
        set.Update(kStep);
        ++steps;
        ASSERT_LT(steps, 100);
    }
    EXPECT_EQ(state.inUse, -1);
    // The last step began after 1 + kStep s, and no later than one further step past that.
    EXPECT_GT(lastStart, 1.0f + kStep);
    EXPECT_LE(lastStart - kStep, 1.0f + kStep + 1e-5f);
    EXPECT_NEAR(state.x, 90.0f, 0.01f) << "without a ramp down nothing moves past the duration";
}

TEST_F(AnimationSet, RampsMakeATriangleOfSpeedsThatCoversTheDistance)
{
    const int32_t id = Load(R"(<move x="100" y="-50" startTime="0.5" endTime="0.5" time="1"/>)");
    const FAnimationNode* move = set.FindDefinition(id);
    // With equal ramps the speed rises to a peak and falls back. The peak times the span X gives
    // twice the distance. For y: 2·(-50)/1 = -100.
    EXPECT_FLOAT_EQ(move->speedX, 200.0f) << "X = 2·1 - 0.5 - 0.5 = 1, peak 2·x / X";
    EXPECT_FLOAT_EQ(move->speedY, -100.0f);

    FAnimationState& state = NewState();
    set.PlayOn(&state, id, 0.0f, 1.0f, 1.0f);
    float x = 0.0f;
    for (int k = 0; k < 30; ++k) {
        set.Update(kStep);
        // Each step moves by the speed at its end times its length: up the
        // ramp to the peak at 0.5 s, then down.
        const float fraction = k < 15 ? (k + 1) / 15.0f : 1.0f - (k - 14) / 15.0f;
        // Example: the first step (k = 0) should move 200·(1/15)/30 ≈ 0.44 pixels.
        EXPECT_NEAR(state.x - x, 200.0f * fraction * kStep, 0.02f) << "step " << k;
        x = state.x;
    }
    // The area under the triangle is ½·1 s·200 = 100 pixels.
    EXPECT_NEAR(state.x, 100.0f, 0.05f);
    EXPECT_NEAR(state.y, -50.0f, 0.05f);
    set.Update(kStep);
    EXPECT_LT(state.x, 100.0f) << "a step past the end moves back a little";
}

TEST_F(AnimationSet, RampsLongerThanTwiceTheTimeGiveTenStillSeconds)
{
    // Here the ramps add up to 2 s, twice the time of 1 s. The definition comes back with both
    // ramps zeroed and a 10 s duration.
    const int32_t id = Load(R"(<move x="100" startTime="1.5" endTime="0.5" time="1"/>)");
    const FAnimationNode* move = set.FindDefinition(id);
    EXPECT_FLOAT_EQ(move->duration, 10.0f);
    EXPECT_EQ(move->startTime, 0.0f);
    EXPECT_EQ(move->endTime, 0.0f);

    FAnimationState& state = NewState();
    set.PlayOn(&state, id, 0.0f, 1.0f, 1.0f);
    const int steps = Run(state);
    EXPECT_EQ(state.x, 0.0f);
    // Ten seconds is 300 steps.
    EXPECT_NEAR(steps, 302, 2) << "ten seconds and one or two steps";
}

TEST_F(AnimationSet, RelativeMovesAreScaledByTheOwnersFactorsAlongAProfileAndACurve)
{
    const int32_t straight = Load(R"(<move x="1" y="1" time="1" relative="true"/>)");
    const int32_t curve = Load(R"(<move x="1" y="1" ox="0.5" oy="-1" time="1" relative="1"/>)");
    for (int32_t id : {straight, curve}) {
        FAnimationState& state = NewState();
        state.x = 10.0f;
        // Relative moves are multiplied by these factors: x ends at 10 + 1·300 = 310 and y at 0 +
        // 1·(-120).
        set.PlayOn(&state, id, 0.0f, 300.0f, -120.0f);
        for (int i = 0; i < 30; ++i)
            set.Update(kStep);
        EXPECT_NEAR(state.x, 310.0f, 0.1f) << id;
        EXPECT_NEAR(state.y, -120.0f, 0.1f) << id;
        // Clears the instance before the next case, so the next state starts undriven.
        set.ClearInstances();
    }
}

TEST_F(AnimationSet, ACurveBulgesTowardItsControlPoint)
{
    const int32_t id = Load(R"(<move x="100" y="0" ox="50" oy="80" time="1"/>)");
    FAnimationState& state = NewState();
    set.PlayOn(&state, id, 0.0f, 1.0f, 1.0f);
    for (int i = 0; i < 15; ++i)
        set.Update(kStep);
    // B(0.5) = 2·0.25·(50, 80) + 0.25·(100, 0) = (50, 40).
    EXPECT_NEAR(state.x, 50.0f, 0.01f);
    EXPECT_NEAR(state.y, 40.0f, 0.01f);
    for (int i = 0; i < 15; ++i)
        set.Update(kStep);
    EXPECT_NEAR(state.x, 100.0f, 0.01f);
    EXPECT_NEAR(state.y, 0.0f, 0.01f);
}

TEST_F(AnimationSet, ColourScaleAndTurnAddTheirRates)
{
    const int32_t id = Load(R"(<Parallel>
        <color r="-60" g="30" b="600" a="-510" time="1"/>
        <scale sx="1" sy="-0.5" time="2"/>
        <rotate degree="90" time="1"/>
    </Parallel>)");
    // A Parallel lasts as long as its longest child, here the 2 s scale.
    EXPECT_FLOAT_EQ(set.FindDefinition(id)->duration, 2.0f);
    FAnimationState& state = NewState();
    set.PlayOn(&state, id, 0.0f, 1.0f, 1.0f);
    for (int i = 0; i < 30; ++i)
        set.Update(kStep);
    // After 1 s each channel has added its full rate to its start: 255 - 60 = 195, 255 + 30 = 285,
    // 255 + 600 = 855. Alpha would reach 255 - 510 < 0.
    EXPECT_NEAR(state.r, 195.0f, 0.01f);
    EXPECT_NEAR(state.g, 285.0f, 0.01f) << "r, g and b are not limited";
    EXPECT_NEAR(state.b, 855.0f, 0.05f);
    EXPECT_FLOAT_EQ(state.a, 0.1f) << "alpha that falls to 0 or below is held at 0.1";
    // The scale spans 2 s, so after 1 s it has added half: 1 + 0.5 and 1 - 0.25. The turn of 90°
    // in 1 s is π/2 rad.
    EXPECT_NEAR(state.sx, 1.5f, 1e-4f);
    EXPECT_NEAR(state.sy, 0.75f, 1e-4f);
    EXPECT_NEAR(state.angle, 1.5708f, 1e-3f);
    // One more step must not move alpha off its held value.
    set.Update(kStep);
    EXPECT_FLOAT_EQ(state.a, 0.1f);
}

TEST_F(AnimationSet, AlphaRisingPast255StaysAt255)
{
    const int32_t id = Load(R"(<color a="400" time="1"/>)");
    FAnimationState& state = NewState();
    state.a = 100.0f;
    set.PlayOn(&state, id, 0.0f, 1.0f, 1.0f);
    Run(state);
    // 100 + 400 = 500, which is held at 255.
    EXPECT_EQ(state.a, 255.0f);
}

TEST_F(AnimationSet, ADelayHoldsTheStartStateWhileTheFrameCounterAdvances)
{
    const int32_t id = Load(R"(<move x="30" time="1"/>)");
    FAnimationState start;
    start.x = 7.0f;
    start.frame = 99998;
    set.Play(start, -1, id, 1.0f, 1.0f, 1.0f, 0.0f);
    const FAnimationState* state = set.GetInstances()->state;
    for (int i = 0; i < 30; ++i) {
        set.Update(kStep);
        EXPECT_EQ(state->x, 7.0f) << "step " << i;
        // No time counts toward the animation while the delay lasts.
        EXPECT_EQ(set.GetInstances()->elapsed, 0.0f);
    }
    // 99998 + 30 = 100028, and 100028 wrapped at 100000 is 28.
    EXPECT_EQ(state->frame, 28) << "99998 + 30 steps, back to 0 after 99999";
    // Thirty steps only use up the 1 s delay, so two more steps are taken to see movement.
    set.Update(kStep);
    set.Update(kStep);
    EXPECT_GT(state->x, 7.0f) << "moving once the second has passed";
}

TEST_F(AnimationSet, IdsCountEveryLoadAndAFailureShowsTwoBoxes)
{
    const int before = Boxes();
    // A file that cannot be read gives id 0 and raises two boxes; the last one's text and caption
    // are checked below.
    EXPECT_EQ(set.LoadDefinition("media\\animations\\missing.xml"), 0);
    EXPECT_EQ(Boxes(), before + 2);
    EXPECT_EQ(Win32Hook_LastMessageBox().text, "ma = NULL");
    EXPECT_EQ(Win32Hook_LastMessageBox().caption, "DEBUG");
    EXPECT_EQ(Load(R"(<wait time="1"/>)"), 2) << "the failed load used up id 1";
    EXPECT_EQ(Boxes(), before + 2);
    EXPECT_EQ(set.FindDefinition(1), nullptr);
    EXPECT_NE(set.FindDefinition(2), nullptr);
    // Clear drops every definition but keeps the id counter.
    set.Clear();
    EXPECT_EQ(set.FindDefinition(2), nullptr);
    EXPECT_EQ(Load(R"(<wait time="1"/>)"), 3) << "the count goes on after a clear";
}

TEST_F(AnimationSet, FilesThatCannotGiveOneDefinitionFailWithThePath)
{
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"two children", "<animation><wait/><wait/></animation>"},
        {"no child", "<animation></animation>"},
        {"no animation element", "<anim><wait/></anim>"},
        {"animation below the top", "<root><animation><wait/></animation></root>"},
        {"not XML", "<animation><wait"},
    };
    // Every shape must fail the same way: id 0 and exactly two boxes.
    for (const Case& c : cases) {
        ScratchFolder::Write("bad.xml", c.text);
        const int before = Boxes();
        EXPECT_EQ(set.LoadDefinition("bad.xml"), 0) << c.what;
        EXPECT_EQ(Boxes(), before + 2) << c.what;
    }
    // The element name is written in capitals here to show the match ignores case.
    ScratchFolder::Write("upper.xml", "<ANIMATION><wait time='1'/></ANIMATION>");
    EXPECT_GT(set.LoadDefinition("upper.xml"), 0) << "the animation element is found in any case";
}

TEST_F(AnimationSet, AnUnknownElementIsLeftOutOfItsGroupWithOneBox)
{
    const int before = Boxes();
    const int32_t id = Load(R"(<Parallel><move x="30" time="1"/><jump height="3"/></Parallel>)");
    ASSERT_GT(id, 0);
    // One box for the unknown child, with its element name as the text.
    EXPECT_EQ(Boxes(), before + 1);
    EXPECT_EQ(Win32Hook_LastMessageBox().text, "jump");
    EXPECT_EQ(Win32Hook_LastMessageBox().caption, "Unknown node");
    FAnimationState& state = NewState();
    set.PlayOn(&state, id, 0.0f, 1.0f, 1.0f);
    for (int i = 0; i < 30; ++i)
        set.Update(kStep);
    // Had the unknown element stopped the group, x would have stayed 0.
    EXPECT_NEAR(state.x, 30.0f, 0.01f) << "the group runs with its other child";

    // "Move" differs from "move" only in case, yet an unknown root fails the load with the DEBUG
    // box.
    EXPECT_EQ(Load(R"(<Move x="30"/>)"), 0) << "names are exact; an unknown root fails the file";
    EXPECT_EQ(Win32Hook_LastMessageBox().caption, "DEBUG");
}

TEST_F(AnimationSet, GroupsNestedTooDeepAreLeftOutInsteadOfExhaustingTheStack)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<Parallel>";
    deep += R"(<move x="5" time="1"/>)";
    for (int i = 0; i < 100000; ++i)
        deep += "</Parallel>";
    // One shallow move next to a chain of 100000 nested Parallels with a move at its bottom.
    const int32_t id = Load(R"(<Parallel><move x="30" time="1"/>)" + deep + "</Parallel>");
    ASSERT_GT(id, 0);
    FAnimationState& state = NewState();
    set.PlayOn(&state, id, 0.0f, 1.0f, 1.0f);
    Run(state);
    // If the deep move had been kept, x would end at 35.
    EXPECT_NEAR(state.x, 30.0f, 0.01f) << "the deep move is not there";
}

TEST_F(AnimationSet, AnUnknownIdEndsAtTheFirstStepAfterItsLinger)
{
    FAnimationState& state = NewState();
    set.PlayOn(&state, 42, 0.0f, 1.0f, 1.0f);
    // An id with no definition still occupies one step before it releases the state.
    EXPECT_EQ(Run(state), 1);
    EXPECT_EQ(state.inUse, -1);
    set.Play(FAnimationState(), -1, 0, 0.0f, 1.0f, 1.0f, 0.05f);
    int steps = 0;
    while (set.GetInstances()) {
        set.Update(kStep);
        ++steps;
    }
    // One step, then 0.05 s of linger (one and a half steps) gives three steps in all.
    EXPECT_EQ(steps, 3) << "one step, then 0.05 s of linger";
}

TEST_F(AnimationSet, AZeroTimeChangesNothingInsteadOfWritingInfinities)
{
    // Two children with zero time. A rate computed as change over time would divide by zero.
    const int32_t id = Load(R"(<Parallel><color a="-100" time="0"/><scale sx="2" time="0"/></Parallel>)");
    FAnimationState& state = NewState();
    set.PlayOn(&state, id, 0.0f, 1.0f, 1.0f);
    Run(state);
    EXPECT_EQ(state.a, 255.0f);
    EXPECT_EQ(state.sx, 1.0f);
}

TEST_F(AnimationSet, AStepThatCrossesChildrenSharesItsRestAmongThem)
{
    // Three short children crossed by one long step: each is carried to its end.
    const int32_t id = Load(R"(<StepByStep><move x="10" time="0.1"/><move y="20" time="0.1"/>
        <move x="5" time="0.1"/><wait time="1"/></StepByStep>)");
    FAnimationState& state = NewState();
    set.PlayOn(&state, id, 0.0f, 1.0f, 1.0f);
    // One 0.35 s step covers the three 0.1 s moves and 0.05 s of the wait: x = 10 + 5, y = 20.
    set.Update(0.35f);
    EXPECT_NEAR(state.x, 15.0f, 1e-4f);
    EXPECT_NEAR(state.y, 20.0f, 1e-4f);
    EXPECT_EQ(state.inUse, 1);
    // 0.35 + 1.0 = 1.35 s passes the sequence's end at 1.3 s.
    set.Update(1.0f);
    EXPECT_EQ(state.inUse, -1) << "the step passed the end of the last child";
    EXPECT_NEAR(state.x, 15.0f, 1e-4f);
}

TEST_F(AnimationSet, ClearingInstancesReleasesCallersStates)
{
    const int32_t id = Load(R"(<wait time="1"/>)");
    FAnimationState& a = NewState();
    FAnimationState& b = NewState();
    set.PlayOn(&a, id, 0.0f, 1.0f, 1.0f);
    // b has a 0.5 s delay, so it is released while still waiting. The Play instance has no caller
    // state at all.
    set.PlayOn(&b, id, 0.5f, 1.0f, 1.0f);
    set.Play(FAnimationState(), -1, id, 0.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(a.inUse, 1);
    set.ClearInstances();
    EXPECT_EQ(a.inUse, -1);
    EXPECT_EQ(b.inUse, -1);
    EXPECT_EQ(set.GetInstances(), nullptr);
    EXPECT_NE(set.FindDefinition(id), nullptr) << "definitions stay";
}

} // namespace
