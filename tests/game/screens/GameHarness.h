// The in-process game harness for screen tests: the game's own application
// object (Brevant) with a real window, the real render and input plug-ins
// and a copy of data/ in a scratch working directory, its save folder in
// that scratch folder too. The clock is frozen: each Step is one frame of the
// main loop after the clock moved by its seconds. Input goes through the
// input manager into the interface manager as the input device would send
// it; frames are read back. For Display tests under Xvfb.
//
//   GameHarness game({{{"profile0", bytes}}, {"profile0"}, 0});  // save files, optional
//   game.SkipStartup();                              // logos over, preload list loaded
//   ASSERT_TRUE(game.Open("main_menu.xml"));         // the one open dialog, settled
//   game.Click(game.Find("play"));                   // press and release at its centre
//   game.Settle();                                   // steps until no dialog moves
//   EXPECT_EQ(game.Top()->GetName(), ...);          // the dialog on top
//   EXPECT_TRUE(game.PixelNear(x, y, 0xFF0000, 8));  // the last frame drawn
//   game.SaveFrame("menu");                          // build/screenshots/menu.ppm
//
// Everything of Brevant stays reachable (GetProfile, StartLevel, ...).
#pragma once

#include "tests/support/TestBrevant.h"
#include "tests/support/HarnessKit.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class CKEMUIControl;
class CKEMUIDialog;

// Files of the save folder the application finds at its start.
struct GameSave {
    std::map<std::string, std::string> files; // name to bytes ("profile0")
    std::vector<std::string> profiles;        // the profile list names these files, in order
    int32_t current = -1;                     // and this one as the current profile
};

// Made before the application: the scratch folder it runs in and the save files it reads at construction.
struct GameHarnessFolder {
    explicit GameHarnessFolder(const GameSave& save);
    ~GameHarnessFolder();
    ScratchFolder folder;
};

class GameHarness : private GameHarnessFolder, public TestBrevant, public harness::InputSender, public harness::AppDriver {
public:
    // Copies data/ into a scratch folder, writes the save files into the save folder, freezes
    // the clock, and runs the application's start-up ("config.ini" included).
    explicit GameHarness(const GameSave& save = {});
    ~GameHarness() override;

    // The working directory and the save folder (where "profiles" lives).
    const std::filesystem::path& Work() const { return folder.Path(); }
    std::filesystem::path SaveFolder() const;

    // Ends the logos, steps until the preload list is loaded, then settles. False when loading never ended.
    bool SkipStartup(int maxFrames = 2000);
    // One frame: the clock moves by seconds (0.02 when not given), then one pass of the main
    // loop; the frame is read back. Steps(n) (harness::AppDriver).
    void Step(float seconds) override;
    using harness::AppDriver::Step;
    // Steps until no dialog is pending or moving (input is dropped during moves). False when that never came.
    bool Settle(int maxFrames = 1000);

    // Closes every dialog, opens the file's (a name in media/dialogs/) and settles; null when it did not load.
    CKEMUIDialog* Open(const char* file);
    // The dialog on top: Top, TopName, OnStack; a button's notification: Press (harness::AppDriver).
    using harness::AppDriver::Press;
    using harness::AppDriver::Top;
    // A control of the top dialog by its names, "panel/ok"; the dialog itself for "".
    CKEMUIControl* Find(const std::string& path) const;

    // Input through the input manager into the interface: Input, MoveTo, Press, Release,
    // Click(control), Key(scan code) (harness::InputSender).
    using harness::InputSender::Press;

    // The frame of the last Step.
    const harness::FramePicture& Picture() const { return frame; }
    uint32_t Pixel(int x, int y) const { return frame.Pixel(x, y); }
    bool PixelNear(int x, int y, uint32_t rgb, int tolerance) const { return frame.PixelNear(x, y, rgb, tolerance); }
    // Writes the last frame as build/screenshots/<name>.ppm, for a person to look at.
    void SaveFrame(const std::string& name) const;

private:
    CKEMGame& Game() const override { return const_cast<GameHarness&>(*this); }
    int32_t& RedrawFlag() override { return redraw; }
    CKEMInput* InputManager() override { return input; }
    CKEMInputListener* InputListener() override { return &ui; }

    harness::FramePicture frame;
};
