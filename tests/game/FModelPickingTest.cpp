/*
 * Exercises the board's picking path. Aim places the mouse over a cell and Hover casts a ray
 * through the camera and the board's transforms to the nearest cube. The hit cube's same-coloured
 * neighbours are flood-filled into the selection, and Click removes that group, scores it, shows
 * its spark and text, launches debris and sets the cubes falling. Each test builds a board through
 * the PickingBoard fixture with RecordingLevel services and a recording sound, places cubes by
 * cell, and reads back the selection, highlights, level records and miss statistics. Clicks
 * refused while the board settles, clicks taken by the interface and clicks made before a camera
 * exists are covered too.
 */
#include "tests/game/PickingBoard.h"
#include "game/FRandom.h"
#include "tests/game/RecordingSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

using PickingTest = PickingBoard<RecordingLevel>;

} // namespace

TEST_F(PickingTest, TheNearerOfTwoCubesOnTheRayIsPickedAndEmptyCellsAreSkipped)
{
    Make(QuietParams(3, 3, 3), 1);
    // Both cubes lie on x 0, y 1, one at z -1 and one at z +1, so a ray aimed at the front cell
    // passes through the front cube before it could reach the back one.
    FCube* front = Put(0, 1, -1, 0);
    FCube* back = Put(0, 1, 1, 1);
    Aim(0, 1, -1);
    Hover();
    EXPECT_EQ(board->IsCursorOnCube(), 1);
    // With 1 as Make's second argument a lone cube is a full group, so the selection and the
    // highlight hold only the nearer cube, never both cubes on the ray.
    EXPECT_EQ(board->selection, std::vector<FCube*>{front});
    EXPECT_EQ(Highlighted(), std::vector<FCube*>{front});

    // The ray crosses the boxes of two empty cells before it meets the back cube.
    board->container.RemoveCube(front);
    // The aim is unchanged and now points at an empty cell, so the hit must come from walking on
    // past the empty cells.
    Hover();
    EXPECT_EQ(board->selection, std::vector<FCube*>{back});
    EXPECT_EQ(Highlighted(), std::vector<FCube*>{back});
}

TEST_F(PickingTest, GroupsConnectThroughFacesOnly)
{
    Make(QuietParams(4, 4, 4), 1);
    // Face to face along x, y and z...
    const std::set<FCube*> group = {Put(0, 0, 0, 2), Put(1, 0, 0, 2), Put(1, 1, 0, 2), Put(1, 1, 1, 2)};
    // ...and the same colour touching only at an edge, or only at a corner.
    Put(-1, 1, 0, 2);
    // This cube is face-adjacent to the edge-touching one at (-1, 1, 0), so the two form their own
    // pair and still stay out of the group.
    Put(-1, 1, -1, 2);
    Put(0, 1, 1, 4); // another colour between them is marked but not entered
    Aim(0, 0, 0);
    Hover();
    EXPECT_EQ(std::set<FCube*>(board->selection.begin(), board->selection.end()), group);
    // The set comparison alone would hide a cube listed twice; a size of 4 shows that each group
    // cube appears exactly once.
    EXPECT_EQ(board->selection.size(), 4u);
    EXPECT_EQ(board->selection.front(), At(0, 0, 0)) << "flood-fill order starts at the cube hit";
}

TEST_F(PickingTest, AGroupOfTheMinimumMatchIsRemovedAndOneFewerIsRefused)
{
    struct Case {
        int32_t groupSize;
        bool removed;
    };
    // Make's second argument is 3 here, so a row of three qualifies and a row of two is refused;
    // the board is 5 wide, so x runs from -2 to 2.
    for (const Case& c : {Case{3, true}, Case{2, false}}) {
        SCOPED_TRACE(c.groupSize);
        services.groups.clear();
        Make(QuietParams(5, 2, 1), 3);
        for (int32_t x = -2; x < -2 + c.groupSize; ++x)
            Put(x, 0, 0, 2);
        // A cube of another colour caps the row, so one cube is left after a removal and the
        // removed case never empties the board.
        Put(-2 + c.groupSize, 0, 0, 3);
        const size_t before = board->container.liveCubes.size();
        Aim(-2, 0, 0);
        Hover();
        EXPECT_EQ(Highlighted().size(), c.removed ? 3u : 0u);
        // The sound recorder is never reset between cases, so refusals are counted as the
        // difference across this one click.
        const long refusals = sound.Count("invalid_click");
        Click();
        EXPECT_EQ(board->container.liveCubes.size(), before - (c.removed ? 3u : 0u));
        EXPECT_EQ(sound.Count("invalid_click") - refusals, c.removed ? 0 : 1);
        EXPECT_EQ(services.groups.size(), c.removed ? 1u : 0u);
        EXPECT_EQ(board->IsFalling(), c.removed ? 1 : 0);
        // A refused click lands on a cube, so it is never counted as a miss.
        EXPECT_EQ(services.Stats().GetMisses(), 0);
    }
}

TEST_F(PickingTest, ARemovalIsScoredShownAndLetsTheBoardSettle)
{
    struct Case {
        int32_t points;
        const char* number; // shown only above 10
        size_t shown;
    };
    // Zero points show nothing; 9 points show a spark with an empty number; 25 points show the
    // number itself.
    for (const Case& c : {Case{0, "", 0}, Case{9, "", 1}, Case{25, "25", 1}}) {
        SCOPED_TRACE(c.points);
        services.groups.clear();
        services.sparks.clear();
        services.texts.clear();
        services.groupPoints = c.points;
        services.groupText = "BIG!";
        services.comboText = " X2";
        Make(QuietParams(3, 2, 1), 3);
        for (int32_t x = -1; x <= 1; ++x)
            Put(x, 0, 0, 5);
        // The board is paused before the click and expected unpaused afterwards, so a removal
        // clears the pause.
        board->SetPaused(1);
        Aim(0, 0, 0);
        Click();
        ASSERT_EQ(services.groups.size(), 1u);
        EXPECT_EQ(services.groups[0].size, 3);
        EXPECT_EQ(services.groups[0].colour, 5);
        EXPECT_FALSE(board->HasCubes());
        EXPECT_EQ(board->IsPaused(), 0);
        EXPECT_EQ(board->IsFalling(), 1);
        ASSERT_EQ(services.sparks.size(), c.shown);
        ASSERT_EQ(services.texts.size(), c.shown);
        if (c.shown) {
            float mx, my;
            // The spark is placed at the mouse position and the text 20 pixels above it, so both
            // are checked against the position read back from the scripted mouse.
            mouse.GetMousePosition(CKEM_INPUT_MOUSE, &mx, &my);
            EXPECT_EQ(services.sparks[0].number, c.number);
            EXPECT_EQ(services.sparks[0].combo, " X2");
            EXPECT_EQ(services.sparks[0].x, mx);
            EXPECT_EQ(services.sparks[0].y, my);
            EXPECT_EQ(services.texts[0].text, "BIG!");
            EXPECT_EQ(services.texts[0].y, my - 20.0f);
        }
    }
}

TEST_F(PickingTest, DebrisOfACubeWithAnotherOnTopFliesOutOfItsSide)
{
    struct Case {
        int32_t x, z;
        float rotationY;
        CKEMVector3 side;
    };
    // The unturned cases map the centre and +x cells to +x, corners (1,1) to +x, (-1,1) to +z,
    // (-1,-1) to -x and (1,-1) to -z; with the board turned 90 degrees the +x cell flies toward
    // -z.
    const Case cases[] = {
        {0, 0, 0.0f, {1, 0, 0}},   {1, 0, 0.0f, {1, 0, 0}},  {-1, 0, 0.0f, {-1, 0, 0}},
        {0, 1, 0.0f, {0, 0, 1}},   {0, -1, 0.0f, {0, 0, -1}}, {1, 1, 0.0f, {1, 0, 0}},
        {-1, 1, 0.0f, {0, 0, 1}},  {-1, -1, 0.0f, {-1, 0, 0}}, {1, -1, 0.0f, {0, 0, -1}},
        {1, 0, 90.0f, {0, 0, -1}}, // the board's side, turned with the board
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " z " << c.z << " turned " << c.rotationY);
        FModelParams p = QuietParams(3, 3, 3);
        p.rotationY = c.rotationY;
        Make(p, 2);
        Put(c.x, 0, c.z, 1);
        FCube* top = Put(c.x, 1, c.z, 1);
        // The top cube's cell, scaled by the cube size and carried through the board matrix, gives
        // the world point where its debris should start.
        const CKEMVector3 topAt = CKEMVector3(static_cast<float>(c.x), 1.0f, static_cast<float>(c.z)) *
                                  board->cubeSize * board->boardMatrix;
        Aim(c.x, 0, c.z);
        Click();
        const std::vector<Launch> launches = Launches(*board);
        // Make's second argument is 2, so the stacked pair is one group and both cubes go: first
        // the clicked cube, whose debris flies sideways, then the top cube, whose debris goes up.
        ASSERT_EQ(launches.size(), 2u);
        EXPECT_FALSE(top->cell);
        EXPECT_EQ(launches[0].kind, 1);
        // The launch jitters the side direction by at most 0.05 per axis before normalising.
        EXPECT_NEAR(launches[0].direction.x, c.side.x, 0.1f);
        EXPECT_NEAR(launches[0].direction.y, c.side.y, 0.1f);
        EXPECT_NEAR(launches[0].direction.z, c.side.z, 0.1f);
        EXPECT_EQ(launches[0].colour, 1);
        EXPECT_EQ(launches[1].kind, 0) << "the top cube's debris goes up";
        EXPECT_NEAR(launches[1].position.y, topAt.y, 1e-3f);
        EXPECT_NEAR(launches[1].position.x, topAt.x, 1e-3f);
    }
}

TEST_F(PickingTest, ClicksWhileCubesSettleCountOnlyWithClickFall)
{
    for (bool clickFall : {true, false}) {
        SCOPED_TRACE(clickFall ? "click_fall on" : "click_fall off");
        services.gameSettings.clickFall = clickFall;
        Make(QuietParams(3, 2, 1), 3);
        for (int32_t x = -1; x <= 1; ++x)
            Put(x, 0, 0, 0);
        FCube* marked = At(-1, 0, 0);
        // Set by hand so that an unchanged highlight after the click shows the click had no
        // effect.
        marked->highlighted = 1; // the highlight of an earlier pick
        // Forcing settling on stands in for cubes that are still moving.
        board->container.settling = 1;
        Aim(5, 0, 0); // off the board
        Click();
        // With click_fall on, a click off the board while the board settles still counts as a
        // miss.
        EXPECT_EQ(services.Stats().GetMisses(), clickFall ? 1 : 0);
        services.Stats().Reset();
        Aim(0, 0, 0);
        Click();
        // With click_fall on, the click removes all three colour-0 cubes and empties the board;
        // with it off, the board is left untouched.
        EXPECT_EQ(board->HasCubes(), !clickFall);
        if (!clickFall) {
            EXPECT_EQ(marked->highlighted, 1) << "nothing changes while the board settles";
        }
    }
}

TEST_F(PickingTest, AClickTheInterfaceTookCountsNoMiss)
{
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "taken" : "free");
        // clickTaken marks the click as already consumed by the interface, which should suppress
        // the miss.
        services.clickTaken = taken;
        services.Stats().Reset();
        Make(QuietParams(3, 2, 1), 3);
        Put(0, 0, 0, 0);
        Aim(0, 1, 0); // the empty cell above the cube
        Hover();
        EXPECT_EQ(board->IsCursorOnCube(), 0);
        EXPECT_EQ(services.Stats().GetMisses(), 0) << "no click, no miss";
        Click();
        EXPECT_EQ(services.Stats().GetMisses(), taken ? 0 : 1);
        // IsClickMissed reports the last click, and the next click on a cube resets it to 0 even
        // though that group is refused.
        EXPECT_EQ(board->IsClickMissed(), taken ? 0 : 1);
        Aim(0, 0, 0);
        Click(); // a group too small is no miss either
        EXPECT_EQ(board->IsClickMissed(), 0);
        EXPECT_EQ(board->IsCursorOnCube(), 1);
        EXPECT_EQ(services.Stats().GetMisses(), taken ? 0 : 1);
    }
}

TEST_F(PickingTest, TheRayFollowsTheCameraAndTheBoardsPlacement)
{
    // The board well off the middle of the screen, where every part of the ray counts.
    screen.LookAt(CKEMVector3(180.0f, 260.0f, -420.0f), CKEMVector3(60.0f, -10.0f, 30.0f), 1.1f);
    FModelParams p = QuietParams(3, 3, 3);
    p.rotationY = 35.0f;
    p.rotationX = 20.0f;
    Make(p, 1);
    board->SetOffset(CKEMVector3(4.0f, -6.0f, 2.0f));
    board->SetPosition(CKEMVector3(-130.0f, 120.0f, -15.0f));
    board->targetAngle = board->angle + 0.3f; // half way through a turn, drawn at blend 0
    // The hit buffer's capacity is read before any pick; it must already cover every cell of the
    // 3×3×3 board.
    const size_t capacity = board->pickHits.capacity();
    ASSERT_GE(capacity, 27u);
    for (int32_t x = -1; x <= 1; ++x)
        for (int32_t y = 0; y <= 2; ++y)
            for (int32_t z = -1; z <= 1; ++z) {
                SCOPED_TRACE(testing::Message() << x << " " << y << " " << z);
                FCube* cube = Put(x, y, z, 0);
                Aim(x, y, z);
                Hover();
                EXPECT_EQ(board->selection, std::vector<FCube*>{cube});
                // Removing each cube after its pick leaves a single cube on the board, so the
                // selection can only be the aimed one.
                board->container.RemoveCube(cube);
            }
    EXPECT_EQ(board->pickHits.capacity(), capacity) << "picking allocates nothing";
}

TEST_F(PickingTest, NoRayBeforeTheCameraIsSet)
{
    Make(QuietParams(3, 2, 1), 1);
    Put(0, 0, 0, 0);
    // A zero projection matrix gives no ray to cast, so the click is neither a hit, a miss nor a
    // removal.
    screen.projectionMatrix = CKEMMatrix44::zero;
    Aim(0, 0, 0);
    Click();
    EXPECT_EQ(board->IsCursorOnCube(), 0);
    EXPECT_EQ(services.Stats().GetMisses(), 0);
    EXPECT_TRUE(board->HasCubes());

    // With the global render device cleared, a click still removes nothing, even after a camera is
    // set again.
    g_pRenderDevice = nullptr;
    screen.LookAt(CKEMVector3(0.0f, 0.0f, -500.0f), CKEMVector3(0.0f, 0.0f, 0.0f));
    Click();
    EXPECT_TRUE(board->HasCubes());
}
