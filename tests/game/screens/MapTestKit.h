// What the map screens' tests share: the application over the built game's
// data (build/game/) with a quest player whose story is seen (flag 24 = 0),
// run frame by frame through the real main loop on the frozen clock
// (TestBrevantDriver), and mouse clicks offered as input events. With a display the application
// starts its window and render device, so images load and frames can be read.
#pragma once

#include "tests/support/ScratchFolder.h"
#include "tests/support/TestBrevant.h"

#include "devices/CKEMInputDevice.h"
#include "devices/CKEMRenderDevice.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMStringTable.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIDialog.h"
#include "game/Brevant.h"
#include "game/FMeshCache.h"
#include "game/FAchievements.h"
#include "game/FArcadeList.h"
#include "game/FLevel.h"
#include "engine/CKEMInput.h"
#include "game/FProfile.h"
#include "game/FQuest.h"
#include "platform/d3d7/TestHooks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace maptest {

struct Frame {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

class MapTest : public testing::Test, public TestBrevantDriver {
protected:
    static constexpr float kStep = 1.0f / 30.0f;

    MapTest()
    {
        frameSeconds = kStep;
        setenv("XDG_DATA_HOME", (scratch.Path() / "xdg").c_str(), 1);
        std::filesystem::current_path(std::filesystem::path(QUILLMERE_BINARY_DIR) / "game");
    }
    ~MapTest() override { app.reset(); }

    // The application with its quest, puzzle list and awards, and a quest player.
    // display: the window and render device start, so images and fonts load.
    void MakeApp(bool display)
    {
        // One application at a time: it is the process's singleton.
        app.reset();
        FAchievements::Clear();
        app = std::make_unique<TestBrevant>();
        this->display = display;
        if (display) {
            app->Init();
            ASSERT_NE(g_pRenderDevice, nullptr);
        }
        app->ReadyForFrames();
        // Started, the loading screen runs until the preload list is in; the test's first
        // screen replaces it.
        for (int n = 0; n < 2000 && display && !app->IsLoaded(); ++n)
            Step();
        ASSERT_TRUE(!display || app->IsLoaded());
        CKEMStringTable::GetSingletonPtr()->Load("media\\text\\text.xml");
        ASSERT_TRUE(LoadQuestListAndAwards(*app));
        app->SetGameMode(Brevant::MODE_QUEST);
        profile = app->CreateProfile("Player");
        ASSERT_NE(profile, nullptr);
        profile->SetFlag(24, 0);  // the story is seen
        profile->Save();
        app->GetUI().SetDialogFolder("media\\dialogs\\");
        app->LoadTaskDialogs("task_dialogs.ini");
    }

    CKEMUI& UI() { return app->GetUI(); }

    // Reads a "config.ini" of the test's own with one switch of "params" set.
    void Configure(const char* key)
    {
        const std::string path = (scratch.Path() / "config.ini").string();
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fprintf(file, "[params]\n%s=true\n", key);
        std::fclose(file);
        ASSERT_TRUE(app->LoadConfig(path.c_str()));
    }

    // Opens a dialog file as the first dialog, and runs frames until it stands.
    template <typename Dialog>
    Dialog* OpenFirst(const char* file)
    {
        UI().ShowFirstDialog(file);
        Settle();
        return dynamic_cast<Dialog*>(Top());
    }

    // Frames until nothing is pending or moving (and at least one).
    void Settle(int limit = 200)
    {
        for (int n = 0; n < limit; ++n) {
            Step();
            if (!UI().IsMoveQueued() && UI().GetPendingCount() == 0)
                return;
        }
        ADD_FAILURE() << "the interface never settled";
    }
    void Run(float seconds)
    {
        for (float t = 0; t < seconds; t += kStep)
            Step();
    }
    // Frames until the named dialog is on top and still.
    bool RunUntilTop(const char* name, int limit = 600)
    {
        for (int n = 0; n < limit; ++n) {
            if (TopName() == name && !UI().IsMoveQueued() && UI().GetPendingCount() == 0)
                return true;
            Step();
        }
        return false;
    }
    // Draws the frame once (without moving the clock), reading it back when asked.
    void Draw(float dt, Frame* frame)
    {
        ASSERT_GE(g_pRenderDevice->BeginFrame(), 0);
        g_pRenderDevice->ClearTarget();
        app->Render(dt, 1.0f);
        if (frame) {
            EXPECT_TRUE(D3D7Hook_ReadRenderTarget(&frame->pixels, &frame->width, &frame->height));
        }
        g_pRenderDevice->EndFrame();
    }

    void Mouse(int32_t action, float x, float y)
    {
        CKEMInputEvent event{CKEM_INPUT_MOUSE, action, action == CKEM_INPUT_MOVED ? 0 : 0, x, y, 0};
        UI().OnInput(&event);
    }
    // A left click at a screen point, as the input device reports it: move, press, release.
    void Click(float x, float y)
    {
        Mouse(CKEM_INPUT_MOVED, x, y);
        Mouse(CKEM_INPUT_PRESSED, x, y);
        Mouse(CKEM_INPUT_RELEASED, x, y);
    }
    void ClickControl(CKEMUIControl* control)
    {
        ASSERT_NE(control, nullptr);
        CKEMRect rect;
        control->GetScreenRect(rect);
        Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    // Draws the frame once on the stopped clock and, when named, writes it under build/screenshots/.
    Frame Shot(const char* name)
    {
        Frame frame;
        Draw(0.0f, &frame);
        if (name)
            Screenshot(name, frame);
        return frame;
    }

    // A PNG of the frame under build/screenshots/, for a person to look at.
    static void Screenshot(const char* name, const Frame& frame)
    {
        const std::filesystem::path folder = std::filesystem::path(QUILLMERE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        std::vector<uint8_t> rgb;
        for (uint32_t p : frame.pixels)
            rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        const std::string path = (folder / (std::string(name) + ".png")).string();
        EXPECT_NE(stbi_write_png(path.c_str(), frame.width, frame.height, 3, rgb.data(), frame.width * 3), 0) << path;
    }

    ScratchFolder scratch;
    FProfile* profile = nullptr;
    bool display = false;
};

} // namespace maptest
