// The grid of one board: W x H x D cells, the pool of cube records, the list
// of cubes on the board, the mask of the columns that belong to the board's
// shape, the colour generator and the picking tree. It knows nothing of time,
// drawing or input: the board owns one, the generation strategy adds rows
// through it, settling moves cubes from cell to cell, picking removes groups.
//
// Coordinates: grid indexes run 0..W-1, 0..H-1, 0..D-1 (y up, 0 the bottom
// layer); board coordinates are grid indexes minus the origin (W/2, 0, D/2),
// so x and z are centred on the middle column. Directions 0..5 are x+1, x-1,
// y+1 (up), y-1, z+1, z-1.
#pragma once

#include "core/CKEMCore.h"
#include "game/FBoxTreeNode.h"
#include "game/FCubeGeometry.h"
#include "game/FGenerator.h"

#include <cstdint>
#include <vector>

struct FCube;

struct FCell {
    int32_t x = 0; // board coordinates, fixed when the grid is built
    int32_t y = 0;
    int32_t z = 0;
    FCube* cube = nullptr;

    // Puts cube (or nothing) into this cell, taking it out of the cell it was
    // in. A cube this cell held before is not touched: move it on first.
    void SetCube(FCube* newCube);
};

struct FCube {
    float bounceVelocity = 0.0f;
    FCell* cell = nullptr; // null while the cube is off the grid
    int32_t colour = 0;    // 0..5
    int32_t highlighted = 0;
    int32_t visited = 0;   // flood-fill mark
    CKEMVector3 previousOffset{0.0f, 0.0f, 0.0f};
    CKEMVector3 offset{0.0f, 0.0f, 0.0f}; // from the cell, in cells, while moving or bouncing
    // Bit d: the face toward direction d is buried: each of its corners has
    // cubes at rest in all eight cells around it, so the face lies a whole
    // cube deep inside the board and no ray reaches it before the board's
    // drawn surface. Kept by FCubeContainer::UpdateBuriedFaces.
    uint8_t buriedFaces = 0;

    // Drawn exactly in its cell at any blend: neither moving nor bouncing.
    bool AtRest() const
    {
        return offset.x == 0.0f && offset.y == 0.0f && offset.z == 0.0f && previousOffset.x == 0.0f &&
               previousOffset.y == 0.0f && previousOffset.z == 0.0f;
    }
    // The faces the board draws of it (bits as in buriedFaces): every face
    // while it moves or is lit, else those not buried.
    uint8_t DrawnFaces() const
    {
        return highlighted || !AtRest() ? kAllCubeFaces : static_cast<uint8_t>(~buriedFaces & kAllCubeFaces);
    }
};

template <class Generator>
class FCubeContainer {
public:
    static constexpr int32_t minSize = 1;
    static constexpr int32_t maxSize = 50;

    FCubeContainer() = default;
    FCubeContainer(const FCubeContainer&) = delete;
    FCubeContainer& operator=(const FCubeContainer&) = delete;

    // Builds an empty grid; each size is kept to 1..50.
    void Init(int32_t w, int32_t h, int32_t d);

    // Null when a coordinate lies outside the grid.
    FCell* GetCell(int32_t x, int32_t y, int32_t z);
    FCell* GetNeighbour(int32_t gx, int32_t gy, int32_t gz, int32_t direction);

    // Into an empty cell only; null (and nothing changed) otherwise.
    virtual FCube* AddCube(int32_t x, int32_t y, int32_t z, int32_t colour);
    // As AddCube, with a colour drawn from the generator's table.
    virtual FCube* AddRandomCube(int32_t x, int32_t y, int32_t z);
    // Takes a cube of liveCubes off the board; its record goes to freeList.
    virtual void RemoveCube(FCube* cube);
    // As RemoveCube of each cube in order, in one pass over liveCubes, so that
    // a large group or a panic costs one walk over the board's cubes. Cubes
    // not on the board (a cube on the board always has a cell) are skipped.
    void RemoveCubes(const std::vector<FCube*>& cubes);
    // Pushes the slice at board coordinate `slice` along the direction's axis
    // one cell in that direction; cubes pushed off the grid are removed.
    virtual void ShiftSlice(int32_t slice, int32_t direction);

    // A clean record, the last freed one first; appended to liveCubes.
    FCube* AllocCube();
    // Takes every cube off the board.
    void Clear();
    // Some cell of grid layer y holds a cube.
    bool LayerHasCube(int32_t y) const;

    // The buried faces go stale whenever a cube comes, goes, changes cell or
    // moves within it: the container's own changes mark them, and so must
    // whoever moves cubes (settling).
    void MarkChanged() { facesStale = 1; }
    // Recomputes every live cube's buriedFaces, and surfaceCubes, when they are stale.
    void UpdateBuriedFaces();

    // Builds the picking tree over the half-open box [lo, hi) of board
    // coordinates from node *next on; returns the box's node.
    FBoxTreeNode* BuildTree(const int32_t lo[3], const int32_t hi[3], int32_t* next,
                            const CKEMVector3& half);

    int32_t W = 0, H = 0, D = 0;
    int32_t strideX = 1, strideY = 0, strideZ = 0;
    std::vector<FCell> cells;         // index x + z * W + y * W * D (grid indexes)
    std::vector<int32_t> columnMask;  // 1 for the shape's columns; index z * W + x
    int32_t minX = 0, minY = 0, minZ = 0;
    int32_t maxX = 0, maxY = 0, maxZ = 0;
    int32_t originX = 0, originY = 0, originZ = 0;
    CKEMVector3 centre{0.0f, 0.0f, 0.0f}; // centres board coordinates on the board
    // Reserved for W x H x D records at Init and never grown past it, so cube
    // pointers held by cells, lists and settling stay valid.
    std::vector<FCube> pool;
    std::vector<FCube*> freeList;
    std::vector<FCube*> liveCubes;    // in the order the cubes were added
    Generator generator;
    std::vector<FBoxTreeNode> treeNodes; // node 0 the root
    int32_t settling = 0;             // cubes fall, move or bounce
    int32_t facesStale = 1;           // buriedFaces need recomputing
    // The live cubes, in their order, less those with every face buried: a
    // big board's drawing walks these. Kept with buriedFaces.
    std::vector<FCube*> surfaceCubes;

private:
    FCell* CellAt(int32_t gx, int32_t gy, int32_t gz);
    void PushCell(FCell* cell, int32_t direction);
    static void ResetRecord(FCube* cube);

    // Scratch of UpdateBuriedFaces: per cell, a cube at rest; per cell corner
    // ((W + 1) x (H + 1) x (D + 1)), eight such cells around it.
    std::vector<uint8_t> solidCells;
    std::vector<uint8_t> buriedCorners;
};

extern template class FCubeContainer<FSimpleGenerator>;
