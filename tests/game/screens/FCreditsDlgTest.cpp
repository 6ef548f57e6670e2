// The credits over the bundled "credits_dialog.xml": the title column, the
// endless scroll with its wrap, and the way from the main menu and back.
#include "tests/game/screens/MapTestKit.h"

#include "engine/ui/CKEMUIMessage.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/screens/FCreditsDlg.h"

#include <memory>

using namespace maptest;

namespace {

class FCreditsDlgTest : public MapTest {
protected:
    // A bare dialog with titles of the given indices and heights, at x = 10 * index.
    std::unique_ptr<CKEMUIDialog> Column(std::initializer_list<std::pair<int32_t, float>> titles)
    {
        // Titles start at y 999, so a title that LayOutTitles leaves alone keeps that height.
        auto dialog = std::make_unique<CKEMUIDialog>(nullptr);
        for (const auto& [index, height] : titles) {
            auto* title = new CKEMUIStatic(dialog.get());
            title->SetName(("CreditsTitle" + std::to_string(index)).c_str());
            title->SetPosition(10.0f * float(index), 999.0f);
            title->SetSize(100, height);
            dialog->AddChild(title, 0);
        }
        return dialog;
    }
    void Update(CKEMUIDialog* dialog, float drawnTime)
    {
        app->drawnTime = drawnTime;
        CKEMUIUpdate update(0.0f);
        // The update carries zero time, so the scroll follows app->drawnTime alone.
        dialog->OnMessage(&update);
    }
};

} // namespace

TEST_F(FCreditsDlgTest, TitlesStandOneUnderAnotherWithTruncatedOffsets)
{
    auto dialog = Column({{0, 20.7f}, {1, 30.2f}, {2, 10.0f}});
    // Stacks from 100 down using truncated heights: 20.7 adds 20 to give 120, and 30.2 adds 30 to
    // give 150. The x values are left unchanged.
    FCreditsDlg::LayOutTitles(dialog.get(), 100.0f);
    const float expected[3][2] = {{0, 100}, {10, 120}, {20, 150}};
    for (int32_t i = 0; i < 3; ++i) {
        CKEMUIControl* title = dialog->FindChild(("CreditsTitle" + std::to_string(i)).c_str());
        EXPECT_EQ(title->GetX(), expected[i][0]) << i;
        EXPECT_EQ(title->GetY(), expected[i][1]) << i;
    }
}

TEST_F(FCreditsDlgTest, WithoutTitleZeroNoTitleMoves)
{
    auto dialog = Column({{1, 20.0f}, {2, 20.0f}});
    // Without CreditsTitle0 the layout moves no title at all.
    FCreditsDlg::LayOutTitles(dialog.get(), 100.0f);
    EXPECT_EQ(dialog->FindChild("CreditsTitle1")->GetY(), 999.0f);
    EXPECT_EQ(dialog->FindChild("CreditsTitle2")->GetY(), 999.0f);
}

TEST_F(FCreditsDlgTest, TheColumnScrollsAndWrapsBelowMinus1050)
{
    MakeApp(false);
    app->drawnTime = 0.0f;
    auto* credits = OpenFirst<FCreditsDlg>("credits_dialog.xml");
    ASSERT_NE(credits, nullptr);
    CKEMUIMessage activate(CKEMUI_MSG_ACTIVATE);
    app->drawnTime = 0.0f;
    credits->OnMessage(&activate);
    // Activation puts the column at 300. It then drops 30 per time unit: 0 at time 10 and -1050 at
    // 45.
    EXPECT_EQ(credits->GetScroll(), 300.0f);
    Update(credits, 10.0f);
    EXPECT_FLOAT_EQ(credits->GetScroll(), 0.0f);
    Update(credits, 45.0f);
    EXPECT_FLOAT_EQ(credits->GetScroll(), -1050.0f);  // exactly at the edge: it goes on
    Update(credits, 45.1f);
    // At 45.1 the scroll would be -1053, which is below the edge, so the column wraps to 665.
    EXPECT_EQ(credits->GetScroll(), 665.0f);
    // A new activation starts the column again.
    credits->OnMessage(&activate);
    EXPECT_EQ(credits->GetScroll(), 300.0f);
    EXPECT_EQ(credits->FindChild("CreditsTitle2")->GetElement(0)->textColor.colors[CKEMUI_STATE_NORMAL], 0xFF80FF00);
}

TEST_F(FCreditsDlgTest, TheMainMenuLeadsToTheCreditsAndBack)
{
    MakeApp(false);
    CKEMUIDialog* menu = OpenFirst<CKEMUIDialog>("main_dialog.xml");
    ASSERT_NE(menu, nullptr);
    ClickControl(menu->FindChild("credits"));
    Settle();
    auto* credits = dynamic_cast<FCreditsDlg*>(Top());
    ASSERT_NE(credits, nullptr);
    // Presses are swallowed; only the navigation button leads back.
    CKEMUINotifyPressed pressed(credits->FindChild("CreditsTitle0"));
    // The credits return 1 for a press on a title, so the press goes no further.
    EXPECT_EQ(credits->OnMessage(&pressed), 1);
    Run(2.0f);
    // Two seconds of running move the column up from its start of 300.
    EXPECT_LT(credits->GetScroll(), 300.0f);
    ClickControl(credits->FindChild("back"));
    Settle();
    EXPECT_EQ(Top(), menu);
}
