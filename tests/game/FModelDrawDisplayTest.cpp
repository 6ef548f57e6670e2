// A seeded board of known colours drawn by the real render plug-in with the
// running level's camera and lights, read back pixel by pixel: chosen cubes
// show their colours, a removed cube's cell shows what lies behind it. The
// frames are written as PNG files under the build folder for a person to look at.
#include "BoardDrawingKit.h"
#include "FramePng.h"
#include "platform/d3d7/TestHooks.h"
#include "platform/win32/Win32.h"
#include "tests/engine/CKEMRendererDisplayKit.h"

#include <gtest/gtest.h>


namespace {

using namespace boarddraw;

// The cube colour a lit pixel shows, by which channels stand out: -1 for a dark pixel, -2 for none.
int32_t ColourIndexOf(uint32_t argb)
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    const int most = std::max(r, std::max(g, b));
    if (most < 40)
        return -1;
    const bool R = r > most * 0.6, G = g > most * 0.6, B = b > most * 0.6;
    static const bool patterns[6][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}};
    for (int32_t i = 0; i < 6; ++i)
        if (patterns[i][0] == R && patterns[i][1] == G && patterns[i][2] == B)
            return i;
    return -2;
}

// Neighbours along z differ by two colours, along x and y by one.
int32_t Seeded(int32_t x, int32_t y, int32_t z) { return (x + 2 + (z + 1) * 2 + y) % 6; }

class FModelDrawDisplay : public testing::Test, public BoardDrawing {
protected:
    void SetUp() override
    {
        window = rendertest::MakeWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(renderer.LoadRenderDevice("CKEMRenderDeviceD3D7.dll"), 0);
        ASSERT_GE(renderer.InitDevice(window, 800, 600, 0), 0);
        ASSERT_GE(renderer.RestoreDevice(), 0);
    }
    void TearDown() override
    {
        board.reset();
        if (window)
            DestroyWindow(window);
    }

    // One frame as the running level draws it, kept as pixels and written to name.png.
    void DrawFrame(const char* name)
    {
        CKEMRenderDevice* d = g_pRenderDevice;
        ASSERT_GE(d->BeginFrame(), 0);
        d->SetClearColor(0xFF000000);
        ASSERT_GE(d->ClearTarget(), 0);
        ApplyLevelView(camera);
        board->Render(0.0f, 0.0f);
        board->RenderDebris(0.0f, 0.0f);
        ASSERT_TRUE(D3D7Hook_ReadRenderTarget(&pixels, &width, &height));
        d->EndFrame();
        WritePng(name);
    }
    void WritePng(const char* name) const { WriteFramePng(name, pixels, width, height); }
    // The colour shown where the middle of a cube's face (dir in cubes from its centre) appears.
    int32_t ShownAt(int32_t x, int32_t y, int32_t z, const CKEMVector3& dir)
    {
        return ShownAt(*board, x, y, z, dir);
    }
    int32_t ShownAt(const FBoardModel& shown, int32_t x, int32_t y, int32_t z, const CKEMVector3& dir)
    {
        float sx, sy;
        Project(CellToWorld(shown, x, y, z, dir), &sx, &sy);
        const int px = static_cast<int>(sx), py = static_cast<int>(sy);
        if (px < 0 || py < 0 || px >= width || py >= height)
            return -3;
        return ColourIndexOf(pixels[static_cast<size_t>(py) * width + px]);
    }
    void Remove(int32_t x, int32_t y, int32_t z)
    {
        FCell* cell = board->container.GetCell(x, y, z);
        ASSERT_TRUE(cell && cell->cube);
        board->container.RemoveCube(cell->cube);
    }

    HWND window = nullptr;
    CKEMCamera camera;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

const CKEMVector3 kFront(0.0f, 0.0f, -0.5f), kTop(0.0f, 0.5f, 0.0f);

TEST_F(FModelDrawDisplay, ChosenCubesShowTheirColoursAndRemovedCellsWhatIsBehind)
{
    Make(QuietParams(5, 3, 3));
    Fill(0, 2, Seeded);
    DrawFrame("board-seeded");
    for (int32_t x = -2; x <= 2; ++x)
        for (int32_t y = 0; y <= 2; ++y)
            EXPECT_EQ(ShownAt(x, y, -1, kFront), Seeded(x, y, -1)) << "front of " << x << ", " << y;
    for (int32_t x = -2; x <= 2; ++x)
        for (int32_t z = -1; z <= 1; ++z)
            EXPECT_EQ(ShownAt(x, 2, z, kTop), Seeded(x, 2, z)) << "top of " << x << ", " << z;

    Remove(0, 1, -1);  // the cube behind it shows
    Remove(-1, 2, 0);  // seen from above at a slant: the next cube of the top layer shows
    for (int32_t y = 0; y <= 2; ++y)
        for (int32_t z = -1; z <= 1; ++z)
            Remove(2, y, z);  // nothing behind the right-hand column: the cleared screen
    DrawFrame("board-removed");
    EXPECT_EQ(ShownAt(0, 1, -1, kFront), Seeded(0, 1, 0));
    EXPECT_EQ(ShownAt(-1, 2, 0, kTop), Seeded(-1, 2, 1));
    EXPECT_EQ(ShownAt(2, 1, -1, kFront), -1);
    EXPECT_EQ(ShownAt(1, 1, -1, kFront), Seeded(1, 1, -1)) << "its neighbour is untouched";
}

TEST_F(FModelDrawDisplay, TheRunningLevelsDrawingDrawsItsBoard)
{
    FLevelSettings settings;
    settings.SetModelCount(1);
    *settings.GetModel(0) = QuietParams(5, 3, 3);
    settings.PrepareTry();
    FLevel level(&settings);
    FBoardModel& levelBoard = *static_cast<FBoardModel*>(level.GetModel());
    Fill(levelBoard, 0, 2, Seeded);
    level.HandleInput(0.0f);  // places the camera

    CKEMRenderDevice* d = g_pRenderDevice;
    ASSERT_GE(d->BeginFrame(), 0);
    d->SetClearColor(0xFF000000);
    ASSERT_GE(d->ClearTarget(), 0);
    level.Render(0.0f, 0.0f);
    ASSERT_TRUE(D3D7Hook_ReadRenderTarget(&pixels, &width, &height));
    d->EndFrame();
    WritePng("level-board");
    for (int32_t x = -2; x <= 2; ++x)
        EXPECT_EQ(ShownAt(levelBoard, x, 1, -1, kFront), Seeded(x, 1, -1)) << "front of " << x << ", 1";
    EXPECT_EQ(ShownAt(levelBoard, 0, 2, 0, kTop), Seeded(0, 2, 0));
}

TEST_F(FModelDrawDisplay, AHighlightedGroupIsDrawnDarker)
{
    Make(QuietParams(3, 1, 1));
    Fill(0, 0, [](int32_t, int32_t, int32_t) { return 5; });
    DrawFrame("board-white");
    float sx, sy;
    Project(CellToWorld(*board, 0, 0, 0, kFront), &sx, &sy);
    const uint32_t before = pixels[static_cast<size_t>(sy) * width + static_cast<size_t>(sx)];
    board->container.GetCell(0, 0, 0)->cube->highlighted = 1;
    DrawFrame("board-highlighted");
    const uint32_t after = pixels[static_cast<size_t>(sy) * width + static_cast<size_t>(sx)];
    // Two lights saturate white; the grey vertex colour brings it well below.
    EXPECT_LT(after & 0xFF, (before & 0xFF) * 0.8) << std::hex << before << " " << after;
    EXPECT_EQ(ColourIndexOf(after), 5) << "still white, only darker";
}

} // namespace
