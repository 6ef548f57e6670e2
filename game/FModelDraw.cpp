// The board's drawing: cubes in batches from one vertex scratch, the flying
// cubes and the debris, the decorative base and lamp, and the danger arrow;
// the particle pools' and meshes' set-up.
#include "game/FModel.h"

#include "engine/CKEMFrame.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "game/FCubeGeometry.h"
#include "game/FMeshCache.h"
#include "game/FModelParams.h"
#include "game/FLevelHost.h"
#include "game/FMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kBatchCubes = 1000;
constexpr int32_t kBatchFaces = kBatchCubes * 6;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kHighlighted = 0xFF646464;

// The indices of a full batch: every batch draws a prefix of them.
const uint16_t* BatchIndices()
{
    static const std::vector<uint16_t> indices = [] {
        std::vector<uint16_t> all(static_cast<size_t>(kBatchCubes) * kCubeIndices);
        for (int32_t i = 0; i < kBatchCubes; ++i)
            WriteCubeIndices(&all[static_cast<size_t>(i) * kCubeIndices], static_cast<uint16_t>(i * kCubeVertices));
        return all;
    }();
    return indices.data();
}

void DrawFaces(CKEMRenderDevice* device, const CKEMVertex* vertices, int32_t faces)
{
    CKEMPrimitiveDesc desc;
    desc.type = CKEM_PT_TRIANGLELIST;
    desc.format = CKEM_VF_VERTEX;
    desc.vertexCount = static_cast<uint32_t>(faces * kFaceVertices);
    desc.indexCount = static_cast<uint32_t>(faces * kFaceIndices);
    desc.vertices = vertices;
    desc.indices = BatchIndices();
    device->Render(desc);
}

// The colour's tile: colours past the six tiles take the nearest one.
int32_t ColourSlot(int32_t colour) { return std::clamp(colour, 0, 5); }

CKEMMatrix44 Translation(float x, float y, float z)
{
    CKEMMatrix44 m;
    m.Translation(CKEMVector3(x, y, z));
    return m;
}

CKEMMatrix44 RotationY(float radians)
{
    CKEMMatrix44 m;
    m.RotationY(radians);
    return m;
}

CKEMMatrix44 Scaling(float s)
{
    CKEMMatrix44 m;
    m.Scaling(CKEMVector3(s, s, s));
    return m;
}

} // namespace

// ---- Set-up ----

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::InitDrawing()
{
    CKEMMatrix44 launch;
    launch.RotationX(Radians(params->rotationX));
    debris.launchRotation = launch;
    flyingCubes.launchRotation = launch;
    if (params->IsTilted())
        debris.launchSign = -1.0f;
    baseMesh = GetMesh(params->GetBaseModel());
    trunkMesh = GetMesh(params->GetTrunckModel());
    leafMesh = GetMesh(params->GetLeafModel());
    lampMesh = GetMesh(params->GetLampModel());
    flyingCubes.SetSpeedFactor(0.5f);
}

// ---- Drawing ----

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::Render(float dt, float blend)
{
    BuildMatrices(blend);
    CKEMRenderDevice* device = g_pRenderDevice;
    if (!device)
        return;

    // Cubes take their colour from the vertices (white, or grey when highlighted).
    device->SetRenderState(CKEM_RS_DIFFUSE_MATERIAL_SOURCE, CKEM_RSV_MCS_COLOR1);
    device->SetRenderState(CKEM_RS_SPECULAR_MATERIAL_SOURCE, CKEM_RSV_MCS_COLOR2);
    device->SetRenderState(CKEM_RS_AMBIENT_MATERIAL_SOURCE, CKEM_RSV_MCS_COLOR2);
    device->SetRenderState(CKEM_RS_NORMALIZE_NORMALS, CKEM_RSV_FALSE);
    device->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_FALSE);
    const CKEMMaterial white = {CKEMColorRGBA(1, 1, 1, 1), CKEMColorRGB(0, 0, 0), CKEMColorRGB(0, 0, 0),
                                CKEMColorRGB(0, 0, 0), 0.0f};
    device->SetMaterial(&white);
    device->SetWorldMatrix(&boardMatrix);
    DrawCubes(dt, blend, container.liveCubes);
    DrawParticles(flyingCubes, dt);

    device->SetRenderState(CKEM_RS_DIFFUSE_MATERIAL_SOURCE, CKEM_RSV_MCS_MATERIAL);
    device->SetRenderState(CKEM_RS_SPECULAR_MATERIAL_SOURCE, CKEM_RSV_MCS_MATERIAL);
    device->SetRenderState(CKEM_RS_AMBIENT_MATERIAL_SOURCE, CKEM_RSV_MCS_MATERIAL);
    device->SetRenderState(CKEM_RS_NORMALIZE_NORMALS, CKEM_RSV_TRUE);
    if (!params)
        return;
    DrawBase(dt);
    if (params->IsFixed())
        return;
    DrawLamp();
    DrawDangerArrow();
    device->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_FALSE);
    device->SetRenderState(CKEM_RS_DEPTH_ENABLE, CKEM_RSV_TRUE);
    device->SetRenderState(CKEM_RS_CULL_MODE, CKEM_RSV_CULL_CCW);
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::RenderDebris(float dt, float)
{
    CKEMRenderDevice* device = g_pRenderDevice;
    debris.StepWithGravity(dt);
    flyingCubes.StepStraight(dt);
    if (!device)
        return;
    device->SetWorldMatrix(&boardMatrix);
    device->SetRenderState(CKEM_RS_LIGHTING, CKEM_RSV_FALSE);
    device->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_TRUE);
    device->SetRenderState(CKEM_RS_SRC_BLEND, CKEM_RSV_BLEND_SRC_ALPHA);
    device->SetRenderState(CKEM_RS_DEST_BLEND, CKEM_RSV_BLEND_INV_SRC_ALPHA);
    device->SetRenderState(CKEM_RS_ALPHA_TEST_ENABLE, CKEM_RSV_FALSE);
    device->SetRenderState(CKEM_RS_DEPTH_WRITE_ENABLE, CKEM_RSV_FALSE);
    DrawParticles(debris, dt);
    device->SetRenderState(CKEM_RS_LIGHTING, CKEM_RSV_TRUE);
    device->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_FALSE);
    device->SetRenderState(CKEM_RS_DEPTH_ENABLE, CKEM_RSV_TRUE);
    device->SetRenderState(CKEM_RS_DEPTH_WRITE_ENABLE, CKEM_RSV_TRUE);
}

template <class Container, class GenStrategy, class UpdateStrategy>
const CKEMVector4& FModel<Container, GenStrategy, UpdateStrategy>::ColourRect(int32_t colour) const
{
    return colourRects[ColourSlot(colour)];
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::DrawCubes(float, float blend, const std::vector<FCube*>& cubes)
{
    CKEMRenderDevice* device = g_pRenderDevice;
    if (!device)
        return;
    device->SetTexture(0, g_pResourceManager ? g_pResourceManager->GetTexture(cubeTexture) : nullptr);
    vertexScratch.resize(static_cast<size_t>(kBatchFaces) * kFaceVertices);
    // A buried face lies a whole cube inside the board: every pixel it could
    // reach is taken by a nearer face, so leaving it out changes nothing.
    // Faces nearer the surface stay, since the depth test can let them win a
    // pixel on an edge they share with the surface. Moving and highlighted
    // cubes draw every face.
    if (skipHiddenFaces)
        container.UpdateBuriedFaces();
    // The board's own cubes: only those with a face outside the buried core
    // are walked, which on a big board is a small share of them.
    const bool board = skipHiddenFaces && &cubes == &container.liveCubes;
    const CKEMVector3 half(halfCube, halfCube, halfCube);
    // Every look a cube can have (colour, lit or not) at the origin, moved to each cube's place.
    CKEMVertex looks[2][6][kCubeVertices];
    for (int32_t lit = 0; lit < 2; ++lit)
        for (int32_t colour = 0; colour < 6; ++colour)
            WriteCubeVertices(looks[lit][colour], CKEMVector3(0.0f, 0.0f, 0.0f), half, lit ? kHighlighted : kWhite,
                              ColourRect(colour));
    int32_t gathered = 0; // faces
    auto write = [&](const FCube* cube, uint8_t faces) {
        if (gathered + 6 > kBatchFaces) {
            DrawFaces(device, vertexScratch.data(), gathered);
            gathered = 0;
        }
        const FCell& cell = *cube->cell;
        const CKEMVector3 at(static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z));
        // A cube at rest sits in its cell at any blend: the same centre, without the offset's arithmetic.
        const CKEMVector3 centre =
            cube->AtRest()
                ? CKEMVector3(at.x * cubeSize, at.y * cubeSize, at.z * cubeSize)
                : (at + (cube->previousOffset + (cube->offset - cube->previousOffset) * blend)) * cubeSize;
        gathered += WriteCubeFacesFrom(&vertexScratch[static_cast<size_t>(gathered) * kFaceVertices],
                                       looks[cube->highlighted ? 1 : 0][ColourSlot(cube->colour)], centre, faces);
    };
    for (const FCube* cube : board ? container.surfaceCubes : cubes) {
        if (!cube->cell)
            continue;
        // Faces are written in the order of the board's directions.
        const uint8_t faces = skipHiddenFaces ? cube->DrawnFaces() : kAllCubeFaces;
        if (faces)
            write(cube, faces);
    }
    // A lit cube draws every face, a buried one too (nearer faces take all its pixels).
    for (size_t i = 0; board && i < selection.size(); ++i)
        if (selection[i]->highlighted && selection[i]->cell && selection[i]->buriedFaces == kAllCubeFaces)
            write(selection[i], kAllCubeFaces);
    if (gathered > 0)
        DrawFaces(device, vertexScratch.data(), gathered);
    Host().CountDrawnCubes(static_cast<int32_t>(cubes.size()));
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::DrawParticles(FCubeParticles& pool, float)
{
    CKEMRenderDevice* device = g_pRenderDevice;
    if (!device || pool.count == 0)
        return;
    device->SetTexture(0, g_pResourceManager ? g_pResourceManager->GetTexture(cubeTexture) : nullptr);
    const CKEMVector3 origin(0.0f, 0.0f, 0.0f), half(halfCube, halfCube, halfCube);
    CKEMVertex vertices[kCubeVertices];
    int32_t opaque = 0;
    for (int32_t i = 0; i < pool.count; ++i) {
        const FCubeParticles::Particle& p = pool.particles[i];
        const float left = p.maxLife > 0.0f ? p.life / p.maxLife : 0.0f;
        // Each particle shrinks as it dies; translucent ones also fade from half alpha.
        CKEMMatrix44 turn, size, place;
        turn.RotationYawPitchRoll(p.angles);
        size.Scaling(CKEMVector3(left, left, left));
        place.Translation(p.position);
        const CKEMMatrix44 world = turn * size * place;
        device->SetWorldMatrix(&world);
        const uint32_t alpha = p.opaque ? 255u : static_cast<uint32_t>(left * 128.0f);
        WriteCubeVertices(vertices, origin, half, (alpha << 24) | 0x00FFFFFFu, ColourRect(p.colour));
        DrawFaces(device, vertices, 6);
        opaque += p.opaque ? 1 : 0;
    }
    Host().CountParticleCubes(opaque, pool.count - opaque);
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::DrawBase(float dt)
{
    const float shiftX = container.W % 2 == 0 ? -halfCube : 0.0f;
    const float shiftZ = container.D % 2 == 0 ? -halfCube : 0.0f;
    CKEMMatrix44 matrix = Scaling(params->GetBaseScale()) * Translation(shiftX, 0.0f, shiftZ) *
                          RotationY(Radians(params->defRotate));
    if (burstState) {
        burstClock += 5.0f * dt;
        burstTimer -= dt;
        matrix *= RotationY(burstClock);
        if (burstTimer <= 1.0f)
            matrix *= Scaling(std::max(burstTimer, 0.0f));
    }
    // The lamp's place becomes the board's floor (its ceiling when the board is upside down).
    lampMatrix.m13 += params->IsTilted() ? halfCube : -halfCube;
    matrix *= lampMatrix;
    if (baseMesh)
        baseMesh->Render(&matrix, nullptr);
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::DrawLamp()
{
    CKEMRenderDevice* device = g_pRenderDevice;
    const float f = std::min(1.0f, 2.0f * fadeFactor);
    float height = (container.H - 1) * cubeSize + (1.0f - f * f) * 100.0f;
    // In the last second of the burst the lamp flies off.
    if (burstState && burstTimer <= 1.0f)
        height += (1.0f - burstTimer) * 3000.0f;
    const float shiftX = container.W % 2 == 0 ? -halfCube : 0.0f;
    const float shiftZ = container.D % 2 == 0 ? -halfCube : 0.0f;
    // Turned over first, then lifted: it hangs upside down above the top layer.
    CKEMMatrix44 flip;
    flip.RotationX(kPi);
    const CKEMMatrix44 matrix =
        flip * Translation(shiftX, height, shiftZ) * RotationY(Radians(params->defRotate)) * lampMatrix;
    renderMetric = 0.0f;
    if (!lampMesh)
        return;
    const float alpha = params->lampaAlpha;
    if (alpha < 0.9999f) {
        device->SetRenderState(CKEM_RS_DEPTH_WRITE_ENABLE, CKEM_RSV_FALSE);
        device->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_TRUE);
        device->SetRenderState(CKEM_RS_SRC_BLEND, CKEM_RSV_BLEND_SRC_ALPHA);
        device->SetRenderState(CKEM_RS_DEST_BLEND, CKEM_RSV_BLEND_INV_SRC_ALPHA);
        device->SetRenderState(CKEM_RS_CULL_MODE, CKEM_RSV_CULL_NONE);
    }
    lampMesh->Render(&matrix, &alpha);
    device->SetRenderState(CKEM_RS_CULL_MODE, CKEM_RSV_CULL_CCW);
    device->SetRenderState(CKEM_RS_DEPTH_WRITE_ENABLE, CKEM_RSV_TRUE);
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::DrawDangerArrow()
{
    FLevelHost& host = Host();
    if (!g_pRenderer || !g_pResourceManager || !IsDanger() || !host.IsBoardHighlighted())
        return;
    CKEMTexture* arrow = g_pResourceManager->GetTexture(dangerArrowTexture);
    if (!arrow)
        return;
    CKEMRenderDevice* device = g_pRenderDevice;
    device->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_TRUE);
    device->SetRenderState(CKEM_RS_DEPTH_ENABLE, CKEM_RSV_FALSE);
    device->SetRenderState(CKEM_RS_CULL_MODE, CKEM_RSV_CULL_NONE);

    // The arrow points at the board it stands over: its coordinate is where the level placed the board.
    const float coordinate = position.x;
    int32_t a1 = 200, a2 = 200;
    host.GetArrowHeights(&a1, &a2);
    const float x = 400.0f + 2.5f * coordinate;
    const float y = static_cast<float>(coordinate <= 10.0f ? a1 : a2) + 10.0f * std::sin(3.0f * host.GetDrawnTime());
    const float w = static_cast<float>(arrow->imageWidth), h = static_cast<float>(arrow->imageHeight);
    const float src[4] = {0.0f, 0.0f, w, h};
    const float dst[4] = {-w * 0.5f, -h * 0.5f, w * 0.5f, h * 0.5f};
    CKEMMatrix44 turn;
    turn.RotationZ(kPi * 0.5f);
    g_pRenderer->SetTransform(turn * Translation(x, y, 0.0f));
    g_pRenderer->DrawImageDefaultColor(arrow, src, dst);
    g_pRenderer->SetTransform(CKEMMatrix44::one);
}

template void FBoardModel::InitDrawing();
template void FBoardModel::Render(float, float);
template void FBoardModel::RenderDebris(float, float);
template const CKEMVector4& FBoardModel::ColourRect(int32_t) const;
template void FBoardModel::DrawCubes(float, float, const std::vector<FCube*>&);
template void FBoardModel::DrawParticles(FCubeParticles&, float);
template void FBoardModel::DrawBase(float);
template void FBoardModel::DrawLamp();
template void FBoardModel::DrawDangerArrow();
