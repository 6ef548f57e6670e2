// One playing board of cubes: the one implementation of FModelBase. The
// running level creates it on the heap, initialises it with the board
// parameters, runs its fixed steps (growth, settling, rotation, refill) and
// its per-frame input pass (hover, picking, group removal), and deletes it.
//
// A template over its grid, its generation strategy and its settling
// strategy; the game uses exactly one combination, instantiated in
// FModel.cpp. Drawing reads the angles, matrices, offsets and cube states kept
// here.
#pragma once

#include "game/FBoxTreeNode.h"
#include "devices/CKEMRenderRecords.h"
#include "game/FCubeContainer.h"
#include "game/FCubeParticles.h"
#include "game/FFormHolderGenSrategy.h"
#include "game/FModelBase.h"
#include "game/FSimpleUpdateSrategy.h"

#include <cstdint>
#include <vector>

class CKEMFrame;

template <class Container, class GenStrategy, class UpdateStrategy>
class FModel : public FModelBase {
public:
    // Loads the cube texture and its colour rectangles ("cubetextures.ini")
    // and the danger arrow through the resource manager, when there is one.
    FModel();
    ~FModel() override = default;

    // Sizes the grid, shares out the colours, readies the strategies and the
    // picking tree. A null params leaves an empty board that never grows.
    void Init(FModelParams* params, FLevel* level) override;
    void Update(float dt) override;
    // Builds the mouse ray, picks; hands the requested rows to the growth.
    void HandleInput(float dt) override;
    // Draws the cubes, the flying cubes, the base, the lamp and the danger arrow.
    void Render(float dt, float blend) override;
    // Steps both particle pools and draws the debris.
    void RenderDebris(float dt, float blend) override;
    void SetMinMatch(int32_t value) override { minMatch = value; }
    void Rotate(float input) override;
    void StartRotateLeft() override { StartTurn(1); }
    void StartRotateRight() override { StartTurn(2); }
    void SetFadeFactor(float fade) override { fadeFactor = fade; }
    CKEMVector3* GetOffset() override { return &offset; }
    void SetOffset(const CKEMVector3& value) override { offset = value; }
    void SetPosition(const CKEMVector3& value) override { position = value; }
    float GetRenderMetric() override { return renderMetric; }
    void Panic(float fraction) override;
    void Grow(int32_t now) override;
    void SetStartFillTime(float seconds) override;
    void BurstAllCubes() override;
    bool HasCubes() override { return !container.liveCubes.empty(); }
    int32_t GetModelCount() override { return 1; }
    bool IsOver() override;
    bool IsDanger() override;
    bool CanPanic() override;
    void SetPaused(int32_t value) override { paused = value; }
    int32_t IsPaused() override { return paused; }
    void ResetUpdate() override { genStrategy.ResetGrowTimer(); }
    int32_t IsFalling() override { return container.settling; }
    void SetPanicTime(float seconds) override { panicTime = seconds; }
    // Turns by delta radians from the current angle (smooth automatic rotation).
    virtual void SetAngle(float delta);

    // The mouse ray from the input device's position and the render device's
    // size and last camera; picks along it. Nothing without both devices.
    void BuildPickRay();
    // Hover (highlight) and, on a click, removal of the group the ray
    // (world space) hits first.
    void Pick(const CKEMVector3& origin, const CKEMVector3& direction, int32_t click);
    // Collects the same-coloured group connected to cube through faces.
    void FloodFill(FCube* cube, int32_t colour);

    // Draws the cubes' faces that can be seen in batches of up to 24000
    // vertices (1000 whole cubes) from the vertex scratch, with the cube texture.
    void DrawCubes(float dt, float blend, const std::vector<FCube*>& cubes);
    // One textured cube per particle, each with its own world matrix.
    void DrawParticles(FCubeParticles& pool, float dt);

    // ---- State, read by drawing and tests ----
    FModelParams* params = nullptr; // not owned
    Container container;
    GenStrategy genStrategy;
    UpdateStrategy updateStrategy;
    std::vector<FCube*> selection; // the group under the cursor, in flood-fill order

    float edgeFraction = 0.25f;   // share of the screen width that rotates at each side
    int32_t edgeArmed = 0;        // rotation type 1: back in the middle since the last turn
    float rotationFactor = 5.0f;  // radians per second per unit of input
    float angle = 0.0f;           // about the vertical axis, radians
    float targetAngle = 0.0f;     // reached at the end of the step
    float autoRotation = 0.0f;    // gathered by automatic rotation
    float fadeFactor = 0.0f;
    CKEMVector3 offset{0.0f, 0.0f, 0.0f};   // before rotation
    CKEMVector3 position{0.0f, 0.0f, 0.0f}; // after rotation
    CKEMMatrix44 boardMatrix = CKEMMatrix44::one;
    CKEMMatrix44 lampMatrix = CKEMMatrix44::one;
    float renderMetric = 0.0f;
    float cubeSize = 13.0f;
    float halfCube = 6.5f;
    int32_t minMatch = 3;
    int32_t pendingGrows = 0;     // rows asked for since the last input pass
    int32_t turnState = 0;        // quarter turn: 0 none, 1 left, 2 right
    float turnBase = 0.0f;
    float turnProgress = 0.0f;
    float turnSpeed = 0.0f;
    float turnAcceleration = 0.1f;
    int32_t cubeTexture = -1;
    CKEMVector4 colourRects[6] = {}; // left u, top v, right u, bottom v of each colour
    float startFillTime = 0.0f;
    float startFillElapsed = 0.0f;
    int32_t startRowsAdded = 0;
    std::vector<FPickHit> pickHits; // reserved for every cell at Init: picking allocates nothing
    int32_t paused = 0;
    int32_t dangerArrowTexture = -1;
    float panicTime = 0.0f;       // no panic offered while positive
    int32_t previousLiveCount = 0;
    int32_t burstState = 0;
    float burstTimer = 1.5f;
    float burstClock = 0.0f;
    FCubeParticles debris;      // falls under gravity
    FCubeParticles flyingCubes; // flies straight off when a level is won
    CKEMFrame* baseMesh = nullptr; // decorative models of the mesh cache, not owned
    CKEMFrame* trunkMesh = nullptr;
    CKEMFrame* leafMesh = nullptr;
    CKEMFrame* lampMesh = nullptr;
    std::vector<CKEMVertex> vertexScratch; // 1000 cubes of 24 vertices
    // Faces buried inside the board (FCube::buriedFaces) are left out of the
    // drawing; off, every face of every cube is drawn: the same picture, kept
    // for comparison.
    bool skipHiddenFaces = true;

private:
    void LoadCubeTextures();
    void BuildMatrices(float blend);
    void Wrap();
    void StartTurn(int32_t direction);
    void TurnStep();
    void RotateByType(float dt);
    void Refill();
    void RemoveSelection();
    // A cube's drawing position at blend 0, in world space.
    CKEMVector3 LaunchPosition(const FCube* cube) const;
    // Drawing (FModelDraw.cpp): the pools and meshes at Init, then each frame's parts.
    void InitDrawing();
    const CKEMVector4& ColourRect(int32_t colour) const;
    void DrawBase(float dt);
    void DrawLamp();
    void DrawDangerArrow();
    bool GetMouse(float* x, float* y) const;

    struct FillFrame {
        FCube* cube;
        int32_t nextDirection;
    };
    std::vector<FillFrame> fillStack; // the flood fill's own stack: a huge group cannot overflow the thread's
};

using FBoardModel = FModel<FCubeContainer<FSimpleGenerator>, FFormHolderGenSrategy, FSimpleUpdateSrategy>;
extern template class FModel<FCubeContainer<FSimpleGenerator>, FFormHolderGenSrategy, FSimpleUpdateSrategy>;
