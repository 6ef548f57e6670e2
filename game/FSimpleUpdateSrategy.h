// The board's settling: after cubes are removed, the cubes above a hole jump
// a little and fall; then columns with an empty column between themselves
// and the middle of the board slide toward the middle, along x first, then
// along z; every cube that comes to rest bounces once. The board calls
// Update once per fixed step. Moving cubes change cell at once and carry a
// fractional offset (in cells) that drawing interpolates; while anything
// moves the container's settling flag is set.
#pragma once

#include "game/FCubeContainer.h"
#include "game/FUpdateSrategy.h"

#include <cstdint>
#include <vector>

class FSimpleUpdateSrategy : public FUpdateSrategy {
public:
    using Container = FCubeContainer<FSimpleGenerator>;

    // The lists, in the order the cubes of each move along.
    enum List : int32_t { LowX = 0, HighX = 1, Falling = 2, LowZ = 3, HighZ = 4, ListCount = 5 };

    FSimpleUpdateSrategy() = default;
    FSimpleUpdateSrategy(const FSimpleUpdateSrategy&) = delete;
    FSimpleUpdateSrategy& operator=(const FSimpleUpdateSrategy&) = delete;

    // Keeps both (not owned); takes the board's bounds and "gravity".
    void Init(FModelParams* boardParams, FLevel* runningLevel) override;
    // One step: moves or bounces the first kind of motion still under way,
    // or, at rest, looks for the next one. Nothing at all with gravity 0.
    void Update(Container& container, float dt);

    // Read by drawing and tests; the lists point into the container's cubes.
    std::vector<FCube*> moveLists[ListCount];
    std::vector<FCube*> bounceLists[ListCount];
    float velocities[ListCount] = {}; // cells per second
    int32_t minX = 0, minZ = 0;
    int32_t endX = 0, endZ = 0; // exclusive
    float fallSpeed = 0.0f;     // "gravity" x 0.5

private:
    void Move(Container& container, int32_t list, float dt);
    void Bounce(int32_t list, float dt);
    // Queues every cube above an empty cell of its column; true when any.
    bool FindHoles(Container& container);
    // Queues the columns beyond an emptied column, seen from the middle, of
    // one horizontal axis (0 x, 2 z); true when any.
    bool FindGaps(Container& container, int32_t axis, int32_t lowList, int32_t highList);
    // The running level's fall-speed factor; 1 without a level.
    float FallSpeedFactor() const;

    FModelParams* params = nullptr;
    FLevel* level = nullptr;
    // Columns (z * W + x) that came to rest in the current move call.
    std::vector<uint8_t> restingColumn;
    std::vector<int32_t> restingList;
    // Per column (z * W + x) while looking for holes.
    std::vector<uint8_t> columnState;
};
