// The in-process play harness: the application object (not started: no
// window, no plug-ins) over a working folder that mirrors the bundled data,
// with its save folder in scratch space, a scripted mouse and keyboard, a
// camera device that the level's picking reads, and a mixer that records
// what is played and the volumes it is given. Frames are the real main loop's
// (TestBrevantDriver). Stand-in dialogs written into the working folder are
// found before the bundled ones (a name is looked for as given first).
#pragma once

#include "tests/support/TestBrevant.h"
#include "tests/support/ScratchFolder.h"
#include "tests/game/BoardTestSupport.h"
#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"
#include "engine/CKEMInput.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMSoundManagerBase.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUILoader.h"
#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FBackgroundCache.h"
#include "game/FLevel.h"
#include "game/FStatistics.h"
#include "game/FLevelSettings.h"
#include "game/FMeshCache.h"
#include "game/FProfile.h"
#include "game/FQuest.h"
#include "game/FGameText.h"
#include "game/FRandom.h"
#include "tests/game/RecordingSound.h"
#include "game/FTaskFactory.h"
#include "engine/ui/CKEMUIButton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct PlayTest : ::testing::Test, TestBrevantDriver {
    static constexpr float kStep = 1.0f / 30.0f;

    PlayTest() : screen(800, 600)
    {
        frameSeconds = kStep;
        FSeedRand(7);
        setenv("XDG_DATA_HOME", (scratch.Path() / "xdg").c_str(), 1);
        // The working folder: every entry of the bundled data, linked.
        const std::filesystem::path data = std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data";
        work = scratch.Path() / "work";
        std::filesystem::create_directories(work);
        LinkEntries(data, work, "media");
        LinkEntries(data / "media", work / "media", "dialogs");
        LinkEntries(data / "media" / "dialogs", work / "media" / "dialogs", "");
        // The game writes its switches back into "config.ini": a copy, never the bundled file.
        std::filesystem::remove(work / "config.ini");
        std::filesystem::copy_file(data / "config.ini", work / "config.ini");
        std::filesystem::current_path(work);
        CKEMUILoader::ClearCache();
        screen.LookAt(CKEMVector3(0.0f, 0.0f, -500.0f), CKEMVector3(0.0f, 0.0f, 0.0f));
        g_pRenderDevice = &screen;
        g_pInputDevice = &input;
        app = std::make_unique<TestBrevant>();
        // The application's own sound manager: it deletes it.
        mixer = new RecordingSound();
        app->UseSoundManager(mixer);
        app->LoadStrings();
        app->ReadyForFrames();
        UI().SetDialogFolder("media\\dialogs\\");
        // The built-in looks give the sliders their track.
        UI().CreateDefaultSkins();
        CKEMUILoader::SetDialogFolder("media\\dialogs\\");
        auto* quest = new FQuest();
        quest->Load("media\\quest\\1quest.xml");
        app->SetQuest(quest);
        FAchievements::Load();
        // The main menu lies at the bottom of the stack, as in the game: the bottom dialog never closes.
        StandIn("test_main_menu.xml", "MainDlg");
        UI().ShowDialog("test_main_menu.xml", nullptr, 0, nullptr, nullptr);
        UI().Update(kStep);
    }
    ~PlayTest() override { app.reset(); }

    CKEMUI& UI() { return app->GetUI(); }
    FLevel* Level() { return app->GetLevel(); }
    Board* BoardOf() { return static_cast<Board*>(Level()->GetModel()); }
    RecordingSound& Mixer() { return *mixer; }

    // Links every entry of from into to, except the one named real, which becomes a folder of its own.
    static void LinkEntries(const std::filesystem::path& from, const std::filesystem::path& to, const char* real)
    {
        std::filesystem::create_directories(to);
        for (const auto& entry : std::filesystem::directory_iterator(from))
            if (entry.path().filename() != real)
                std::filesystem::create_symlink(entry.path(), to / entry.path().filename());
    }
    // A dialog file of the test's own among the game's (in place of a bundled one of that name).
    void WriteDialog(const std::string& name, const std::string& xml)
    {
        const std::filesystem::path path = work / "media" / "dialogs" / name;
        std::filesystem::remove(path); // a link to the bundled file: never write through it
        ScratchFolder::Write(path.string(), "<?xml version=\"1.0\"?>\n" + xml);
    }
    // Plain stand-ins for the screens other branches build: a full-screen dialog of that name and file.
    void StandIn(const std::string& file, const std::string& name)
    {
        WriteDialog(file, "<class classname=\"CKEMUIDialog\" name=\"" + name + "\" width=\"800\" height=\"600\" exclusive_draw=\"1\"/>");
    }

    // A quest player at (world, level) with every hint already shown.
    FProfile* Player(int32_t world, int32_t level)
    {
        app->SetGameMode(Brevant::MODE_QUEST);
        FProfile* p = app->CreateProfile("Player");
        p->SetPosition(world, level, 0);
        for (int32_t flag = 0; flag < 32; ++flag)
            p->SetFlag(flag, 0);
        return p;
    }

    // The level settings: one quiet board (no growth, no turning, empty) and one time task.
    void QuietLevel(int32_t w = 5, int32_t h = 10, int32_t d = 5, bool fixed = false)
    {
        FLevelSettings* s = app->GetLevelSettings();
        s->Reset();
        FModelParams p = QuietParams(w, h, d);
        p.fixed = fixed;
        *s->GetModel(0) = p;
        s->GetTasks().push_back(CreateTask(0));
    }

    // Starts the level and opens the game dialog over it.
    CKEMUIDialog* StartUnderGameDialog()
    {
        app->StartLevel();
        CKEMUIDialog* dlg = nullptr;
        UI().ShowDialog("game_dialog.xml", nullptr, 0, nullptr, &dlg);
        Step();
        return dlg;
    }

    // Board rows 0..rows-1 full of single cubes of alternating colours, none of them a group.
    void FillRows(int32_t rows)
    {
        Board* b = BoardOf();
        auto& c = b->container;
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = -c.originX; x < c.W - c.originX; ++x)
                for (int32_t z = -c.originZ; z < c.D - c.originZ; ++z)
                    c.AddCube(x, y, z, (x + y + z) % 2 ? 1 : 2);
    }

    void PlayUntilIdle()
    {
        for (int32_t i = 0; i < 300 && Level() && !Level()->IsIdle(); ++i)
            Step();
        ASSERT_TRUE(Level() && Level()->IsIdle()) << (Level() ? Level()->IsReadyActive() : -1) << Level()->IsEndMessageActive()
                                                  << Level()->IsOver() << Level()->IsResumeActive() << app->IsPaused() << TopName();
    }

    // A press of a control with that event word, as a popup forwards it.
    void PressEvent(CKEMUIControl* dialog, const char* event)
    {
        CKEMUIButton button(nullptr);
        button.SetEvent(event);
        CKEMUINotifyPressed pressed(&button);
        dialog->Notify(&pressed);
    }

    ScratchFolder scratch;
    std::filesystem::path work;
    CameraDevice screen;
    ScriptedInputDevice input;
    RecordingSound* mixer = nullptr;
};
