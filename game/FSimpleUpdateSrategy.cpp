/*
 * Runs the settling as a state machine driven by which lists hold cubes. FindHoles and FindGaps
 * fill the move lists only when every list is empty. Move advances each queued cube and, once it
 * can go no further, hands it to the bounce list of the same kind, where Bounce lets it spring
 * back onto its cell. Cells are reached through the container's strides and origin, and columns
 * are indexed z * W + x in columnMask, columnState and restingColumn. Init must run before Update;
 * without params the gravity is 0 and Update does nothing.
 */
#include "game/FSimpleUpdateSrategy.h"

#include "game/FGameSound.h"
#include "game/FLevel.h"
#include "game/FModelParams.h"

#include <algorithm>
#include <cmath>

namespace {

// Gravity below this magnitude counts as none, and Update then leaves every list and flag as it
// is.
constexpr float kNoGravity = 0.00001f;

// Direction (container numbering), axis and sign of each list's motion.
constexpr int32_t kDirection[5] = {0, 1, 3, 4, 5};
// Indexed by the List enum: x for LowX and HighX, y for Falling, z for LowZ and HighZ.
constexpr int32_t kAxis[5] = {0, 0, 1, 2, 2};
// Low lists move up their axis and high lists down it, so both sides close toward the middle; the
// fall moves down y.
constexpr float kSign[5] = {1.0f, -1.0f, -1.0f, 1.0f, -1.0f};

// The board coordinate of the middle column of an axis of size n.
int32_t CentreOf(int32_t n) { return n % 2 == 0 ? -1 : 0; }

// Keeps the board's width and depth within the container's size limits before Init derives bounds
// from them.
int32_t ClampSize(int32_t n)
{
    using Container = FSimpleUpdateSrategy::Container;
    return std::clamp(n, Container::minSize, Container::maxSize);
}

// Snaps a cube onto its cell by zeroing both the current and the previous offset, so interpolation
// shows no leftover motion.
void ClearOffsets(FCube* cube)
{
    cube->offset = CKEMVector3(0.0f, 0.0f, 0.0f);
    cube->previousOffset = CKEMVector3(0.0f, 0.0f, 0.0f);
}

} // namespace

void FSimpleUpdateSrategy::Init(FModelParams* boardParams, FLevel* runningLevel)
{
    params = boardParams;
    level = runningLevel;
    // Without params the board is one cell wide and deep. Width 5 gives minX -2 and endX 3,
    // covering -2..2; width 4 gives -2 and 2, covering -2..1.
    const int32_t w = params ? ClampSize(params->width) : 1;
    const int32_t d = params ? ClampSize(params->depth) : 1;
    minX = -(w / 2);
    minZ = -(d / 2);
    endX = minX + w;
    endZ = minZ + d;
    fallSpeed = params ? static_cast<float>(params->gravity) * 0.5f : 0.0f;
}

void FSimpleUpdateSrategy::Update(Container& container, float dt)
{
    if (std::fabs(fallSpeed) < kNoGravity)
        return;

    bool atRest = false;
    // Only one kind of motion runs per step: falls finish before x slides, x slides before z, and
    // all moves before any bounce. Both sides of an axis run in the same step.
    if (!moveLists[Falling].empty()) {
        Move(container, Falling, dt);
    } else if (!moveLists[LowX].empty() || !moveLists[HighX].empty()) {
        Move(container, HighX, dt);
        Move(container, LowX, dt);
    } else if (!moveLists[HighZ].empty() || !moveLists[LowZ].empty()) {
        Move(container, HighZ, dt);
        Move(container, LowZ, dt);
    } else if (!bounceLists[Falling].empty()) {
        Bounce(Falling, dt);
    } else if (!bounceLists[HighX].empty() || !bounceLists[LowX].empty()) {
        Bounce(HighX, dt);
        Bounce(LowX, dt);
    } else if (!bounceLists[HighZ].empty() || !bounceLists[LowZ].empty()) {
        Bounce(HighZ, dt);
        Bounce(LowZ, dt);
    } else {
        // At rest: look for the next movement, holes before x before z.
        atRest = true;
        container.settling = 0;
        const float lf = FallSpeedFactor();
        const float jump = params ? params->cubeJumpModif : 1.0f;
        // Holes are looked for before gaps because FindGaps treats an empty bottom cell as an
        // empty column, which holds only once no cube hangs over a hole.
        if (FindHoles(container)) {
            // Gravity 10 gives fallSpeed 5. With factor and jump 1, the fall velocity starts at
            // -18 cells per second, and each Move call adds 5 until it turns positive and the
            // cubes come down.
            container.settling = 1;
            // Negative: the cubes first rise a little.
            velocities[Falling] = jump * (-3.0f - 3.0f * fallSpeed * lf);
        } else if (FindGaps(container, 0, LowX, HighX)) {
            container.settling = 1;
            // Slides start from rest and gain 3 times the level factor on each Move call.
            velocities[LowX] = velocities[HighX] = 0.0f;
        } else if (FindGaps(container, 2, LowZ, HighZ)) {
            container.settling = 1;
            velocities[LowZ] = velocities[HighZ] = 0.0f;
        }
    }
    // Every step but one that finds the board at rest with nothing to move
    // changes where cubes are drawn.
    if (!atRest || container.settling)
        container.MarkChanged();
}

float FSimpleUpdateSrategy::FallSpeedFactor() const
{
    return level ? level->fallSpeedFactor : 1.0f;
}

// Moves every cube of one list by velocity × dt along its axis. A cube that passes its cell's
// boundary is handed to the next cell in its direction and keeps the fractional remainder. One
// that cannot go on is snapped to its cell and moved to the bounce list. The velocity grows by a
// fixed amount per call, not scaled by dt.
void FSimpleUpdateSrategy::Move(Container& container, int32_t list, float dt)
{
    const float lf = FallSpeedFactor();
    const int32_t direction = kDirection[list];
    const int32_t axis = kAxis[list];
    const float s = kSign[list];
    const bool sideways = list != Falling;
    // For an axis of size 5 the centre is 0; for size 4 it is -1, the second of -2..1. Slides stop
    // at that column.
    const int32_t centre = CentreOf(axis == 0 ? container.W : container.D);
    const float bounceModif = params ? params->cubeBounceModif : 1.0f;

    velocities[list] += sideways ? 3.0f * lf : fallSpeed * lf;
    const float step = velocities[list] * dt;
    // Sized to the column count on each call. Entries are 0 between calls because the loop at the
    // end clears the ones it set.
    restingColumn.resize(container.columnMask.size(), 0);

    std::vector<FCube*>& cubes = moveLists[list];
    size_t kept = 0;
    for (FCube* cube : cubes) {
        const float p = cube->offset[axis] + s * step;
        cube->previousOffset = cube->offset;
        cube->offset[axis] = p;
        // A sign-times-offset that is not above 0 means the cube is still on its own side of the
        // cell. A rising cube (negative fall velocity) stays here too.
        if (s * p <= 0.0f) {
            cubes[kept++] = cube; // not yet past its cell
            continue;
        }
        if (!cube->cell) {
            ClearOffsets(cube); // removed while it moved
            continue;
        }
        const FCell* cell = cube->cell;
        const int32_t gx = cell->x + container.originX;
        const int32_t gy = cell->y + container.originY;
        const int32_t gz = cell->z + container.originZ;
        const int32_t column = gz * container.W + gx;
        FCell* next = container.GetNeighbour(gx, gy, gz, direction);
        const int32_t along = axis == 0 ? cell->x : cell->z;
        // A cube stops when the next cell is missing or taken, when a cube earlier in this list
        // already rested in its column, or when a slide reaches the centre. The mask check below
        // keeps it out of cells outside the shape.
        bool moves = next && !next->cube && !restingColumn[column] && !(sideways && along == centre);
        if (moves) {
            const int32_t nextColumn = (next->z + container.originZ) * container.W + next->x + container.originX;
            moves = container.columnMask[nextColumn] != 0;
        }
        if (moves) {
            // For a fall, an offset of -0.3 past its cell becomes fmod(-0.3, 1) + 1 = 0.7 in the
            // cell below, so drawing continues from 0.7 cells above it.
            cube->offset[axis] = std::fmod(p, 1.0f) - s;
            cube->previousOffset[axis] = std::fmod(cube->previousOffset[axis], 1.0f) - s;
            next->SetCube(cube);
            cubes[kept++] = cube;
            continue;
        }
        // At rest: the cubes of this column later in the list rest with it.
        cube->bounceVelocity = bounceModif * (-1.0f - 1.8f * fallSpeed * lf);
        bounceLists[list].push_back(cube);
        ClearOffsets(cube);
        if (!restingColumn[column]) {
            restingColumn[column] = 1;
            restingList.push_back(column);
        }
    }
    cubes.resize(kept);
    // Clears only the columns marked in this call, so the next call starts from all zero without a
    // full pass.
    for (int32_t column : restingList)
        restingColumn[column] = 0;
    restingList.clear();
}

// Moves each bouncing cube by its own velocity, which gains fallSpeed × factor per call. Once the
// offset crosses back past the cell, the cube is snapped and dropped. One sound plays per call
// when any landed cube still has a cell.
void FSimpleUpdateSrategy::Bounce(int32_t list, float dt)
{
    const float lf = FallSpeedFactor();
    const int32_t axis = kAxis[list];
    const float s = kSign[list];
    bool landed = false;
    std::vector<FCube*>& cubes = bounceLists[list];
    size_t kept = 0;
    for (FCube* cube : cubes) {
        cube->bounceVelocity += fallSpeed * lf;
        const float p = cube->offset[axis] + s * cube->bounceVelocity * dt;
        cube->previousOffset = cube->offset;
        cube->offset[axis] = p;
        if (s * p > 0.0f) {
            ClearOffsets(cube);
            landed |= cube->cell != nullptr;
            continue;
        }
        cubes[kept++] = cube;
    }
    cubes.resize(kept);
    if (landed)
        PlayGameSound("cube_bounce");
}

bool FSimpleUpdateSrategy::FindHoles(Container& container)
{
    // One pass layer by layer through memory notes the columns that hold a
    // cube above an empty cell, and stops once every cube has been seen; only
    // those columns are walked again, x outer, then z, then upward.
    // Per column: bit 0, an empty cell lies below; bit 1, a cube sits above one.
    const size_t columns = container.columnMask.size();
    columnState.assign(columns, 0);
    uint8_t* state = columnState.data();
    const size_t total = container.liveCubes.size();
    size_t seen = 0;
    for (int32_t y = 0; y < container.H && seen < total; ++y) {
        const FCell* layer = &container.cells[static_cast<size_t>(y) * container.strideY];
        for (size_t c = 0; c < columns; ++c) {
            const uint8_t cube = layer[c].cube != nullptr;
            seen += cube;
            // Empty cells set bit 0, and a cube copies bit 0 into bit 1. A column reading empty
            // then cube from the bottom gets bit 1; one reading cube then empty does not.
            state[c] |= cube ? static_cast<uint8_t>((state[c] & 1) << 1) : 1;
        }
    }
    if (std::none_of(columnState.begin(), columnState.end(), [](uint8_t s) { return s & 2; }))
        return false;

    std::vector<FCube*>& falling = moveLists[Falling];
    for (int32_t x = 0; x < container.W; ++x)
        for (int32_t z = 0; z < container.D; ++z) {
            if (!(columnState[static_cast<size_t>(z) * container.W + x] & 2))
                continue;
            FCell* below = &container.cells[x * container.strideX + z * container.strideZ];
            bool hole = false;
            // Starts at y 1 with below at the floor. For a column reading cube, empty, cube, cube
            // from the bottom, hole turns true at y 2, so the two upper cubes are queued lowest
            // first, which Move's resting rule relies on.
            for (int32_t y = 1; y < container.H; ++y) {
                FCell* cell = below + container.strideY;
                hole = hole || !below->cube;
                if (hole && cell->cube)
                    falling.push_back(cell->cube);
                below = cell;
            }
        }
    return !falling.empty();
}

// Walks each row from the middle index outward, toward 0 for the low list and toward n - 1 for the
// high list; both walks check the middle column. An empty bottom cell opens a gap. Every occupied
// column after it, up to a column outside the shape, is queued bottom to top.
bool FSimpleUpdateSrategy::FindGaps(Container& container, int32_t axis, int32_t lowList, int32_t highList)
{
    const int32_t n = axis == 0 ? container.W : container.D;
    const int32_t across = axis == 0 ? container.D : container.W;
    // With n 5 and a row reading cube, cube, empty, cube, cube: mid 2 is empty, so columns 1 and 0
    // go to the low list and 3 and 4 to the high list.
    const int32_t mid = (n - 1) / 2;
    auto walk = [&](int32_t j, int32_t from, int32_t to, int32_t step, std::vector<FCube*>& out) {
        bool gap = false;
        for (int32_t i = from; i != to; i += step) {
            const int32_t gx = axis == 0 ? i : j;
            const int32_t gz = axis == 0 ? j : i;
            FCell* bottom = &container.cells[gx * container.strideX + gz * container.strideZ];
            if (!container.columnMask[gz * container.W + gx]) {
                gap = false; // a hole in the shape stops the gap
            } else if (!bottom->cube) {
                gap = true;
            } else if (gap) {
                for (FCell* cell = bottom; cell->cube;) {
                    cell->cube->bounceVelocity = -100.0f;
                    out.push_back(cell->cube);
                    // Grid height of the next cell. The stack ends at the first empty cell or at
                    // the top layer.
                    const int32_t y = cell->y + container.originY + 1;
                    if (y >= container.H)
                        break;
                    cell += container.strideY;
                }
            }
        }
    };
    for (int32_t j = 0; j < across; ++j) {
        walk(j, mid, -1, -1, moveLists[lowList]);
        walk(j, mid, n, 1, moveLists[highList]);
    }
    return !moveLists[lowList].empty() || !moveLists[highList].empty();
}
