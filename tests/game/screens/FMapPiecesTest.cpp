// The pieces on the map picture without an application: which worlds' cubes,
// award icons and pedestals a page change brings in sight and a settled page
// leaves in sight, and that a scroll carries every piece with the picture.
#include "game/screens/FMapPieces.h"

#include "engine/ui/CKEMUIStatic.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// One cube (level 1) per world 1..8 and the award icon and pedestal of every world slot.
class FMapPiecesTest : public testing::Test {
protected:
    FMapPiecesTest()
    {
        for (int32_t w = 1; w <= FMapPieces::kWorldSlots; ++w) {
            pieces.AddCube(w, 1, Make(cubes));
            pieces.SetWorldSlot(w - 1, Make(awards), Make(pedestals));
        }
        pieces.SetControls(Make(pictures), nullptr, nullptr);
    }
    CKEMUIControl* Make(std::vector<std::unique_ptr<CKEMUIStatic>>& into)
    {
        into.push_back(std::make_unique<CKEMUIStatic>(nullptr));
        return into.back().get();
    }
    void SetAll(int32_t visible)
    {
        for (auto* group : {&cubes, &awards, &pedestals})
            for (auto& control : *group)
                control->SetVisible(visible);
    }
    // The worlds whose pieces of the group are visible.
    static std::set<int32_t> Shown(const std::vector<std::unique_ptr<CKEMUIStatic>>& group)
    {
        std::set<int32_t> worlds;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->IsVisible())
                worlds.insert(int32_t(i) + 1);
        return worlds;
    }
    void ExpectShown(const std::set<int32_t>& cubeWorlds, const std::set<int32_t>& slotWorlds)
    {
        EXPECT_EQ(Shown(cubes), cubeWorlds);
        EXPECT_EQ(Shown(awards), slotWorlds);
        EXPECT_EQ(Shown(pedestals), slotWorlds);
    }

    std::vector<std::unique_ptr<CKEMUIStatic>> cubes, awards, pedestals, pictures;
    FMapPieces pieces;
};

const std::set<int32_t> kAll = {1, 2, 3, 4, 5, 6, 7, 8};

} // namespace

TEST_F(FMapPiecesTest, AMoveBringsTheWorldsOfBothPagesInSight)
{
    struct Case {
        int32_t page, from;
        std::set<int32_t> shown;
    };
    const Case cases[] = {
        {2, 0, {1, 2, 3, 4}},
        {6, 0, {1, 2, 7, 8}},
        {0, 6, {1, 2, 7, 8}},
        {4, 2, {3, 4, 5, 6}},
        {1, 0, kAll},  // toward a bridge: every world
        {2, 1, {2, 3, 4}},  // from a bridge: the worlds on either side of it stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.page));
        SetAll(0);
        pieces.ShowForMove(c.page, c.from);
        ExpectShown(c.shown, c.shown);
    }
}

TEST_F(FMapPiecesTest, ASettledPageLeavesOnlyItsPairInSight)
{
    for (int32_t page : {0, 2, 4, 6}) {
        SCOPED_TRACE(page);
        SetAll(1);
        pieces.ShowForPage(page);
        ExpectShown({page + 1, page + 2}, {page + 1, page + 2});
    }
    // The pair keeps what it had: a settled page shows nothing that was hidden.
    SetAll(0);
    pieces.ShowForPage(2);
    ExpectShown({}, {});
}

TEST_F(FMapPiecesTest, ABridgeShowsEveryCube)
{
    for (int32_t page : {1, 3, 5, 7}) {
        SCOPED_TRACE(page);
        SetAll(1);
        pieces.ShowForPage(page);
        ExpectShown(kAll, kAll);
        SetAll(0);
        pieces.ShowForPage(page);
        EXPECT_EQ(Shown(cubes), kAll);
    }
}

TEST_F(FMapPiecesTest, HidingAllHidesAndDisablesTheCubes)
{
    SetAll(1);
    pieces.HideAll();
    ExpectShown({}, {});
    for (auto& cube : cubes)
        EXPECT_FALSE(cube->IsEnabled());
}

TEST_F(FMapPiecesTest, AScrollCarriesEveryPieceAndTheBridges)
{
    cubes[2]->SetPosition(10, 20);
    awards[5]->SetPosition(-4, 8);
    pictures[0]->SetPosition(1, 2);
    float bridgeX, bridgeY;
    pieces.GetBridgePosition(3, &bridgeX, &bridgeY);

    pieces.Shift(-300.0f, 540.0f);
    pieces.Shift(3.0f, -0.5f);
    EXPECT_FLOAT_EQ(cubes[2]->GetX(), -287.0f);
    EXPECT_FLOAT_EQ(cubes[2]->GetY(), 559.5f);
    EXPECT_FLOAT_EQ(awards[5]->GetX(), -301.0f);
    EXPECT_FLOAT_EQ(awards[5]->GetY(), 547.5f);
    EXPECT_FLOAT_EQ(pedestals[0]->GetY(), 539.5f);
    EXPECT_FLOAT_EQ(pictures[0]->GetX(), -296.0f);
    float x, y;
    pieces.GetBridgePosition(3, &x, &y);
    EXPECT_FLOAT_EQ(x, bridgeX - 297.0f);
    EXPECT_FLOAT_EQ(y, bridgeY + 539.5f);
}

TEST_F(FMapPiecesTest, ControlsAreFoundByTheirPlaceOnTheMap)
{
    int32_t world, level;
    pieces.FindCubeLevel(cubes[4].get(), &world, &level);
    EXPECT_EQ(world, 5);
    EXPECT_EQ(level, 1);
    pieces.FindCubeLevel(awards[4].get(), &world, &level);
    EXPECT_EQ(world, -1);
    EXPECT_EQ(level, -1);
    EXPECT_EQ(pieces.FindCube(5, 1), cubes[4].get());
    EXPECT_EQ(pieces.FindCube(5, 2), nullptr);
    EXPECT_EQ(pieces.AwardSlotOf(awards[6].get()), 6);
    EXPECT_EQ(pieces.AwardSlotOf(pedestals[6].get()), -1);
    EXPECT_EQ(pieces.AwardSlotOf(nullptr), -1);
    EXPECT_EQ(pieces.GetStateImage(-1), -1);
    EXPECT_EQ(pieces.GetStateImage(FMapPieces::kStatePlaces), -1);
}
