/*
 * Holds the world map's page table: where each of the eight pages puts the view, which arrows lead
 * away from the pair pages and on what condition, and the scroll arithmetic between pages.
 * Approach adds the offset difference to the remaining scroll. Decay then spends it frame by frame
 * and returns the step the map moves its controls by.
 */
#include "game/screens/FMapPages.h"

#include "game/FDialogFiles.h"

#include <cmath>

namespace {

// Even pages show world pairs 1-2, 3-4, 5-6 and 7-8; odd ones the bridges between them.
constexpr int32_t kOffsets[FMapPages::kCount][2] = {
    {-3, -540}, {-3, -300}, {-3, 0}, {-300, 0}, {-700, 0}, {-700, -300}, {-700, -540}, {-450, -540},
};

// The pairs lie in a ring: 1-2 below 3-4, 3-4 left of 5-6, 5-6 above 7-8, and 7-8 right of 1-2,
// which the player reaches that way only once world 7 is open.
constexpr FMapPages::Way kWays[] = {
    {0, "up", 2, 3, FDialogFiles::kCompleteWorld},
    {0, "right", 6, 7, nullptr},
    {2, "right", 4, 5, FDialogFiles::kCompleteWorld2},
    {2, "down", 0, 0, nullptr},
    {4, "left", 2, 0, nullptr},
    {4, "down", 6, 7, FDialogFiles::kCompleteWorld3},
    {6, "left", 0, 0, nullptr},
    {6, "up", 4, 0, nullptr},
};

} // namespace

std::span<const FMapPages::Way> FMapPages::Ways()
{
    return kWays;
}

const FMapPages::Way* FMapPages::FindWay(int32_t page, std::string_view arrow)
{
    for (const Way& way : kWays)
        if (way.from == page && arrow == way.arrow)
            return &way;
    return nullptr;
}

bool FMapPages::IsArrow(std::string_view word)
{
    return word == "left" || word == "right" || word == "up" || word == "down";
}

void FMapPages::GetOffset(int32_t page, int32_t* x, int32_t* y)
{
    const bool valid = page >= 0 && page < kCount;
    *x = valid ? kOffsets[page][0] : 0;
    *y = valid ? kOffsets[page][1] : 0;
}

bool FMapPages::ShowsWorld(int32_t page, int32_t world)
{
    return (page % 2) != 0 || IsPair(page, world);
}

void FMapPages::Approach(int32_t page)
{
    int32_t fromX, fromY, toX, toY;
    // Approach reads the current page before the caller changes it. With current at -1, GetOffset
    // gives (0, 0).
    GetOffset(current, &fromX, &fromY);
    GetOffset(page, &toX, &toY);
    // Adds rather than sets, so a scroll still under way carries on toward the new page. Example:
    // page 0 to page 2 adds 0 and -540 - 0 = -540.
    remaining[0] += float(fromX) - float(toX);
    remaining[1] += float(fromY) - float(toY);
}

float FMapPages::Decayed(float old, float dt)
{
    if (std::fabs(old) <= 1.0f)
        return 0;
    // Example with dt 0.02: 100 becomes 90. At dt 0.2 or more the value reaches 0 or changes sign,
    // so the axis stops at once.
    const float v = old - 5.0f * old * dt;
    return std::fabs(v) < 3.0f || (v > 0) != (old > 0) ? 0 : v;
}

int32_t FMapPages::Decay(float dt, float step[2])
{
    int32_t moving = 0;
    for (int32_t axis = 0; axis < 2; ++axis) {
        const float old = remaining[axis];
        const float v = Decayed(old, dt);
        if (v != 0)
            ++moving;
        remaining[axis] = v;
        // When an axis stops, step takes back the whole remainder, so the sum of the steps lands
        // the controls exactly on the page offset.
        step[axis] = v - old;
    }
    return moving;
}
