// The developer program's statistics line over a running level, drawn by the
// real render plug-in with the bundled fonts: the frame rate and cube counters
// in red at the top left, the profile's world and level in yellow at the
// bottom right, clear of the level dialog's buttons.
#include "tests/game/BoardDrawingKit.h"
#include "tests/game/FramePng.h"
#include "tests/support/GameDriver.h"
#include "engine/CKEMFont.h"
#include "game/FLevelHost.h"
#include "game/FRandom.h"
#include "game/FTaskFactory.h"
#include "platform/d3d7/TestHooks.h"
#include "platform/win32/Win32.h"
#include "tests/engine/CKEMRendererDisplayKit.h"

#include <gtest/gtest.h>

namespace {

using namespace boarddraw;

class DeveloperHost : public FLevelHost {
public:
    bool GetProfilePosition(int32_t* world, int32_t* level) override
    {
        *world = this->world;
        *level = this->level;
        return true;
    }
    int32_t GetFPS() override { return 57; }
    void GetCubeCounts(int32_t* total, int32_t* drawn) override
    {
        *total = 1234;
        *drawn = 987;
    }

    int32_t world = 3, level = 7;
};

struct Box {
    int left, top, right, bottom;
};

class FLevelDeveloperLineDisplay : public testing::Test, public BoardDrawing {
protected:
    void SetUp() override
    {
        CopyDataFolder("media/fonts");
        manager.AddSearchPath(CKEMResourceManager::kFontFolders, "media\\fonts\\");
        ASSERT_NO_FATAL_FAILURE(rendertest::StartRealDevice(renderer, window));
        rendertest::SetDrawingStates();
        g_pRenderDevice->SetDefaultColor(0xFFFFFFFF);
    }
    void TearDown() override
    {
        if (window)
            DestroyWindow(window);
    }
    int Count(const Box& box, bool (*wanted)(int r, int g, int b)) const
    {
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const uint32_t p = pixels[size_t(y) * width + x];
                n += wanted((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        return n;
    }

    // One frame of a level past its countdown, the host's position in the corner.
    void DrawLevel(DeveloperHost& host, const char* name)
    {
        FSeedRand(3);
        FLevelSettings settings;
        settings.SetModelCount(1);
        *settings.GetModel(0) = QuietParams(5, 3, 3);  // starts empty: nothing covers the corners
        settings.GetTasks().push_back(CreateTask(FTASK_TIME));
        settings.SetCurrentTask(0);
        settings.PrepareTry();
        FLevel level(&settings, &host);
        level.HandleInput(0.0f);

        CKEMRenderDevice* d = g_pRenderDevice;
        ASSERT_GE(d->BeginFrame(), 0);
        d->SetClearColor(0xFF203040);
        ASSERT_GE(d->ClearTarget(), 0);
        level.Render(3.0f, 0.0f);  // past the countdown
        ASSERT_TRUE(D3D7Hook_ReadRenderTarget(&pixels, &width, &height));
        d->EndFrame();
        WriteFramePng(name, pixels, width, height);
    }

    HWND window = nullptr;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

bool Red(int r, int g, int b) { return r > 200 && g < 60 && b < 60; }
bool Yellow(int r, int g, int b) { return r > 200 && g > 200 && b < 60; }

TEST_F(FLevelDeveloperLineDisplay, ShowsTheFrameRateTheCubesAndThePosition)
{
    DeveloperHost host;
    ASSERT_NO_FATAL_FAILURE(DrawLevel(host, "developer-line"));

    EXPECT_GT(Count({20, 80, 140, 100}, Red), 40) << "FPS: 57";
    EXPECT_GT(Count({20, 100, 260, 125}, Red), 80) << "CUBES: 1234 / 987";
    EXPECT_GT(Count({700, 510, 790, 546}, Yellow), 40) << "W3L7, right-aligned at 790";
    EXPECT_EQ(Count({792, 500, 800, 600}, Yellow), 0) << "nothing right of the alignment point";
}

// The widest position there is, against every button of the dialog over a running level (each one
// shows in some mode) and a little room around it.
TEST_F(FLevelDeveloperLineDisplay, ThePositionKeepsClearOfTheLevelsButtons)
{
    DeveloperHost host;
    host.world = 8;
    host.level = 8;
    ASSERT_NO_FATAL_FAILURE(DrawLevel(host, "developer-line-w8l8"));
    ASSERT_GT(Count({600, 480, 800, 600}, Yellow), 40) << "W8L8 in the corner";
    const auto dialog = std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data" / "media" / "dialogs" / "game_dialog.xml";
    for (const char* button : {"show_options", "leave", "help", "create_line", "surrender", "use_panic",
                               "prev_zen_level", "next_zen_level"}) {
        const auto r = testsupport::DialogControlRect(dialog, button);
        ASSERT_TRUE(r) << button;
        const Box around{int(r->left) - 2, int(r->top) - 2, int(r->right) + 2, int(r->bottom) + 2};
        EXPECT_EQ(Count(around, Yellow), 0) << button;
    }
}

} // namespace
