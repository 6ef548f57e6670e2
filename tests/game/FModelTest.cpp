/*
 * Tests the board's behaviour apart from picking: start fill timing, fixed shapes, the danger,
 * panic and game-over queries, the growth interval taken from the level clock, refills of an
 * emptied board, the last-cube bonus, rotation and quarter turns, pausing, queued growth, panic
 * removal, the end burst, the rectangle table read at construction, and a board with no
 * parameters. The BoardTest fixture reseeds the random source and builds a fresh Board on every
 * Make, bound to the fixture's params, RecordingLevel services and recording sound. Steps advances
 * the board in fixed updates, and FillLayers fills whole grid layers directly through the
 * container.
 */
#include "tests/game/BoardTestSupport.h"
#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"
#include "engine/CKEMInput.h"
#include "engine/CKEMRenderer.h"
#include "game/FRandom.h"
#include "tests/game/RecordingSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

// One update lasts one thirtieth of a second, so 30 steps make a second of board time.
constexpr float kStep = 1.0f / 30.0f;
constexpr float kHalfPi = 3.14159265358979f * 0.5f;

struct BoardTest : ::testing::Test {
    void Make(const FModelParams& p)
    {
        // Reseeding before Init makes drawn colours repeat from one run to the next.
        FSeedRand(5);
        params = p;
        board = std::make_unique<Board>();
        // Init receives the address of the fixture's own params, which lives as long as the board
        // does.
        board->Init(&params, &services);
    }
    int32_t Cubes() const { return static_cast<int32_t>(board->container.liveCubes.size()); }
    void Steps(int32_t n, float dt = kStep)
    {
        for (int32_t i = 0; i < n; ++i)
            board->Update(dt);
    }
    // Fills every cell of grid layers from..to, with colour 0 or, for -1, drawn ones.
    void FillLayers(int32_t from, int32_t to, int32_t colour = 0)
    {
        Board& b = *board;
        for (int32_t y = from; y <= to; ++y)
            for (int32_t x = b.container.minX; x <= b.container.maxX; ++x)
                for (int32_t z = b.container.minZ; z <= b.container.maxZ; ++z)
                    if (colour < 0)
                        b.container.AddRandomCube(x, y, z);
                    else
                        b.container.AddCube(x, y, z, colour);
    }

    RecordingSound sound;
    RecordingLevel services;
    FModelParams params;
    std::unique_ptr<Board> board;
};

} // namespace

TEST_F(BoardTest, StartFillSpreadsTheStartRowsOverTheFillTime)
{
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        FModelParams p = QuietParams(3, 10, 3);
        p.startHeight = 5;
        Make(p);
        board->SetPaused(paused);
        board->SetStartFillTime(2.5f);
        // Steps of 1/8 s: rows come when more than 0, 0.5, 1.0, 1.5 and 2.0 s have passed.
        std::vector<int32_t> rowsAfter;
        for (int32_t k = 1; k <= 24; ++k) {
            board->Update(0.125f);
            // A 3×3 layer holds 9 cubes, so dividing the count by 9 gives whole rows.
            rowsAfter.push_back(Cubes() / 9);
        }
        // The first row comes in the very first step; after that, a new row comes every four steps
        // of 0.125 s until all five are in. The paused run expects the same rows, so the start
        // fill runs through a pause.
        const std::vector<int32_t> expected = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4,
                                               5, 5, 5, 5, 5, 5, 5, 5};
        EXPECT_EQ(rowsAfter, expected);
        EXPECT_EQ(services.Stats().GetLines(), 5);
        // The services outlive each loop iteration, so the line count is reset before the second
        // run.
        services.Stats().Reset();
    }
}

TEST_F(BoardTest, AFixedBoardIsBuiltOnceAndNeverGrowsRefillsOrWarns)
{
    FModelParams p = QuietParams(3, 3, 3);
    p.fixed = true;
    p.minSpeed = p.maxSpeed = 20; // would grow every few steps
    p.startHeight = 3;
    Make(p);
    board->SetStartFillTime(2.5f);
    board->Update(kStep);
    ASSERT_EQ(Cubes(), 9) << "the whole shape in the first step";
    // Two more full layers would leave a growing board with no room.
    FillLayers(1, 2); // a growing board would be lost with this
    const std::vector<FCube*> before = board->container.liveCubes;

    Steps(300);
    board->Grow(1);
    board->Grow(0);
    board->HandleInput(kStep);
    Steps(30);
    EXPECT_EQ(board->container.liveCubes, before);
    // The one-step build of the shape counts as a single line.
    EXPECT_EQ(services.Stats().GetLines(), 1);
    EXPECT_FALSE(board->IsDanger());
    EXPECT_FALSE(board->CanPanic());
    EXPECT_FALSE(board->IsOver());
    EXPECT_EQ(sound.Count("grow"), 0);

    // Emptying a fixed board ends it as solved, with no refill and no perfect sound.
    board->container.Clear();
    Steps(30);
    EXPECT_EQ(Cubes(), 0) << "no refill";
    EXPECT_TRUE(board->IsOver()) << "solved";
    EXPECT_EQ(sound.Count("perfect0") + sound.Count("perfect1"), 0);
}

TEST_F(BoardTest, StateQueriesOfAGrowingBoard)
{
    // Ten layers: danger from layer 7 up while 0..6 are all occupied; panic
    // when 0..7 are occupied and 8 or 9 holds a cube; lost when 9 does.
    struct Case {
        const char* name;
        int32_t fullTo;   // layers 0..fullTo get every cell
        int32_t single;   // one more cube in this layer, or -1
        int32_t hole;     // this layer emptied again, or -1
        bool danger, panic, over;
    };
    const Case cases[] = {
        {"six full layers", 5, -1, -1, false, false, false},
        {"seven full layers", 6, -1, -1, false, false, false},
        {"seven and one cube above", 6, 7, -1, true, false, false},
        {"an empty layer below", 6, 7, 3, false, false, false},
        {"eight full and one above", 7, 8, -1, true, true, false},
        {"top layer reached", 8, 9, -1, true, true, true},
        {"a cube at the top of a hole", -1, 9, -1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A board 2 by 2 across gives 4 cells per layer and 10 layers in height.
        Make(QuietParams(2, 10, 2));
        FillLayers(0, c.fullTo);
        if (c.single >= 0)
            board->container.AddCube(0, c.single, 0, 1);
        if (c.hole >= 0)
            for (FCell& cell : board->container.cells)
                if (cell.y == c.hole && cell.cube)
                    board->container.RemoveCube(cell.cube);
        EXPECT_EQ(board->IsDanger(), c.danger);
        EXPECT_EQ(board->CanPanic(), c.panic);
        EXPECT_EQ(board->IsOver(), c.over);
        // Even in the panic cases, a nonzero panic time holds panic back.
        board->SetPanicTime(0.5f);
        EXPECT_FALSE(board->CanPanic()) << "held back";
    }
}

TEST_F(BoardTest, TheGrowthIntervalFollowsTheLevelClock)
{
    struct Case {
        int32_t minSpeed, maxSpeed;
        float limit, elapsed, factor;
        float interval;
    };
    // The interval is 20 / speed × 0.6. At 50 of 100 seconds the speed lies half way from 2 to 12,
    // which is 7. A growth factor of 2 doubles a speed of 8 to 16.
    const Case cases[] = {
        {8, 8, 0.0f, 0.0f, 1.0f, 20.0f / 8.0f * 0.6f},
        {2, 12, 100.0f, 50.0f, 1.0f, 20.0f / 7.0f * 0.6f},    // half way from min to max
        {2, 12, 100.0f, 150.0f, 1.0f, 20.0f / 12.0f * 0.6f},  // past the limit: max
        {2, 12, 0.0f, 0.0f, 1.0f, 20.0f / 12.0f * 0.6f},      // no time limit: max from the start
        {8, 8, 0.0f, 0.0f, 2.0f, 20.0f / 16.0f * 0.6f},       // the level's growth factor
        {0, 0, 100.0f, 10.0f, 1.0f, 0.0f},                    // both speeds 0: no timed growth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minSpeed << ".." << c.maxSpeed << " at " << c.elapsed << "/" << c.limit);
        FModelParams p = QuietParams(3, 6, 3);
        p.minSpeed = c.minSpeed;
        p.maxSpeed = c.maxSpeed;
        Make(p);
        // One cube keeps the board from counting as empty, so no refill disturbs the interval.
        board->container.AddCube(0, 0, 0, 0);
        services.GetSettings()->SetTime(c.limit);
        services.elapsed = c.elapsed;
        services.growthFactor = c.factor;
        board->Update(kStep);
        EXPECT_NEAR(board->genStrategy.GetGrowInterval(), c.interval, 1e-5f);
    }
}

TEST_F(BoardTest, BothSpeedsZeroMeanNoTimedGrowthAtAll)
{
    Make(QuietParams(3, 6, 3));
    FillLayers(0, 0);
    services.GetSettings()->SetTime(60.0f);
    // 3000 steps make 100 s, well past the 60 s limit, and still no row is added.
    for (int32_t i = 0; i < 3000; ++i) {
        services.elapsed = i * kStep;
        board->Update(kStep);
    }
    EXPECT_EQ(Cubes(), 9);
    EXPECT_EQ(services.Stats().GetLines(), 0);
}

TEST_F(BoardTest, TimedRowsWaitForTheDangerNotice)
{
    FModelParams p = QuietParams(3, 6, 3);
    // At 18 steps per 0.6 s interval, 17 steps fall short and 19 steps pass it.
    p.minSpeed = p.maxSpeed = 20; // a row every 0.6 s
    Make(p);
    FillLayers(0, 0);
    services.dangerCountdown = 3.0f;
    // Sixty steps make two seconds spent under the notice, with no row added.
    Steps(60);
    EXPECT_EQ(Cubes(), 9);
    services.dangerCountdown = -1.0f;
    Steps(17);
    EXPECT_EQ(Cubes(), 9) << "the interval starts again when the notice ends";
    Steps(2);
    EXPECT_EQ(Cubes(), 18);
}

TEST_F(BoardTest, AnEmptiedBoardIsRefilledNearTheTop)
{
    struct Case {
        const char* name;
        int32_t mode, world, height;
        std::vector<int32_t> layers; // filled at once, top first
    };
    // The filled rows sit just under the top layer: layers 4 and 3 of 6, or for quest world 1 with
    // height 10, H/2 - 1 = 4 rows from layer 8 down to 5.
    const Case cases[] = {
        {"arcade", 2, 0, 6, {4, 3}},
        {"quest, world 2", 1, 2, 6, {4, 3}},
        {"quest, world 1: H/2 - 1 rows", 1, 1, 10, {8, 7, 6, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.gameMode = c.mode;
        services.world = c.world;
        Make(QuietParams(3, c.height, 3));
        // The first update refills the empty board; it is then cleared and the stats are reset, so
        // only the second refill is counted.
        board->Update(kStep); // refilled: the board started empty
        board->container.Clear();
        services.Stats().Reset();
        board->Update(kStep);
        for (int32_t y = 0; y < c.height; ++y) {
            const bool filled = std::find(c.layers.begin(), c.layers.end(), y) != c.layers.end();
            EXPECT_EQ(board->container.LayerHasCube(y), filled) << "layer " << y;
        }
        EXPECT_EQ(services.Stats().GetLines(), static_cast<int32_t>(c.layers.size()));
        EXPECT_FLOAT_EQ(board->panicTime, 1.0f);
        EXPECT_EQ(board->genStrategy.GetGrowTimer(), 0.0f);

        // They fall to the floor.
        for (int32_t i = 0; i < 600 && (board->IsFalling() || !board->container.LayerHasCube(0)); ++i)
            board->Update(kStep);
        EXPECT_FALSE(board->IsFalling());
        for (int32_t y = 0; y < c.height; ++y)
            EXPECT_EQ(board->container.LayerHasCube(y), y < static_cast<int32_t>(c.layers.size())) << "layer " << y;
    }
}

TEST_F(BoardTest, TheLastCubeLeftGivesTheBonusOnce)
{
    Make(QuietParams(3, 4, 3));
    // The two cubes differ in colour, so removing one leaves a last cube that no group can take.
    FCube* a = board->container.AddCube(-1, 0, 0, 0);
    board->container.AddCube(1, 0, 0, 1);
    Steps(2);
    EXPECT_EQ(services.Stats().GetScore(), 0);
    board->container.RemoveCube(a);
    Steps(1);
    ASSERT_EQ(services.texts.size(), 1u);
    EXPECT_EQ(services.texts[0].text, "+250");
    EXPECT_EQ(services.texts[0].x, 400.0f);
    EXPECT_EQ(services.texts[0].y, 300.0f);
    EXPECT_EQ(services.Stats().GetScore(), 250);
    EXPECT_EQ(sound.Count("perfect0") + sound.Count("perfect1"), 1);
    // Thirty more steps change neither the score nor the texts, so the bonus is paid only once.
    Steps(30);
    EXPECT_EQ(services.Stats().GetScore(), 250);
    EXPECT_EQ(services.texts.size(), 1u);
}

TEST_F(BoardTest, AQuarterTurnOvershootsAndLandsExactlyAQuarterAway)
{
    for (int32_t direction : {1, 2}) {
        SCOPED_TRACE(direction == 1 ? "left" : "right");
        FModelParams p = QuietParams(3, 4, 3);
        p.rotationY = 60.0f;
        Make(p);
        board->container.AddCube(0, 0, 0, 0);
        const float start = board->targetAngle;
        const float sign = direction == 1 ? 1.0f : -1.0f;
        if (direction == 1)
            board->StartRotateLeft();
        else
            board->StartRotateRight();
        EXPECT_EQ(board->turnState, direction);
        EXPECT_NE(board->targetAngle, start) << "the first turn step comes at once";
        board->StartRotateRight();
        board->StartRotateLeft();
        EXPECT_EQ(board->turnState, direction) << "ignored during the turn";
        // The sound recorder keeps its count across both directions, so it reaches 1 after the
        // left turn and 2 after the right.
        EXPECT_EQ(sound.Count("rotation"), direction);

        float furthest = 0.0f;
        int32_t steps = 0;
        while (board->turnState != 0 && steps < 200) {
            board->Update(kStep);
            furthest = std::max(furthest, sign * (board->targetAngle - start));
            ++steps;
        }
        // 1.7 radians is past π/2, about 1.571, so the turn overshoots before it settles.
        EXPECT_GT(furthest, 1.7f) << "overshoots past 90 degrees";
        EXPECT_EQ(board->targetAngle, start + sign * kHalfPi);
        board->Update(kStep);
        // The drawn angle catches up with the target on the next update.
        EXPECT_EQ(board->angle, start + sign * kHalfPi);
        EXPECT_EQ(board->targetAngle, board->angle);
    }
}

TEST_F(BoardTest, RotationFollowsTheRotationType)
{
    // The scripted mouse and camera are installed as the global devices and cleared at the end of
    // the test.
    ScriptedInputDevice mouse;
    CameraDevice screen(800, 600);
    g_pInputDevice = &mouse;
    g_pRenderDevice = &screen;
    auto make = [&](int32_t type) {
        FModelParams p = QuietParams(3, 4, 3);
        p.rotationType = type;
        p.autoRotationSpeed = 3;
        Make(p);
        board->container.AddCube(0, 0, 0, 0);
    };
    auto at = [&](float x) {
        mouse.SetMouse(x, 300.0f);
        mouse.Update();
    };

    // 0: the mouse at an edge turns the board while it stays there.
    make(0);
    at(10.0f);
    board->Update(kStep);
    // A mouse at the left edge turns the target by 5 radians per second, that is 5 × kStep in one
    // step.
    EXPECT_FLOAT_EQ(board->targetAngle - board->angle, 5.0f * kStep);
    at(790.0f);
    board->Update(kStep);
    EXPECT_FLOAT_EQ(board->targetAngle - board->angle, -5.0f * kStep);
    at(400.0f);
    board->Update(kStep);
    EXPECT_EQ(board->targetAngle, board->angle);

    // 1: one quarter turn per visit to an edge.
    make(1);
    at(10.0f);
    board->Update(kStep);
    EXPECT_EQ(board->turnState, 0) << "not armed before the mouse was in the middle";
    at(400.0f);
    board->Update(kStep);
    at(10.0f);
    board->Update(kStep);
    EXPECT_EQ(board->turnState, 1);
    for (int32_t i = 0; i < 100; ++i)
        board->Update(kStep);
    EXPECT_EQ(board->turnState, 0) << "staying at the edge gives no second turn";
    EXPECT_EQ(sound.Count("rotation"), 1);

    // 2: smooth automatic turning.
    make(2);
    board->Update(kStep);
    board->Update(kStep);
    // 0.03 × 3 × 5 comes to 0.45 radians per second, or 0.015 per step, at auto-rotation speed 3.
    EXPECT_FLOAT_EQ(board->targetAngle - board->angle, kStep * 0.03f * 3.0f * 5.0f);

    // 3 without smooth motion: quarter turns the other way once enough has gathered.
    services.gameSettings.smoothOn = 0;
    make(3);
    int32_t steps = 0;
    while (board->turnState == 0 && steps < 2000) {
        board->Update(kStep);
        ++steps;
    }
    EXPECT_EQ(board->turnState, 2);
    // At 0.015 radians per step, π/2 gathers after about 105 steps, and then one right-hand
    // quarter turn starts.
    EXPECT_NEAR(steps * kStep * 0.03f * 3.0f * 5.0f, kHalfPi, 0.01f);

    g_pInputDevice = nullptr;
    g_pRenderDevice = nullptr;
}

TEST_F(BoardTest, APausedBoardNeitherMovesNorTurns)
{
    FModelParams p = QuietParams(3, 6, 3);
    p.minSpeed = p.maxSpeed = 20;
    p.rotationType = 2;
    Make(p);
    board->container.AddCube(0, 3, 0, 0); // would fall
    board->SetPaused(1);
    const float angle = board->targetAngle;
    Steps(60);
    // While paused, neither Rotate nor Grow changes anything, and the cube placed at height 3
    // stays in its cell.
    board->Rotate(1.0f);
    board->Grow(1);
    EXPECT_EQ(Cubes(), 1);
    EXPECT_EQ(board->container.GetCell(0, 3, 0)->cube, board->container.liveCubes[0]);
    EXPECT_EQ(board->targetAngle, angle);
    board->SetPaused(0);
    board->Rotate(1.0f);
    // Once unpaused, Rotate(1.0) moves the target 5 radians ahead of the drawn angle.
    EXPECT_FLOAT_EQ(board->targetAngle, board->angle + 5.0f);
}

TEST_F(BoardTest, RowsAskedForComeAtOnceOrWithTheNextInputPass)
{
    Make(QuietParams(3, 6, 3));
    FillLayers(0, 0);
    board->Grow(1);
    EXPECT_EQ(Cubes(), 18);
    // Grow(0) only queues a row: two are queued here and both arrive in the first step after
    // HandleInput.
    board->Grow(0);
    board->Grow(0);
    Steps(1);
    EXPECT_EQ(Cubes(), 18) << "queued until the input pass";
    board->HandleInput(kStep);
    EXPECT_EQ(board->pendingGrows, 0);
    Steps(1);
    EXPECT_EQ(Cubes(), 36);
    EXPECT_EQ(sound.Count("grow"), 3);

    // A shape that cannot grow asks nothing.
    FModelParams voxel = QuietParams(2, 4, 1);
    // The board is built from a voxel shape file; growing it adds no cubes and plays no grow
    // sound.
    FBSVFileHolder tower;
    tower.LoadFile("../data/shapes/tower.bsv");
    voxel.SetFormHolder(&tower);
    Make(voxel);
    board->Grow(1);
    EXPECT_EQ(Cubes(), 0);
    EXPECT_EQ(sound.Count("grow"), 3);
}

TEST_F(BoardTest, GrowingIntoDangerSoundsTheAlarm)
{
    Make(QuietParams(2, 10, 2));
    // Six full layers plus one grown row make seven and stay quiet; the eighth brings danger and a
    // single alarm.
    FillLayers(0, 5);
    board->Grow(1);
    EXPECT_EQ(sound.Count("danger0") + sound.Count("danger1"), 0) << "seven layers: not yet";
    board->Grow(1);
    EXPECT_TRUE(board->IsDanger());
    EXPECT_EQ(sound.Count("danger0") + sound.Count("danger1"), 1);
}

TEST_F(BoardTest, PanicRemovesTheShareAndSendsEveryOtherPickToDebris)
{
    Make(QuietParams(5, 4, 2));
    FillLayers(0, 0);
    // A 5×2 floor holds 10 cubes, and a half share removes 5 of them.
    ASSERT_EQ(Cubes(), 10);
    board->Panic(0.5f);
    EXPECT_EQ(Cubes(), 5);
    // Debris comes from every other pick, picks 1, 3 and 5, so five removals launch three.
    EXPECT_EQ(Count(Launches(*board), 0), 3);
    for (const auto& launch : Launches(*board))
        EXPECT_NEAR(launch.position.y, -2.0f * 13.0f, 1e-3f) << "layer 0 of a board 4 high, centred";

    // Zero, negative and NaN shares remove nothing.
    for (float odd : {0.0f, -1.0f, NAN}) {
        board->Panic(odd);
        EXPECT_EQ(Cubes(), 5);
    }
    board->Panic(1.0f);
    EXPECT_EQ(Cubes(), 0);
}

TEST_F(BoardTest, PanicPicksAsOneDrawAtATimeWould)
{
    // The Part's own form: each draw picks among the cubes left and removes it at once.
    // Launching debris draws from the same random source, between the picks.
    auto reference = [](Board& b, float fraction, std::vector<int32_t>& launched) {
        FCubeParticles pool;
        std::vector<FCube*>& live = b.container.liveCubes;
        const int32_t n = static_cast<int32_t>(live.size() * fraction);
        int32_t picks = 0;
        for (int32_t k = 0; k < n; ++k) {
            const int32_t count = static_cast<int32_t>(live.size());
            // The index is scaled from the draw over count - 1, and an index out of range skips
            // the pick.
            const int32_t i = static_cast<int32_t>(FRand() / 32767.0f * (count - 1));
            if (i < 0 || i >= count)
                continue;
            if (++picks % 2 == 1) {
                launched.push_back(live[i]->colour);
                pool.Spawn(CKEMVector3(0.0f, 0.0f, 0.0f), live[i]->colour, 0);
            }
            b.container.RemoveCube(live[i]);
        }
    };
    auto colours = [](Board& b) {
        std::vector<int32_t> out;
        for (FCube* cube : b.container.liveCubes)
            out.push_back(cube->cell->x * 10000 + cube->cell->y * 100 + cube->cell->z + 50 + cube->colour * 1000000);
        return out;
    };
    for (float fraction : {0.75f, 0.5f, 1.0f, 0.1f}) {
        SCOPED_TRACE(fraction);
        FModelParams p = QuietParams(7, 6, 5);
        Make(p);
        FSeedRand(21);
        FillLayers(0, 3, -1);
        Board& expected = *board;
        // The first board is moved into kept, so it lives on while Make replaces the board.
        std::unique_ptr<Board> kept = std::move(board);
        Make(p);
        FSeedRand(21);
        FillLayers(0, 3, -1);

        std::vector<int32_t> launched;
        // Both removals start from seed 77, so they see the same draws.
        FSeedRand(77);
        reference(expected, fraction, launched);
        FSeedRand(77);
        board->Panic(fraction);
        EXPECT_EQ(colours(*board), colours(expected));
        const std::vector<Launch> launches = Launches(*board);
        ASSERT_EQ(launches.size(), launched.size());
        for (size_t i = 0; i < launched.size(); ++i)
            EXPECT_EQ(launches[i].colour, launched[i]);
    }
}

TEST_F(BoardTest, TheEndBurstEmptiesTheBoard)
{
    struct Case {
        const char* name;
        bool won;
        float rotationX;
        int32_t kind;
        float debrisSpeed;
    };
    const Case cases[] = {
        {"lost", false, 0.0f, 0, 1.0f},
        {"won", true, 0.0f, 2, 1.0f},
        {"won, tilted", true, 30.0f, 2, 1.0f},
        {"lost, upside down", false, 180.0f, 0, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.won = c.won;
        FModelParams p = QuietParams(5, 4, 1);
        p.rotationX = c.rotationX;
        Make(p);
        FillLayers(0, 0);
        // The burst snaps the drawn angle to this target.
        board->targetAngle = 1.0f;
        board->BurstAllCubes();
        EXPECT_EQ(Cubes(), 0);
        EXPECT_EQ(board->angle, 1.0f);
        const std::vector<Launch> launches = Launches(*board);
        // Of five cubes, the first, third and fifth launch debris.
        ASSERT_EQ(launches.size(), 3u) << "the first, third and fifth cube";
        for (const auto& launch : launches) {
            EXPECT_EQ(launch.kind, c.kind);
            if (c.kind == 2) {
                // Mostly up (down on a tilted board), a little sideways, jittered and normalised.
                const float up = c.rotationX != 0.0f ? -1.0f : 1.0f;
                EXPECT_GE(launch.direction.y * up, 0.75f);
                EXPECT_LE(std::fabs(launch.direction.x), 0.3f);
                EXPECT_LE(std::fabs(launch.direction.z), 0.3f);
            }
        }
        // An upside-down board flips the debris speed to -1. Every burst sets state 1 with a timer
        // of 1.5.
        EXPECT_EQ(board->debris.speedFactor, c.debrisSpeed);
        EXPECT_EQ(board->burstState, 1);
        EXPECT_EQ(board->burstTimer, 1.5f);
    }
}

TEST_F(BoardTest, CubeRectanglesComeFromTheTextureTable)
{
    // Six rectangles whatever "rectCount" says; missing keys read 0; without a
    // texture they stay in texels.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // The Board constructor reads its rectangle table from the current folder, so the folder is
    // changed for the construction and restored at once.
    ASSERT_EQ(chdir("../data/board"), 0);
    Board inFolder;
    ASSERT_EQ(chdir(previous), 0);
    const CKEMVector4 expected[6] = {{0, 0, 32, 32}, {32, 0, 64, 32}, {64.5f, 16, 96, 16},
                                     {0, 0, 0, 0},   {0, 0, 0, 0},   {160, 8, 192, 32}};
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(inFolder.colourRects[i].x, expected[i].x);
        EXPECT_EQ(inFolder.colourRects[i].y, expected[i].y);
        EXPECT_EQ(inFolder.colourRects[i].z, expected[i].z);
        EXPECT_EQ(inFolder.colourRects[i].w, expected[i].w);
    }
    // No texture is loaded, so the texture handle stays -1.
    EXPECT_EQ(inFolder.cubeTexture, -1);

    Board withoutTable; // the tests' own folder has no table
    EXPECT_EQ(withoutTable.colourRects[0].z, 0.0f);
}

TEST_F(BoardTest, WithoutParametersTheBoardStaysEmpty)
{
    board = std::make_unique<Board>();
    // With null params and services, every call below is harmless and the board stays empty.
    board->Init(nullptr, nullptr);
    board->SetStartFillTime(1.0f);
    board->Update(kStep);
    board->HandleInput(kStep);
    board->Grow(1);
    board->Panic(1.0f);
    board->BurstAllCubes();
    EXPECT_FALSE(board->HasCubes());
    EXPECT_FALSE(board->IsDanger());
    EXPECT_FALSE(board->CanPanic());
    EXPECT_EQ(board->GetModelCount(), 1);
}
