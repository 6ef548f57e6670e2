// The in-process interface harness: an application on CKEMGame with a real
// window, the real render and input plug-ins and the game's bundled media,
// in a scratch working directory. It opens a dialog file by name, finds
// controls by name, sends input events through CKEMInput as the input device
// would, steps a frozen clock one frame at a time, and reads back the frame
// it drew. For Display tests under Xvfb; screen issues grow it.
//
//   UIHarness ui;                          // starts the application
//   ASSERT_TRUE(ui.Open("panel.xml"));     // media/dialogs/ or tests/engine/ui/data/
//   ui.Click(ui.Find("panel/ok"));         // a press and release at its centre
//   ui.Step(0.05f);                        // one frame: update, draw, read back
//   EXPECT_TRUE(ui.PixelNear(x, y, 0xFF0000, 8));
#pragma once

#include "devices/CKEMInputDevice.h"
#include "engine/CKEMGame.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIControl.h"
#include "tests/support/HarnessKit.h"
#include "tests/support/ScratchFolder.h"

#include <memory>
#include <string>
#include <vector>

// The scratch folder is a base before the application, so it outlives the application's shutdown.
struct UIHarnessFolder {
    ScratchFolder folder;
};

class UIHarness : private UIHarnessFolder, public CKEMGame, private CKEMInputListener, public harness::InputSender {
public:
    // Copies data/ and the dialog fixtures into a scratch folder, freezes the clock and runs
    // the application's start-up with the interface's default looks ("ui_default.xml" included).
    UIHarness();
    ~UIHarness() override;

    HICON GetIcon() override { return nullptr; }
    void Update(float dt) override;
    void Render(float dt, float alpha) override;

    // The result of the start-up (LoadDefaults' answer, as the application base gives it).
    int32_t StartResult() const { return startResult; }
    CKEMUI& Interface() { return ui; }

    // Loads the dialog file (a name in the dialog folder) as the one open dialog; null when it does not load.
    CKEMUIControl* Open(const char* file, void* userData = nullptr);
    CKEMUIControl* Dialog() { return dialog.get(); }
    // A control by its names from the dialog down, "panel/ok"; the dialog itself for "".
    CKEMUIControl* Find(const std::string& path);

    // Input through the input manager: Input, MoveTo, Press, Release, Click(control), Key (harness::InputSender).

    // Advances the frozen clock by seconds and runs one pass of the main loop (a drawn frame).
    void Step(float seconds);

    // The frame of the last Step, top row first, 0xAARRGGBB.
    uint32_t Pixel(int x, int y) const { return frame.Pixel(x, y); }
    // Each colour channel within tolerance of rgb (0xRRGGBB).
    bool PixelNear(int x, int y, uint32_t rgb, int tolerance) const { return frame.PixelNear(x, y, rgb, tolerance); }
    int FrameWidth() const { return frame.Width(); }
    int FrameHeight() const { return frame.Height(); }
    // Writes the last frame as a PPM picture (for a person to look at).
    void SaveFrame(const std::string& path) const { frame.SavePpm(path); }

private:
    CKEMInput* InputManager() override { return input; }
    CKEMInputListener* InputListener() override { return this; }
    void OnInput(CKEMInputEvent* event) override;
    void SetDrawingStates();

    std::unique_ptr<CKEMUIControl> dialog;
    int32_t startResult = 0;
    harness::FramePicture frame;
};
