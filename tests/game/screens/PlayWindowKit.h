// The game in a real window under Xvfb, in process: the application object's
// whole start-up (window, render and input plug-ins, sound on SDL's dummy
// output, logos and the preload list) over a scratch copy of the bundled data,
// with the frame clock stepped by hand, each drawn frame read back, and the
// real X pointer moved and clicked with xdotool, which the input plug-in reads
// as a player's mouse. For Display tests.
#pragma once

#include "devices/CKEMRenderDevice.h"
#include "engine/CKEMRenderer.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUILoader.h"
#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FLevel.h"
#include "platform/d3d7/TestHooks.h"
#include "platform/win32/TestHooks.h"
#include "platform/win32/Win32.h"
#include "tests/core/ScratchFolder.h"
#include "tests/support/ProgramRunner.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

struct PlayWindowFolder {
    ScratchFolder folder;
    std::filesystem::path previous = std::filesystem::current_path();
    PlayWindowFolder()
    {
        std::filesystem::copy(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data", folder.Path(),
                              std::filesystem::copy_options::recursive);
        std::filesystem::current_path(folder.Path());
    }
    ~PlayWindowFolder() { std::filesystem::current_path(previous); }
};

class PlayWindow : private PlayWindowFolder, public Brevant {
public:
    PlayWindow() : Brevant(nullptr)
    {
        Win32Hook_SetManualClock(true);
        initResult = Init();
        // The logos, then one preload item a frame.
        for (int32_t i = 0; i < 2000 && !IsLoaded(); ++i)
            Step(0.1f);
        // Until the main menu is built, a plain one lies at the bottom of the stack (the bottom never closes).
        ScratchFolder::Write("media/dialogs/test_main_menu.xml",
                             "<?xml version=\"1.0\"?>\n<class classname=\"CKEMUIDialog\" name=\"MainDlg\" "
                             "width=\"800\" height=\"600\"/>");
        ui.ShowFirstDialog("test_main_menu.xml");
        Steps(2);
    }
    ~PlayWindow() override
    {
        ui.DestroyDialogs();
        DestroyLevel();
        Shutdown();
        CKEMUILoader::ClearCache();
        CKEMUILoader::SetDialogFolder("");
        Win32Hook_SetManualClock(false);
    }

    void Render(float dt, float alpha) override
    {
        Brevant::Render(dt, alpha);
        pixels.clear();
        D3D7Hook_ReadRenderTarget(&pixels, &frameWidth, &frameHeight);
    }

    // One pass of the main loop after seconds of the clock, with the screen switch the loop makes after it.
    void Step(float seconds)
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Win32Hook_AdvanceClock(seconds);
        redraw = 1;
        Frame();
        if (toggleRequested) {
            SetFullScreen(DeviceFullScreen() ? 0 : 1);
            toggleRequested = 0;
        }
    }
    void Steps(int32_t n, float seconds = 1.0f / 30.0f)
    {
        for (int32_t i = 0; i < n; ++i)
            Step(seconds);
    }

    // The X window of the game.
    std::string XWindow()
    {
        if (xWindow.empty())
            xWindow = testsupport::Capture("xdotool search --name '^Quillmere$' | head -1");
        return xWindow;
    }
    // The pointer goes to (x, y) in the window; the frames between let the input plug-in see each step.
    void MoveTo(int x, int y)
    {
        testsupport::Capture("xdotool mousemove --window " + XWindow() + " " + std::to_string(x) + " " + std::to_string(y));
        Settle();
    }
    void Click(int x, int y, int button = 1)
    {
        MoveTo(x, y);
        testsupport::Capture("xdotool mousedown " + std::to_string(button));
        Settle();
        testsupport::Capture("xdotool mouseup " + std::to_string(button));
        Settle();
    }
    void ClickControl(CKEMUIControl* control)
    {
        ASSERT_NE(control, nullptr);
        CKEMRect r;
        control->GetScreenRect(r);
        Click(int((r.left + r.right) / 2), int((r.top + r.bottom) / 2));
    }
    // X events reach the plug-in asynchronously: a few frames with short pauses.
    void Settle()
    {
        for (int32_t i = 0; i < 4; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            Step(1.0f / 30.0f);
        }
    }

    CKEMUIDialog* Top() { return ui.GetStackSize() ? ui.GetStackDialog(ui.GetStackSize() - 1) : nullptr; }
    std::string TopName() { return Top() ? Top()->GetName() : std::string(); }
    CKEMUIDialog* Show(const char* file)
    {
        CKEMUIDialog* dlg = nullptr;
        ui.ShowDialog(file, nullptr, 1, nullptr, &dlg);
        Steps(20);
        return dlg;
    }
    int32_t DeviceFullScreen() const { return g_pRenderDevice ? g_pRenderDevice->fullScreen : 0; }
    HWND GetWindow() const { return window; }

    uint32_t Pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= frameWidth || y >= frameHeight)
            return 0;
        return pixels[size_t(y) * size_t(frameWidth) + size_t(x)];
    }
    // A picture for a person to look at, under the build folder's screenshots/.
    void SaveFrame(const char* name) const
    {
        const std::filesystem::path folder = std::filesystem::path(QUILLMERE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        std::vector<uint8_t> rgb;
        for (uint32_t p : pixels)
            rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        stbi_write_png((folder / (std::string(name) + ".png")).c_str(), frameWidth, frameHeight, 3, rgb.data(),
                       frameWidth * 3);
    }

    int32_t initResult = 0;
    std::vector<uint32_t> pixels;
    int frameWidth = 0, frameHeight = 0;
    std::string xWindow;
};
