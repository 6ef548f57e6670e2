// The first start in process, with the game's real window, plug-ins and data, a
// frozen clock stepped by the test, and the frames read back: the loading screen,
// the new-player screen that opens over the main menu, typing a name, and the
// menu that then shows it. Screenshots go to build/screenshots/ for a person.
#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FProfile.h"
#include "game/screens/FLoadingDlg.h"
#include "game/screens/FMainDlg.h"
#include "game/screens/FProfileCreateDlg.h"
#include "engine/CKEMInput.h"
#include "engine/ui/CKEMUILoader.h"
#include "engine/ui/CKEMUIStatic.h"
#include "platform/d3d7/TestHooks.h"
#include "platform/win32/TestHooks.h"
#include "platform/win32/Win32.h"
#include "tests/core/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct GameFolder {
    GameFolder()
    {
        std::filesystem::copy(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data", ".",
                              std::filesystem::copy_options::recursive);
        setenv("XDG_DATA_HOME", (folder.Path() / "xdg").c_str(), 1);
        Win32Hook_SetManualClock(true);
    }
    ScratchFolder folder;
};

// The game as the entry point runs it, one frame per Step.
class Game : private GameFolder, public Brevant {
public:
    Game() : Brevant(nullptr) { startResult = Init(); }
    ~Game() override
    {
        Shutdown();
        CKEMUILoader::ClearCache();
        Win32Hook_SetManualClock(false);
    }

    void Step(float seconds = 0.05f)
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Win32Hook_AdvanceClock(seconds);
        redraw = 1;
        Frame();
        pixels.clear();
        D3D7Hook_ReadRenderTarget(&pixels, &width, &height);
    }
    // Steps until done() or the seconds run out; true when done() came true.
    template <class Done>
    bool StepUntil(Done done, float seconds)
    {
        for (float t = 0; t < seconds; t += 0.05f) {
            if (done())
                return true;
            Step();
        }
        return done();
    }
    CKEMUIDialog* Top()
    {
        const int32_t n = ui.GetStackSize();
        return n ? ui.GetStackDialog(n - 1) : nullptr;
    }
    template <class T>
    T* TopAs() { return dynamic_cast<T*>(Top()); }

    // Input as the device reports it, through the input manager.
    void Input(int32_t device, int32_t action, int32_t code, float x = 0, float y = 0)
    {
        CKEMInputEvent event = {device, action, code, x, y, 0};
        if (input)
            input->OnInput(&event);
    }
    void Key(int32_t code)
    {
        Input(CKEM_INPUT_KEYBOARD, CKEM_INPUT_PRESSED, code);
        Input(CKEM_INPUT_KEYBOARD, CKEM_INPUT_RELEASED, code);
    }
    void Click(CKEMUIControl* control)
    {
        ASSERT_NE(control, nullptr);
        CKEMRect r;
        control->GetScreenRect(r);
        const float x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        Input(CKEM_INPUT_MOUSE, CKEM_INPUT_MOVED, 0, x, y);
        Input(CKEM_INPUT_MOUSE, CKEM_INPUT_PRESSED, 0, x, y);
        Input(CKEM_INPUT_MOUSE, CKEM_INPUT_RELEASED, 0, x, y);
    }

    uint32_t Pixel(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0xDEADBEEF : pixels[(size_t)(y * width + x)];
    }
    void Save(const std::string& name) const
    {
        const std::string dir = std::string(QUILLMERE_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(dir);
        FILE* f = fopen((dir + "/" + name + ".ppm").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fprintf(f, "P6\n%d %d\n255\n", width, height);
        for (uint32_t p : pixels) {
            const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
            fwrite(rgb, 1, 3, f);
        }
        fclose(f);
    }
    // Pixels that differ between two frames inside a rectangle.
    static int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int w, const CKEMRect& r)
    {
        int n = 0;
        for (int y = (int)r.top; y < (int)r.bottom; ++y)
            for (int x = (int)r.left; x < (int)r.right; ++x)
                n += (a[(size_t)(y * w + x)] & 0xFFFFFF) != (b[(size_t)(y * w + x)] & 0xFFFFFF);
        return n;
    }

    int32_t startResult = 0;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

const int32_t kN = 49, kSpace = 57;

} // namespace

TEST(FFrontDoorDisplay, FirstStartShowsLoadingThenTheNewPlayerScreenAndTheMenuWithTheNewName)
{
    Game game;
    ASSERT_GE(game.startResult, 0);
    game.Step();
    ASSERT_NE(game.TopAs<FLoadingDlg>(), nullptr);
    auto* loading = game.TopAs<FLoadingDlg>();

    // After the logos, while the bar is being wiped away.
    ASSERT_TRUE(game.StepUntil([&] { return loading->GetAge() >= 8.4f; }, 20));
    game.Save("loading_screen");
    // The bar's right end is still there, its left part already gone.
    EXPECT_NE(game.Pixel(520, 472) & 0xFFFFFF, game.Pixel(275, 472) & 0xFFFFFF);

    ASSERT_TRUE(game.StepUntil([&] { return game.TopAs<FProfileCreateDlg>() != nullptr; }, 60));
    EXPECT_TRUE(game.IsLoaded());
    EXPECT_NE(dynamic_cast<FMainDlg*>(game.GetUI().GetStackDialog(game.GetUI().GetStackSize() - 2)), nullptr);
    FProfileCreateDlg* create = game.TopAs<FProfileCreateDlg>();
    EXPECT_FALSE(create->FindChild("cancel")->IsVisible());
    game.Step();
    game.Step();
    game.Save("profile_create");

    // Escape cannot leave it.
    game.Key(1);
    ASSERT_TRUE(game.StepUntil([&] { return !game.GetUI().IsMoveQueued() && game.GetUI().GetPendingCount() == 0; }, 3));
    game.StepUntil([] { return false; }, 0.5f);
    EXPECT_NE(dynamic_cast<FProfileCreateDlg*>(game.GetUI().GetStackDialog(game.GetUI().GetStackSize() - 2)), nullptr)
        << "a notification stands over the create screen";
    game.GetUI().CloseTo("");
    ASSERT_TRUE(game.StepUntil([&] { return game.TopAs<FProfileCreateDlg>() == create; }, 3));
    game.StepUntil([] { return false; }, 0.5f);

    for (int32_t key : {kSpace, kSpace}) {
        game.Key(key);
        game.Step();
    }
    // The capital from the on-screen keyboard (Shift is read from the device, which these events bypass).
    for (const char* key : {"sh", "a", "sh"}) {
        game.Click(create->FindChild(key));
        game.Step();
    }
    for (int32_t key : {kN, kN, kSpace, kSpace}) {
        game.Key(key);
        game.Step();
    }
    game.Click(create->FindChild("ok"));
    ASSERT_TRUE(game.StepUntil([&] { return game.TopAs<FMainDlg>() != nullptr; }, 5));
    ASSERT_NE(game.GetProfile(), nullptr);
    EXPECT_STREQ(game.GetProfile()->GetName(), "Ann");
    auto* menu = game.TopAs<FMainDlg>();
    EXPECT_STREQ(static_cast<CKEMUIStatic*>(menu->FindChild("val_profile"))->GetText(), "Ann");
    game.StepUntil([] { return false; }, 1.0f);
    game.Save("main_menu");

    // The quest button pulses: two frames differ around it.
    CKEMRect around;
    menu->FindChild("quest")->GetScreenRect(around);
    around.left -= 12, around.top -= 12, around.right += 12, around.bottom += 12;
    const std::vector<uint32_t> first = game.pixels;
    game.Step(0.15f);
    EXPECT_GT(Game::Differences(first, game.pixels, game.width, around), 50);
}
