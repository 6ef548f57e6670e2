// The board's generation strategy: marks the columns of the board's shape,
// runs the growth timer and adds rows of cubes on the shape's cells, the
// first "rot_factor" + 1 of them ragged. The board calls SetGrowInterval and
// Grow once per fixed step, and Grow with force for its start fill and refills.
#pragma once

#include "game/FCubeContainer.h"
#include "game/FGenSrategy.h"

#include <cstdint>
#include <vector>

class FFormHolderBase;
class FModelBase;

class FFormHolderGenSrategy : public FGenSrategy {
public:
    using Container = FCubeContainer<FSimpleGenerator>;

    FFormHolderGenSrategy() = default;
    FFormHolderGenSrategy(const FFormHolderGenSrategy&) = delete;
    FFormHolderGenSrategy& operator=(const FFormHolderGenSrategy&) = delete;
    ~FFormHolderGenSrategy() override;

    // Clones the board's shape and draws the ragged start's column heights.
    void Init(const FModelParams* boardParams) override;
    void SetBoard(FModelBase* owner) { board = owner; }
    // Marks the shape's columns in the container's column mask.
    void ApplyShape(Container& container) const;
    // 0 (or less) switches timed growth off; forced rows still come.
    void SetGrowInterval(float seconds) { growInterval = seconds; }
    void ResetGrowTimer() { growTimer = 0.0f; }
    void AddPendingRows(int32_t n) { pendingRows += n; }
    // Advances the growth timer; true when a row is due. No row comes while
    // cubes settle, and one row at most however many intervals have passed.
    bool Tick(Container& container, float dt);
    // Adds the due rows: a timed one when force is 0, one more when it is not,
    // plus those handed over. Row 0 grows from the bottom; a negative row
    // places the cubes near the top (a refill), from where they fall.
    void Grow(Container& container, float dt, int32_t force, int32_t row);

    FModelBase* GetBoard() const { return board; }
    const FFormHolderBase* GetShape() const { return shape; }
    int32_t GetShiftDirection() const { return shiftDirection; }
    float GetGrowInterval() const { return growInterval; }
    float GetGrowTimer() const { return growTimer; }
    int32_t GetPendingRows() const { return pendingRows; }
    int32_t GetRaggedRows() const { return raggedRows; }
    const std::vector<int32_t>& GetCellHeights() const { return cellHeights; }

private:
    // Calls out to the board, the running level's statistics and the sound
    // manager; each does nothing while there is no board or no such service.
    void CountGrownRow();
    bool BoardInDanger() const;
    void HoldBackPanic();
    void PlayDangerSound();

    FModelBase* board = nullptr;
    int32_t shiftDirection = 2; // up
    float growInterval = 0.0f;
    float growTimer = 0.0f;
    int32_t pendingRows = 0;
    FFormHolderBase* shape = nullptr; // owned clone
    int32_t raggedRows = 0;           // rows still to come ragged; 0 or less when over
    std::vector<int32_t> cellHeights; // one per shape cell, in the shape's order
};
