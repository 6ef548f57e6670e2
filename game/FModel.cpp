// The board model. Sections: construction and set-up; the fixed step;
// rotation; growth, panic and the end burst; state queries; picking and
// group removal.
#include "game/FModel.h"

#include "devices/CKEMRenderDevice.h"
#include "engine/CKEMInput.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/FIniFile.h"
#include "game/FFormHolderBase.h"
#include "game/FGameSound.h"
#include "game/FIniValues.h"
#include "game/FLevel.h"
#include "game/FLevelHost.h"
#include "game/FMath.h"
#include "game/FModelParams.h"
#include "game/FRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// 0..1 from the game's random source.
float RandomShare() { return static_cast<float>(FRand()) / static_cast<float>(FRAND_MAX); }

// lo at share 0 and hi at share 1; e.g. RandomIn(-0.2, 0.2) at share 0.75 gives 0.1.
float RandomIn(float lo, float hi) { return lo + (hi - lo) * RandomShare(); }

// The side of the board a cube at board (x, z) faces: 0 +x, 1 +z, 2 -x, 3 -z.
int32_t SideOf(int32_t x, int32_t z)
{
    // The diagonal |x - z| splits the plane into four wedges; e.g. (3, 1): diagonal 2 and x >= 2,
    // so side 0; (1, 3): diagonal 2, x < 2 and not negative, z >= 0, so side 1.
    const int32_t diagonal = std::abs(x - z);
    if (x >= 0 && x >= diagonal)
        return 0;
    if (x < 0 && -x >= diagonal)
        return 2;
    return z >= 0 ? 1 : 3;
}

// The entries of a list that are still there, counted in a Fenwick tree: the
// k-th remaining entry is found in log n steps without moving the list.
class RemainingEntries {
public:
    // Builds the tree in linear time: each slot starts with its own 1 and passes its total to its
    // parent i + lowbit(i); e.g. n = 4 gives slots 1, 2, 1, 4, so slot 4 counts all four entries.
    explicit RemainingEntries(int32_t n) : size(n), tree(static_cast<size_t>(n) + 1, 0)
    {
        for (int32_t i = 1; i <= n; ++i) {
            tree[i] += 1;
            const int32_t parent = i + (i & -i);
            if (parent <= n)
                tree[parent] += tree[i];
        }
        // top becomes the largest power of two not above n, the first step of the descent in Take;
        // for n = 0 it stays 1.
        while (top * 2 <= n)
            top *= 2;
    }
    // The original index of the k-th (from 0) remaining entry, which is gone afterwards.
    int32_t Take(int32_t k)
    {
        // Binary descent: position ends at the last 1-based slot whose prefix count is below k +
        // 1, which is the 0-based index of the wanted entry. E.g. n = 4, none taken, k = 2: slot 4
        // holds 4, not below 3; slot 2 holds 2 < 3, so position 2 and wanted 1; slot 3 holds 1,
        // not below 1; result 2. k must be below the number of entries still there.
        int32_t position = 0;
        int32_t wanted = k + 1;
        for (int32_t step = top; step > 0; step /= 2)
            if (position + step <= size && tree[position + step] < wanted) {
                position += step;
                wanted -= tree[position];
            }
        // Drops the taken entry (slot position + 1) from every slot that counts it, so later calls
        // skip it.
        for (int32_t i = position + 1; i <= size; i += i & -i)
            tree[i] -= 1;
        return position;
    }

private:
    int32_t size;
    int32_t top = 1;
    std::vector<int32_t> tree;
};

} // namespace

// ---- Construction and set-up ----

template <class Container, class GenStrategy, class UpdateStrategy>
FModel<Container, GenStrategy, UpdateStrategy>::FModel()
{
    selection.reserve(100);
    LoadCubeTextures();
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::LoadCubeTextures()
{
    // One texture for all colours, one rectangle per colour; without the
    // table or the texture the rectangles stay at 0 or in texels.
    FIniFile ini;
    // Without the table the rectangles keep their zero initial values.
    const bool table = ini.Load("cubetextures.ini") != 0;
    if (table)
        for (int32_t i = 0; i < 6; ++i) {
            char section[16];
            std::snprintf(section, sizeof section, "rect%d", i);
            const float x = IniFloat(ini, section, "x", 0.0f);
            const float y = IniFloat(ini, section, "y", 0.0f);
            const float w = IniFloat(ini, section, "width", 0.0f);
            const float h = IniFloat(ini, section, "height", 0.0f);
            // Stored as left, top, right, bottom in texels; e.g. x 64 and width 32 give 64 and 96.
            colourRects[i] = CKEMVector4(x, y, x + w, y + h);
        }
    if (!g_pResourceManager)
        return;
    // The texture name is read only from a loaded table; otherwise cubeTexture keeps its id, -1
    // from construction.
    if (const char* name = table ? ini.GetString("root", "texture", nullptr) : nullptr)
        g_pResourceManager->LoadTexture(name, &cubeTexture);
    // Converts the texel rectangles to 0..1 coordinates by the texture size; e.g. 64..96 on a
    // 256-wide texture gives 0.25..0.375. A zero-sized texture leaves them in texels. This runs
    // only from the constructor, so each rectangle is divided once.
    if (CKEMTexture* texture = g_pResourceManager->GetTexture(cubeTexture)) {
        const float w = static_cast<float>(texture->GetWidth());
        const float h = static_cast<float>(texture->GetHeight());
        for (CKEMVector4& rect : colourRects)
            if (w > 0.0f && h > 0.0f)
                rect = CKEMVector4(rect.x / w, rect.y / h, rect.z / w, rect.w / h);
    }
    g_pResourceManager->LoadTexture("danger_arrow", &dangerArrowTexture);
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::Init(FModelParams* boardParams, FLevel* runningLevel)
{
    // level is stored before the params check, so even an empty board keeps it.
    params = boardParams;
    level = runningLevel;
    if (!params)
        return;
    SetMinMatch(params->minMatch);
    // angle and targetAngle start equal, so the first blended matrix shows no jump.
    angle = targetAngle = Radians(params->rotationY);

    // Order matters: the grid is sized before the generator fills it, and the strategies get
    // params before SetBoard and ApplyShape lay the shape into the sized container.
    container.Init(params->width, params->height, params->depth);
    container.generator.Fill(params);
    genStrategy.Init(params);
    updateStrategy.Init(params, runningLevel);
    genStrategy.SetBoard(this);
    genStrategy.ApplyShape(container);

    // The picking tree is scaled to the cube size, the unit LaunchPosition and BuildMatrices use;
    // with an empty tree Pick returns early.
    if (!container.treeNodes.empty())
        container.treeNodes[0].Scale(cubeSize);
    // selection and the fill stack hold at most one entry per cube, so reserving for every cell
    // keeps them from allocating during play.
    const size_t cells = container.cells.size();
    pickHits.reserve(cells);
    selection.reserve(cells);
    fillStack.reserve(cells);
    InitDrawing();

    // Picking may come before the first drawn frame.
    BuildMatrices(0.0f);
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::BuildMatrices(float blend)
{
    // blend runs from angle toward targetAngle between fixed steps; e.g. angle 0, target 0.2 and
    // blend 0.5 give 0.1. A paused board draws at angle.
    const float a = paused ? angle : angle + (targetAngle - angle) * blend;
    const float tilt = params ? Radians(params->rotationX) : 0.0f;
    CKEMMatrix44 centre, turn, tilted, placed;
    // Row-vector order: the centre shift comes first, then the turn, tilt and placement, so offset
    // moves the board before it rotates and position after.
    centre.Translation(container.centre * cubeSize + offset);
    turn.RotationY(a);
    tilted.RotationX(tilt);
    placed.Translation(position);
    boardMatrix = centre * turn * tilted * placed;
    // Without params, or with rotateLampa, the lamp turns with the board; otherwise it keeps the
    // fixed defRotate angle with the same centre, tilt and placement.
    if (!params || params->rotateLampa) {
        lampMatrix = boardMatrix;
    } else {
        CKEMMatrix44 rest;
        rest.RotationY(Radians(params->defRotate));
        lampMatrix = centre * rest * tilted * placed;
    }
}

// ---- The fixed step ----

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::Update(float dt)
{
    if (!params)
        return;
    FLevelHost& host = Host();
    // panicTime counts down even during the start fill and while paused; CanPanic refuses while it
    // is positive.
    if (panicTime > 0.0f)
        panicTime -= dt;

    // Start fill: runs even while paused, and is all the step does.
    if (startFillElapsed < startFillTime) {
        // For a growing board the rows come evenly: row r (from 0) is added once elapsed passes
        // startFillTime / startHeight * r, at most one per step; e.g. 2 s and 4 rows add rows
        // after 0, 0.5, 1 and 1.5 s.
        startFillElapsed += dt;
        if (params->IsFixed()) {
            // A fixed board lays its whole shape in one Grow, and only while empty, so the
            // repeated steps of the fill do not add it twice.
            if (!HasCubes())
                genStrategy.Grow(container, dt, 1, 0); // the whole shape at once
        } else if (startRowsAdded < params->startHeight &&
                   startFillElapsed > startFillTime / static_cast<float>(params->startHeight) * startRowsAdded) {
            genStrategy.Grow(container, dt, 1, 0);
            ++startRowsAdded;
        }
        // Returning here keeps rotation, settling and timed growth off until the fill time has
        // passed.
        return;
    }
    if (paused)
        return;
    // The last step's target becomes the angle, so each step's blend starts where the last one
    // ended.
    angle = targetAngle;

    // A board without a level has no time limit and runs at its own speed.
    const float limit = level ? level->GetTimeLimit() : 0.0f;
    const float elapsed = level ? level->GetElapsed() : 0.0f;
    float speed = static_cast<float>(params->maxSpeed);
    // Speed rises linearly from minSpeed to maxSpeed over the time limit; after the limit, or with
    // no limit, it stays at maxSpeed. E.g. 2 to 10 over 100 s, at 25 s: 2 + 8 * 0.25 = 4.
    if (limit > elapsed)
        speed = params->minSpeed + (params->maxSpeed - params->minSpeed) * elapsed / limit;
    speed *= level ? level->growthFactor : 1.0f;
    // The grow interval is 12 / speed: speed 4 gives 3 s, and zero or negative speed gives 0.
    genStrategy.SetGrowInterval(speed > 0.0f ? 20.0f / speed * 0.6f : 0.0f);
    // The debris speed factor grows with board speed: brevantModif * speed + 1.
    debris.SetSpeedFactor(host.GetGameSettings().brevantModif * speed + 1.0f);

    updateStrategy.Update(container, dt);
    // A fixed board never grows, whatever its speeds say: a timed row would
    // lift the whole puzzle and lay its shape again underneath.
    if (!params->IsFixed() && !(host.GetDangerCountdown() > 0.0f))
        genStrategy.Grow(container, dt, 0, 0);
    // A running quarter turn advances by one TurnStep per fixed step, so its timing follows the
    // step rate.
    if (turnState != 0)
        TurnStep();
    RotateByType(dt);
    // An emptied growing board refills at once.
    if (!params->IsFixed() && !HasCubes())
        Refill();

    const int32_t count = static_cast<int32_t>(container.liveCubes.size());
    // The +250 bonus fires only on the step the live count becomes 1, not on every step it stays
    // there; the sound plays even without a level.
    if (!params->IsFixed() && count == 1 && previousLiveCount != 1) {
        if (level) {
            level->AddFloatingText("+250", 400.0f, 300.0f);
            level->GetStatistics()->AddScore(250);
        }
        PlayGameSound(FRand() % 2 ? "perfect1" : "perfect0");
    }
    previousLiveCount = count;
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::Refill()
{
    // Rows near the top, from where they fall; world 1 of the quest gets a
    // fuller board back.
    FLevelHost& host = Host();
    // Game mode 1, world 1 adds rows -1 to -(H/2 - 1), e.g. five rows for H = 12; elsewhere only
    // the two rows at -1 and -2.
    if (host.GetGameMode() == 1 && host.GetCurrentWorld() == 1) {
        for (int32_t i = 1; i <= container.H / 2 - 1; ++i)
            genStrategy.Grow(container, 0.0f, 1, -i);
    } else {
        genStrategy.Grow(container, 0.0f, 1, -1);
        genStrategy.Grow(container, 0.0f, 1, -2);
    }
    // Resetting the grow timer keeps timed growth from adding a row right after the refill.
    genStrategy.ResetGrowTimer();
}

// ---- Rotation ----

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::Wrap()
{
    // fmod keeps the sign, so the angle is folded back into (-2 pi, 2 pi) before a new target is
    // taken from it.
    if (angle <= -2.0f * kPi || angle >= 2.0f * kPi)
        angle = std::fmod(angle, 2.0f * kPi);
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::Rotate(float input)
{
    if (paused)
        return;
    Wrap();
    // The target is taken from the current angle, not added to the old target, so several inputs
    // in one step do not pile up; e.g. input 0.02 turns 0.1 rad.
    targetAngle = angle + rotationFactor * input;
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::SetAngle(float delta)
{
    if (paused)
        return;
    Wrap();
    targetAngle = angle + delta;
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::StartTurn(int32_t direction)
{
    // A turn already running ignores new requests.
    if (turnState != 0)
        return;
    PlayGameSound("rotation");
    // The turn is measured from the target, so a turn that starts mid-blend still ends a quarter
    // from where the board was headed.
    turnBase = targetAngle;
    turnState = direction;
    turnProgress = 0.0f;
    turnSpeed = 0.0f;
    // The first step runs at once, so the board starts moving on the request.
    TurnStep();
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::TurnStep()
{
    // Overshoots to 100 degrees, swings back and lands on exactly 90.
    const float sign = turnState == 1 ? 1.0f : -1.0f;
    // Phase one: speed grows by turnAcceleration each step and the angle follows 100 degrees times
    // sin(progress * 90 degrees). With acceleration 0.1, progress goes 0.1, 0.3, 0.6, 1.0,
    // reaching 100 degrees in four steps.
    if (turnProgress < 1.0f) {
        turnSpeed += turnAcceleration;
        turnProgress += turnSpeed;
        targetAngle = turnBase + sign * Radians(100.0f) * std::sin(turnProgress * kHalfPi);
    } else if (turnProgress <= 2.0f) {
        turnProgress += turnSpeed * 3.0f;
        targetAngle = turnBase + sign * Radians(100.0f - 10.0f * std::sin((turnProgress - 1.0f) * kHalfPi));
    } else {
        targetAngle = turnBase + sign * kHalfPi;
        turnState = 0;
    }
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::RotateByType(float dt)
{
    // 0 turns while the mouse is held at an edge, 1 makes one quarter turn per visit to an edge,
    // and 2 and 3 turn automatically in either direction; other values do nothing.
    const int32_t type = params->rotationType;
    if (type == 0 || type == 1) {
        // The mouse at the screen's edges turns the board.
        CKEMRenderDevice* render = g_pRenderDevice;
        float x, y;
        if (!render || !GetMouse(&x, &y))
            return;
        const float w = static_cast<float>(render->GetWidth());
        // With edgeFraction 0.25 on an 800-pixel screen, left is below 200 and right above 600;
        // left wins if the zones overlap.
        const bool left = x < w * edgeFraction;
        const bool right = !left && x > w - w * edgeFraction;
        if (type == 0) {
            if (left)
                Rotate(dt);
            else if (right)
                Rotate(-dt);
        } else if (left || right) {
            // edgeArmed starts at 0, so a cursor already at an edge turns nothing until it has
            // visited the middle once.
            if (edgeArmed) {
                if (left)
                    StartRotateLeft();
                else
                    StartRotateRight();
                edgeArmed = 0;
            }
        } else {
            edgeArmed = 1;
        }
    } else if (type == 2 || type == 3) {
        // The turn per step in radians is dt * 0.03 * autoRotationSpeed * level factor *
        // rotationFactor; e.g. dt 0.02, speed 10, factor 1 and rotationFactor 5 give 0.03.
        const float turn = dt * 0.03f * static_cast<float>(params->autoRotationSpeed) *
                           (level ? level->autoRotationFactor : 1.0f) * rotationFactor;
        autoRotation += type == 2 ? turn : -turn;
        // Smooth mode hands each step's share to SetAngle at once; otherwise the turn is gathered
        // until a quarter turn (pi/2) starts an animated turn and that much is taken off.
        if (Host().GetGameSettings().smoothOn && params->rotateSmooth) {
            SetAngle(autoRotation);
            autoRotation = 0.0f;
        } else if (autoRotation > kHalfPi) {
            StartRotateLeft();
            autoRotation -= kHalfPi;
        } else if (autoRotation < -kHalfPi) {
            StartRotateRight();
            autoRotation += kHalfPi;
        }
    }
}

// ---- Growth, panic and the end burst ----

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::Grow(int32_t now)
{
    // A paused, fixed or paramless board refuses, as does a shape whose CanGrow is false; nothing
    // is queued then.
    if (paused || !params || params->IsFixed())
        return;
    const FFormHolderBase* shape = genStrategy.GetShape();
    if (!shape || !shape->CanGrow())
        return;
    PlayGameSound("grow");
    // now grows a row at once; otherwise the request waits in pendingGrows until HandleInput hands
    // it over.
    if (now)
        genStrategy.Grow(container, 0.0f, 1, 0);
    else
        ++pendingGrows; // handed over by the next input pass
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::SetStartFillTime(float seconds)
{
    // Resetting elapsed and the row count restarts the start fill, and Update does nothing else
    // until elapsed passes seconds.
    startFillTime = seconds;
    startFillElapsed = 0.0f;
    startRowsAdded = 0;
}

template <class Container, class GenStrategy, class UpdateStrategy>
CKEMVector3 FModel<Container, GenStrategy, UpdateStrategy>::LaunchPosition(const FCube* cube) const
{
    // previousOffset is added to the cell coordinates, both in cube units, then scaled by cubeSize
    // and taken through boardMatrix.
    CKEMVector3 p = cube->previousOffset;
    if (cube->cell)
        p += CKEMVector3(static_cast<float>(cube->cell->x), static_cast<float>(cube->cell->y),
                         static_cast<float>(cube->cell->z));
    return (p * cubeSize) * boardMatrix;
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::Panic(float fraction)
{
    const std::vector<FCube*>& live = container.liveCubes;
    // Shares beyond 0..1 would only add draws that find no cube.
    const double wanted = std::floor(static_cast<double>(live.size()) * std::clamp(fraction, 0.0f, 1.0f));
    // The floor of the share: e.g. 10 live cubes at 0.35 gives 3. The isfinite check turns a NaN
    // fraction into none.
    const int32_t n = std::isfinite(wanted) ? static_cast<int32_t>(wanted) : 0;
    if (n <= 0)
        return;
    // Each draw picks among the cubes still left; they all leave the list in
    // one pass at the end, in the order they were picked.
    int32_t count = static_cast<int32_t>(live.size());
    RemainingEntries remaining(count);
    std::vector<FCube*> picked;
    picked.reserve(n);
    for (int32_t k = 0; k < n; ++k) {
        // The draw spans count - 1 positions and is truncated; e.g. count 10 and share 0.5 give 4.
        const int32_t i = static_cast<int32_t>(RandomShare() * static_cast<float>(count - 1));
        // A skipped draw removes nothing, so fewer than n cubes may leave.
        if (i < 0 || i >= count)
            continue;
        // Take maps the draw to the original list index and drops it from the tree, so no cube is
        // picked twice while live itself stays unchanged until RemoveCubes.
        FCube* cube = live[remaining.Take(i)];
        --count;
        picked.push_back(cube);
        // Only the 1st, 3rd, 5th and later odd picks throw debris.
        if (picked.size() % 2 == 1)
            debris.Spawn(LaunchPosition(cube), cube->colour, 0);
    }
    container.RemoveCubes(picked);
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::BurstAllCubes()
{
    // Ends any blend: the angle takes its target.
    angle = targetAngle;
    const float rotationX = params ? params->rotationX : 0.0f;
    // A tilted board throws winning cubes with a negative upward part.
    const float up = params && params->IsTilted() ? -1.0f : 1.0f;
    const bool won = level && level->IsWon();
    const std::vector<FCube*>& live = container.liveCubes;
    // Every second live cube (indices 0, 2, 4 ...) spawns a particle; the rest vanish with Clear.
    for (size_t i = 0; i < live.size(); i += 2) {
        const FCube* cube = live[i];
        if (won) {
            // The three draws in this order: sideways x, upward, sideways z.
            const float dx = RandomIn(-0.2f, 0.2f);
            const float dy = RandomIn(0.8f, 1.0f) * up;
            const float dz = RandomIn(-0.2f, 0.2f);
            flyingCubes.SpawnDirected(LaunchPosition(cube), CKEMVector3(dx, dy, dz), cube->colour, 0);
        } else {
            debris.Spawn(LaunchPosition(cube), cube->colour, 1);
        }
    }
    container.Clear();
    // An upside-down board throws its debris against gravity.
    const bool upsideDown = std::fmod(std::fabs(std::trunc(rotationX)), 360.0f) > 90.0f;
    // This replaces the speed factor Update set.
    debris.SetSpeedFactor(upsideDown ? -1.0f : 1.0f);
    // Starts the burst: state 1, a 1.5 s timer and a clock from 0.
    burstState = 1;
    burstTimer = 1.5f;
    burstClock = 0.0f;
}

// ---- State queries ----

template <class Container, class GenStrategy, class UpdateStrategy>
bool FModel<Container, GenStrategy, UpdateStrategy>::IsOver()
{
    // A fixed board ends when solved; a growing one ends when any cube reaches the top layer, H -
    // 1.
    if (params && params->IsFixed())
        return !HasCubes(); // solved
    return container.LayerHasCube(container.H - 1);
}

template <class Container, class GenStrategy, class UpdateStrategy>
bool FModel<Container, GenStrategy, UpdateStrategy>::IsDanger()
{
    if (!params || params->IsFixed())
        return false;
    // Danger means the lower 70 per cent of layers (truncated) all hold a cube and some layer
    // above does too; e.g. H = 5 needs layers 0 to 2 filled and a cube in 3 or 4.
    const int32_t n = static_cast<int32_t>(static_cast<float>(container.H) * 0.7f);
    for (int32_t y = 0; y < n; ++y)
        if (!container.LayerHasCube(y))
            return false;
    for (int32_t y = n; y < container.H; ++y)
        if (container.LayerHasCube(y))
            return true;
    return false;
}

template <class Container, class GenStrategy, class UpdateStrategy>
bool FModel<Container, GenStrategy, UpdateStrategy>::CanPanic()
{
    // No panic on fixed boards, without params, or while panicTime is positive.
    if (!params || params->IsFixed() || panicTime > 0.0f)
        return false;
    // Every layer up to H - 3 must hold a cube, and one of the top two layers as well; e.g. H = 10
    // needs layers 0 to 7 filled and a cube in 8 or 9.
    for (int32_t y = 0; y <= container.H - 3; ++y)
        if (!container.LayerHasCube(y))
            return false;
    return container.LayerHasCube(container.H - 2) || container.LayerHasCube(container.H - 1);
}

// ---- Picking and group removal ----

template <class Container, class GenStrategy, class UpdateStrategy>
bool FModel<Container, GenStrategy, UpdateStrategy>::GetMouse(float* x, float* y) const
{
    *x = *y = 0.0f;
    // False without an input device or when it reports a negative result; x and y stay 0 then.
    return g_pInputDevice && g_pInputDevice->GetMousePosition(CKEM_INPUT_MOUSE, x, y) >= 0;
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::HandleInput(float)
{
    // Picking runs before the queued rows are handed over, and pendingGrows is emptied each pass,
    // so each request reaches AddPendingRows once.
    BuildPickRay();
#ifdef QUILLMERE_CHEATS
    // Up and Down arrows lift and lower the board.
    if (g_pInputDevice) {
        if (g_pInputDevice->IsPressed(CKEM_INPUT_KEYBOARD, 0xC8))
            offset.y += 10.0f;
        if (g_pInputDevice->IsPressed(CKEM_INPUT_KEYBOARD, 0xD0))
            offset.y -= 10.0f;
    }
#endif
    genStrategy.AddPendingRows(pendingGrows);
    pendingGrows = 0;
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::BuildPickRay()
{
    CKEMRenderDevice* render = g_pRenderDevice;
    float x, y;
    if (!render || !GetMouse(&x, &y))
        return;
    const float w = static_cast<float>(render->GetWidth());
    const float h = static_cast<float>(render->GetHeight());
    const CKEMMatrix44& projection = render->projectionMatrix;
    // Before the first camera there is no ray to build.
    if (w <= 0.0f || h <= 0.0f || projection.m0 == 0.0f || projection.m5 == 0.0f)
        return;

    // Screen position to view-space ray: pixels map to -1..1 and are divided by the projection's
    // scale terms, with y flipped because screen y grows downward; e.g. x 600 on an 800-wide
    // screen gives 0.5 / m0.
    const float px = (2.0f * x / w - 1.0f) / projection.m0;
    const float py = -(2.0f * y / h - 1.0f) / projection.m5;
    CKEMMatrix44 view;
    // The inverse view matrix turns the view-space direction (z = 1) into world space through its
    // first three rows, and its translation row, the camera position, is the ray origin.
    view.Inverse(render->viewMatrix);
    const CKEMVector3 direction(px * view.m0 + py * view.m4 + view.m8, px * view.m1 + py * view.m5 + view.m9,
                                px * view.m2 + py * view.m6 + view.m10);
    const CKEMVector3 origin(view.m12, view.m13, view.m14);
    // The input device exists here, since GetMouse succeeded.
    Pick(origin, direction, g_pInputDevice->IsPressed(CKEM_INPUT_MOUSE, 0));
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::Pick(const CKEMVector3& origin, const CKEMVector3& direction,
                                                          int32_t click)
{
    // While cubes settle the last highlight stays and clicks do nothing,
    // unless "click_fall" lets them through.
    if (container.settling && !Host().GetGameSettings().clickFall)
        return;

    // Each pass clears the last highlight and the visited marks of all live cubes before a new
    // flood fill; missedClick is set again only by a miss in this pass.
    missedClick = 0;
    selection.clear();
    for (FCube* cube : container.liveCubes) {
        cube->highlighted = 0;
        cube->visited = 0;
    }
    if (container.treeNodes.empty())
        return;

    // Into board space, where the tree's boxes are.
    CKEMMatrix44 inverse;
    inverse.Inverse(boardMatrix);
    // Origin and direction go into board space, where the tree's boxes are.
    const CKEMVector3 boardOrigin = origin * inverse;
    CKEMVector3 boardDirection;
    boardDirection.TransformNormalTranspose(direction, boardMatrix);
    pickHits.clear();
    container.treeNodes[0].Intersect(boardOrigin, boardDirection, pickHits);

    // The nearest hit whose cell still holds a cube wins; hits at t 1000 or more are never taken.
    float bestT = 1000.0f;
    FCell* best = nullptr;
    for (const FPickHit& hit : pickHits) {
        if (hit.t >= bestT)
            continue;
        FCell* cell = container.GetCell(hit.leaf->cellX, hit.leaf->cellY, hit.leaf->cellZ);
        if (cell && cell->cube) {
            bestT = hit.t;
            best = cell;
        }
    }

    if (!best) {
        cursorOnCube = 0;
        // A miss counts only on a click the level has not already taken; a board without a level
        // still flags missedClick.
        if (click && !(level && level->IsClickTaken())) {
            if (level)
                level->GetStatistics()->AddMisses(1);
            missedClick = 1;
        }
        return;
    }
    cursorOnCube = 1;
    // The visited marks reset above keep this fill from seeing the last pass's marks.
    FloodFill(best->cube, best->cube->colour);
    // Groups under minMatch neither highlight nor leave; e.g. with minMatch 3, a clicked pair only
    // plays the invalid sound.
    if (static_cast<int32_t>(selection.size()) < minMatch) {
        if (click)
            PlayGameSound("invalid_click");
        return;
    }
    if (!click) {
        for (FCube* cube : selection)
            cube->highlighted = 1;
        return;
    }
    RemoveSelection();
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::FloodFill(FCube* cube, int32_t colour)
{
    // Depth first through the six faces in direction order, exactly as the
    // recursive walk would visit them; a cube of another colour is marked
    // but not entered.
    auto enter = [&](FCube* next) {
        // Every reached cube is marked visited, whatever its colour, so a neighbour of another
        // colour is checked only once.
        if (!next || next->visited)
            return;
        next->visited = 1;
        if (next->colour != colour)
            return;
        selection.push_back(next);
        fillStack.push_back(FillFrame{next, 0});
    };
    fillStack.clear();
    enter(cube);
    while (!fillStack.empty()) {
        FillFrame& frame = fillStack.back();
        // Six directions per cube; a frame that has tried them all is popped.
        if (frame.nextDirection == 6) {
            fillStack.pop_back();
            continue;
        }
        const FCell* cell = frame.cube->cell;
        // The direction advances before the neighbour is entered, so the frame resumes at the next
        // direction once its child is done.
        const int32_t direction = frame.nextDirection++;
        // A cube without a cell has no neighbours to try.
        if (!cell)
            continue;
        // GetNeighbour is given the cell coordinates plus the container origin.
        FCell* next = container.GetNeighbour(cell->x + container.originX, cell->y + container.originY,
                                             cell->z + container.originZ, direction);
        if (next)
            enter(next->cube); // may grow the stack: frame is not used after this
    }
}

template <class Container, class GenStrategy, class UpdateStrategy>
void FModel<Container, GenStrategy, UpdateStrategy>::RemoveSelection()
{
    // Read before RemoveCubes: the group's size and its single colour feed scoring afterwards.
    // selection holds at least the picked cube here, since the fill always adds it.
    const int32_t size = static_cast<int32_t>(selection.size());
    const int32_t colour = selection.front()->colour;

    // Debris of a cube with another on top flies out of the board's side it faces.
    const CKEMVector3 axes[4] = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}};
    CKEMVector3 sides[4];
    // The four side directions are turned by the board matrix, so debris leaves the sides as they
    // are seen.
    for (int32_t i = 0; i < 4; ++i)
        sides[i].TransformNormal(axes[i], boardMatrix);
    for (const FCube* cube : selection) {
        const FCell* cell = cube->cell;
        // Direction 2 is the cell on top, as the comment above the loop relies on.
        const FCell* above = container.GetNeighbour(cell->x + container.originX, cell->y + container.originY,
                                                    cell->z + container.originZ, 2);
        if (above && above->cube)
            debris.SpawnDirected(LaunchPosition(cube), sides[SideOf(cell->x, cell->z)], colour, 0);
        else
            debris.Spawn(LaunchPosition(cube), colour, 0);
    }
    // RemoveCubes runs after every debris spawn has read its cube and before scoring.
    container.RemoveCubes(selection);

    std::string text;
    // A board without a level scores nothing and shows nothing.
    const int32_t points = level ? level->ScoreGroup(this, size, colour, &text) : 0;
    if (points > 0) {
        float x, y;
        GetMouse(&x, &y);
        char number[16] = "";
        // 10 points or less spark with an empty number; e.g. 25 shows "25".
        if (points > 10)
            std::snprintf(number, sizeof number, "%d", points);
        level->EmitScoreSpark(x, y, number, level->GetComboText());
        level->AddFloatingText(text.c_str(), x, y - 20.0f);
    }
    // Removal unpauses the board and flags settling for the next fixed step; while it lasts Pick
    // ignores hovers and clicks unless clickFall is on.
    paused = 0;
    container.settling = 1; // settling starts at the next step
}

// The one explicit instantiation: the member definitions above are compiled here, matching the
// extern template in the header.
template class FModel<FCubeContainer<FSimpleGenerator>, FFormHolderGenSrategy, FSimpleUpdateSrategy>;
