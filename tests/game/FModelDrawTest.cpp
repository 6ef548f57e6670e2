// The board's drawing on a recording device: batches, cube placement and
// colours, the texture tiles, the particles' fading, the base and the lamp,
// the danger arrow, and the debris of removals and of the end burst. The
// picture itself is checked with the real plug-in in FModelDrawDisplayTest.cpp.
#include "tests/game/BoardDrawingKit.h"
#include "game/FRandom.h"
#include "tests/engine/CKEMSceneTestDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using namespace boarddraw;

class DrawTest : public testing::Test, public BoardDrawing {
protected:
    DrawTest() : device(new SceneRecordingDevice) { g_pRenderDevice = device; }

    // The lit triangle lists drawn since the last call.
    std::vector<SceneRecordingDevice::Draw3D> Drawn()
    {
        std::vector<SceneRecordingDevice::Draw3D> out;
        out.swap(device->drawn);
        return out;
    }
    CKEMTexture* CubeTexture() { return manager.GetTexture(board->cubeTexture); }

    SceneRecordingDevice* device;
};

int32_t Green(int32_t, int32_t, int32_t) { return 0; }

TEST_F(DrawTest, TwelveHundredCubesGoInBatchesOfAThousandAndTwoHundred)
{
    // No two cubes share a face, so every cube draws all six.
    Make(QuietParams(24, 10, 10));
    auto& c = board->container;
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = c.minX; x <= c.maxX; ++x)
            for (int32_t z = c.minZ; z <= c.maxZ; ++z)
                if ((x + y + z) % 2 == 0)
                    c.AddCube(x, y, z, 0);
    ASSERT_EQ(board->container.liveCubes.size(), 1200u);
    board->Render(0.0f, 0.0f);
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].vertices.size(), 24000u);
    EXPECT_EQ(drawn[0].indices.size(), 36000u);
    EXPECT_EQ(drawn[1].vertices.size(), 4800u);
    EXPECT_EQ(drawn[1].indices.size(), 7200u);
    for (const auto& d : drawn) {
        EXPECT_EQ(d.type, CKEM_PT_TRIANGLELIST);
        EXPECT_EQ(d.texture, CubeTexture());
        EXPECT_TRUE(SameMatrix(d.world, board->boardMatrix));
        EXPECT_EQ(d.indices.back(), d.vertices.size() - 2) << "the last face's corners 0, 1, 3, 3, 1, 2";
    }
    EXPECT_EQ(services.drawnCubes, 1200);
}

// The faces drawn of a full block after one change: a face is left out only
// when every cell around each of its corners holds a cube at rest.
struct HiddenFacesCase {
    const char* change;
    int32_t size;
    void (*apply)(Board& board);
    size_t faces;
};

FCube* CubeAt(Board& board, int32_t x, int32_t y, int32_t z) { return board.container.GetCell(x, y, z)->cube; }

const HiddenFacesCase kHiddenFaces[] = {
    // The faces around the middle cube: its own six and its neighbours' six toward it.
    {"3 x 3 x 3 at rest", 3, [](Board&) {}, 162 - 12},
    // Three planes of four face pairs across each axis.
    {"4 x 4 x 4 at rest", 4, [](Board&) {}, 384 - 72},
    // Only the pair below the middle keeps all its corners among resting cubes.
    // Whoever moves a cube marks the board changed, as settling does.
    {"the top middle cube falling", 3,
     [](Board& b) {
         CubeAt(b, 0, 2, 0)->offset = CKEMVector3(0, 0.3f, 0);
         b.container.MarkChanged();
     },
     162 - 2},
    {"the top middle cube bouncing back into its cell", 3,
     [](Board& b) {
         CubeAt(b, 0, 2, 0)->previousOffset = CKEMVector3(0, -0.2f, 0);
         b.container.MarkChanged();
     },
     162 - 2},
    // A lit cube draws every face; the faces around it stay buried.
    {"the top middle cube lit", 3, [](Board& b) { CubeAt(b, 0, 2, 0)->highlighted = 1; }, 162 - 11},
    {"the middle cube taken out", 3, [](Board& b) { b.container.RemoveCube(CubeAt(b, 0, 1, 0)); }, 156},
    {"a corner cube taken out", 4, [](Board& b) { b.container.RemoveCube(CubeAt(b, -2, 0, -2)); }, 378 - 66},
    {"every cube taken out", 3, [](Board& b) { b.container.Clear(); }, 0},
};

TEST_F(DrawTest, OnlyFacesBuriedInsideTheBoardAreLeftOut)
{
    for (const HiddenFacesCase& c : kHiddenFaces) {
        SCOPED_TRACE(c.change);
        Make(QuietParams(c.size, c.size, c.size));
        Fill(0, c.size - 1, Green);
        board->Render(0.0f, 0.0f); // the buried faces are known before the change
        Drawn();
        c.apply(*board);
        board->Render(0.0f, 0.5f);
        size_t vertices = 0;
        for (const auto& d : Drawn()) {
            vertices += d.vertices.size();
            EXPECT_EQ(d.indices.size(), d.vertices.size() / 4 * 6);
        }
        EXPECT_EQ(vertices, c.faces * 4);
    }
}

// However the board changes, the faces drawn are those of a drawing that
// works the covered faces out afresh.
TEST_F(DrawTest, TheLeftOutFacesFollowEveryChangeOfTheBoard)
{
    FModelParams p = QuietParams(5, 6, 4);
    p.gravity = 20;
    Make(p);
    FSeedRand(11);
    Fill(0, 4, [](int32_t, int32_t, int32_t) { return static_cast<int32_t>(FRand() % 3); });
    auto vertices = [&] {
        std::vector<CKEMVertex> all;
        for (const auto& d : Drawn())
            all.insert(all.end(), d.vertices.begin(), d.vertices.end());
        return all;
    };
    auto same = [](const std::vector<CKEMVertex>& a, const std::vector<CKEMVertex>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& u, const auto& v) {
                   return u.x == v.x && u.y == v.y && u.z == v.z && u.nx == v.nx && u.ny == v.ny &&
                          u.nz == v.nz && u.diffuse == v.diffuse;
               });
    };
    auto check = [&](const char* after) {
        for (float blend : {0.0f, 0.5f}) {
            board->Render(0.0f, blend);
            const auto cached = vertices();
            board->container.MarkChanged();
            board->Render(0.0f, blend);
            EXPECT_TRUE(same(cached, vertices())) << after << ", blend " << blend;
        }
    };
    check("filling");
    // A group taken out by a click, then the fall, the slide and the bounces step by step.
    board->Pick(CKEMVector3(0, 200, -400), CKEMVector3(0, -0.3f, 1), 1);
    board->Panic(0.2f);
    check("the removals");
    for (int32_t step = 0; step < 120 && board->container.settling; ++step) {
        board->updateStrategy.Update(board->container, 1.0f / 30.0f);
        check("a settling step");
    }
    board->container.ShiftSlice(0, 2);
    check("a slice pushed up");
    board->container.AddCube(0, 5, 0, 1);
    check("a cube added");
    board->container.Clear();
    check("clearing");
}

// A lit group draws every face of every cube in it, those deep inside the
// board too, as a board that skips no face does.
TEST_F(DrawTest, ALitGroupDrawsEveryFaceOfItsCubesBuriedOnesToo)
{
    Make(QuietParams(5, 5, 5));
    Fill(0, 4, Green);
    board->Render(0.0f, 0.0f); // the buried faces are known before the pick
    Drawn();
    // As hovering over a one-coloured board leaves it: the whole board one lit group.
    board->selection = board->container.liveCubes;
    for (FCube* cube : board->selection)
        cube->highlighted = 1;
    board->Render(0.0f, 0.0f);
    std::vector<std::array<float, 6>> skipping, all;
    auto take = [&](std::vector<std::array<float, 6>>& out) {
        for (const auto& d : Drawn())
            for (const CKEMVertex& v : d.vertices) {
                EXPECT_EQ(v.diffuse, 0xFF646464u);
                out.push_back({v.x, v.y, v.z, v.nx, v.ny, v.nz});
            }
        std::sort(out.begin(), out.end());
    };
    take(skipping);
    board->skipHiddenFaces = false;
    board->Render(0.0f, 0.0f);
    take(all);
    EXPECT_EQ(all.size(), 125u * 24u);
    EXPECT_EQ(skipping, all);
}

TEST_F(DrawTest, ACubeSitsAtItsCellMovedPartWayByTheBlend)
{
    Make(QuietParams(3, 3, 3));
    FCube* cube = board->container.AddCube(1, 0, -1, 2);
    cube->previousOffset = CKEMVector3(0, 1, 0);  // falling into its cell
    cube->offset = CKEMVector3(0, 0, 0);
    board->Render(0.0f, 0.25f);
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    CKEMVector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (const CKEMVertex& v : drawn[0].vertices) {
        lo = CKEMVector3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
        hi = CKEMVector3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
    }
    EXPECT_EQ(lo, CKEMVector3(13 - 6.5f, 9.75f - 6.5f, -13 - 6.5f));
    EXPECT_EQ(hi, CKEMVector3(13 + 6.5f, 9.75f + 6.5f, -13 + 6.5f));
}

TEST_F(DrawTest, FacesPointOutwardAndTurnClockwiseSeenFromOutside)
{
    Make(QuietParams(1, 1, 1));
    board->container.AddCube(0, 0, 0, 0);
    board->Render(0.0f, 0.0f);
    const auto d = Drawn().at(0);
    ASSERT_EQ(d.indices.size(), 36u);
    for (size_t t = 0; t < 36; t += 3) {
        const CKEMVertex& a = d.vertices[d.indices[t]];
        const CKEMVertex& b = d.vertices[d.indices[t + 1]];
        const CKEMVertex& c = d.vertices[d.indices[t + 2]];
        CKEMVector3 n;
        n.Cross(CKEMVector3(b.x - a.x, b.y - a.y, b.z - a.z), CKEMVector3(c.x - a.x, c.y - a.y, c.z - a.z));
        n.Normalize();
        // Clockwise in a left-handed view means this cross product points at the viewer.
        EXPECT_EQ(n, CKEMVector3(a.nx, a.ny, a.nz)) << "triangle " << t / 3;
        const CKEMVector3 centre((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3);
        EXPECT_GT(centre.x * a.nx + centre.y * a.ny + centre.z * a.nz, 0.0f) << "the normal leads away from the middle";
    }
}

TEST_F(DrawTest, HighlightedCubesAreGreyAndTheRestWhite)
{
    Make(QuietParams(3, 1, 1));
    board->container.AddCube(-1, 0, 0, 0);
    board->container.AddCube(1, 0, 0, 0)->highlighted = 1;
    board->Render(0.0f, 0.0f);
    const auto d = Drawn().at(0);
    ASSERT_EQ(d.vertices.size(), 48u);
    for (size_t i = 0; i < 48; ++i)
        EXPECT_EQ(d.vertices[i].diffuse, i < 24 ? 0xFFFFFFFFu : 0xFF646464u) << i;
}

TEST_F(DrawTest, EachColourShowsItsTileOfTheCubeTexture)
{
    Make(QuietParams(11, 1, 1));
    for (int32_t colour = 0; colour < 6; ++colour)
        board->container.AddCube(2 * colour - 5, 0, 0, colour); // apart: each draws every face
    board->Render(0.0f, 0.0f);
    const auto d = Drawn().at(0);
    // The table's tiles are 64 texels, three across and two down; the recording device's surfaces are 64 x 64.
    CKEMTexture* texture = CubeTexture();
    ASSERT_NE(texture, nullptr);
    const float w = static_cast<float>(texture->GetWidth()), h = static_cast<float>(texture->GetHeight());
    for (int32_t colour = 0; colour < 6; ++colour) {
        float uMin = 1e9f, uMax = -1e9f, vMin = 1e9f, vMax = -1e9f;
        for (int32_t i = 0; i < 24; ++i) {
            const CKEMVertex& v = d.vertices[colour * 24 + i];
            uMin = std::min(uMin, v.u0), uMax = std::max(uMax, v.u0);
            vMin = std::min(vMin, v.v0), vMax = std::max(vMax, v.v0);
        }
        SCOPED_TRACE(colour);
        EXPECT_FLOAT_EQ(uMin, 64.0f * (colour % 3) / w);
        EXPECT_FLOAT_EQ(uMax, 64.0f * (colour % 3 + 1) / w);
        EXPECT_FLOAT_EQ(vMin, 64.0f * (colour / 3) / h);
        EXPECT_FLOAT_EQ(vMax, 64.0f * (colour / 3 + 1) / h);
    }
}

TEST_F(DrawTest, OpaqueDebrisStaysOpaqueAndTranslucentDebrisFadesFromHalfAlpha)
{
    Make(QuietParams(3, 3, 3));
    board->debris.Spawn(CKEMVector3(0, 0, 0), 1, 1);
    board->debris.Spawn(CKEMVector3(0, 0, 0), 2, 0);
    std::vector<uint32_t> opaque, translucent;
    std::vector<float> sizes;
    for (int frame = 0; frame < 4; ++frame) {
        board->RenderDebris(frame == 0 ? 0.0f : 0.5f, 0.0f);
        const auto drawn = Drawn();
        if (drawn.size() != 2u)
            break;
        opaque.push_back(drawn[0].vertices[0].diffuse >> 24);
        translucent.push_back(drawn[1].vertices[0].diffuse >> 24);
        sizes.push_back(drawn[0].world.Y().Length());
    }
    EXPECT_EQ(opaque, (std::vector<uint32_t>{255, 255, 255, 255}));
    EXPECT_EQ(translucent, (std::vector<uint32_t>{128, 96, 64, 32}));
    // Each shrinks with the life it has left.
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_NEAR(sizes[0], 1.0f, 1e-5f);
    EXPECT_NEAR(sizes[3], 0.25f, 1e-5f);
    EXPECT_EQ(services.opaqueParticles, 4);
    EXPECT_EQ(services.translucentParticles, 4);
}

TEST_F(DrawTest, ARemovalLaunchesDebrisThatFallsAndVanishes)
{
    Make(QuietParams(3, 3, 3));
    Fill(0, 0, Green);
    board->Render(0.0f, 0.0f);
    board->Panic(1.0f);
    ASSERT_EQ(board->debris.count, 5) << "every other of nine";
    std::vector<float> heights;
    for (int frame = 0; frame < 20; ++frame) {
        board->RenderDebris(0.1f, 0.0f);
        if (board->debris.count)
            heights.push_back(board->debris.particles[0].position.y);
    }
    ASSERT_EQ(heights.size(), 19u) << "two seconds of life";
    EXPECT_GT(heights[5], heights[0]);
    EXPECT_LT(heights.back(), heights[5]);
    EXPECT_EQ(board->debris.count, 0);
}

TEST_F(DrawTest, TheWonLevelBurstFliesOutward)
{
    services.won = true;
    Make(QuietParams(5, 2, 5));
    Fill(0, 1, Green);
    board->Render(0.0f, 0.0f);
    board->BurstAllCubes();
    ASSERT_EQ(board->flyingCubes.count, 25);
    EXPECT_EQ(board->debris.count, 0);
    std::vector<CKEMVector3> start;
    for (int32_t i = 0; i < 25; ++i)
        start.push_back(board->flyingCubes.particles[i].position);
    for (int frame = 0; frame < 10; ++frame)
        board->RenderDebris(0.05f, 0.0f);
    ASSERT_EQ(board->flyingCubes.count, 25);
    for (int32_t i = 0; i < 25; ++i) {
        const FCubeParticles::Particle& p = board->flyingCubes.particles[i];
        // Half speed: 400 x 0.5 x 0.5 s = 100 units, mostly upward.
        EXPECT_NEAR((p.position - start[i]).Length(), 100.0f, 1e-2f) << i;
        EXPECT_GT(p.position.y - start[i].y, 75.0f) << i;
    }
}

TEST_F(DrawTest, TheLampIsDrawnWithItsAlphaAndAFixedBoardHasNone)
{
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed" : "growing");
        FModelParams p = QuietParams(4, 6, 4);
        p.baseModel = "base.x";
        p.lampModel = "lamp.x";
        p.lampaAlpha = 0.5f;
        p.fixed = fixed;
        Make(p);
        ASSERT_NE(board->baseMesh, nullptr);
        ASSERT_NE(board->lampMesh, nullptr);
        board->SetFadeFactor(1.0f);
        board->Render(0.0f, 0.0f);
        const auto drawn = Drawn();
        ASSERT_EQ(drawn.size(), fixed ? 1u : 2u) << "no cubes: base, then lamp";
        EXPECT_EQ(drawn[0].material.diffuse.a, 1.0f);
        // The base's top lies under the bottom layer.
        float top = -1e9f;
        for (const CKEMVertex& v : drawn[0].vertices)
            top = std::max(top, (CKEMVector3(v.x, v.y, v.z) * drawn[0].world).y);
        EXPECT_NEAR(top, CellToWorld(*board, 0, 0, 0, CKEMVector3(0, -0.5f, 0)).y, 1e-3f);
        if (!fixed) {
            EXPECT_EQ(drawn[1].material.diffuse.a, 0.5f);
            // Turned over, it hangs from the bottom of the top layer.
            float lowest = 1e9f;
            for (const CKEMVertex& v : drawn[1].vertices)
                lowest = std::min(lowest, (CKEMVector3(v.x, v.y, v.z) * drawn[1].world).y);
            EXPECT_NEAR(lowest, CellToWorld(*board, 0, 5, 0, CKEMVector3(0, -0.5f, 0)).y, 1e-3f);
        }
    }
}

TEST_F(DrawTest, TheDangerArrowShowsOnlyWhileTheHintPointsAtABoardInDanger)
{
    FModelParams p = QuietParams(3, 10, 3);
    Make(p);
    Fill(0, 7, Green);  // layers 0..6 full and layer 7 holds cubes: danger
    ASSERT_TRUE(board->IsDanger());
    services.arrowHeights[0] = 150;
    for (bool highlighted : {false, true}) {
        services.boardHighlighted = highlighted;
        device->draws.clear();
        board->Render(0.0f, 0.0f);
        ASSERT_EQ(device->draws.size(), highlighted ? 1u : 0u);
    }
    // A quarter turn about the screen's z axis around (400, 150).
    const auto& quad = device->draws[0].vertices;
    float cx = 0, cy = 0;
    for (const CKEMScreenVertex& v : quad)
        cx += v.x, cy += v.y;
    EXPECT_NEAR(cx / quad.size(), 400.0f - 0.5f, 1.0f);
    EXPECT_NEAR(cy / quad.size(), 150.0f - 0.5f, 1.0f);
    EXPECT_EQ(device->draws[0].texture, manager.GetTexture(board->dangerArrowTexture));
}

} // namespace
