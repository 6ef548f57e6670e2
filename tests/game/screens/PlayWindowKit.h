// The game harness with the real X pointer: the board reads the mouse from the
// input plug-in itself, not from the interface's messages, so a level is
// played with xdotool moving and clicking the pointer in the game's window,
// as a player's mouse would; the plug-in reads it as X events. Adds the
// screen switch the main loop makes after a frame, and pictures as PNG.
// For Display tests.
#pragma once

#include "devices/CKEMRenderDevice.h"
#include "engine/CKEMRenderer.h"
#include "engine/ui/CKEMUIDialog.h"
#include "tests/game/screens/GameHarness.h"
#include "tests/support/ProgramRunner.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

class PlayWindow : public GameHarness {
public:
    // Started, with a player, at the main menu.
    PlayWindow()
    {
        frameSeconds = 1.0f / 30.0f;
        loadedOk = SkipStartup();
        CreateProfile("Player");
        mainMenu = Open("main_dialog.xml");
    }

    // One frame, then the screen switch the main loop makes after it.
    void Step(float seconds) override
    {
        GameHarness::Step(seconds);
        if (toggleRequested) {
            SetFullScreen(DeviceFullScreen() ? 0 : 1);
            toggleRequested = 0;
        }
    }
    using GameHarness::Step;

    std::string XWindow()
    {
        if (xWindow.empty())
            xWindow = testsupport::Capture("xdotool search --name '^Quillmere$' | head -1");
        return xWindow;
    }
    void MovePointer(int x, int y)
    {
        testsupport::Capture("xdotool mousemove --window " + XWindow() + " " + std::to_string(x) + " " + std::to_string(y));
        Wait(x, y, false);
    }
    void ClickPointer(int x, int y)
    {
        MovePointer(x, y);
        testsupport::Capture("xdotool mousedown 1");
        Wait(x, y, true);
        testsupport::Capture("xdotool mouseup 1");
        Wait(x, y, false);
    }
    void ClickControl(CKEMUIControl* control)
    {
        ASSERT_NE(control, nullptr);
        CKEMRect r;
        control->GetScreenRect(r);
        ClickPointer(int((r.left + r.right) / 2), int((r.top + r.bottom) / 2));
    }
    // X events reach the window on the X server's time: until SDL has seen the pointer at (x, y)
    // of the window with the left button down or up (at most a minute, however busy the machine),
    // then a few frames for the plug-in to read it.
    void Wait(int x, int y, bool down)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            SDL_PumpEvents();
            int px = -1, py = -1;
            const bool held = (SDL_GetMouseState(&px, &py) & SDL_BUTTON_LMASK) != 0;
            if ((px == x && py == y && held == down) || std::chrono::steady_clock::now() > end)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (int32_t i = 0; i < 4; ++i)
            Step();
    }

    CKEMUIDialog* Show(const char* file)
    {
        CKEMUIDialog* dlg = nullptr;
        ui.ShowDialog(file, nullptr, 1, nullptr, &dlg);
        Settle();
        return dlg;
    }
    int32_t DeviceFullScreen() const { return g_pRenderDevice ? g_pRenderDevice->fullScreen : 0; }
    HWND GetWindow() const { return window; }
    int FrameWidth() const { return Picture().Width(); }

    // A picture for a person to look at: build/screenshots/<name>.png.
    void SavePng(const char* name) const
    {
        const std::filesystem::path folder = std::filesystem::path(QUILLMERE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        std::vector<uint8_t> rgb;
        for (uint32_t p : Picture().Pixels())
            rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        stbi_write_png((folder / (std::string(name) + ".png")).c_str(), Picture().Width(), Picture().Height(), 3,
                       rgb.data(), Picture().Width() * 3);
    }

    bool loadedOk = false;
    CKEMUIDialog* mainMenu = nullptr;
    std::string xWindow;
};
