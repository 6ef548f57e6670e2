// What the in-process harnesses share (the interface's UIHarness, the game's
// GameHarness and the screen kits): copying the bundled data, one frame of the
// main loop on the frozen clock, the dialog on top and a button's press,
// input events passed through the input manager as the input device would,
// controls found by path, and the frame read back.
#pragma once

#include "devices/CKEMInputDevice.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CKEMGame;
class CKEMInput;
class CKEMUI;
class CKEMUIControl;
class CKEMUIDialog;

namespace harness {

// Copies a folder's contents into another, made as needed; existing files are replaced.
void CopyInto(const std::filesystem::path& from, const std::filesystem::path& to);

// Handles the waiting window messages, moves the frozen clock by seconds and runs one pass of
// the main loop; redraw (the application's flag) is set, so the pass draws.
void StepFrame(CKEMGame& game, int32_t& redraw, float seconds);

// An application driven frame by frame: the real main loop, the interface's stack, its buttons.
class AppDriver {
public:
    virtual ~AppDriver() = default;

    // One frame of the application's main loop after the frozen clock moved by seconds
    // (the kit's frame length when not given).
    virtual void Step(float seconds);
    void Step() { Step(frameSeconds); }
    void Steps(int32_t n, float seconds);
    void Steps(int32_t n) { Steps(n, frameSeconds); }

    // The dialog on top of the interface's stack (after the queued moves ran), or null.
    CKEMUIDialog* Top() const;
    // Its name, or "" when the stack is empty.
    std::string TopName() const;
    bool OnStack(const std::string& name) const;
    // What a button tells its parent when it is pressed and released over it; a failure when
    // the dialog has no such child.
    void Press(CKEMUIControl* dialog, const char* child);

protected:
    float frameSeconds = 0.05f;
    // The application and its redraw flag (the frame always draws).
    virtual CKEMGame& Game() const = 0;
    virtual int32_t& RedrawFlag() = 0;
    CKEMUI& Interface() const;
};

// Input as the input device reports it, passed through the application's input manager (which
// stamps commands), or straight to the listener when there is no input manager.
class InputSender {
public:
    virtual ~InputSender() = default;
    void Input(int32_t device, int32_t action, int32_t code, float x, float y);
    void MoveTo(float x, float y);
    void Press(float x, float y, int32_t button = 0);
    void Release(float x, float y, int32_t button = 0);
    // A move to the control's centre, then a press and a release there.
    void Click(CKEMUIControl* control);
    // A key's press and release.
    void Key(int32_t scanCode);

protected:
    virtual CKEMInput* InputManager() = 0;
    virtual CKEMInputListener* InputListener() = 0;
};

// A control by its names from root down, "panel/ok"; root itself for "".
CKEMUIControl* FindControl(CKEMUIControl* root, const std::string& path);

// The render target's picture: 0xAARRGGBB, top row first.
class FramePicture {
public:
    // Reads the render target back; false when there is none.
    bool Read();
    // 0xDEADBEEF outside the picture.
    uint32_t Pixel(int x, int y) const;
    // Each colour channel within tolerance of rgb (0xRRGGBB).
    bool PixelNear(int x, int y, uint32_t rgb, int tolerance) const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    // Writes the picture as a PPM file (for a person to look at).
    void SavePpm(const std::string& path) const;

private:
    std::vector<uint32_t> pixels_;
    int width_ = 0, height_ = 0;
};

} // namespace harness
