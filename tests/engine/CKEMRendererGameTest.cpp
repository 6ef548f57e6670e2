// The renderer and the resource manager inside the application base: the
// device calls of a drawn frame, the lost-device road, the screen-mode switch
// and shutdown, on a recording device. The real program with the real plug-in
// is tested in tests/game/RenderPlugInDisplayTest.cpp.
#include "engine/CKEMGame.h"

#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "platform/win32/TestHooks.h"
#include "tests/support/ScratchFolder.h"
#include "tests/engine/CKEMRendererTestDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A game whose Update, Render and SetFullScreen append their own names to the recording device's
// call list before doing their work. Each test can then see where the game's steps fall among the
// device calls. The using lines open protected members of CKEMGame to the tests.
class DeviceGame : public CKEMGame {
public:
    DeviceGame() : CKEMGame(nullptr) {}
    HICON GetIcon() override { return nullptr; }
    void Update(float dt) override
    {
        Trace("Update");
        CKEMGame::Update(dt);
    }
    void Render(float, float) override { Trace("Render"); }
    int32_t SetFullScreen(int32_t full) override
    {
        Trace("SetFullScreen " + std::to_string(full));
        return CKEMGame::SetFullScreen(full);
    }
    // Traces are dropped while no device is installed. The cast holds because the fixture installs
    // a RecordingDevice and no other device.
    void Trace(const std::string& what)
    {
        if (g_pRenderDevice)
            static_cast<RecordingDevice*>(g_pRenderDevice)->calls.push_back(what);
    }

    using CKEMGame::DeviceFullScreen;
    using CKEMGame::InitResourceManager;
    using CKEMGame::quit;
    using CKEMGame::redraw;
    using CKEMGame::renderer;
    using CKEMGame::resourceManager;
};

class GameDevice : public testing::Test {
protected:
    // The test resources are copied into the current folder before anything loads, so the
    // environment variable must name the source tree. The log is started before the renderer,
    // device and resource manager are set up, so later steps can write gamelog.log. The device is
    // put straight into g_pRenderDevice without loading a plug-in, and the resource manager is set
    // up last, once there is a device.
    GameDevice()
    {
        std::filesystem::copy(std::string(getenv("QUILLMERE_SOURCE_DIR")) + "/tests/data/resources", ".",
                              std::filesystem::copy_options::recursive);
        Win32Hook_SetManualClock(true);
        game.InitLog();
        game.renderer = new CKEMRenderer();
        device = new RecordingDevice;
        g_pRenderDevice = device;
        game.InitResourceManager();
    }

    // One frame that draws whatever time has gathered.
    void DrawnFrame()
    {
        // Setting redraw makes Frame go through a full draw. The traced calls start with Update
        // and end with EndFrame or with the lost-device rebuild.
        game.redraw = 1;
        game.Frame();
    }
    static std::string LogText() { return ScratchFolder::Read("gamelog.log"); }

    // Declared before game, so the scratch folder exists before the game and the fixture body, and
    // it is torn down only after the game.
    ScratchFolder folder;
    DeviceGame game;
    RecordingDevice* device = nullptr;
};

using Calls = std::vector<std::string>;

// The white clear colour FFFFFFFF is set before ClearTarget, and the game's Render falls between
// the clear and EndFrame.
TEST_F(GameDevice, ADrawnFrameBeginsClearsRendersAndEnds)
{
    device->calls.clear();
    DrawnFrame();
    EXPECT_EQ(device->calls, (Calls{"Update", "BeginFrame", "SetClearColor FFFFFFFF", "ClearTarget", "Render", "EndFrame"}));
}

// The device reports full screen and its first BeginFrame returns CKEM_3DDEVICE_LOST. The game
// rebuilds in the device's own mode (SetFullScreen 1) and invalidates and restores the loaded sky
// texture by its path. It calls neither Render nor EndFrame that frame.
TEST_F(GameDevice, ALostDeviceIsRebuiltAndTheFrameDrawsNothing)
{
    int32_t sky = -1;
    ASSERT_EQ(game.resourceManager->LoadTexture("sky", &sky), 0);
    device->fullScreen = 1;
    device->beginResults = {CKEM_3DDEVICE_LOST};
    device->calls.clear();
    device->textureEvents.clear();

    DrawnFrame();
    EXPECT_EQ(device->calls, (Calls{"Update", "BeginFrame", "SetFullScreen 1", "InvalidateDeviceObjects",
                                    "Init 800x600 1", "RestoreDeviceObjects"}));
    EXPECT_EQ(device->textureEvents,
              (Calls{"invalidate media\\images\\sky.jpg", "restore media\\images\\sky.jpg"}));
    // The texture's id still resolves after the rebuild.
    EXPECT_NE(game.resourceManager->GetTexture(sky), nullptr);
    EXPECT_EQ(game.quit, 0);
    const std::string text = LogText();
    EXPECT_NE(text.find("[WARNING]  Device lost!"), std::string::npos) << text;
    EXPECT_NE(text.find("[WARNING]  Device restored!"), std::string::npos) << text;

    // The next frame draws again.
    device->calls.clear();
    // beginResults held one entry, so this frame begins normally and reaches EndFrame.
    DrawnFrame();
    EXPECT_EQ(device->calls.back(), "EndFrame");
}

// Both frames lose the device and the first rebuild's Init fails, yet the game keeps running and
// the log holds both the failure and the restored line. On the retry the device's mode is still 0,
// so calls[2], after Update and BeginFrame, is SetFullScreen 0. That frame ends at
// RestoreDeviceObjects without drawing.
TEST_F(GameDevice, AFailedRebuildIsOnlyLoggedAndTriedAgainNextFrame)
{
    device->beginResults = {CKEM_3DDEVICE_LOST, CKEM_3DDEVICE_LOST};
    device->initResult = CKEM_FAILED_SET_FULLSCREEN_MODE;
    DrawnFrame();
    EXPECT_EQ(game.quit, 0);
    std::string text = LogText();
    EXPECT_NE(text.find("Failed set screen mode!"), std::string::npos) << text;
    EXPECT_NE(text.find("Device restored!"), std::string::npos) << text;

    device->initResult = 0;
    device->calls.clear();
    DrawnFrame();
    EXPECT_EQ(device->calls[2], "SetFullScreen 0");
    EXPECT_EQ(device->calls.back(), "RestoreDeviceObjects");
}

// Any BeginFrame result other than a lost device sets quit to 1, stops the frame right after
// BeginFrame and logs the code by name.
TEST_F(GameDevice, AnyOtherFrameFailureEndsTheLoop)
{
    device->beginResults = {CKEM_FAILED_BEGIN_FRAME};
    device->calls.clear();
    DrawnFrame();
    EXPECT_EQ(device->calls, (Calls{"Update", "BeginFrame"}));
    EXPECT_EQ(game.quit, 1);
    const std::string text = LogText();
    EXPECT_NE(text.find("[ERROR]    Failed start frame. Error desc: CKEM_FAILED_BEGIN_FRAME"), std::string::npos)
        << text;
}

// SetFullScreen returns the mode the device ended in, and DeviceFullScreen reads that mode back
// from the device.
TEST_F(GameDevice, TheScreenModeFollowsTheDevice)
{
    device->calls.clear();
    EXPECT_EQ(game.SetFullScreen(1), 1);
    EXPECT_EQ(device->calls, (Calls{"SetFullScreen 1", "InvalidateDeviceObjects", "Init 800x600 1", "RestoreDeviceObjects"}));
    EXPECT_EQ(game.DeviceFullScreen(), 1);

    // Alt+Enter asks for the opposite of the device's mode.
    device->calls.clear();
    // Bit 29 of lParam is the Win32 context code for Alt held down. With the device full screen,
    // the toggle asks for mode 0.
    game.WndProc(nullptr, WM_SYSKEYDOWN, VK_RETURN, (LPARAM)1 << 29);
    EXPECT_EQ(device->calls[0], "SetFullScreen 0");
    EXPECT_EQ(game.DeviceFullScreen(), 0);
    EXPECT_NE(LogText().find("Textures restored!"), std::string::npos);
}

// A failed device restore and a texture that fails to restore both make SetFullScreen return 0,
// each with its own log line. The device results are reset between the two cases.
TEST_F(GameDevice, AFailedSwitchReportsZeroWithItsReason)
{
    int32_t sky = -1;
    ASSERT_EQ(game.resourceManager->LoadTexture("sky", &sky), 0);

    device->restoreResult = CKEM_FAILED_RESTORE_DEVICE;
    EXPECT_EQ(game.SetFullScreen(1), 0);
    EXPECT_NE(LogText().find("[ERROR]    Failed set screen mode!"), std::string::npos);
    device->restoreResult = 0;

    device->failingFiles = {"sky.jpg"};
    EXPECT_EQ(game.SetFullScreen(1), 0);
    EXPECT_NE(LogText().find("[ERROR]    Failed restore device objects!"), std::string::npos);
}

TEST_F(GameDevice, TheResourceManagerSearchesTheGameFolders)
{
    std::filesystem::create_directories("media/fonts");
    ScratchFolder::Write("media/fonts/title.fnt", "x");
    std::string path;
    // Folder 0 is searched for images and folder 1 for fonts, both under media and joined with
    // backslashes. The test creates the fonts folder and its file itself.
    EXPECT_EQ(game.resourceManager->FindInFolders(0, "quad.png", path), 1);
    EXPECT_EQ(path, "media\\images\\quad.png");
    EXPECT_EQ(game.resourceManager->FindInFolders(1, "title.fnt", path), 1);
    EXPECT_EQ(path, "media\\fonts\\title.fnt");
    EXPECT_NE(LogText().find("[GAME] Init Resource Manager: OK"), std::string::npos);
}

// Textures are deleted before the device that made them. After Shutdown every global and both game
// pointers are null, and the second call runs with them all null.
TEST_F(GameDevice, ShutdownDeletesTexturesBeforeTheDevice)
{
    int32_t sky = -1;
    ASSERT_EQ(game.resourceManager->LoadTexture("sky", &sky), 0);
    RecordingDeletions().clear();
    game.Shutdown();
    EXPECT_EQ(RecordingDeletions(), (Calls{"texture", "device"}));
    EXPECT_EQ(g_pResourceManager, nullptr);
    EXPECT_EQ(g_pRenderDevice, nullptr);
    EXPECT_EQ(g_pRenderer, nullptr);
    EXPECT_EQ(game.resourceManager, nullptr);
    EXPECT_EQ(game.renderer, nullptr);
    game.Shutdown();  // twice is harmless
}

} // namespace
