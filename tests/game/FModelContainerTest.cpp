/*
 * Exercises FModelContainer against recording boards to show how it fans calls out to the boards
 * it holds. Each NotedBoard appends one line per call to a log shared by all boards, tagged with
 * its id and any non-zero argument. This lets a test see both the order of forwarding and which
 * boards a query reached. Two builds a container over boards 1 and 2. The tests cover in-order
 * forwarding, calls the container keeps to itself, any/all queries that stop once decided, the
 * clamped render metric, and ownership, since the container deletes the boards it was given.
 */
#include "game/FModelContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A board that notes what it was asked and answers what the test sets.
class NotedBoard : public FModelBase {
public:
    // The log is held by reference and must outlive the board, since the container deletes it.
    NotedBoard(std::vector<std::string>& log, int32_t id) : log(log), id(id) {}
    // Lets tests see which boards the container deletes, and in what order.
    ~NotedBoard() override { Note("deleted"); }

    void Init(FModelParams*, FLevel* l) override
    {
        level = l;
        Note("Init");
    }
    void Update(float dt) override { Note("Update", dt); }
    // Publishes the test-set hit and missed values as the board's cursor and missed-click state,
    // which the container combines.
    void HandleInput(float) override
    {
        cursorOnCube = hit;
        missedClick = missed;
        Note("HandleInput");
    }
    void Render(float, float blend) override { Note("Render", blend); }
    void RenderDebris(float, float blend) override { Note("RenderDebris", blend); }
    void SetMinMatch(int32_t n) override { Note("SetMinMatch", static_cast<float>(n)); }
    void Rotate(float input) override { Note("Rotate", input); }
    void StartRotateLeft() override { Note("StartRotateLeft"); }
    void StartRotateRight() override { Note("StartRotateRight"); }
    void SetFadeFactor(float f) override { Note("SetFadeFactor", f); }
    CKEMVector3* GetOffset() override { return &offset; }
    void SetOffset(const CKEMVector3&) override { Note("SetOffset"); }
    void SetPosition(const CKEMVector3&) override { Note("SetPosition"); }
    float GetRenderMetric() override { return metric; }
    void Panic(float f) override { Note("Panic", f); }
    void Grow(int32_t now) override { Note("Grow", static_cast<float>(now)); }
    void SetStartFillTime(float s) override { Note("SetStartFillTime", s); }
    void BurstAllCubes() override { Note("BurstAllCubes"); }
    bool HasCubes() override { return true; }
    int32_t GetModelCount() override { return 1; }
    // Logs each query before answering, so the log shows which boards a combined query reached.
    bool IsOver() override { return Asked("IsOver", over); }
    bool IsDanger() override { return Asked("IsDanger", danger); }
    bool CanPanic() override { return Asked("CanPanic", panic); }
    void SetPaused(int32_t p) override { Note("SetPaused", static_cast<float>(p)); }
    int32_t IsPaused() override { return Asked("IsPaused", paused); }
    void ResetUpdate() override { Note("ResetUpdate"); }
    int32_t IsFalling() override { return Asked("IsFalling", falling); }
    void SetPanicTime(float s) override { Note("SetPanicTime", s); }

    int32_t hit = 0, missed = 0;
    bool over = false, danger = false, panic = false, paused = false, falling = false;
    float metric = 0.0f;
    CKEMVector3 offset{0.0f, 0.0f, 0.0f};

private:
    void Note(const std::string& what, float value = 0.0f)
    {
        // A zero value is left out: "Update 1 0.500000" carries one, but SetPaused(0) would log
        // just "SetPaused 1".
        log.push_back(what + " " + std::to_string(id) + (value != 0.0f ? " " + std::to_string(value) : ""));
    }
    bool Asked(const char* what, bool answer)
    {
        Note(what);
        return answer;
    }

    std::vector<std::string>& log;
    int32_t id;
};

// log is declared before container, so it is destroyed after it and is still alive when the
// container deletes a and b.
struct Two {
    Two()
    {
        a = new NotedBoard(log, 1);
        b = new NotedBoard(log, 2);
        container.Add(a);
        container.Add(b);
    }
    std::vector<std::string> log;
    NotedBoard* a;
    NotedBoard* b;
    FModelContainer container;
};

} // namespace

TEST(FModelContainer, ForwardsToEveryBoardInOrder)
{
    Two t;
    FLevel* level = reinterpret_cast<FLevel*>(&t); // only compared, never used
    t.container.Init(nullptr, level);
    EXPECT_EQ(t.container.GetLevel(), level);
    EXPECT_EQ(t.a->GetLevel(), level);
    t.container.Update(0.5f);
    t.container.Render(0.5f, 0.25f);
    t.container.RenderDebris(0.5f, 0.75f);
    t.container.SetMinMatch(4);
    t.container.Rotate(2.0f);
    t.container.StartRotateLeft();
    t.container.StartRotateRight();
    t.container.SetFadeFactor(0.5f);
    t.container.Panic(0.75f);
    t.container.Grow(1);
    t.container.SetStartFillTime(2.5f);
    t.container.BurstAllCubes();
    t.container.SetPaused(1);
    t.container.ResetUpdate();
    // Every call reaches board 1 and then board 2, with the argument each board gets.
    const std::vector<std::string> expected = {
        "Init 1", "Init 2", "Update 1 0.500000", "Update 2 0.500000", "Render 1 0.250000", "Render 2 0.250000",
        "RenderDebris 1 0.750000", "RenderDebris 2 0.750000", "SetMinMatch 1 4.000000", "SetMinMatch 2 4.000000",
        "Rotate 1 2.000000", "Rotate 2 2.000000", "StartRotateLeft 1", "StartRotateLeft 2", "StartRotateRight 1",
        "StartRotateRight 2", "SetFadeFactor 1 0.500000", "SetFadeFactor 2 0.500000", "Panic 1 0.750000",
        "Panic 2 0.750000", "Grow 1 1.000000", "Grow 2 1.000000", "SetStartFillTime 1 2.500000",
        "SetStartFillTime 2 2.500000", "BurstAllCubes 1", "BurstAllCubes 2", "SetPaused 1 1.000000",
        "SetPaused 2 1.000000", "ResetUpdate 1", "ResetUpdate 2"};
    EXPECT_EQ(t.log, expected);
}

TEST(FModelContainer, PlacementAndPanicTimeAreTheBoardsOwn)
{
    Two t;
    t.container.SetOffset(CKEMVector3(1.0f, 2.0f, 3.0f));
    t.container.SetPosition(CKEMVector3(1.0f, 2.0f, 3.0f));
    t.container.SetPanicTime(1.0f);
    // None of these three calls reaches a board.
    EXPECT_TRUE(t.log.empty());

    t.a->offset = CKEMVector3(4.0f, 5.0f, 6.0f);
    CKEMVector3* offset = t.container.GetOffset();
    EXPECT_EQ(*offset, CKEMVector3(4.0f, 5.0f, 6.0f));
    // The offset is the container's own vector, equal to board a's.
    EXPECT_NE(offset, &t.a->offset) << "a copy, not the board's own";
}

TEST(FModelContainer, ClicksMissOnlyWhenTheyMissEveryBoard)
{
    struct Case {
        int32_t hitA, missedA, hitB, missedB;
        int32_t cursor, missed;
    };
    // Each case is hit and missed for a and b, then the expected cursor and missed results. The
    // cursor is on a cube if either board hits; a click is missed only when every board missed it.
    const Case cases[] = {
        {0, 1, 1, 0, 1, 0}, // one missed, one hit by the same click
        {0, 1, 0, 1, 0, 1},
        {1, 0, 0, 0, 1, 0},
        {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Two t;
        t.a->hit = c.hitA;
        t.a->missed = c.missedA;
        t.b->hit = c.hitB;
        t.b->missed = c.missedB;
        t.container.HandleInput(0.0f);
        EXPECT_EQ(t.container.IsCursorOnCube(), c.cursor);
        EXPECT_EQ(t.container.IsClickMissed(), c.missed);
        // Both boards are asked even when the first already decides the result.
        EXPECT_EQ(t.log, (std::vector<std::string>{"HandleInput 1", "HandleInput 2"}));
    }
}

TEST(FModelContainer, QueriesCombineTheBoardsAndStopWhenDecided)
{
    Two t;
    t.a->danger = true;
    EXPECT_TRUE(t.container.IsDanger());
    EXPECT_FALSE(t.container.IsOver());
    t.b->panic = true;
    EXPECT_TRUE(t.container.CanPanic());
    t.b->paused = true;
    EXPECT_FALSE(t.container.IsPaused()) << "one board paused";
    t.a->paused = true;
    EXPECT_TRUE(t.container.IsPaused());
    t.b->falling = true;
    EXPECT_TRUE(t.container.IsFalling());
    // IsDanger stops at board 1's true; IsOver asks both. The first IsPaused stops at board 1's
    // false, and the second asks both.
    EXPECT_EQ(t.log, (std::vector<std::string>{"IsDanger 1", "IsOver 1", "IsOver 2", "CanPanic 1", "CanPanic 2",
                                               "IsPaused 1", "IsPaused 1", "IsPaused 2", "IsFalling 1",
                                               "IsFalling 2"}));
    // The container answers false whatever its boards hold.
    EXPECT_FALSE(t.container.HasCubes()) << "the scoring asks single boards";
    EXPECT_EQ(t.container.GetModelCount(), 2);
}

TEST(FModelContainer, RenderMetricIsTheLargestAndNeverNegative)
{
    Two t;
    t.a->metric = -3.0f;
    t.b->metric = -1.0f;
    // Both metrics are negative, so the result clamps to 0; afterwards the largest wins.
    EXPECT_EQ(t.container.GetRenderMetric(), 0.0f);
    t.b->metric = 7.5f;
    EXPECT_EQ(t.container.GetRenderMetric(), 7.5f);
}

TEST(FModelContainer, DeletesItsBoards)
{
    std::vector<std::string> log;
    {
        FModelContainer container;
        container.Add(new NotedBoard(log, 1));
        container.Add(new NotedBoard(log, 2));
        // A null board is not added, so the count stays 2.
        container.Add(nullptr);
        EXPECT_EQ(container.GetModelCount(), 2);
    }
    // Leaving the scope deletes the boards in the order they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"deleted 1", "deleted 2"}));

    FModelContainer empty;
    EXPECT_EQ(empty.GetModelCount(), 0);
    EXPECT_EQ(*empty.GetOffset(), CKEMVector3(0.0f, 0.0f, 0.0f));
    empty.HandleInput(0.0f);
    // With no boards, the offset is zero and input reports no miss.
    EXPECT_EQ(empty.IsClickMissed(), 0);
}
