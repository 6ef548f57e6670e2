// The first start in process, with the game's real window, plug-ins and data, a
// frozen clock stepped by the test, and the frames read back: the loading screen,
// the new-player screen that opens over the main menu, typing a name, and the
// menu that then shows it. Screenshots go to build/screenshots/ for a person.
#include "tests/game/screens/GameHarness.h"

#include "game/FProfile.h"
#include "game/screens/FLoadingDlg.h"
#include "game/screens/FMainDlg.h"
#include "game/screens/FProfileCreateDlg.h"
#include "engine/CKEMFont.h"
#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUIMessage.h"
#include "engine/ui/CKEMUIStatic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The harness with the frame loop stepped until something happens.
class Game : public GameHarness {
public:
    // Steps until done() or the seconds of game time run out; true when done() came true.
    template <class Done>
    bool StepUntil(Done done, float seconds)
    {
        for (float t = 0; t < seconds; t += 0.05f) {
            if (done())
                return true;
            Step(0.05f);
        }
        return done();
    }
    template <class T>
    T* TopAs() const { return dynamic_cast<T*>(Top()); }
    CKEMUIDialog* Below() { return ui.GetStackSize() > 1 ? ui.GetStackDialog(ui.GetStackSize() - 2) : nullptr; }
};

// Pixels that differ between two frames inside a rectangle.
int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int w, const CKEMRect& r)
{
    int n = 0;
    for (int y = (int)r.top; y < (int)r.bottom; ++y)
        for (int x = (int)r.left; x < (int)r.right; ++x)
            n += (a[(size_t)(y * w + x)] & 0xFFFFFF) != (b[(size_t)(y * w + x)] & 0xFFFFFF);
    return n;
}

const int32_t kN = 49, kSpace = 57;

} // namespace

TEST(FFrontDoorDisplay, FirstStartShowsLoadingThenTheNewPlayerScreenAndTheMenuWithTheNewName)
{
    Game game;
    game.Step(0.05f);
    ASSERT_NE(game.TopAs<FLoadingDlg>(), nullptr);
    auto* loading = game.TopAs<FLoadingDlg>();

    // After the logos, while the bar is being wiped away.
    ASSERT_TRUE(game.StepUntil([&] { return loading->GetAge() >= 8.4f; }, 20));
    game.SaveFrame("loading_screen");
    // The bar's right end is still there, its left part already gone.
    EXPECT_NE(game.Pixel(520, 472) & 0xFFFFFF, game.Pixel(275, 472) & 0xFFFFFF);

    ASSERT_TRUE(game.StepUntil([&] { return game.TopAs<FProfileCreateDlg>() != nullptr; }, 60));
    EXPECT_TRUE(game.IsLoaded());
    EXPECT_NE(dynamic_cast<FMainDlg*>(game.Below()), nullptr);
    FProfileCreateDlg* create = game.TopAs<FProfileCreateDlg>();
    EXPECT_FALSE(create->FindChild("cancel")->IsVisible());
    game.Step(0.05f);
    game.Step(0.05f);
    game.SaveFrame("profile_create");

    // Escape cannot leave it.
    game.Key(1);
    ASSERT_TRUE(game.StepUntil([&] { return !game.GetUI().IsMoveQueued() && game.GetUI().GetPendingCount() == 0; }, 3));
    game.StepUntil([] { return false; }, 0.5f);
    EXPECT_NE(dynamic_cast<FProfileCreateDlg*>(game.Below()), nullptr)
        << "a notification stands over the create screen";
    game.GetUI().CloseTo("");
    ASSERT_TRUE(game.StepUntil([&] { return game.TopAs<FProfileCreateDlg>() == create; }, 3));
    game.StepUntil([] { return false; }, 0.5f);

    for (int32_t key : {kSpace, kSpace}) {
        game.Key(key);
        game.Step(0.05f);
    }
    // The capital from the on-screen keyboard (Shift is read from the device, which these events bypass).
    for (const char* key : {"sh", "a", "sh"}) {
        game.Click(create->FindChild(key));
        game.Step(0.05f);
    }
    for (int32_t key : {kN, kN, kSpace, kSpace}) {
        game.Key(key);
        game.Step(0.05f);
    }
    game.Click(create->FindChild("ok"));
    ASSERT_TRUE(game.StepUntil([&] { return game.TopAs<FMainDlg>() != nullptr; }, 5));
    ASSERT_NE(game.GetProfile(), nullptr);
    EXPECT_STREQ(game.GetProfile()->GetName(), "Ann");
    auto* menu = game.TopAs<FMainDlg>();
    EXPECT_STREQ(static_cast<CKEMUIStatic*>(menu->FindChild("val_profile"))->GetText(), "Ann");
    game.StepUntil([] { return false; }, 1.0f);
    game.SaveFrame("main_menu");

    // The quest button pulses: two frames differ around it.
    CKEMRect around;
    menu->FindChild("quest")->GetScreenRect(around);
    around.left -= 12, around.top -= 12, around.right += 12, around.bottom += 12;
    const std::vector<uint32_t> first = game.Picture().Pixels();
    game.Step(0.15f);
    EXPECT_GT(Differences(first, game.Picture().Pixels(), game.Picture().Width(), around), 50);
}

// A name of wide letters as long as the name entry takes is drawn smaller, inside the name's label and
// on the middle of its line; a short name after it is back at the menu's size and place.
TEST(FFrontDoorDisplay, ANameTooWideForItsLabelIsDrawnSmallerOnTheMiddleOfItsLine)
{
    Game game;
    ASSERT_TRUE(game.SkipStartup());
    FProfile* player = game.CreateProfile("Ann");
    ASSERT_NE(player, nullptr);
    auto* menu = dynamic_cast<FMainDlg*>(game.Open("main_dialog.xml"));
    ASSERT_NE(menu, nullptr);
    auto* name = static_cast<CKEMUIStatic*>(menu->FindChild("val_profile"));
    const CKEMFont* font = g_pResourceManager->GetFont(name->GetElement(0)->font);
    ASSERT_NE(font, nullptr);
    const float x = name->GetX(), middle = name->GetY() + 0.8f * float(font->GetHeight()) / 2;
    struct Case {
        const char* name;
        bool smaller;
    };
    for (const Case& c : {Case{"WWWWWWWWWWWWWWWW", true}, Case{"Ann", false}, Case{"mmmmmmmmmmmmmmmm", true}}) {
        SCOPED_TRACE(c.name);
        player->SetName(c.name);
        CKEMUIActivateMsg activate;
        menu->HandleMessage(&activate);
        const float scale = name->GetTextScale();
        if (c.smaller) {
            EXPECT_LT(scale, 0.8f);
            EXPECT_LE(font->GetTextWidth(c.name) * scale, name->GetWidth() + 0.01f);
        } else {
            EXPECT_FLOAT_EQ(scale, 0.8f);
        }
        EXPECT_FLOAT_EQ(name->GetX(), x);
        EXPECT_NEAR(name->GetY() + scale * float(font->GetHeight()) / 2, middle, 0.01f);
    }
}
