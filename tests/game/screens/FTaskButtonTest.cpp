// The task button: the icon of each task kind, plain or coloured, the marks
// of a done or locked task, and the glow of the focused button.
#include "MapTestKit.h"

#include "game/FColors.h"
#include "game/FTaskBase.h"
#include "game/FTaskFactory.h"
#include "game/screens/FTaskButton.h"

#include <memory>

using namespace maptest;

TEST(FTaskButton, EachKindHasItsIconAndOnlyTheListedKindsHaveAColouredOne)
{
    struct Case {
        int32_t type;
        const char* plain;
        const char* coloured;
    };
    const Case cases[] = {
        {FTASK_TIME, "task_time", ""},
        {FTASK_CUBES, "task_cube", "task_color_cube"},
        {FTASK_SCORES, "task_score", ""},
        {FTASK_LINES, "", ""},
        {FTASK_PERFECTS, "", ""},
        {FTASK_MATCH, "task_cubes_xtime_combo", ""},
        {FTASK_COMBOS, "task_cubes_combo", "task_color_cubes_combo"},
        {FTASK_XCOMBO, "task_combo", "task_color_combo"},
        {FTASK_MATCH_COUNT, "task_cubes_xtime_combo", "task_color_cubes_xtime_combo"},
        {FTASK_SEQUENCE, "task_sequence", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(FTaskButton::IconName(c.type, false), c.plain) << c.type;
        EXPECT_STREQ(FTaskButton::IconName(c.type, true), c.coloured) << c.type;
    }
    EXPECT_STREQ(FTaskButton::IconName(10, false), "");
    EXPECT_STREQ(FTaskButton::IconName(-1, true), "");
}

TEST(FTaskButton, TheGlowStartsDarkAndPeaksAfterPointSixThreeSeconds)
{
    maptest::TestApp app;
    app.drawnTime = 2.0f;
    FTaskButton button(nullptr);
    EXPECT_FLOAT_EQ(button.GlowAt(2.0f), 0.0f);  // no focus, no glow
    button.SetFocus();
    CKEMUIMessageOther gained(CKEMUI_MSG_FOCUS_GAINED, &button, nullptr);
    button.OnMessage(&gained);
    EXPECT_NEAR(button.GlowAt(2.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(button.GlowAt(2.0f + 0.6283f), 0.3f, 1e-4f);
    EXPECT_NEAR(button.GlowAt(2.0f + 1.2566f), 0.0f, 1e-4f);
    CKEMUIControl::KillFocus();
}

// Drawn with the real device: the icon shows in the task's colour, and the locked mark covers a done task's.
class FTaskButtonDisplay : public MapTest {
protected:
    // The button over a black screen with the task, its icon centre at (100, 100).
    Frame DrawButton(FTaskBase* task, int32_t done, int32_t locked)
    {
        FTaskButton button(nullptr);
        button.SetPosition(60, 60);
        button.SetSize(80, 80);
        int32_t best = 0;
        button.SetTask(task, &best, done, locked);
        EXPECT_GE(g_pRenderDevice->BeginFrame(), 0);
        g_pRenderDevice->ClearTarget();
        CKEMUIRedrawMsg redraw(0.03f);
        button.HandleMessage(&redraw);
        Frame frame;
        EXPECT_TRUE(D3D7Hook_ReadRenderTarget(&frame.pixels, &frame.width, &frame.height));
        g_pRenderDevice->EndFrame();
        return frame;
    }
};

TEST_F(FTaskButtonDisplay, TheLockedMarkShowsOverADoneTask)
{
    MakeApp(true);
    std::unique_ptr<FTaskBase> time(CreateTask(FTASK_TIME));
    std::unique_ptr<FTaskBase> lines(CreateTask(FTASK_LINES));
    const Frame plain = DrawButton(time.get(), 0, 0);
    const Frame done = DrawButton(time.get(), 1, 0);
    const Frame locked = DrawButton(time.get(), 1, 1);
    const Frame noIcon = DrawButton(lines.get(), 0, 0);
    // The marks are 32 pixels wide around the icon's centre; the icon alone is white there.
    auto colour = [](const Frame& f) { return f.At(100, 100) & 0xFFFFFF; };
    EXPECT_NE(colour(plain), 0u);
    EXPECT_NE(colour(done), colour(plain));
    EXPECT_NE(colour(locked), colour(done));
    EXPECT_EQ(colour(noIcon), 0u);  // a lines task has no icon
    // The locked mark is amber, the done mark green.
    const uint32_t l = colour(locked), d = colour(done);
    EXPECT_GT((l >> 16) & 0xFF, (l >> 0) & 0xFF);
    EXPECT_GT((d >> 8) & 0xFF, (d >> 16) & 0xFF);
}
