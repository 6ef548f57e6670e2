// The application's start-up with its real window, in a scratch working
// directory holding a copy of the bundled data: the screen mode "config.ini"
// asks for, Alt+Enter writing "full_screen" back even when the switch fails,
// and what Init leaves loaded and playing.
#include "tests/support/ScratchFolder.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMSoundManagerBase.h"
#include "game/Brevant.h"
#include "tests/support/TestBrevant.h"
#include "game/FAchievements.h"
#include "game/FMeshCache.h"
#include "game/FQuest.h"
#include "platform/d3d7/TestHooks.h"
#include "tests/platform/audiere/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test copies the bundled data into its own scratch folder, points XDG_DATA_HOME into that
// folder, and builds the app only when Start is called.
struct BrevantDisplay : ::testing::Test {
    ScratchFolder scratch;
    // This member is declared after scratch, so the folder it names inside scratch already exists
    // when it is built.
    audiotest::ScopedEnv dataHome{"XDG_DATA_HOME", (scratch.Path() / "xdg").c_str()};
    std::unique_ptr<TestBrevant> app;

    BrevantDisplay()
    {
        fs::copy(fs::path(QUILLMERE_SOURCE_DIR) / "data", scratch.Path(), fs::copy_options::recursive);
        // Resetting the D3D7 hooks here keeps faults set by an earlier test from reaching this
        // one.
        D3D7Hook_Reset();
    }
    ~BrevantDisplay() override
    {
        // Shutdown runs only if Start got as far as making the app. The app is then destroyed
        // before the hooks are reset.
        if (app)
            app->Shutdown();
        app.reset();
        D3D7Hook_Reset();
    }
    void Start(const std::string& fullScreen)
    {
        std::string config = ScratchFolder::Read("config.ini");
        const size_t at = config.find("full_screen=");
        ASSERT_NE(at, std::string::npos);
        // This replaces everything from the key up to the next '\n'. For example,
        // "full_screen=false\n" with "TRUE" becomes "full_screen=TRUE\n". If no newline follows,
        // npos minus at runs the replacement to the end of the text.
        config.replace(at, config.find('\n', at) - at, "full_screen=" + fullScreen);
        ScratchFolder::Write("config.ini", config);
        app = std::make_unique<TestBrevant>(GetModuleHandleA(nullptr));
        app->Init();
        // A failing ASSERT in this helper returns from Start only, not from the calling test.
        ASSERT_NE(g_pRenderDevice, nullptr);
    }
    static std::string FullScreenKey()
    {
        const std::string config = ScratchFolder::Read("config.ini");
        const size_t at = config.find("full_screen=");
        // It stops at '\r' or '\n', so a CRLF line end is not part of the returned line. It
        // returns "" when the key is absent.
        return at == std::string::npos ? "" : config.substr(at, config.find_first_of("\r\n", at) - at);
    }
};

TEST_F(BrevantDisplay, FullScreenTrueInAnyCaseStartsInFullScreen)
{
    // "TRUE" in capitals still counts as on, in both the settings and the device.
    Start("TRUE");
    EXPECT_EQ(app->GetGameSettings().fullScreen, 1);
    EXPECT_EQ(g_pRenderDevice->fullScreen, 1);
}

TEST_F(BrevantDisplay, FullScreenYesKeepsTheWindow)
{
    // "yes" is not read as on.
    Start("yes");
    EXPECT_EQ(g_pRenderDevice->fullScreen, 0);
    // Reading the settings writes nothing back.
    EXPECT_EQ(FullScreenKey(), "full_screen=yes");
}

TEST_F(BrevantDisplay, AltEnterWritesFullScreenEvenWhenTheSwitchFails)
{
    Start("false");
    // Start-up has already made its primary surface, so only the switch's attempt fails.
    D3D7Hook_FailCall("CreateSurface.Primary", E_FAIL);
    // Bit 29 of lParam is the context code that Windows sets while Alt is held, so this message is
    // Alt+Enter.
    app->WndProc(app->GetWindow(), WM_SYSKEYDOWN, VK_RETURN, LPARAM(1) << 29);
    EXPECT_EQ(FullScreenKey(), "full_screen=true");
    // The failed switch closes the window, as Alt+Enter does.
    MSG msg;
    bool closing = false;
    // This drains the thread's queue and notes whether a WM_CLOSE was posted.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        closing |= msg.message == WM_CLOSE;
    EXPECT_TRUE(closing);
}

TEST_F(BrevantDisplay, AltEnterThatSucceedsWritesTheNewMode)
{
    Start("false");
    app->WndProc(app->GetWindow(), WM_SYSKEYDOWN, VK_RETURN, LPARAM(1) << 29);
    EXPECT_EQ(g_pRenderDevice->fullScreen, 1);
    EXPECT_EQ(FullScreenKey(), "full_screen=true");
    // A second Alt+Enter switches back, and the file follows each switch.
    app->WndProc(app->GetWindow(), WM_SYSKEYDOWN, VK_RETURN, LPARAM(1) << 29);
    EXPECT_EQ(g_pRenderDevice->fullScreen, 0);
    EXPECT_EQ(FullScreenKey(), "full_screen=false");
}

TEST_F(BrevantDisplay, InitLoadsTheLogosPlaysTheIntroAndQueuesThePreloadList)
{
    Start("false");
    EXPECT_GE(app->GetLogoTexture(1), 0);
    EXPECT_GE(app->GetLogoTexture(2), 0);
    ASSERT_NE(app->GetSoundManager(), nullptr);
    EXPECT_EQ(app->GetSoundManager()->IsMusicPlaying(), 1);
    EXPECT_FLOAT_EQ(app->GetSoundManager()->GetMusicVolume(), app->GetGameSettings().defMusic);
    EXPECT_FLOAT_EQ(app->GetShared().savedMusicVolume, app->GetGameSettings().defMusic);
    // The data step and every item of the bundled list, none loaded yet.
    EXPECT_GT(app->GetLoader().GetCount(), 1);
    EXPECT_FLOAT_EQ(app->GetLoadingProgress(), 0.0f);
    EXPECT_FALSE(app->IsLogosCompleted());
    const float tint[] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(app->GetShared().backgroundTint[i], tint[i]);
}

TEST_F(BrevantDisplay, BundledPreloadListLoadsWholeAfterTheLogos)
{
    Start("false");
    // Marking the logos done lets Update start loading at once.
    app->SetLogosCompleted(1);
    int frames = 0;
    // The 1000-frame cap stops a stalled loader from hanging the test. Each 0.02 s Update loads
    // one step, so the frame count must equal the loader's count.
    while (!app->IsLoaded() && frames < 1000) {
        app->Update(0.02f);
        ++frames;
    }
    EXPECT_TRUE(app->IsLoaded());
    EXPECT_EQ(frames, app->GetLoader().GetCount());
    ASSERT_NE(app->GetQuest(), nullptr);
    EXPECT_NE(app->GetQuest()->FindLevel(1, 1), nullptr);
    // An effect of the list was decoded into its cache beside its source.
    EXPECT_TRUE(fs::exists("media/sounds/combo0.WAV"));
}

} // namespace
