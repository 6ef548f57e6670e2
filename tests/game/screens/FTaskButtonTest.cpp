// The task button: the icon of each task kind, plain or coloured, the marks
// of a done or locked task, and the glow of the focused button.
#include "tests/game/screens/MapTestKit.h"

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
    // An empty name means the kind has no icon in that form; a kind with a plain icon may still
    // lack a coloured one, and the lines and perfects kinds have neither.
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
    // Type numbers outside the table, 10 and -1 here, give an empty name in either form.
    EXPECT_STREQ(FTaskButton::IconName(10, false), "");
    EXPECT_STREQ(FTaskButton::IconName(-1, true), "");
}

TEST(FTaskButton, TheGlowStartsDarkAndPeaksAfterPointSixThreeSeconds)
{
    TestBrevant app;
    // The glow readings below are taken at offsets from this 2.0 s.
    app.drawnTime = 2.0f;
    FTaskButton button(nullptr);
    EXPECT_FLOAT_EQ(button.GlowAt(2.0f), 0.0f);  // no focus, no glow
    button.SetFocus();
    // Setting the focus alone is not enough here: the focus-gained message is delivered to the
    // button by hand as well.
    CKEMUIMessageOther gained(CKEMUI_MSG_FOCUS_GAINED, &button, nullptr);
    button.OnMessage(&gained);
    EXPECT_NEAR(button.GlowAt(2.0f), 0.0f, 1e-4f);
    // The glow reaches 0.3 after 0.6283 s and is dark again at twice that, 1.2566 s.
    EXPECT_NEAR(button.GlowAt(2.0f + 0.6283f), 0.3f, 1e-4f);
    EXPECT_NEAR(button.GlowAt(2.0f + 1.2566f), 0.0f, 1e-4f);
    // Focus is dropped before the local button goes out of scope.
    CKEMUIControl::KillFocus();
}
