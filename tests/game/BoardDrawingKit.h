// A board drawn through a render device: the board's data files (cube texture
// table and images from data/) in a scratch working directory, a renderer and
// resource manager around the device, services that count what the drawing
// reports, and the running level's view.
#pragma once

#include "tests/game/BoardTestSupport.h"
#include "engine/CKEMCamera.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "game/FLevel.h"
#include "game/FLevelSettings.h"
#include "game/FMeshCache.h"
#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace boarddraw {

// Counts the drawing's frame statistics and answers the arrow's questions.
struct DrawServices : RecordingLevel {
    bool IsBoardHighlighted() override { return boardHighlighted; }
    void GetArrowHeights(int32_t* a1, int32_t* a2) override
    {
        *a1 = arrowHeights[0];
        *a2 = arrowHeights[1];
    }
    float GetDrawnTime() override { return drawnTime; }
    void CountDrawnCubes(int32_t n) override { drawnCubes += n; }
    void CountParticleCubes(int32_t opaque, int32_t translucent) override
    {
        opaqueParticles += opaque;
        translucentParticles += translucent;
    }

    bool boardHighlighted = false;
    int32_t arrowHeights[2] = {200, 200};
    float drawnTime = 0.0f;
    int32_t drawnCubes = 0, opaqueParticles = 0, translucentParticles = 0;
};

// A folder of the game's data ("media/fonts") copied to the same place in the working directory.
inline void CopyDataFolder(const std::string& relative)
{
    const std::filesystem::path data = std::filesystem::path(std::getenv("QUILLMERE_SOURCE_DIR")) / "data";
    std::filesystem::create_directories(relative);
    std::filesystem::copy(data / relative, relative, std::filesystem::copy_options::recursive);
}

// The game's own cube texture table, images and models, as the game finds them in its working directory.
inline void CopyBoardData()
{
    std::filesystem::copy(std::filesystem::path(std::getenv("QUILLMERE_SOURCE_DIR")) / "data" / "cubetextures.ini",
                          "cubetextures.ini");
    CopyDataFolder("media/images");
    CopyDataFolder("media/models");
}

// The running level's camera and lights with a level's default camera settings.
inline void ApplyLevelView(CKEMCamera& camera)
{
    const FLevelSettings defaults;
    FLevel::PlaceCamera(camera, defaults.GetCameraZ(), defaults.GetCameraRotationX());
    FLevel::ApplyCameraAndLights(camera);
}

// Board coordinates of a cell (and an offset from its centre, in cubes) to world space.
inline CKEMVector3 CellToWorld(const FBoardModel& board, int32_t x, int32_t y, int32_t z,
                               const CKEMVector3& inCell = CKEMVector3(0, 0, 0))
{
    return (CKEMVector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) + inCell) *
           board.cubeSize * board.boardMatrix;
}

// The pixel at which the device's last view and projection show a world point.
inline void Project(const CKEMVector3& p, float* sx, float* sy)
{
    CKEMRenderDevice* d = g_pRenderDevice;
    const CKEMMatrix44 m = d->viewMatrix * d->projectionMatrix;
    const float cx = p.x * m.m0 + p.y * m.m4 + p.z * m.m8 + m.m12;
    const float cy = p.x * m.m1 + p.y * m.m5 + p.z * m.m9 + m.m13;
    const float cw = p.x * m.m3 + p.y * m.m7 + p.z * m.m11 + m.m15;
    *sx = (cx / cw + 1.0f) * 0.5f * static_cast<float>(d->GetWidth());
    *sy = (1.0f - cy / cw) * 0.5f * static_cast<float>(d->GetHeight());
}

// A scratch working directory with the board's data, a renderer that owns
// the device and a resource manager; the board is made by Make.
class BoardDrawing {
public:
    BoardDrawing() : manager(nullptr)
    {
        CopyBoardData();
        manager.AddSearchPath(CKEMResourceManager::kImageFolders, "media\\images\\");
    }
    // Cached models hold texture ids of this test's resource manager.
    ~BoardDrawing() { DestroyMeshCache(); }
    FBoardModel& Make(const FModelParams& p)
    {
        params = p;
        board = std::make_unique<FBoardModel>();
        board->Init(&params, &services);
        return *board;
    }
    void Fill(int32_t fromLayer, int32_t toLayer, int32_t (*colourOf)(int32_t x, int32_t y, int32_t z))
    {
        Fill(*board, fromLayer, toLayer, colourOf);
    }
    static void Fill(FBoardModel& b, int32_t fromLayer, int32_t toLayer,
                     int32_t (*colourOf)(int32_t x, int32_t y, int32_t z))
    {
        auto& c = b.container;
        for (int32_t y = fromLayer; y <= toLayer; ++y)
            for (int32_t x = c.minX; x <= c.maxX; ++x)
                for (int32_t z = c.minZ; z <= c.maxZ; ++z)
                    c.AddCube(x, y, z, colourOf(x, y, z));
    }

    ScratchFolder folder;
    CKEMRenderer renderer;  // deletes the device
    CKEMResourceManager manager;
    DrawServices services;
    FModelParams params;
    std::unique_ptr<FBoardModel> board;
};

} // namespace boarddraw
