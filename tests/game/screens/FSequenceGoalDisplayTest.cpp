// The colour-order task's goal on the quest's screens, drawn by the real render
// plug-in over the bundled data: the level description, the quest summary won
// and failed. Each writes the order as the head-up display does, one cube
// picture per colour in the order's sequence, in the line's own font; and the
// interface's fonts draw those pictures in the head-up display's colours
// whatever colour a line is written in. The task's popups (its introduction
// and its help) write no goal: they show an example order as the same cube
// pictures. Screenshots of each screen and popup go to build/screenshots/.
#include "tests/game/screens/MapTestKit.h"

#include "engine/CKEMFont.h"
#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUIMessage.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/FColors.h"
#include "game/FDialogFiles.h"
#include "game/FLevelSettings.h"
#include "game/FScoringRules.h"
#include "game/FStatistics.h"
#include "game/FSequenceTask.h"
#include "game/screens/FLevelDescDlg.h"
#include "game/screens/FMapDlg.h"
#include "game/screens/FTaskButton.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace maptest;

namespace {

// World 5 level 1: its second task is to remove red, yellow and magenta groups in that order.
constexpr int32_t kWorld = 5, kLevel = 1, kOrderTask = 1;
const std::vector<int32_t> kOrder = {FCOLOR_RED, FCOLOR_YELLOW, FCOLOR_MAGENTA};

const char* const kCubeFont = "newf_cubes_r.fnt";

// The order the task's popups show as their example.
const std::vector<int32_t> kExample = {FCOLOR_RED, FCOLOR_YELLOW, FCOLOR_MAGENTA};

// Each colour's cube as drawn on the screen: the colour at the middle of its picture.
using CubeColours = std::map<int32_t, uint32_t>;

class FSequenceGoalDisplay : public MapTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeApp(true));
        // Every hint and notice seen: nothing else comes up over the screens.
        for (int32_t flag = 0; flag < 32; ++flag)
            profile->SetFlag(flag, 0);
        profile->AddLevelRecord(kWorld, kLevel)->tasks[0].done = 1;
        profile->SetPosition(kWorld, kLevel, kOrderTask);
        const FQuestLevel* level = app->GetQuest()->FindLevel(kWorld, kLevel);
        ASSERT_NE(level, nullptr);
        order = dynamic_cast<FSequenceTask*>(level->GetSettings()->GetTasks().at(kOrderTask));
        ASSERT_NE(order, nullptr);
        ASSERT_EQ(order->GetColors(), kOrder);
        hud = DrawnCubes(kCubeFont, 0xFFFFFFFF);
        ASSERT_EQ(hud.size(), 6u);
    }

    static CKEMFont* Font(const char* name)
    {
        int32_t id = -1;
        EXPECT_EQ(g_pResourceManager->LoadFont(name, &id), 0) << name;
        return g_pResourceManager->GetFont(id);
    }

    // Every colour's cube character written alone with the font in the colour, on black. The head-up
    // display writes them with the cube font in white.
    static CubeColours DrawnCubes(const char* name, uint32_t colour)
    {
        CubeColours cubes;
        CKEMFont* font = Font(name);
        if (!font)
            return cubes;
        Frame frame;
        EXPECT_GE(g_pRenderDevice->BeginFrame(), 0);
        g_pRenderDevice->SetClearColor(0xFF000000);
        g_pRenderDevice->ClearTarget();
        CKEMUI::SetDrawStates();
        for (int32_t c = FCOLOR_GREEN; c <= FCOLOR_WHITE; ++c) {
            const char text[2] = {CubeGlyphOf(c), '\0'};
            font->DrawString(float(40 * (c + 1)), 40.0f, colour, 0, 1.0f, text);
        }
        EXPECT_TRUE(D3D7Hook_ReadRenderTarget(&frame.pixels, &frame.width, &frame.height));
        g_pRenderDevice->EndFrame();
        for (int32_t c = FCOLOR_GREEN; c <= FCOLOR_WHITE; ++c) {
            const char text[2] = {CubeGlyphOf(c), '\0'};
            if (font->HasGlyph((unsigned char)text[0]))
                cubes[c] = frame.At(40 * (c + 1) + int(font->GetTextWidth(text)) / 2,
                                    40 + int(font->GetLineHeight()) / 2) & 0xFFFFFF;
        }
        return cubes;
    }

    // Where a label's text lies on the screen: a wrapping label fills its rectangle; one that does not
    // is drawn from its position by its alignment, reaching right of it, around it or left of it.
    static CKEMRect TextRect(CKEMUIStatic* label)
    {
        CKEMRect r;
        label->GetScreenRect(r);
        if (!label->GetWrap()) {
            const float w = r.right - r.left;
            const float shift = label->GetAlignment() == CKEMUI_ALIGN_LEFT    ? 0.0f
                                : label->GetAlignment() == CKEMUI_ALIGN_RIGHT ? w
                                                                              : w / 2;
            r.left -= shift;
            r.right -= shift;
        }
        return r;
    }

    // The cubes drawn in rect, left to right, by colour. A cube is a run of columns that hold a 3 x 3
    // block of one cube colour: no letter's stroke is that wide and flat.
    std::vector<int32_t> CubesIn(const Frame& frame, const CKEMRect& rect) const
    {
        auto near = [](uint32_t pixel, uint32_t rgb) {
            for (int shift : {0, 8, 16})
                if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 4)
                    return false;
            return true;
        };
        auto block = [&](int x, int y, uint32_t rgb) {
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx)
                    if (!near(frame.At(x + dx, y + dy), rgb))
                        return false;
            return true;
        };
        const int left = std::max(0, int(rect.left)), right = std::min(frame.width - 3, int(rect.right));
        const int top = std::max(0, int(rect.top)), bottom = std::min(frame.height - 3, int(rect.bottom));
        std::vector<int32_t> found;
        int32_t last = -1;
        for (int x = left; x < right; ++x) {
            int32_t here = -1;
            for (int y = top; y < bottom && here < 0; ++y)
                for (const auto& [colour, rgb] : hud)
                    if (block(x, y, rgb))
                        here = colour;
            if (here >= 0 && here != last)
                found.push_back(here);
            last = here;
        }
        return found;
    }

    // The example order's picture of the popup on top, read off the screen.
    std::vector<int32_t> ExampleShown(const char* screenshot)
    {
        CKEMUIControl* example = Top()->FindChild("example");
        if (!example) {
            ADD_FAILURE() << TopName() << " shows no example order";
            return {};
        }
        CKEMRect rect;
        example->GetScreenRect(rect);
        return CubesIn(Shot(screenshot), rect);
    }

    // An attempt at the order task under the in-game dialog, ended as a player ends it: the task done,
    // or given up. The in-game dialog opens the summary; its lines (the won summary shows only the
    // attempt's line, the failed one the goal too) must show the order's cubes.
    void EndTheAttempt(bool done, const char* screenshot, const std::vector<const char*>& lines)
    {
        app->StartQuestLevel(0);
        CKEMUIDialog* game = OpenFirst<CKEMUIDialog>(FDialogFiles::kGameDialog);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(app->GetLevel(), nullptr);
        for (int n = 0; n < 300 && !app->GetLevel()->IsIdle(); ++n)
            Step();
        if (done) {
            // Groups removed in the order, as many times as the goal asks: the task counts them.
            auto* task = dynamic_cast<FSequenceTask*>(app->GetLevelSettings()->GetCurrentTask());
            ASSERT_NE(task, nullptr);
            FScoringRules rules;
            for (int32_t n = 0; n < 10 && !task->IsDone(); ++n) {
                for (int32_t colour : kOrder)
                    app->GetLevel()->GetStatistics()->AddGroup(nullptr, 3, colour, nullptr, rules);
                Step();
            }
            ASSERT_TRUE(task->IsDone()) << "matched " << task->GetMatched();
        } else {
            CKEMUINotifyPressed surrender(game->FindChild("surrender"));
            game->Notify(&surrender);
        }
        // The level plays out its end first.
        ASSERT_TRUE(RunUntilTop("QuestSummaryDlg", 900));
        EXPECT_EQ(app->GetLevel()->IsWon(), done);
        // Its texts fade in.
        Run(2.0f);
        const Frame frame = Shot(screenshot);
        for (const char* name : lines) {
            auto* line = dynamic_cast<CKEMUIStatic*>(Top()->FindChild(name));
            ASSERT_NE(line, nullptr) << name;
            EXPECT_TRUE(line->IsVisible()) << name;
            EXPECT_EQ(CubesIn(frame, TextRect(line)), kOrder) << name << ": " << line->GetText();
        }
    }

    FSequenceTask* order = nullptr;
    CubeColours hud;
};

} // namespace

TEST_F(FSequenceGoalDisplay, EveryInterfaceFontDrawsTheCubesInTheHudsColoursWhateverItsLinesColour)
{
    // White text, the dark text of the screens over a light picture, a disabled label's grey.
    for (const char* font : {"ui_14.fnt", "ui_18.fnt", "caption_24.fnt", "arial_black_16.fnt"})
        for (uint32_t colour : {0xFFFFFFFFu, 0xFF232F4Au, 0xFFAEB6C6u})
            EXPECT_EQ(DrawnCubes(font, colour), hud) << font << " written in " << std::hex << colour;
}

TEST_F(FSequenceGoalDisplay, TheLevelDescriptionWritesTheOrderInItsColours)
{
    FMapDlg* map = OpenFirst<FMapDlg>("map_dialog.xml");
    ASSERT_NE(map, nullptr);
    Run(1.0f);
    CKEMUIDialog* shown = nullptr;
    UI().ShowDialog(FDialogFiles::kLevelDescDialog, map, 0, nullptr, &shown);
    Settle();
    auto* desc = dynamic_cast<FLevelDescDlg*>(shown);
    ASSERT_NE(desc, nullptr);
    ASSERT_EQ(desc->GetSelected(), static_cast<CKEMUIControl*>(desc->GetTaskButton(kOrderTask)));
    auto* goal = dynamic_cast<CKEMUIStatic*>(desc->FindChild("task_desc"));
    ASSERT_NE(goal, nullptr);
    // At the height of the description's glow (0.63 s after it restarts), which leaves the cubes as they are.
    desc->RefreshDescription();
    Run(0.63f);
    EXPECT_GT(goal->GetElement(0)->textColor.current2 & 0xFF, 0x40u);
    const Frame frame = Shot("sequence-goal-level-description");
    EXPECT_EQ(CubesIn(frame, TextRect(goal)), kOrder) << goal->GetText();
}

TEST_F(FSequenceGoalDisplay, TheTasksIntroductionShowsAnExampleOrderInItsColours)
{
    FMapDlg* map = OpenFirst<FMapDlg>("map_dialog.xml");
    ASSERT_NE(map, nullptr);
    Run(1.0f);
    // As the map brings it up before the task's first play.
    ASSERT_STREQ(order->GetDialogBefore(), "task_sequence_intro.xml");
    UI().ShowDialog(order->GetDialogBefore(), map, 1, nullptr, nullptr);
    ASSERT_TRUE(RunUntilTop("TaskIntro"));
    EXPECT_EQ(ExampleShown("sequence-goal-task-intro"), kExample);
}

TEST_F(FSequenceGoalDisplay, TheTasksHelpShowsAnExampleOrderInItsColours)
{
    FMapDlg* map = OpenFirst<FMapDlg>("map_dialog.xml");
    ASSERT_NE(map, nullptr);
    Run(1.0f);
    UI().ShowDialog(FDialogFiles::kLevelDescDialog, map, 0, nullptr, nullptr);
    Settle();
    ASSERT_EQ(TopName(), "LevelDescDlg");
    // "Help" on the level description, the order task chosen.
    ClickControl(Top()->FindChild("hint_help"));
    ASSERT_TRUE(RunUntilTop("TaskHelp"));
    EXPECT_EQ(ExampleShown("sequence-goal-task-help"), kExample);
}

TEST_F(FSequenceGoalDisplay, TheQuestSummaryOfAWonAttemptWritesTheOrderInItsColours)
{
    EndTheAttempt(true, "sequence-goal-summary-won", {"cur_val"});
}

TEST_F(FSequenceGoalDisplay, TheQuestSummaryOfAFailedAttemptWritesTheOrderInItsColours)
{
    EndTheAttempt(false, "sequence-goal-summary-failed", {"cur_val", "target_val"});
}
