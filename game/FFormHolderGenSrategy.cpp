#include "game/FFormHolderGenSrategy.h"

#include "game/FFormHolderBase.h"
#include "game/FGameSound.h"
#include "game/FLevel.h"
#include "game/FModelBase.h"
#include "game/FModelParams.h"
#include "game/FRandom.h"

#include <climits>
#include <cmath>

namespace {

constexpr float kNoGrowth = 0.00001f;

// A column's ragged-start height: 0..rows, rarely rows + 1.
int32_t DrawCellHeight(int32_t rows)
{
    float share = static_cast<float>(FRand() / static_cast<double>(FRAND_MAX));
    float height = share * (static_cast<float>(rows) + 1.0f);
    // Huge "rot_factor" values would not fit back into an integer.
    return height >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int32_t>(height);
}

} // namespace

FFormHolderGenSrategy::~FFormHolderGenSrategy()
{
    delete shape;
}

void FFormHolderGenSrategy::Init(const FModelParams* boardParams)
{
    FGenSrategy::Init(boardParams);
    delete shape;
    shape = nullptr;
    cellHeights.clear();
    raggedRows = 0;
    if (!params)
        return;
    if (const FFormHolderBase* boardShape = params->GetFormHolder())
        shape = boardShape->Clone();

    raggedRows = params->rotFactor;
    if (raggedRows > 0 && shape) {
        cellHeights.reserve(shape->GetCells().size());
        for (size_t i = 0; i < shape->GetCells().size(); ++i)
            cellHeights.push_back(DrawCellHeight(raggedRows));
    }
}

void FFormHolderGenSrategy::ApplyShape(Container& container) const
{
    if (!shape)
        return;
    // Cells outside the grid have no column to mark.
    for (const FFormCell& cell : shape->GetCells()) {
        int32_t gx = cell.x + container.originX;
        int32_t gz = cell.z + container.originZ;
        if (gx < 0 || gx >= container.W || gz < 0 || gz >= container.D)
            continue;
        container.columnMask[gz * container.W + gx] = 1;
    }
}

bool FFormHolderGenSrategy::Tick(Container& container, float dt)
{
    // A negative interval would never let the timer drop below it.
    if (growInterval < kNoGrowth)
        return false;
    growTimer += dt;
    if (growTimer < 0.0f)
        growTimer = 0.0f;
    if (container.settling)
        return false;
    if (growTimer < growInterval)
        return false;
    growTimer = std::fmod(growTimer, growInterval);
    PlayGameSound("grow");
    return true;
}

void FFormHolderGenSrategy::Grow(Container& container, float dt, int32_t force, int32_t row)
{
    if (force == 0) {
        if (Tick(container, dt))
            ++pendingRows;
    } else {
        ++pendingRows;
    }
    if (!shape)
        return;
    if (row < 0) {
        row += container.H - 1;
        HoldBackPanic();
    }

    const std::vector<FFormCell>& cells = shape->GetCells();
    bool placed = false;
    if (raggedRows > 0) {
        // Ragged start: while raggedRows is r a column gets a cube only when
        // its drawn height is at least r, so the row added at r = 0 is full.
        while (pendingRows > 0 && raggedRows >= 0) {
            CountGrownRow();
            container.ShiftSlice(0, shiftDirection);
            for (size_t i = 0; i < cells.size(); ++i)
                if (i < cellHeights.size() && cellHeights[i] >= raggedRows)
                    placed |= container.AddRandomCube(cells[i].x, cells[i].y, cells[i].z) != nullptr;
            --pendingRows;
            --raggedRows;
        }
    } else {
        while (pendingRows > 0) {
            CountGrownRow();
            container.ShiftSlice(0, shiftDirection);
            for (const FFormCell& cell : cells) {
                if (cell.fixedColour)
                    placed |= container.AddCube(cell.x, cell.y, cell.z, cell.colour) != nullptr;
                else
                    placed |= container.AddRandomCube(cell.x, row, cell.z) != nullptr;
            }
            --pendingRows;
        }
    }
    if (placed && BoardInDanger())
        PlayDangerSound();
}

// ---- Calls out ----
// A strategy in a test may have no board, and a board no level; the
// statistics are the running level's.

void FFormHolderGenSrategy::CountGrownRow()
{
    if (FLevel* level = board ? board->GetLevel() : nullptr)
        level->GetStatistics()->AddLines(1);
}

bool FFormHolderGenSrategy::BoardInDanger() const { return board && board->IsDanger(); }

// A refill must not offer a panic at once.
void FFormHolderGenSrategy::HoldBackPanic()
{
    if (board)
        board->SetPanicTime(1.0f);
}

void FFormHolderGenSrategy::PlayDangerSound()
{
    PlayGameSound(FRand() % 2 ? "danger1" : "danger0");
}
