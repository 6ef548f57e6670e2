// A new player's first lost quest level brings the first-loss notice before
// the summary. World 1 level 1's board is fixed: it cannot overflow, and
// "Give up" is its way to end the level. The notice then must not tell of an
// overflow. Its picture goes to build/screenshots/.
#include "tests/game/screens/MapTestKit.h"

#include "engine/ui/CKEMUIStatic.h"
#include "game/FLevelSettings.h"
#include "game/FModelParams.h"
#include "game/screens/FMapDlg.h"

#include <algorithm>
#include <cctype>
#include <string>

using namespace maptest;

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

class FirstLossNoticeDisplay : public MapTest {};

} // namespace

TEST_F(FirstLossNoticeDisplay, GivingUpTheFirstLevelShowsAFirstLossNoticeThatTellsOfNoOverflow)
{
    MakeApp(true);
    ASSERT_NE(profile->GetFlag(7), 0) << "a new player has not lost a level yet";
    FMapDlg* map = OpenFirst<FMapDlg>("map_dialog.xml");
    ASSERT_NE(map, nullptr);
    Run(1.0f);

    // The first cube, its description's "Play", then the level's first hint answered.
    ClickControl(map->FindCube(1, 1));
    ASSERT_TRUE(RunUntilTop("LevelDescDlg"));
    ClickControl(Top()->FindChild("play"));
    ASSERT_TRUE(RunUntilTop("GameDlg"));
    ASSERT_NE(app->GetLevel(), nullptr);
    ASSERT_TRUE(app->GetLevelSettings()->GetModel(0)->IsFixed());
    ASSERT_TRUE(RunUntilTop("what_to_do"));
    ClickControl(Top()->FindChild("ok"));
    ASSERT_TRUE(RunUntilTop("GameDlg"));

    CKEMUIControl* giveUp = Top()->FindChild("surrender");
    ASSERT_NE(giveUp, nullptr);
    ASSERT_TRUE(giveUp->IsVisible());
    for (int n = 0; n < 300 && !giveUp->IsEnabled(); ++n)
        Step();
    ClickControl(giveUp);
    ASSERT_TRUE(RunUntilTop("notification_firstloose"));
    EXPECT_EQ(profile->GetFlag(7), 0);

    auto* desc = dynamic_cast<CKEMUIStatic*>(Top()->FindChild("desc"));
    ASSERT_NE(desc, nullptr);
    const std::string text = desc->GetText();
    EXPECT_EQ(text, CKEMStringTable::GetSingletonPtr()->GetString("firstloose_desc"));
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(Lower(text).find("overflow"), std::string::npos) << text;
    Run(1.0f);  // its texts fade in
    Frame frame;
    Draw(0.0f, &frame);
    Screenshot("first-loss-notice-after-give-up", frame);

    // Closed, the notice leaves the summary of the lost level.
    ClickControl(Top()->FindChild("ok"));
    ASSERT_TRUE(RunUntilTop("QuestSummaryDlg"));
    EXPECT_FALSE(app->GetLevel()->IsWon());
}
