// The in-process game harness the screen tests stand on: the start-up skipped,
// save files seeded, dialogs opened by file name, clicked by control path and
// settled after their moves, and the frame read back.
#include "tests/game/screens/GameHarness.h"

#include "engine/ui/CKEMUIDialog.h"
#include "game/FProfile.h"
#include "game/FQuest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream f(file, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteDialog(const GameHarness& game, const std::string& file, const std::string& xml)
{
    std::ofstream(game.Work() / "media" / "dialogs" / file) << xml;
}

// A dialog over (100, 100) to (400, 300), its background the controls image, and a navigation button.
std::string Panel(const char* name, const char* button, const char* event, const char* to)
{
    return std::string(R"(<?xml version="1.0"?>
<class classname="CKEMUIDialog" name=")") + name + R"(" x="100" y="100" width="300" height="200" to=")" + to + R"(">
  <elements>
    <element control="dialog" subelem="dialog_main">
      <texture name="controls"/>
    </element>
  </elements>
  <class classname="CKEMUINavButton" name=")" + button + R"(" event=")" + event + R"(" text="Go" x="20" y="20" width="100" height="40"/>
</class>
)";
}

} // namespace

TEST(GameHarnessDisplay, SkippingTheStartUpLoadsThePreloadListAndTheGameData)
{
    GameHarness game;
    EXPECT_FALSE(game.IsLoaded());
    ASSERT_TRUE(game.SkipStartup());
    EXPECT_FLOAT_EQ(game.GetLoadingProgress(), 1.0f);
    ASSERT_NE(game.GetQuest(), nullptr);
    EXPECT_NE(game.GetQuest()->FindLevel(1, 1), nullptr);
}

TEST(GameHarnessDisplay, SeededSaveFilesAreTheProfilesTheApplicationReads)
{
    GameSave save;
    {
        GameHarness first;
        EXPECT_TRUE(first.GetProfiles().empty());
        ASSERT_NE(first.CreateProfile("Ann"), nullptr);
        ASSERT_NE(first.CreateProfile("Bob"), nullptr);
        for (const char* name : {"profile0", "profile1"})
            save.files[name] = ReadFile(first.SaveFolder() / name);
    }
    save.profiles = {"profile1", "profile0"};
    save.current = 1;

    GameHarness second(save);
    ASSERT_EQ(second.GetProfiles().size(), 2u);
    EXPECT_STREQ(second.GetProfiles()[0]->GetName(), "Bob");
    EXPECT_STREQ(second.GetProfiles()[1]->GetName(), "Ann");
    ASSERT_NE(second.GetProfile(), nullptr);
    EXPECT_STREQ(second.GetProfile()->GetName(), "Ann");
    // The harness's save folder, never the user's.
    std::string folder = second.GetSaveFolder();
    for (char& c : folder)
        c = c == '\\' ? '/' : c;
    EXPECT_EQ(std::filesystem::path(folder).lexically_normal(), (second.SaveFolder() / "").lexically_normal());
}

TEST(GameHarnessDisplay, DialogsOpenByFileClickByPathAndSettleAfterTheirMoves)
{
    GameHarness game;
    ASSERT_TRUE(game.SkipStartup());
    WriteDialog(game, "harness_a.xml", Panel("panelA", "next", "harness_b.xml", ""));
    WriteDialog(game, "harness_b.xml", Panel("panelB", "back", "back", "trans_in_left.xml"));

    CKEMUIDialog* a = game.Open("harness_a.xml");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->GetName(), "panelA");
    EXPECT_EQ(game.Find(""), a);
    ASSERT_NE(game.Find("next"), nullptr);
    EXPECT_EQ(game.Find("nothing"), nullptr);
    // Drawn where the file says, the screen's white around it.
    EXPECT_FALSE(game.PixelNear(200, 200, 0xFFFFFF, 8));
    EXPECT_TRUE(game.PixelNear(500, 500, 0xFFFFFF, 8));

    // The second dialog slides in; settled, it is on top and takes the click that closes it.
    game.Click(game.Find("next"));
    ASSERT_TRUE(game.Settle());
    ASSERT_NE(game.Top(), nullptr);
    EXPECT_STREQ(game.Top()->GetName(), "panelB");
    game.Click(game.Find("back"));
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(game.Top(), a);
    game.SaveFrame("game_harness_panel");

    EXPECT_EQ(game.Open("no_such_dialog.xml"), nullptr);
}
