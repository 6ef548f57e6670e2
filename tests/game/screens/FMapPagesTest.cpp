// The map's pages on their own: every arrow of every page with its way open
// and waiting, the ways back, which worlds a page shows, and the scroll that
// must land the view exactly on the page it heads for.
#include "game/screens/FMapPages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a press on the arrow does, and whether the settled page shows the arrow.
struct Outcome {
    int32_t to;
    std::string notice; // "" for none
    bool arrowShown;
};

// open: the world the way opens with has a record of its first level.
Outcome Press(int32_t page, const char* arrow, bool open)
{
    const FMapPages::Way* way = FMapPages::FindWay(page, arrow);
    if (!way)
        return {page, "", false};
    const char* notice = way->NoticeOf(open);
    return {way->Target(open), notice ? notice : "", way->ShowsArrow(open)};
}

struct ArrowCase {
    int32_t page;
    const char* arrow;
    int32_t opensWith;  // 0: no way, or a way always open
    Outcome open;
    Outcome waiting;
};

const ArrowCase kArrowCases[] = {
    // Worlds 1-2: up to 3-4 once world 3 is open; right straight to 7-8 once world 7 is,
    // its arrow hidden until then.
    {0, "up", 3, {2, "", true}, {0, "complete_world.xml", true}},
    {0, "right", 7, {6, "", true}, {6, "", false}},
    {0, "left", 0, {0, "", false}, {0, "", false}},
    {0, "down", 0, {0, "", false}, {0, "", false}},
    // Worlds 3-4: right to 5-6 once world 5 is open; down back to 1-2.
    {2, "right", 5, {4, "", true}, {2, "complete_world2.xml", true}},
    {2, "down", 0, {0, "", true}, {0, "", true}},
    {2, "left", 0, {2, "", false}, {2, "", false}},
    {2, "up", 0, {2, "", false}, {2, "", false}},
    // Worlds 5-6: left back to 3-4; down to 7-8 once world 7 is open.
    {4, "left", 0, {2, "", true}, {2, "", true}},
    {4, "down", 7, {6, "", true}, {4, "complete_world3.xml", true}},
    {4, "right", 0, {4, "", false}, {4, "", false}},
    {4, "up", 0, {4, "", false}, {4, "", false}},
    // Worlds 7-8: left to 1-2, up to 5-6.
    {6, "left", 0, {0, "", true}, {0, "", true}},
    {6, "up", 0, {4, "", true}, {4, "", true}},
    {6, "right", 0, {6, "", false}, {6, "", false}},
    {6, "down", 0, {6, "", false}, {6, "", false}},
};

} // namespace

TEST(FMapPages, EveryArrowOfEveryPairPageOpenAndWaiting)
{
    for (const ArrowCase& c : kArrowCases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + c.arrow);
        const FMapPages::Way* way = FMapPages::FindWay(c.page, c.arrow);
        EXPECT_EQ(way ? way->opensWith : 0, c.opensWith);
        for (bool open : {true, false}) {
            SCOPED_TRACE(open ? "open" : "waiting");
            const Outcome expected = open ? c.open : c.waiting;
            const Outcome got = Press(c.page, c.arrow, open);
            EXPECT_EQ(got.to, expected.to);
            EXPECT_EQ(got.notice, expected.notice);
            EXPECT_EQ(got.arrowShown, expected.arrowShown);
        }
    }
}

TEST(FMapPages, ThePointsBetweenPairsHaveNoArrowsAndAPressStays)
{
    for (int32_t page : {1, 3, 5, 7, -1, 8})
        for (const char* arrow : {"left", "right", "up", "down"}) {
            SCOPED_TRACE(std::to_string(page) + " " + arrow);
            EXPECT_EQ(FMapPages::FindWay(page, arrow), nullptr);
        }
}

TEST(FMapPages, EveryWayHasAWayBack)
{
    for (const FMapPages::Way& way : FMapPages::Ways()) {
        SCOPED_TRACE(std::to_string(way.from) + " " + way.arrow);
        EXPECT_TRUE(FMapPages::IsArrow(way.arrow));
        bool back = false;
        for (const FMapPages::Way& other : FMapPages::Ways())
            back = back || (other.from == way.to && other.to == way.from);
        EXPECT_TRUE(back);
    }
}

TEST(FMapPages, OnlyTheFourArrowWordsAreArrows)
{
    for (const char* word : {"left", "right", "up", "down"})
        EXPECT_TRUE(FMapPages::IsArrow(word)) << word;
    for (const char* word : {"", "play", "Left", "upper", "show_help"})
        EXPECT_FALSE(FMapPages::IsArrow(word)) << word;
}

TEST(FMapPages, APageShowsItsPairAndAPointBetweenPairsShowsAll)
{
    struct Case {
        int32_t page;
        int32_t world;
        bool shown;
    };
    const Case cases[] = {
        {0, 1, true}, {0, 2, true}, {0, 3, false}, {0, 8, false},
        {2, 2, false}, {2, 3, true}, {2, 4, true}, {2, 5, false},
        {6, 6, false}, {6, 7, true}, {6, 8, true}, {6, 1, false},
        {1, 1, true}, {3, 8, true}, {5, 4, true}, {7, 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FMapPages::ShowsWorld(c.page, c.world), c.shown) << c.page << " " << c.world;
}

TEST(FMapPages, AnOffsetOutsideThePagesIsNone)
{
    for (int32_t page : {-1, FMapPages::kCount, 100}) {
        int32_t x = 7, y = 7;
        FMapPages::GetOffset(page, &x, &y);
        EXPECT_EQ(x, 0) << page;
        EXPECT_EQ(y, 0) << page;
    }
}

// However the frames fall, the steps add up to the whole distance: the view lands on the page.
TEST(FMapPages, TheScrollLandsExactlyOnThePage)
{
    struct Case {
        int32_t from, to;
        float dt;
    };
    const Case cases[] = {{0, 2, 1.0f / 30}, {2, 4, 1.0f / 60}, {6, 0, 0.1f}, {4, 6, 0.01f}, {0, 1, 0.19f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to) + " dt " + std::to_string(c.dt));
        FMapPages pages;
        pages.SetCurrent(c.from);
        pages.Approach(c.to);
        int32_t fx, fy, tx, ty;
        FMapPages::GetOffset(c.from, &fx, &fy);
        FMapPages::GetOffset(c.to, &tx, &ty);
        EXPECT_FLOAT_EQ(pages.GetRemaining(0), float(fx - tx));
        EXPECT_FLOAT_EQ(pages.GetRemaining(1), float(fy - ty));

        float travelled[2] = {0, 0};
        int frames = 0;
        for (; frames < 1000 && (pages.GetRemaining(0) != 0 || pages.GetRemaining(1) != 0); ++frames) {
            float step[2];
            pages.Decay(c.dt, step);
            travelled[0] += step[0];
            travelled[1] += step[1];
        }
        EXPECT_LT(frames, 1000);
        EXPECT_NEAR(travelled[0], float(tx - fx), 1e-3f);
        EXPECT_NEAR(travelled[1], float(ty - fy), 1e-3f);
    }
}

TEST(FMapPages, TheScrollStopsNearRestAndWhenAStepWouldOvershoot)
{
    struct Case {
        const char* what;
        float from;
        float dt;
        float after;
    };
    const Case cases[] = {
        {"at rest", 0.0f, 1.0f / 30, 0.0f},
        {"a pixel or less stops at once", 1.0f, 1.0f / 30, 0.0f},
        {"a pixel or less the other way", -0.5f, 1.0f / 30, 0.0f},
        {"a long way loses 5 dt of itself", -540.0f, 0.1f, -270.0f},
        {"the other way", 300.0f, 1.0f / 30, 250.0f},
        {"ending within 3 of rest stops", 3.5f, 0.1f, 0.0f},
        {"ending just beyond 3 goes on", 6.2f, 0.1f, 3.1f},
        {"a step past rest stops", 100.0f, 0.3f, 0.0f},
        {"no time moves nothing", 50.0f, 0.0f, 50.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FMapPages::Decayed(c.from, c.dt), c.after) << c.what;
}
