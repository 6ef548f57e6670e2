/*
 * Implements the board grid. Init sizes and empties the cells, the cube pool and the picking tree;
 * cubes then come and go through AddCube, the removals and the slice pushes. UpdateBuriedFaces
 * later turns the cells held at rest into per-face bits and surfaceCubes. Records live only in
 * pool, which never reallocates, so FCube pointers held anywhere stay valid until the next Init.
 */
#include "game/FCubeContainer.h"

#include "game/FRandom.h"

#include <algorithm>

namespace {

// The step of each direction 0..5 along x, y and z.
constexpr int32_t kStep[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// Highest board coordinate when the origin is size / 2: size 4 gives -2..1 and size 5 gives -2..2.
int32_t UpperBound(int32_t size) { return size % 2 == 0 ? size / 2 - 1 : size / 2; }

} // namespace

void FCell::SetCube(FCube* newCube)
{
    if (newCube && newCube->cell) {
        newCube->cell->cube = nullptr;
        newCube->cell = nullptr;
    }
    cube = newCube;
    if (newCube)
        newCube->cell = this;
}

template <class Generator>
void FCubeContainer<Generator>::Init(int32_t w, int32_t h, int32_t d)
{
    // Sizes are clamped, never rejected: Init(0, 60, 7) builds a 1 x 50 x 7 grid.
    W = std::clamp(w, minSize, maxSize);
    H = std::clamp(h, minSize, maxSize);
    D = std::clamp(d, minSize, maxSize);
    strideX = 1;
    // x runs fastest, then z, then y, so each layer y is one contiguous run of W * D cells, which
    // LayerHasCube scans directly.
    strideY = W * D;
    strideZ = W;
    minX = -(W / 2);
    minY = 0;
    minZ = -(D / 2);
    maxX = UpperBound(W);
    maxY = H - 1;
    maxZ = UpperBound(D);
    originX = W / 2;
    originY = 0;
    originZ = D / 2;
    settling = 0;
    facesStale = 1;

    // A new grid starts empty: records of an old one would point into freed cells.
    liveCubes.clear();
    freeList.clear();
    pool.clear();
    const size_t volume = static_cast<size_t>(W) * H * D;
    cells.assign(volume, FCell{});
    // AllocCube stops at this capacity, so the pool never reallocates.
    pool.reserve(volume);
    freeList.reserve(volume);
    liveCubes.reserve(volume);

    for (int32_t x = 0; x < W; ++x)
        for (int32_t y = 0; y < H; ++y)
            for (int32_t z = 0; z < D; ++z) {
                FCell& cell = cells[x * strideX + y * strideY + z * strideZ];
                cell.x = x - originX;
                cell.y = y - originY;
                cell.z = z - originZ;
            }

    // x and z come out 0.5 for an even width or depth and 0 for an odd one (W 4: 2 + 0.5 - 2); y
    // is -H / 2.
    centre = CKEMVector3(originX + 0.5f - W * 0.5f, originY - H * 0.5f, originZ + 0.5f - D * 0.5f);
    columnMask.assign(static_cast<size_t>(W) * D, 0);

    // Nodes are taken in preorder, so the root is node 0, and half 0.5 makes each leaf a unit box
    // around its cell's coordinate.
    treeNodes.assign(FBoxTreeNode::CountNodes(W, H, D), FBoxTreeNode{});
    const int32_t lo[3] = {minX, minY, minZ};
    const int32_t hi[3] = {maxX + 1, maxY + 1, maxZ + 1};
    int32_t next = 0;
    BuildTree(lo, hi, &next, CKEMVector3(0.5f, 0.5f, 0.5f));
}

template <class Generator>
FCell* FCubeContainer<Generator>::CellAt(int32_t gx, int32_t gy, int32_t gz)
{
    if (gx < 0 || gx >= W || gy < 0 || gy >= H || gz < 0 || gz >= D)
        return nullptr;
    return &cells[gx * strideX + gy * strideY + gz * strideZ];
}

template <class Generator>
FCell* FCubeContainer<Generator>::GetCell(int32_t x, int32_t y, int32_t z)
{
    return CellAt(x + originX, y + originY, z + originZ);
}

template <class Generator>
FCell* FCubeContainer<Generator>::GetNeighbour(int32_t gx, int32_t gy, int32_t gz, int32_t direction)
{
    // Takes grid indexes, as CellAt does, not board coordinates.
    if (direction < 0 || direction > 5)
        return nullptr;
    return CellAt(gx + kStep[direction][0], gy + kStep[direction][1], gz + kStep[direction][2]);
}

template <class Generator>
FCube* FCubeContainer<Generator>::AddCube(int32_t x, int32_t y, int32_t z, int32_t colour)
{
    FCell* cell = GetCell(x, y, z);
    if (!cell || cell->cube)
        return nullptr;
    FCube* cube = AllocCube();
    if (!cube)
        return nullptr;
    cube->colour = colour;
    cell->SetCube(cube);
    MarkChanged();
    return cube;
}

template <class Generator>
FCube* FCubeContainer<Generator>::AddRandomCube(int32_t x, int32_t y, int32_t z)
{
    FCell* cell = GetCell(x, y, z);
    // Checked before the draw as well, so an add that would fail consumes no FRand value.
    if (!cell || cell->cube)
        return nullptr;
    return AddCube(x, y, z, generator.table[FRand() % Generator::tableSize]);
}

template <class Generator>
void FCubeContainer<Generator>::ResetRecord(FCube* cube)
{
    // Clears only the board-facing fields; AllocCube wipes the rest when it hands the record out
    // again.
    cube->cell = nullptr;
    cube->colour = 0;
    cube->highlighted = 0;
    cube->visited = 0;
}

template <class Generator>
void FCubeContainer<Generator>::RemoveCube(FCube* cube)
{
    // Linear in liveCubes, so removing a group cube by cube is quadratic, whereas RemoveCubes
    // makes one pass.
    auto it = std::find(liveCubes.begin(), liveCubes.end(), cube);
    if (it == liveCubes.end())
        return; // not on the board: freeing it twice would hand it out twice
    liveCubes.erase(it);
    if (cube->cell)
        cube->cell->cube = nullptr;
    ResetRecord(cube);
    freeList.push_back(cube);
    MarkChanged();
}

template <class Generator>
void FCubeContainer<Generator>::RemoveCubes(const std::vector<FCube*>& cubes)
{
    bool removed = false;
    for (FCube* cube : cubes) {
        // A cube listed twice is freed once: the first visit nulls its cell, so the second is
        // skipped.
        if (!cube || !cube->cell)
            continue;
        cube->cell->cube = nullptr;
        ResetRecord(cube);
        freeList.push_back(cube);
        removed = true;
    }
    // The records just freed are the only ones in liveCubes without a cell.
    if (!removed)
        return;
    MarkChanged();
    liveCubes.erase(std::remove_if(liveCubes.begin(), liveCubes.end(), [](const FCube* c) { return !c->cell; }),
                    liveCubes.end());
}

template <class Generator>
FCube* FCubeContainer<Generator>::AllocCube()
{
    FCube* cube;
    if (!freeList.empty()) {
        cube = freeList.back();
        freeList.pop_back();
        // A new cube starts at rest, whatever the record did before.
        *cube = FCube{};
    } else {
        if (pool.size() == pool.capacity())
            return nullptr; // growing would move every record
        pool.emplace_back();
        cube = &pool.back();
    }
    // The record is listed before it has a cell, so place it before any RemoveCubes call, whose
    // final pass drops every live record without one.
    liveCubes.push_back(cube);
    return cube;
}

template <class Generator>
void FCubeContainer<Generator>::Clear()
{
    // freeList gets liveCubes' order, so the next AllocCube reuses the record of the last cube
    // added.
    for (FCube* cube : liveCubes) {
        if (cube->cell)
            cube->cell->cube = nullptr;
        ResetRecord(cube);
        freeList.push_back(cube);
    }
    liveCubes.clear();
    MarkChanged();
}

template <class Generator>
bool FCubeContainer<Generator>::LayerHasCube(int32_t y) const
{
    if (y < 0 || y >= H)
        return false;
    auto layer = cells.begin() + static_cast<size_t>(y) * strideY;
    return std::any_of(layer, layer + strideY, [](const FCell& c) { return c.cube != nullptr; });
}

template <class Generator>
void FCubeContainer<Generator>::PushCell(FCell* cell, int32_t direction)
{
    // Recursion stops at an empty cell or at the edge, so it goes at most 50 deep.
    if (!cell->cube)
        return;
    FCell* next = GetNeighbour(cell->x + originX, cell->y + originY, cell->z + originZ, direction);
    if (!next) {
        RemoveCube(cell->cube);
        return;
    }
    // The cell ahead is emptied first, so SetCube overwrites nothing. Pushing cubes at x 0, 1, 2
    // of a 3-wide grid along +x removes the one at 2, then moves 1 to 2 and 0 to 1.
    PushCell(next, direction);
    next->SetCube(cell->cube);
    MarkChanged();
}

template <class Generator>
void FCubeContainer<Generator>::ShiftSlice(int32_t slice, int32_t direction)
{
    if (direction < 0 || direction > 5)
        return;
    const int32_t axis = direction / 2;
    const int32_t size[3] = {W, H, D};
    const int32_t origin[3] = {originX, originY, originZ};
    // The two other axes, the first named running outer.
    const int32_t outer = axis == 0 ? 1 : 0;
    const int32_t inner = axis == 2 ? 1 : 2;
    int32_t g[3];
    g[axis] = slice + origin[axis];
    if (g[axis] < 0 || g[axis] >= size[axis])
        return;
    for (g[outer] = 0; g[outer] < size[outer]; ++g[outer])
        for (g[inner] = 0; g[inner] < size[inner]; ++g[inner]) {
            // Each cube of the plane moves one cell along direction, pushing the cubes ahead of
            // it, and the plane is left empty.
            FCell* cell = CellAt(g[0], g[1], g[2]);
            FCube* cube = cell->cube;
            if (!cube)
                continue;
            FCell* next = GetNeighbour(g[0], g[1], g[2], direction);
            if (!next) {
                RemoveCube(cube);
                continue;
            }
            PushCell(next, direction);
            next->SetCube(cube);
            MarkChanged();
        }
}

template <class Generator>
void FCubeContainer<Generator>::UpdateBuriedFaces()
{
    // Runs only after a MarkChanged, so calling it every frame costs nothing on a still board.
    if (!facesStale)
        return;
    facesStale = 0;
    // Only cubes at rest count as solid; a moving or bouncing cube hides nothing and gets
    // buriedFaces 0 below.
    solidCells.assign(cells.size(), 0);
    for (const FCube* cube : liveCubes)
        if (cube->cell && cube->AtRest())
            solidCells[static_cast<size_t>(cube->cell - cells.data())] = 1;
    // A corner is buried when the eight cells around it are solid.
    const int32_t cw = W + 1, ch = H + 1, cd = D + 1;
    // Corner (x, y, z) is the low corner of cell (x, y, z). Corners on the grid's outer boundary
    // are never set, so no face there is buried.
    buriedCorners.assign(static_cast<size_t>(cw) * ch * cd, 0);
    auto corner = [&](int32_t x, int32_t y, int32_t z) -> uint8_t& {
        return buriedCorners[static_cast<size_t>(x) + static_cast<size_t>(z) * cw + static_cast<size_t>(y) * cw * cd];
    };
    for (int32_t y = 1; y < H; ++y)
        for (int32_t z = 1; z < D; ++z)
            for (int32_t x = 1; x < W; ++x) {
                // c points at the highest of the corner's eight cells, and the other seven sit one
                // stride below it, still inside the grid because x, y and z start at 1.
                const size_t i = static_cast<size_t>(x) * strideX + static_cast<size_t>(y) * strideY +
                                 static_cast<size_t>(z) * strideZ;
                const uint8_t* c = solidCells.data() + i;
                corner(x, y, z) = c[0] & c[-strideX] & c[-strideZ] & c[-strideX - strideZ] & c[-strideY] &
                                  c[-strideY - strideX] & c[-strideY - strideZ] & c[-strideY - strideX - strideZ];
            }
    // Per direction 0..5 (+x, -x, +y, -y, +z, -z): the axis and the side of
    // the cell the face lies on; the face's corners span the other two axes.
    for (FCube* cube : liveCubes) {
        cube->buriedFaces = 0;
        const FCell* cell = cube->cell;
        if (!cell || !cube->AtRest())
            continue;
        const int32_t g[3] = {cell->x + originX, cell->y + originY, cell->z + originZ};
        uint8_t buried = 0;
        for (int32_t d = 0; d < 6; ++d) {
            const int32_t axis = d / 2;
            const int32_t u = axis == 0 ? 1 : 0, v = axis == 2 ? 1 : 2;
            int32_t k[3] = {g[0], g[1], g[2]};
            // A positive-direction face lies on the cell's high side, one corner index up.
            k[axis] += d % 2 == 0 ? 1 : 0;
            uint8_t all = 1;
            // A face is buried only if all four of its corners are. For +x this takes the cube,
            // its +x neighbour and every cell beside those two across y and z, 18 cells in all, at
            // rest.
            for (int32_t du = 0; du < 2 && all; ++du)
                for (int32_t dv = 0; dv < 2 && all; ++dv) {
                    int32_t at[3] = {k[0], k[1], k[2]};
                    at[u] += du;
                    at[v] += dv;
                    all = corner(at[0], at[1], at[2]);
                }
            buried |= static_cast<uint8_t>(all << d);
        }
        cube->buriedFaces = buried;
    }
    // Rebuilt from liveCubes, keeping their order and leaving out cubes without a cell.
    surfaceCubes.clear();
    for (FCube* cube : liveCubes)
        if (cube->cell && cube->buriedFaces != kAllCubeFaces)
            surfaceCubes.push_back(cube);
}

template <class Generator>
FBoxTreeNode* FCubeContainer<Generator>::BuildTree(const int32_t lo[3], const int32_t hi[3], int32_t* next,
                                                   const CKEMVector3& half)
{
    // Guards against running past the count CountNodes gave; a missing child leaves the parent's
    // min or max at its default.
    if (*next < 0 || *next >= static_cast<int32_t>(treeNodes.size()))
        return nullptr;
    FBoxTreeNode* node = &treeNodes[(*next)++];
    const int32_t extent[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
    if (extent[0] == 1 && extent[1] == 1 && extent[2] == 1) {
        node->cellX = lo[0];
        node->cellY = lo[1];
        node->cellZ = lo[2];
        const CKEMVector3 corner(static_cast<float>(lo[0]), static_cast<float>(lo[1]), static_cast<float>(lo[2]));
        node->min = corner - half;
        node->max = corner + half;
        return node;
    }
    // Split the longest axis (x before y before z on a tie); the left half
    // takes the larger share.
    int32_t axis = 2;
    if (extent[0] >= extent[1] && extent[0] >= extent[2])
        axis = 0;
    else if (extent[1] >= extent[2])
        axis = 1;
    // Extent 5 gives smaller 2, so the left child covers 3 cells and the right child 2.
    const int32_t smaller = extent[axis] / 2;
    int32_t leftHi[3] = {hi[0], hi[1], hi[2]};
    int32_t rightLo[3] = {lo[0], lo[1], lo[2]};
    leftHi[axis] = hi[axis] - smaller;
    rightLo[axis] = lo[axis] + extent[axis] - smaller;
    node->left = BuildTree(lo, leftHi, next, half);
    node->right = BuildTree(rightLo, hi, next, half);
    // The left child keeps lo and the right child keeps hi, so the left's min and the right's max
    // bound the whole box.
    if (node->left)
        node->min = node->left->min;
    if (node->right)
        node->max = node->right->max;
    return node;
}

// Instantiated here for the one generator the header declares extern.
template class FCubeContainer<FSimpleGenerator>;
