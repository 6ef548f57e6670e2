// The end of the quest over the bundled "game_complete_dialog.xml", on the
// test's clock: the congratulation's text, the sound schedule, the roll of the
// credits and the results screen that opens once and closes the screen.
#include "tests/game/screens/MapTestKit.h"

#include "engine/ui/CKEMUIMessage.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/screens/FGameCompleteDialog.h"

#include <string>

using namespace maptest;

namespace {

class FGameCompleteDialogTest : public MapTest {
protected:
    void FullLevels(int32_t twoTaskLevels)
    {
        for (int32_t w = 1; w <= 8; ++w)
            for (int32_t l = 1; l <= 9; ++l) {
                FProfileLevelRecord* record = profile->AddLevelRecord(w, l);
                for (int32_t t = 0; t < 3; ++t)
                    record->tasks[t].done = 1;
            }
        for (int32_t l = 1; l <= twoTaskLevels; ++l)
            profile->FindLevelRecord(1, l)->tasks[2].done = 0;
    }
    std::string Text(FGameCompleteDialog* dialog)
    {
        auto* label = dynamic_cast<CKEMUIStatic*>(dialog->FindChild("text_game_complete"));
        return label ? label->GetText() : "";
    }
    int32_t CountResults()
    {
        int32_t n = 0;
        for (int32_t i = 0; i < UI().GetStackSize(); ++i)
            n += std::string(UI().GetStackDialog(i)->GetName()) == "HighScoresDlg";
        return n;
    }
};

} // namespace

TEST_F(FGameCompleteDialogTest, SeventyTwoFullLevelsGetTheMastersText)
{
    const struct {
        int32_t twoTaskLevels;
        bool master;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twoTaskLevels);
        MakeApp(false);
        FullLevels(c.twoTaskLevels);
        auto* dialog = OpenFirst<FGameCompleteDialog>("game_complete_dialog.xml");
        ASSERT_NE(dialog, nullptr);
        const std::string master = CKEMStringTable::GetSingletonPtr()->GetString("game_completed_text_2");
        const std::string plain = CKEMStringTable::GetSingletonPtr()->GetString("game_completed_text");
        EXPECT_EQ(Text(dialog), c.master ? master : plain);
        EXPECT_FALSE(dialog->FindChild("name_continue_button")->IsVisible());
    }
}

TEST_F(FGameCompleteDialogTest, ContinueAt24SecondsOpensTheResultsOnceAndTheirCloseEndsTheScreen)
{
    MakeApp(false);
    FullLevels(0);
    // The map opens it, as at the end of the quest.
    OpenFirst<CKEMUIDialog>("map_dialog.xml");
    UI().ShowDialog("game_complete_dialog.xml", nullptr, 1, nullptr, nullptr);
    Settle();
    auto* dialog = dynamic_cast<FGameCompleteDialog*>(Top());
    ASSERT_NE(dialog, nullptr);
    Run(2.0f);
    EXPECT_FALSE(dialog->GetSounds()[0].played);  // "combo2" at 3 s
    Run(22.0f);
    EXPECT_GE(dialog->GetElapsed(), 23.9f);
    EXPECT_TRUE(dialog->GetSounds()[7].played);   // "award" at 13 s
    CKEMUIControl* button = dialog->FindChild("name_continue_button");
    ASSERT_TRUE(button->IsVisible());
    EXPECT_TRUE(dialog->FindChild("credits_finish")->IsVisible());

    CKEMUINotifyPressed pressed(button);
    dialog->Notify(&pressed);
    Settle();
    EXPECT_EQ(TopName(), "HighScoresDlg");
    // The credits roll on below the results and pass -750: nothing more opens.
    for (int n = 0; n < 3000 && !dialog->IsDone(); ++n)
        Step();
    ASSERT_TRUE(dialog->IsDone());
    Settle();
    EXPECT_EQ(CountResults(), 1);

    UI().CloseTo("GameCompleteDlg");
    Settle();
    Run(0.5f);
    EXPECT_EQ(TopName(), "MapDlg");
}

TEST_F(FGameCompleteDialogTest, WithoutAPressTheEndOfTheCreditsOpensTheResults)
{
    MakeApp(false);
    auto* dialog = OpenFirst<FGameCompleteDialog>("game_complete_dialog.xml");
    ASSERT_NE(dialog, nullptr);
    for (int n = 0; n < 3000 && !dialog->IsDone(); ++n)
        Step();
    ASSERT_TRUE(dialog->IsDone());
    EXPECT_LT(dialog->GetScroll(), -750.0f);
    // 19 s before the roll and 1351 pixels at 60 a second.
    EXPECT_NEAR(dialog->GetElapsed(), 19.0f + 1351.0f / 60.0f, 0.1f);
    Settle();
    EXPECT_EQ(TopName(), "HighScoresDlg");
}
