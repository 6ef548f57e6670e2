// The developer program's statistics line over a running level, drawn by the
// real render plug-in with the bundled fonts: the frame rate and cube counters
// in red at the top left, the profile's world and level in yellow at the
// bottom right.
#include "tests/game/BoardDrawingKit.h"
#include "tests/game/FramePng.h"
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
        *world = 3;
        *level = 7;
        return true;
    }
    int32_t GetFPS() override { return 57; }
    void GetCubeCounts(int32_t* total, int32_t* drawn) override
    {
        *total = 1234;
        *drawn = 987;
    }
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

    HWND window = nullptr;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

bool Red(int r, int g, int b) { return r > 200 && g < 60 && b < 60; }
bool Yellow(int r, int g, int b) { return r > 200 && g > 200 && b < 60; }

TEST_F(FLevelDeveloperLineDisplay, ShowsTheFrameRateTheCubesAndThePosition)
{
    FSeedRand(3);
    DeveloperHost host;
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
    WriteFramePng("developer-line", pixels, width, height);

    EXPECT_GT(Count({20, 80, 140, 100}, Red), 40) << "FPS: 57";
    EXPECT_GT(Count({20, 100, 260, 125}, Red), 80) << "CUBES: 1234 / 987";
    EXPECT_GT(Count({700, 540, 790, 570}, Yellow), 40) << "W3L7, right-aligned at 790";
    EXPECT_EQ(Count({792, 540, 800, 570}, Yellow), 0) << "nothing right of the alignment point";
}

} // namespace
