// The frame loop on a test application whose clock the test moves.
#include "engine/CKEMGame.h"
#include "engine/CKEMSoundManagerBase.h"
#include "platform/win32/TestHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Records every fixed step, update, render and alpha the loop produces. The using-declarations
// expose the loop's protected fields to the checks.
class TestGame : public CKEMGame {
public:
    TestGame() : CKEMGame(nullptr) {}
    HICON GetIcon() override { return nullptr; }
    void UpdateScene(float step) override { steps.push_back(step); }
    void Update(float dt) override
    {
        updates.push_back(dt);
        if (quitInUpdate)
            Quit();
        // Quit is requested before the base Update runs, so the frame goes on after the request.
        CKEMGame::Update(dt);
    }
    void Render(float dt, float alpha) override
    {
        renders.push_back(dt);
        alphas.push_back(alpha);
    }

    void SetSoundManager(CKEMSoundManagerBase* s) { soundManager = s; }

    std::vector<float> steps, updates, renders, alphas;
    bool quitInUpdate = false;

    // The fields the loop keeps, for the checks.
    using CKEMGame::active;
    using CKEMGame::drawAccumulator;
    using CKEMGame::fps;
    using CKEMGame::fpsAverage;
    using CKEMGame::framesThisSecond;
    using CKEMGame::log;
    using CKEMGame::maxUpdatesPerFrame;
    using CKEMGame::redraw;
    using CKEMGame::secondTimer;
    using CKEMGame::stepAccumulator;
    using CKEMGame::updateSeconds;
    using CKEMGame::updatesPerSecond;
};

class FrameLoop : public ::testing::Test {
protected:
    // With the manual clock, only Win32Hook_AdvanceClock moves time. Start followed by
    // GetElapsedTime sets the elapsed mark, so the first frame sees only the time the test adds.
    void SetUp() override
    {
        Win32Hook_SetManualClock(true);
        GetGlobalTimer()->Start();
        GetGlobalTimer()->GetElapsedTime();
        game.active = 1;
    }

    // One frame after `seconds` of wall time.
    void FrameAfter(double seconds)
    {
        Win32Hook_AdvanceClock(seconds);
        game.Frame();
    }

    TestGame game;
    const float step = 1.0f / 30.0f;
};

} // namespace

// The constructor registers the game, so GetGame returns it.
TEST_F(FrameLoop, ConstructorDefaults)
{
    EXPECT_EQ(game.updatesPerSecond, 30);
    EXPECT_EQ(game.maxUpdatesPerFrame, 3);
    EXPECT_EQ(CKEMGame::GetGame(), &game);
    EXPECT_FLOAT_EQ(game.GetTotalTime(), 0.0f);
}

// 0.5 s of wall time is cut to 0.1 s before it counts.
TEST_F(FrameLoop, ElapsedTimeIsClampedToATenthOfASecond)
{
    FrameAfter(0.5);
    EXPECT_NEAR(game.GetTotalTime(), 0.1f, 1e-5);
}

// A step runs only when more than one step's worth has gathered. Exactly 1/30 with nothing added
// runs none, while 0.001 more runs one step of the fixed size.
TEST_F(FrameLoop, ExactlyOneStepGatheredRunsNoStep)
{
    game.stepAccumulator = step;
    FrameAfter(0.0);
    EXPECT_TRUE(game.steps.empty());
    FrameAfter(0.001);
    ASSERT_EQ(game.steps.size(), 1u);
    EXPECT_FLOAT_EQ(game.steps[0], step);
}

// 0.03 + 0.1 = 0.13 s is 3.9 steps, so three run and 0.13 − 0.1 = 0.03 stays. Even 1.1 s gathered
// is capped at three steps.
TEST_F(FrameLoop, AtMostThreeStepsPerFrameAndTheRemainderStays)
{
    game.stepAccumulator = 0.03f;
    FrameAfter(0.1);
    EXPECT_EQ(game.steps.size(), 3u);
    EXPECT_NEAR(game.stepAccumulator, 0.03f, 1e-4);

    // A long stall never produces more than three steps in one frame.
    game.steps.clear();
    game.stepAccumulator = 1.0f;
    FrameAfter(0.1);
    EXPECT_EQ(game.steps.size(), 3u);
}

// Sixty frames of 1/60 s give one update each and about one step every second frame.
TEST_F(FrameLoop, ThirtyStepsASecondAtSixtyFrames)
{
    for (int i = 0; i < 60; ++i)
        FrameAfter(1.0 / 60.0);
    EXPECT_NEAR((double)game.steps.size(), 30.0, 1.0);
    EXPECT_EQ(game.updates.size(), 60u);
}

// 0.005 s is too little for an update or a draw and is kept in drawAccumulator. After 0.006 more,
// the whole 0.011 is handed to Update and to the drawn time, and the accumulator is emptied.
TEST_F(FrameLoop, TooLittleTimeNeitherUpdatesNorDraws)
{
    FrameAfter(0.005);
    EXPECT_TRUE(game.updates.empty());
    EXPECT_TRUE(game.renders.empty());
    EXPECT_NEAR(game.drawAccumulator, 0.005f, 1e-5);

    FrameAfter(0.006); // 0.011 gathered in all
    ASSERT_EQ(game.updates.size(), 1u);
    EXPECT_NEAR(game.updates[0], 0.011f, 1e-5);
    EXPECT_NEAR(game.GetDrawnTime(), 0.011f, 1e-5);
    EXPECT_FLOAT_EQ(game.drawAccumulator, 0.0f);
}

// Either message sets redraw, so a frame of just 0.002 s both updates and renders, and redraw is
// then cleared.
TEST_F(FrameLoop, PaintAndActivationForceADraw)
{
    for (UINT message : {(UINT)WM_PAINT, (UINT)WM_ACTIVATEAPP}) {
        game.updates.clear();
        game.renders.clear();
        CKEMGame::WndProcThunk(nullptr, message, 1, 0);
        EXPECT_EQ(game.redraw, 1);
        FrameAfter(0.002);
        EXPECT_EQ(game.updates.size(), 1u) << message;
        EXPECT_EQ(game.renders.size(), 1u) << message;
        EXPECT_EQ(game.redraw, 0);
    }
}

// 0.05 s runs one step and leaves 0.05 − 1/30 ≈ 0.0167, so alpha ≈ 0.5. With 0.22 s gathered,
// three steps leave 0.12, more than a step, and alpha is clamped to 1.
TEST_F(FrameLoop, AlphaIsTheFractionOfAStepAtMostOne)
{
    FrameAfter(0.05); // one step, 0.0167 left
    ASSERT_EQ(game.alphas.size(), 1u);
    EXPECT_NEAR(game.alphas[0], (0.05f - step) / step, 1e-3);

    game.stepAccumulator = 0.2f; // more than three steps' worth stays behind
    FrameAfter(0.02);
    EXPECT_FLOAT_EQ(game.alphas.back(), 1.0f);
}

TEST_F(FrameLoop, PerSecondStatistics)
{
    // 1/64 s is exact in binary, so the second ends after frame 65 (strictly more than 1.0 s).
    for (int i = 0; i < 64; ++i)
        FrameAfter(1.0 / 64.0);
    EXPECT_EQ(game.updateSeconds, 0);
    FrameAfter(1.0 / 64.0);
    EXPECT_EQ(game.fps, 65);
    EXPECT_EQ(game.fpsAverage, 65);
    EXPECT_EQ(game.updateSeconds, 1);
    EXPECT_EQ(game.framesThisSecond, 0);
    EXPECT_FLOAT_EQ(game.secondTimer, 0.0f); // the surplus over one second is dropped
}

// Without the focus, steps and updates still run.
TEST_F(FrameLoop, InactiveApplicationKeepsRunning)
{
    game.active = 0;
    FrameAfter(0.05);
    EXPECT_EQ(game.steps.size(), 1u);
    EXPECT_EQ(game.updates.size(), 1u);
}

TEST_F(FrameLoop, QuitEndsRunAfterTheCurrentFrame)
{
    // Run restarts the clock's elapsed mark and the test clock stands still, so a forced redraw makes the frame.
    game.quitInUpdate = true;
    game.redraw = 1;
    game.Run();
    EXPECT_EQ(game.updates.size(), 1u);
    EXPECT_EQ(game.renders.size(), 1u); // the frame that asked to quit still draws
}

// The quit message is already waiting when Run starts, so no update or step happens.
TEST_F(FrameLoop, QuitMessageEndsRunAtOnce)
{
    PostQuitMessage(0);
    game.redraw = 1;
    game.Run();
    EXPECT_TRUE(game.updates.empty());
    EXPECT_TRUE(game.steps.empty());
}

// Codes in the table map to their names, and 0 or an unlisted code maps to "UNKNOWN ERROR!".
TEST(GetEngineErrorName, NamesEngineCodes)
{
    struct Case {
        int32_t code;
        const char* name;
    } cases[] = {
        {(int32_t)0x8FFF0018, "CKEM_FAILED_SET_MATERIAL"},
        {(int32_t)0x8FFF0005, "CKEM_3DDEVICE_LOST"},
        {(int32_t)0x8FFF0001, "CKEM_NO_3DDEVICE"},
        {0, "UNKNOWN ERROR!"},
        {(int32_t)0x8FFF0099, "UNKNOWN ERROR!"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GetEngineErrorName(c.code), c.name) << std::hex << c.code;
}

// Uses the real sound manager with a music file from the source tree. One unfocused frame pauses
// the music, and a focused frame resumes it. WM_SIZE minimise and restore do the same without a
// frame.
TEST_F(FrameLoop, LosingTheFocusPausesTheMusicAndRegainingItResumes)
{
    CKEMSoundManagerBase* sound = CreateSoundManager("AUDIERE");
    ASSERT_NE(sound, nullptr);
    ASSERT_GE(sound->Init(nullptr, nullptr), 0);
    std::string music = std::string(getenv("QUILLMERE_SOURCE_DIR")) + "/tests/data/sounds/tone.ogg";
    ASSERT_GE(sound->LoadMusic(music.c_str(), "music", 0), 0);
    sound->PlayMusic("music", 0);
    game.SetSoundManager(sound);
    ASSERT_EQ(sound->IsMusicPlaying(), 1);

    game.active = 0;
    FrameAfter(0.02);
    EXPECT_EQ(sound->IsMusicPlaying(), 0);
    FrameAfter(0.02); // paused by us: nothing more to do
    game.active = 1;
    FrameAfter(0.02);
    EXPECT_EQ(sound->IsMusicPlaying(), 1);

    // Minimising pauses, restoring resumes.
    game.WndProc(nullptr, WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(sound->IsMusicPlaying(), 0);
    game.WndProc(nullptr, WM_SIZE, SIZE_RESTORED, 0);
    EXPECT_EQ(sound->IsMusicPlaying(), 1);

    // The game forgets the manager before it is destroyed, so it never holds a pointer to a
    // destroyed manager.
    game.SetSoundManager(nullptr);
    DestroySoundManager(sound);
}

// At log level 2 focus changes reach the debug output. The output gathered so far is taken and
// discarded. Of the values 1,0,0,1,1,0,1 only four differ from the one before. The expected list
// pairs each loss with "State changed" and each regain with "SetFocus", and repeated values add
// nothing.
TEST_F(FrameLoop, FocusChangesAreLoggedOncePerChangeNotPerFrame)
{
    game.log.Init(2);
    FrameAfter(0.02); // the window holds the focus from here on
    Win32Hook_TakeDebugOutput();
    for (int32_t active : {1, 0, 0, 1, 1, 0, 1}) {
        game.active = active;
        FrameAfter(0.02);
    }
    std::vector<std::string> changes;
    std::istringstream lines(Win32Hook_TakeDebugOutput());
    for (std::string line; std::getline(lines, line);) {
        for (const char* change : {"State changed", "SetFocus"})
            if (line.find(change) != std::string::npos)
                changes.push_back(change);
    }
    EXPECT_EQ(changes, (std::vector<std::string>{"State changed", "SetFocus", "State changed", "SetFocus"}));
}
