// The game's application for in-process tests, with what a test reads or replaces
// of its own state, and the frame driver over it (harness::AppDriver): Step runs
// the real main loop. Without Init there is no window and no input manager: after
// ReadyForFrames the application counts as active, and the input device a test
// installed is polled where the input manager would poll it.
#pragma once

#include "engine/CKEMInput.h"
#include "engine/CKEMSoundManagerBase.h"
#include "core/CKEMTimer.h"
#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FArcadeList.h"
#include "game/FQuest.h"
#include "platform/win32/TestHooks.h"
#include "tests/support/HarnessKit.h"

#include <memory>

class TestBrevant : public Brevant {
public:
    explicit TestBrevant(HINSTANCE instance = nullptr) : Brevant(instance) {}

    int32_t QuitRequested() const { return quit; }
    HWND GetWindow() const { return window; }
    void LoadStrings() { strings.Load("media\\text\\text.xml"); }
    // A sound manager of the test's own in place of the one Init makes; the application deletes it.
    void UseSoundManager(CKEMSoundManagerBase* manager) { soundManager = manager; }
    // Frames as the game runs them once it is up: active, the logos over, the clock frozen
    // (each Step moves it by its seconds).
    void ReadyForFrames()
    {
        active = 1;
        SetLogosCompleted(1);
        Win32Hook_SetManualClock(true);
        GetGlobalTimer()->Start();
        GetGlobalTimer()->GetElapsedTime();
    }
    int32_t& RedrawFlag() { return redraw; }
    // The interface's clock, which some screens read.
    using CKEMGame::drawnTime;

    void OnUpdate() override
    {
        if (!input && g_pInputDevice)
            g_pInputDevice->Update();
        Brevant::OnUpdate();
    }
};

// The bundled quest, puzzle list and awards, read from the working directory (data/
// or a copy of it) into the application. False when the quest did not load.
inline bool LoadQuestListAndAwards(Brevant& app)
{
    auto* quest = new FQuest();
    const bool loaded = quest->Load("media\\quest\\1quest.xml");
    app.SetQuest(quest);
    auto* list = new FArcadeList();
    list->Load("arcade.ini");
    app.SetArcadeList(list);
    FAchievements::Load();
    return loaded;
}

// A kit's application (made by the kit, one at a time) with Top, Press and Step over it.
class TestBrevantDriver : public harness::AppDriver {
public:
    std::unique_ptr<TestBrevant> app;

protected:
    CKEMGame& Game() const override { return *app; }
    int32_t& RedrawFlag() override { return app->RedrawFlag(); }
};
