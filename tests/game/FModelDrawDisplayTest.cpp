// A seeded board of known colours drawn by the real render plug-in with the
// running level's camera and lights, read back pixel by pixel: chosen cubes
// show their colours, a removed cube's cell shows what lies behind it. The
// frames are written as PNG files under the build folder for a person to look at.
#include "tests/game/BoardDrawingKit.h"
#include "tests/game/FramePng.h"
#include "platform/d3d7/TestHooks.h"
#include "platform/win32/Win32.h"
#include "tests/engine/CKEMRendererDisplayKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>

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
        ASSERT_NO_FATAL_FAILURE(rendertest::StartRealDevice(renderer, window));
    }
    void TearDown() override
    {
        level.reset();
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
    // A running level of one board with the seeded colours in its three bottom layers, its camera placed.
    FLevel& StartLevel(const FModelParams& p)
    {
        level.reset();
        FLevelSettings& settings = levelSettings;
        settings.SetModelCount(1);
        *settings.GetModel(0) = p;
        settings.PrepareTry();
        level = std::make_unique<FLevel>(&settings);
        Fill(*static_cast<FBoardModel*>(level->GetModel()), 0, 2, Seeded);
        level->HandleInput(0.0f);  // places the camera
        return *level;
    }
    // One frame as the running level draws it, kept as pixels and written to name.png.
    void DrawLevelFrame(FLevel& shown, const char* name)
    {
        CKEMRenderDevice* d = g_pRenderDevice;
        ASSERT_GE(d->BeginFrame(), 0);
        d->SetClearColor(0xFF000000);
        ASSERT_GE(d->ClearTarget(), 0);
        shown.Render(0.0f, 0.0f);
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
    FLevelSettings levelSettings;
    std::unique_ptr<FLevel> level;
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
    FLevel& level = StartLevel(QuietParams(5, 3, 3));
    FBoardModel& levelBoard = *static_cast<FBoardModel*>(level.GetModel());
    DrawLevelFrame(level, "level-board");
    for (int32_t x = -2; x <= 2; ++x)
        EXPECT_EQ(ShownAt(levelBoard, x, 1, -1, kFront), Seeded(x, 1, -1)) << "front of " << x << ", 1";
    EXPECT_EQ(ShownAt(levelBoard, 0, 2, 0, kTop), Seeded(0, 2, 0));
}

// The base model under a running level's board, read from media/models/base.x:
// its top shows in front of the cubes in the stone's warm grey, turns blue when
// the file's material does, and the place is empty without a base.
TEST_F(FModelDrawDisplay, TheBaseUnderARunningLevelsBoardIsDrawnFromItsModelFile)
{
    auto shownInFrontOfTheCubes = [&](const char* baseModel, const char* png) {
        FModelParams p = QuietParams(5, 3, 3);
        p.baseModel = baseModel;
        FLevel& level = StartLevel(p);
        FBoardModel& levelBoard = *static_cast<FBoardModel*>(level.GetModel());
        DrawLevelFrame(level, png);
        // On the base's top, two cubes in front of the front row.
        float sx, sy;
        Project(CellToWorld(levelBoard, 0, 0, -1, CKEMVector3(0, -0.5f, -2.0f)), &sx, &sy);
        EXPECT_TRUE(sx >= 0 && sy >= 0 && sx < width && sy < height);
        const uint32_t argb = pixels[static_cast<size_t>(sy) * width + static_cast<size_t>(sx)];
        return std::array<int, 3>{int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
    };

    const auto stone = shownInFrontOfTheCubes("base.x", "level-base");
    EXPECT_GT(stone[0], 60) << "lit stone";
    EXPECT_GT(stone[0], stone[2] + 10) << "warm: red above blue";
    EXPECT_GE(stone[1], stone[2]);

    const auto none = shownInFrontOfTheCubes("", "level-no-base");
    EXPECT_LT(std::max({none[0], none[1], none[2]}), 40) << "the cleared screen";

    DestroyMeshCache();
    std::string file = ScratchFolder::Read("media/models/base.x");
    const size_t material = file.find("0.85;0.82;0.76;1;;");
    ASSERT_NE(material, std::string::npos);
    file.replace(material, 18, "0.1;0.2;1;1;;");
    ScratchFolder::Write("media/models/base.x", file);
    const auto blue = shownInFrontOfTheCubes("base.x", "level-blue-base");
    EXPECT_GT(blue[2], blue[0] + 30) << "the file's material colours it";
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

// ---- Faces hidden between resting cubes ----

struct HiddenFacesCase {
    const char* name;
    int32_t w, h, d;
    float angle, targetAngle; // radians; drawn part way between the two by the blend
    float rotationX;          // the board's tilt, degrees
    float holes;              // share of cubes taken out at random
    int32_t clearedSlice;     // every cube of this x taken out (the sides then slide); 99: none
    int32_t settleSteps;      // fixed steps of settling before the picture
    bool highlight;           // a group lit as the cursor lights it
    float blend;
};

class FModelHiddenFacesDisplay : public FModelDrawDisplay, public testing::WithParamInterface<HiddenFacesCase> {
protected:
    // The frame's pixels with or without the hidden faces left out.
    std::vector<uint32_t> Picture(bool skip, float blend, const char* png)
    {
        board->skipHiddenFaces = skip;
        CKEMRenderDevice* d = g_pRenderDevice;
        EXPECT_GE(d->BeginFrame(), 0);
        d->SetClearColor(0xFF102030);
        EXPECT_GE(d->ClearTarget(), 0);
        ApplyLevelView(camera);
        board->Render(0.0f, blend);
        board->RenderDebris(0.0f, 0.0f);
        EXPECT_TRUE(D3D7Hook_ReadRenderTarget(&pixels, &width, &height));
        d->EndFrame();
        if (png)
            WritePng(png);
        return pixels;
    }
};

// Every picture is the same pixel for pixel whether the faces between resting
// cubes are drawn or not: seeded boards at rest, turned, tilted, full of
// holes, falling and sliding part way between two steps, and lit.
TEST_P(FModelHiddenFacesDisplay, ThePictureIsTheSameWithoutTheHiddenFaces)
{
    const HiddenFacesCase& c = GetParam();
    FModelParams p = QuietParams(c.w, c.h, c.d);
    p.rotationX = c.rotationX;
    p.gravity = 15;
    Make(p);
    std::mt19937 random(static_cast<uint32_t>(c.w * 7919 + c.h * 31 + c.d + std::string(c.name).size()));
    Fill(0, c.h - 1, [](int32_t, int32_t, int32_t) { return 0; });
    for (FCube* cube : board->container.liveCubes)
        cube->colour = static_cast<int32_t>(random() % 6);
    std::vector<FCube*> taken;
    for (FCube* cube : board->container.liveCubes)
        if (std::uniform_real_distribution<float>(0.0f, 1.0f)(random) < c.holes)
            taken.push_back(cube);
    for (FCube* cube : board->container.liveCubes)
        if (cube->cell->x == c.clearedSlice)
            taken.push_back(cube);
    board->container.RemoveCubes(taken);
    for (int32_t i = 0; i < c.settleSteps; ++i)
        board->updateStrategy.Update(board->container, 1.0f / 30.0f);
    if (c.settleSteps > 0) {
        int32_t moving = 0;
        for (const FCube* cube : board->container.liveCubes)
            moving += !cube->AtRest();
        ASSERT_GT(moving, 0) << "the picture is taken while cubes move";
    }
    if (c.highlight) {
        // The largest group lit, as a hover does.
        FCube* best = nullptr;
        size_t largest = 0;
        for (FCube* cube : board->container.liveCubes) {
            for (FCube* other : board->container.liveCubes)
                other->visited = 0;
            board->selection.clear();
            board->FloodFill(cube, cube->colour);
            if (board->selection.size() > largest) {
                largest = board->selection.size();
                best = cube;
            }
        }
        ASSERT_NE(best, nullptr);
        for (FCube* other : board->container.liveCubes)
            other->visited = 0;
        board->selection.clear();
        board->FloodFill(best, best->colour);
        for (FCube* cube : board->selection)
            cube->highlighted = 1;
    }
    board->angle = c.angle;
    board->targetAngle = c.targetAngle;

    const std::string png = std::string("board-hidden-faces-") + c.name;
    const std::vector<uint32_t> skipping = Picture(true, c.blend, png.c_str());
    const std::vector<uint32_t> whole = Picture(false, c.blend, nullptr);
    ASSERT_EQ(skipping.size(), whole.size());
    int32_t differing = 0, boardPixels = 0;
    size_t first = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (skipping[i] != whole[i] && differing++ == 0)
            first = i;
        boardPixels += (whole[i] & 0xFFFFFF) != 0x102030;
    }
    EXPECT_GT(boardPixels, 5000) << "the board fills part of the picture";
    EXPECT_EQ(differing, 0) << "pixels that differ from the drawing of every face, the first at "
                            << first % width << ", " << first / width;
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FModelHiddenFacesDisplay,
    testing::Values(HiddenFacesCase{"full", 8, 12, 8, 0.0f, 0.0f, 0.0f, 0.0f, 99, 0, false, 0.0f},
                    HiddenFacesCase{"turning", 8, 12, 8, 0.3f, 0.9f, 0.0f, 0.0f, 99, 0, false, 0.5f},
                    HiddenFacesCase{"corner_on", 7, 9, 5, 2.356f, 2.356f, 0.0f, 0.1f, 99, 0, false, 0.0f},
                    HiddenFacesCase{"tilted", 6, 8, 6, 2.0f, 2.0f, 30.0f, 0.2f, 99, 0, false, 0.0f},
                    HiddenFacesCase{"upside_down", 6, 8, 6, -1.2f, -1.1f, 180.0f, 0.2f, 99, 0, false, 0.3f},
                    HiddenFacesCase{"holes", 8, 12, 8, 0.6f, 0.6f, 0.0f, 0.4f, 99, 0, false, 0.0f},
                    HiddenFacesCase{"falling", 8, 12, 8, 0.4f, 0.4f, 0.0f, 0.3f, 99, 4, false, 0.5f},
                    HiddenFacesCase{"landing", 8, 10, 8, 5.0f, 5.0f, 0.0f, 0.25f, 99, 9, false, 0.7f},
                    HiddenFacesCase{"sliding", 9, 6, 7, 0.8f, 0.8f, 0.0f, 0.0f, 0, 3, false, 0.5f},
                    HiddenFacesCase{"highlighted", 8, 12, 8, 1.0f, 1.0f, 0.0f, 0.1f, 99, 0, true, 0.0f},
                    HiddenFacesCase{"falling_lit", 6, 10, 6, 2.5f, 2.6f, 20.0f, 0.3f, 99, 3, true, 0.25f}),
    [](const testing::TestParamInfo<HiddenFacesCase>& info) { return std::string(info.param.name); });

} // namespace
