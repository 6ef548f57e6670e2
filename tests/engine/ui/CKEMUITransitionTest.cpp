// Transitions: where a slide starts and ends for a dialog on an 800 x 600
// screen, how slides and scales advance and combine, and how transition files
// are read.
#include "engine/ui/CKEMUIMessage.h"
#include "engine/ui/CKEMUITransAnimMove.h"
#include "engine/ui/CKEMUITransAnimScale.h"
#include "engine/ui/CKEMUITransitionGeneric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Every StartAt below gets this screen size. Slide distances are measured to its edges at x 0 and
// 800 and y 0 and 600.
const CKEMVector2 kScreen(800, 600);

// Apply takes its time step from this redraw-transition message, so each call advances an
// animation by dt seconds.
CKEMUIRedrawTransMsg Step(float dt)
{
    return CKEMUIRedrawTransMsg(dt);
}

// Where the transform puts a point of the dialog.
CKEMVector2 Place(const CKEMMatrix44& m, float x, float y)
{
    // Multiplies (x, y, 0, 1) by the matrix with the translation in m12 and m13, and keeps only x
    // and y. A pure shift of 100 in m12 moves (250, 100) to (350, 100).
    return CKEMVector2(x * m.m0 + y * m.m4 + m.m12, x * m.m1 + y * m.m5 + m.m13);
}

// The direction is normalised before use, so (1, 1) becomes about (0.707, 0.707), and only the
// speed sets how fast the slide moves.
std::unique_ptr<CKEMUITransAnimMove> Move(int32_t type, float dx, float dy, float speed)
{
    auto move = std::make_unique<CKEMUITransAnimMove>();
    move->type = type;
    move->direction.Set(dx, dy);
    move->direction.Normalize();
    move->speed = speed;
    return move;
}

} // namespace

// offset is the expected shift from the dialog's place at the start, and target is the shift it
// must reach. Both are in pixels.
struct MoveCase {
    const char* what;
    int32_t type;
    float dx, dy;
    CKEMVector2 position, size;
    CKEMVector2 offset, target;
};

TEST(CKEMUITransAnimMove, StartsAndEndsJustOffTheScreenEdgeItClearsFirst)
{
    // The dialog spans 250..550 by 100..300. In from the left, its right edge must start at 0: 0 -
    // 550 = -550. Out downwards, its top goes from 100 to 600: +500. Along (1, 1) each axis moves
    // by the smaller clearing distance, min(500, 550) = 500, so both axes reach 500. Diagonal in
    // from the top left, the bottom edge needs 300 and the right edge needs 550, so the offset is
    // (-300, -300).
    const MoveCase cases[] = {
        {"in from the left", CKEMUITransAnimMove::TYPE_IN, 1, 0, {250, 100}, {300, 200}, {-550, 0}, {0, 0}},
        {"out downwards: the top edge ends at 600", CKEMUITransAnimMove::TYPE_OUT, 0, 1, {250, 100}, {300, 200},
         {0, 0}, {0, 500}},
        {"in from below", CKEMUITransAnimMove::TYPE_IN, 0, -1, {250, 100}, {300, 200}, {0, 500}, {0, 0}},
        {"out to the right", CKEMUITransAnimMove::TYPE_OUT, 1, 0, {250, 100}, {300, 200}, {0, 0}, {550, 0}},
        // Along (1, 1) the bottom edge is 500 away, the right one 550: the bottom is cleared first.
        {"diagonal out by the bottom", CKEMUITransAnimMove::TYPE_OUT, 1, 1, {250, 100}, {300, 200}, {0, 0},
         {500, 500}},
        // From (600, 100) the right edge is 200 away, the bottom 500.
        {"diagonal out by the right", CKEMUITransAnimMove::TYPE_OUT, 1, 1, {600, 100}, {100, 100}, {0, 0},
         {200, 200}},
        {"diagonal in from the top left", CKEMUITransAnimMove::TYPE_IN, 1, 1, {250, 100}, {300, 200},
         {-300, -300}, {0, 0}},
        // No direction: no motion at all.
        {"zero direction", CKEMUITransAnimMove::TYPE_IN, 0, 0, {250, 100}, {300, 200}, {0, 0}, {0, 0}},
    };
    // Each case gets a fresh move at speed 1000, so no case carries state into the next.
    for (const MoveCase& c : cases) {
        auto move = Move(c.type, c.dx, c.dy, 1000);
        move->StartAt(c.position, c.size, kScreen);
        EXPECT_NEAR(move->offset.x, c.offset.x, 0.01) << c.what;
        EXPECT_NEAR(move->offset.y, c.offset.y, 0.01) << c.what;
        EXPECT_NEAR(move->target.x, c.target.x, 0.01) << c.what;
        EXPECT_NEAR(move->target.y, c.target.y, 0.01) << c.what;
    }
}

// The offset starts at -550. After 0.25 s at 1000 px/s it is -550 + 250 = -300, so the dialog's
// left edge at 250 is drawn at -50. A further 0.5 s would reach +200, and the offset is clamped to
// the target 0.
TEST(CKEMUITransAnimMove, SlidesAtItsSpeedAndStopsAtTheTarget)
{
    auto movePtr = Move(CKEMUITransAnimMove::TYPE_IN, 1, 0, 1000);
    CKEMUITransAnimMove& move = *movePtr;
    move.StartAt({250, 100}, {300, 200}, kScreen);
    EXPECT_FALSE(move.IsFinished());

    CKEMUITransState state;
    // The transform is built up in state. The second argument is not needed for a move.
    move.Apply(Step(0.25f), nullptr, state);
    EXPECT_NEAR(move.offset.x, -300, 1e-3);
    EXPECT_NEAR(Place(state.transform, 250, 100).x, -50, 1e-3);
    EXPECT_FALSE(move.IsFinished());

    // Passing the target lands on it.
    move.Apply(Step(0.5f), nullptr, state);
    // EXPECT_EQ is exact here because the offset is set to the target, not summed up to it.
    EXPECT_EQ(move.offset.x, 0);
    EXPECT_TRUE(move.IsFinished());
    EXPECT_NEAR(Place(state.transform, 250, 100).x, 250, 1e-3);
}

// With no direction or no speed the move counts as finished straight after StartAt, and Apply
// leaves the dialog's corner where it is.
TEST(CKEMUITransAnimMove, AZeroDirectionOrNoSpeedIsFinishedAtOnceInPlace)
{
    for (auto& move : {Move(CKEMUITransAnimMove::TYPE_IN, 0, 0, 1000), Move(CKEMUITransAnimMove::TYPE_OUT, 1, 0, 0)}) {
        move->StartAt({250, 100}, {300, 200}, kScreen);
        EXPECT_TRUE(move->IsFinished());
        CKEMUITransState state;
        move->Apply(Step(0.1f), nullptr, state);
        EXPECT_NEAR(Place(state.transform, 250, 100).x, 250, 1e-3);
        EXPECT_NEAR(Place(state.transform, 250, 100).y, 100, 1e-3);
    }
}

// With acceleration 100 the speed rises from 100 to 200 over 1 s. The second StartAt puts the
// offset back at the start (0 for an out move) but keeps the speed of 200.
TEST(CKEMUITransAnimMove, ARestartKeepsTheSpeedReached)
{
    auto movePtr = Move(CKEMUITransAnimMove::TYPE_OUT, 1, 0, 100);
    CKEMUITransAnimMove& move = *movePtr;
    move.acceleration = 100;
    move.StartAt({250, 100}, {300, 200}, kScreen);
    CKEMUITransState state;
    move.Apply(Step(1.0f), nullptr, state);
    EXPECT_FLOAT_EQ(move.speed, 200);
    move.StartAt({250, 100}, {300, 200}, kScreen);
    EXPECT_EQ(move.offset.x, 0);
    EXPECT_FLOAT_EQ(move.speed, 200);
}

// From 0 at 4 per second: 0.125 s gives 0.5, and another 0.125 s gives 1, which finishes it. After
// the restart the scale starts from 0 again: 3 × 0.1 × 4 = 1.2 is stored, but it is drawn at the
// end value 1.
TEST(CKEMUITransAnimScale, ZeroToOneAtSpeedFourIsFullAtAQuarterSecondAndNeverAbove)
{
    CKEMUITransAnimScale scale;
    scale.from.Set(0, 0);
    scale.startSpeed.Set(4, 4);
    scale.StartAt({0, 0}, {100, 100}, kScreen);
    EXPECT_FALSE(scale.IsFinished());

    CKEMUITransState state;
    scale.Apply(Step(0.125f), nullptr, state);
    EXPECT_FALSE(scale.IsFinished());
    EXPECT_FLOAT_EQ(scale.GetDrawnScale().x, 0.5f);
    scale.Apply(Step(0.125f), nullptr, state);
    EXPECT_TRUE(scale.IsFinished());
    EXPECT_FLOAT_EQ(scale.GetDrawnScale().x, 1.0f);

    // A frame that passes the end is drawn at the end.
    scale.StartAt({0, 0}, {100, 100}, kScreen);
    for (int i = 0; i < 3; ++i)
        scale.Apply(Step(0.1f), nullptr, state);
    EXPECT_NEAR(scale.scale.x, 1.2f, 1e-5);
    EXPECT_FLOAT_EQ(scale.GetDrawnScale().x, 1.0f);
    EXPECT_FLOAT_EQ(scale.GetDrawnScale().y, 1.0f);
}

// From the end value 1 down at -4 per second, 0.3 s would give -0.2. It finishes and is drawn at
// 0.
TEST(CKEMUITransAnimScale, ShrinkingStopsAtItsEnd)
{
    CKEMUITransAnimScale scale;
    scale.to.Set(0, 0);
    scale.startSpeed.Set(-4, -4);
    scale.StartAt({0, 0}, {100, 100}, kScreen);
    CKEMUITransState state;
    scale.Apply(Step(0.3f), nullptr, state);
    EXPECT_TRUE(scale.IsFinished());
    EXPECT_FLOAT_EQ(scale.GetDrawnScale().x, 0.0f);
}

struct AnchorCase {
    const char* what;
    int32_t screenX, screenY;
    CKEMVector2 anchor;
};

// Screen-relative axes use fraction × screen: 0.5 × 800 = 400 and 0.5 × 600 = 300. Dialog-relative
// axes use position + fraction × size: 100 + 150 = 250 and 100 + 100 = 200.
TEST(CKEMUITransAnimScale, AnchorsOnTheScreenOrOnTheDialogPerAxis)
{
    // A 300 x 200 dialog at (100, 100); fractions 0.5, 0.5.
    const AnchorCase cases[] = {
        {"align screen", 1, 1, {400, 300}},
        {"align dialog", 0, 0, {250, 200}},
        {"align_x dialog without align_y", 0, 1, {250, 300}},
    };
    for (const AnchorCase& c : cases) {
        CKEMUITransAnimScale scale;
        scale.from.Set(0.5f, 0.5f);
        scale.screenRelativeX = c.screenX;
        scale.screenRelativeY = c.screenY;
        scale.anchorPosition.Set(0.5f, 0.5f);
        scale.StartAt({100, 100}, {300, 200}, kScreen);
        EXPECT_EQ(scale.anchor.x, c.anchor.x) << c.what;
        EXPECT_EQ(scale.anchor.y, c.anchor.y) << c.what;

        // The anchor stays where it is; the rest scales towards it.
        CKEMUITransState state;
        // A zero step applies the start scale of 0.5 about the anchor. The anchor stays fixed, and
        // a point 100 right and 100 down of it lands 50 away on each axis.
        scale.Apply(Step(0), nullptr, state);
        const CKEMVector2 fixed = Place(state.transform, c.anchor.x, c.anchor.y);
        EXPECT_NEAR(fixed.x, c.anchor.x, 1e-3) << c.what;
        EXPECT_NEAR(fixed.y, c.anchor.y, 1e-3) << c.what;
        const CKEMVector2 corner = Place(state.transform, c.anchor.x + 100, c.anchor.y + 100);
        EXPECT_NEAR(corner.x, c.anchor.x + 50, 1e-3) << c.what;
        EXPECT_NEAR(corner.y, c.anchor.y + 50, 1e-3) << c.what;
    }
}

// The scale's anchor is (0, 0), and the out move at 100 px/s shifts by 100 in 1 s. Scale then move
// gives (350, 100), which is the move alone: the scale is dropped. Move then scale halves (350,
// 100) to (175, 50).
TEST(CKEMUITransitionGeneric, AMoveAfterAScaleReplacesItAndAScaleAfterAMoveScalesTheSlidPicture)
{
    CKEMUITransAnimScale scale;
    scale.from.Set(0.5f, 0.5f);
    scale.StartAt({0, 0}, {0, 0}, kScreen); // anchor (0, 0)
    auto movePtr = Move(CKEMUITransAnimMove::TYPE_OUT, 1, 0, 100);
    CKEMUITransAnimMove& move = *movePtr;
    move.StartAt({250, 100}, {300, 200}, kScreen);

    CKEMUITransState scaleThenMove;
    scale.Apply(Step(0), nullptr, scaleThenMove);
    move.Apply(Step(1), nullptr, scaleThenMove);
    const CKEMVector2 slid = Place(scaleThenMove.transform, 250, 100);
    EXPECT_NEAR(slid.x, 350, 1e-3);
    EXPECT_NEAR(slid.y, 100, 1e-3);

    move.StartAt({250, 100}, {300, 200}, kScreen);
    CKEMUITransState moveThenScale;
    move.Apply(Step(1), nullptr, moveThenScale);
    scale.Apply(Step(0), nullptr, moveThenScale);
    const CKEMVector2 both = Place(moveThenScale.transform, 250, 100);
    EXPECT_NEAR(both.x, 175, 1e-3);
    EXPECT_NEAR(both.y, 50, 1e-3);
}

// A transition with no animations is finished. The default move has no speed, so only the growing
// scale keeps it running: from 0 to 1 at 4 per second ends after 0.25 s.
TEST(CKEMUITransitionGeneric, IsFinishedWhenEveryAnimationIs)
{
    CKEMUITransitionGeneric empty;
    EXPECT_TRUE(empty.IsFinished());

    CKEMUITransitionGeneric transition;
    auto* still = new CKEMUITransAnimMove;  // no speed: finished at once
    auto* grow = new CKEMUITransAnimScale;
    grow->from.Set(0, 0);
    grow->startSpeed.Set(4, 4);
    transition.AddAnimation(still);
    transition.AddAnimation(grow);
    grow->StartAt({0, 0}, {0, 0}, kScreen);
    EXPECT_FALSE(transition.IsFinished());
    CKEMUITransState state;
    grow->Apply(Step(0.25f), nullptr, state);
    EXPECT_TRUE(transition.IsFinished());
}

// The path is relative, so the file is looked up from the test's working directory. The animations
// keep the file's order: the scale first, then the move.
TEST(LoadTransition, ReadsMovesAndScalesInFileOrderAndSkipsOtherElements)
{
    std::unique_ptr<CKEMUITransitionBase> base(LoadTransition("transitions/scale_then_move.xml"));
    auto* transition = dynamic_cast<CKEMUITransitionGeneric*>(base.get());
    ASSERT_NE(transition, nullptr);
    ASSERT_EQ(transition->GetAnimations().size(), 2u);
    auto* scale = dynamic_cast<CKEMUITransAnimScale*>(transition->GetAnimations()[0]);
    auto* move = dynamic_cast<CKEMUITransAnimMove*>(transition->GetAnimations()[1]);
    ASSERT_NE(scale, nullptr);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(scale->from.x, 0.5f);
    EXPECT_EQ(scale->from.y, 0.5f);
    EXPECT_EQ(scale->to.x, 1.0f);
    EXPECT_EQ(scale->startSpeed.y, 1.0f);
    EXPECT_EQ(scale->screenRelativeX, 1);
    EXPECT_EQ(scale->screenRelativeY, 1);
    EXPECT_EQ(move->type, CKEMUITransAnimMove::TYPE_IN);
    EXPECT_EQ(move->direction.x, 1.0f);
    EXPECT_EQ(move->direction.y, 0.0f);
}

// Each axis of a scale can carry its own values. The slide's direction is read and normalised, so
// its y comes out as exactly 1.
TEST(LoadTransition, ReadsPerAxisValuesAndNormalisesTheDirection)
{
    std::unique_ptr<CKEMUITransitionBase> base(LoadTransition("transitions/per_axis.xml"));
    auto* transition = dynamic_cast<CKEMUITransitionGeneric*>(base.get());
    ASSERT_NE(transition, nullptr);
    auto* scale = dynamic_cast<CKEMUITransAnimScale*>(transition->GetAnimations().at(0));
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->from.x, 0.0f);
    EXPECT_EQ(scale->from.y, 2.0f);
    EXPECT_EQ(scale->startSpeed.x, 4.0f);
    EXPECT_EQ(scale->startSpeed.y, -2.0f);
    EXPECT_EQ(scale->acceleration.y, -1.0f);
    EXPECT_EQ(scale->screenRelativeX, 0);
    EXPECT_EQ(scale->screenRelativeY, 1);

    std::unique_ptr<CKEMUITransitionBase> down(LoadTransition("transitions/slide_out_down.xml"));
    auto* slide = dynamic_cast<CKEMUITransitionGeneric*>(down.get());
    ASSERT_NE(slide, nullptr);
    auto* move = dynamic_cast<CKEMUITransAnimMove*>(slide->GetAnimations().at(0));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->type, CKEMUITransAnimMove::TYPE_OUT);
    EXPECT_FLOAT_EQ(move->direction.y, 1.0f);
    EXPECT_EQ(move->acceleration, 500.0f);
}

// A missing file, a file with another root, a truncated file and a null path each give nullptr. A
// transition file with no animations still loads, and it is finished at once.
TEST(LoadTransition, GivesNoTransitionForFilesThatAreNotTransitions)
{
    for (const char* file : {"transitions/missing.xml", "transitions/not_a_transition.xml",
                             "transitions/truncated.xml"})
        EXPECT_EQ(LoadTransition(file), nullptr) << file;
    EXPECT_EQ(LoadTransition(nullptr), nullptr);

    std::unique_ptr<CKEMUITransitionBase> empty(LoadTransition("transitions/empty.xml"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->IsFinished());
}

// Each bundled file holds exactly one animation, and 20 frames of 0.05 s (1 s in all) must be
// enough to end it.
TEST(LoadTransition, EveryBundledTransitionLoadsAndEnds)
{
    const std::string folder = std::string(getenv("QUILLMERE_SOURCE_DIR")) + "/data/media/dialogs/";
    for (const char* name : {"trans_in_left.xml", "trans_out_right.xml", "trans_back_in_right.xml",
                             "trans_back_out_left.xml", "trans_pop_in.xml", "trans_pop_out.xml", "trans_hint_in.xml",
                             "trans_hint_out.xml"}) {
        std::unique_ptr<CKEMUITransitionBase> base(LoadTransition((folder + name).c_str()));
        auto* transition = dynamic_cast<CKEMUITransitionGeneric*>(base.get());
        ASSERT_NE(transition, nullptr) << name;
        ASSERT_EQ(transition->GetAnimations().size(), 1u) << name;
        // A 300 x 200 dialog in the middle of the screen; each is over within a second.
        CKEMUITransAnimBase* animation = transition->GetAnimations()[0];
        // The dialog spans 250..550 by 200..400, centred on the 800 x 600 screen.
        animation->StartAt({250, 200}, {300, 200}, kScreen);
        EXPECT_FALSE(transition->IsFinished()) << name;
        CKEMUITransState state;
        for (int frame = 0; frame < 20; ++frame)
            animation->Apply(Step(0.05f), nullptr, state);
        EXPECT_TRUE(transition->IsFinished()) << name;
    }
}
