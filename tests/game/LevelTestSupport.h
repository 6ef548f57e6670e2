// A running level under test: an application host whose answers the test
// sets and whose calls it records, a camera over the boards, a scripted mouse
// and keyboard, and a recording sound manager. Frames run the way the
// application runs them: the fixed step, then the input pass, then drawing.
#pragma once

#include "tests/game/BoardTestSupport.h"
#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"
#include "engine/CKEMInput.h"
#include "engine/CKEMRenderer.h"
#include "game/FLevel.h"
#include "game/FLevelHost.h"
#include "game/FLevelSettings.h"
#include "game/FMeshCache.h"
#include "game/FModelContainer.h"
#include "game/FRandom.h"
#include "tests/game/RecordingSound.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class TestHost : public FLevelHost {
public:
    int32_t GetGameMode() override { return gameMode; }
    bool GetProfilePosition(int32_t* w, int32_t* l) override
    {
        *w = world;
        *l = level;
        return hasProfile;
    }
    int32_t GetProfileTotalScore() override { return totalScore; }
    int32_t GetProfileFlag(int32_t index) override { return flags.count(index) ? flags[index] : 0; }
    void SetProfileFlag(int32_t index, int32_t value) override { flags[index] = value; }
    void SaveProfile() override { ++saves; }
    const FGameSettings& GetGameSettings() override { return gameSettings; }
    bool IsGamePaused() override { return gamePaused; }
    void PauseGame() override { gamePaused = true; }
    float GetDangerCountdown() override { return dangerCountdown; }
    void SetLevelEnded(int32_t ended) override { levelEnded = ended; }
    void SetLastHint(int32_t hint) override { lastHint = hint; }
    void ShowDialog(const char* file) override { dialogs.push_back(file); }

    int32_t gameMode = 0;
    bool hasProfile = false;
    int32_t world = 1, level = 1;
    int32_t totalScore = 0;
    std::map<int32_t, int32_t> flags; // a missing flag reads as a hint already shown (0)
    FGameSettings gameSettings;
    bool gamePaused = false;
    float dangerCountdown = -1.0f;
    // Records
    int32_t saves = 0;
    int32_t levelEnded = 0;
    int32_t lastHint = 0;
    std::vector<std::string> dialogs;
};

// The scripted mouse and keyboard, with a wheel.
class LevelInput : public ScriptedInputDevice {
public:
    int GetWheelDelta(float* out) override
    {
        *out = wheelDelta;
        return 0;
    }
    float wheelDelta = 0.0f; // notches of the last update
};

struct LevelTest : ::testing::Test {
    static constexpr float kStep = 1.0f / 30.0f;

    LevelTest() : screen(800, 600)
    {
        FSeedRand(7);
        screen.LookAt(CKEMVector3(0.0f, 0.0f, -500.0f), CKEMVector3(0.0f, 0.0f, 0.0f));
        g_pRenderDevice = &screen;
        g_pInputDevice = &input;
    }
    ~LevelTest() override { level.reset(); }

    // Boards that neither grow by time nor fill at the start nor turn, so a
    // test places its own cubes and aims at them.
    void UseQuietBoards(int32_t count, int32_t w, int32_t h, int32_t d)
    {
        settings.SetModelCount(count);
        for (int32_t i = 0; i < count; ++i) {
            FModelParams p = QuietParams(w, h, d);
            p.minMatch = 1;
            *settings.GetModel(i) = p;
            settings.GetModelOffset(i)->Set(count == 1 ? 0.0f : (i == 0 ? -60.0f : 60.0f), 0.0f, 0.0f);
        }
    }
    void Start()
    {
        settings.PrepareTry();
        level = std::make_unique<FLevel>(&settings, &host);
    }
    Board* BoardAt(int32_t i)
    {
        if (level->GetModel()->GetModelCount() == 1)
            return static_cast<Board*>(level->GetModel());
        return static_cast<Board*>(static_cast<FModelContainer*>(level->GetModel())->GetBoard(i));
    }
    int32_t Cubes(int32_t board = 0) { return static_cast<int32_t>(BoardAt(board)->container.liveCubes.size()); }
    FCube* Put(int32_t board, int32_t x, int32_t y, int32_t z, int32_t colour)
    {
        return BoardAt(board)->container.AddCube(x, y, z, colour);
    }

    // One frame: the fixed step, the input as the player leaves it, drawing.
    void Frame()
    {
        level->Update(kStep);
        input.Update();
        level->HandleInput(kStep);
        level->Render(kStep, 0.0f);
    }
    void Frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            Frame();
    }
    // Frames until done() holds, at most limit of them; false when it never did.
    template <class Done>
    bool FramesUntil(Done done, int32_t limit = 1000)
    {
        for (int32_t i = 0; i < limit && !done(); ++i)
            Frame();
        return done();
    }
    // Past the start countdown.
    void PlayUntilIdle()
    {
        for (int32_t i = 0; i < 200 && !level->IsIdle(); ++i)
            Frame();
        ASSERT_TRUE(level->IsIdle());
    }
    void Key(int code)
    {
        input.TapKey(code, [&] { Frame(); });
    }
    void Button(int button)
    {
        input.TapButton(button, [&] { Frame(); });
    }
    void AimAtCell(int32_t board, int32_t x, int32_t y, int32_t z)
    {
        Board* b = BoardAt(board);
        const CKEMVector3 centre =
            CKEMVector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) * b->cubeSize *
            b->boardMatrix;
        float sx, sy;
        screen.Project(centre, &sx, &sy);
        input.SetMouse(sx, sy);
    }
    void AimAtNothing() { input.SetMouse(400.0f, 5.0f); }

    RecordingSound sound;
    TestHost host;
    CameraDevice screen;
    LevelInput input;
    FLevelSettings settings;
    std::unique_ptr<FLevel> level;
};
