/*
 * Implements what the in-process harnesses share. Each frame goes through StepFrame, which handles
 * pending window messages, moves the frozen clock and forces a drawn pass of the main loop.
 * AppDriver gets the game and its redraw flag from its subclass and reads the interface's dialog
 * stack, whose last index is the top. InputSender builds input events for the input manager, or
 * for the listener when there is none. FramePicture keeps a copy of the render target for pixel
 * checks and PPM files.
 */
#include "tests/support/HarnessKit.h"

#include "engine/CKEMGame.h"
#include "engine/CKEMInput.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIControl.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUIMessage.h"
#include "platform/d3d7/TestHooks.h"
#include "platform/win32/TestHooks.h"
#include "platform/win32/Win32.h"
#include "tests/support/ColourNear.h"
#include "tests/support/PpmFile.h"
#include "tests/support/TestWindow.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace harness {

void CopyInto(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::create_directories(to);
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// Window messages are handled first, then the clock moves, then the redraw flag is set, so Frame
// draws whatever the game's own flag held.
void StepFrame(CKEMGame& game, int32_t& redraw, float seconds)
{
    testsupport::Pump();
    Win32Hook_AdvanceClock(seconds);
    redraw = 1;
    game.Frame();
}

void AppDriver::Step(float seconds) { StepFrame(Game(), RedrawFlag(), seconds); }

void AppDriver::Steps(int32_t n, float seconds)
{
    for (int32_t i = 0; i < n; ++i)
        Step(seconds);
}

CKEMUI& AppDriver::Interface() const { return Game().GetUI(); }

CKEMUIDialog* AppDriver::Top() const
{
    const int32_t size = Interface().GetStackSize();
    // An empty stack gives null rather than asking for index -1.
    return size > 0 ? Interface().GetStackDialog(size - 1) : nullptr;
}

std::string AppDriver::TopName() const
{
    CKEMUIDialog* top = Top();
    return top ? top->GetName() : std::string();
}

bool AppDriver::OnStack(const std::string& name) const
{
    for (int32_t i = 0; i < Interface().GetStackSize(); ++i)
        if (name == Interface().GetStackDialog(i)->GetName())
            return true;
    return false;
}

void AppDriver::Press(CKEMUIControl* dialog, const char* child)
{
    ASSERT_NE(dialog, nullptr) << child;
    CKEMUIControl* control = dialog->FindChild(child);
    ASSERT_NE(control, nullptr) << child;
    // The notification goes to the control's parent, as a real press would. ASSERT_NE returns from
    // this void function when the child is missing.
    CKEMUINotifyPressed pressed(control);
    control->GetParent()->Notify(&pressed);
}

void InputSender::Input(int32_t device, int32_t action, int32_t code, float x, float y)
{
    CKEMInputEvent event = {device, action, code, x, y, 0};
    // The manager comes first because it stamps commands. The listener gets the raw event only
    // when there is no manager.
    if (CKEMInput* input = InputManager())
        input->OnInput(&event);
    else if (CKEMInputListener* listener = InputListener())
        listener->OnInput(&event);
}

void InputSender::MoveTo(float x, float y) { Input(CKEM_INPUT_MOUSE, CKEM_INPUT_MOVED, 0, x, y); }

void InputSender::Press(float x, float y, int32_t button) { Input(CKEM_INPUT_MOUSE, CKEM_INPUT_PRESSED, button, x, y); }

void InputSender::Release(float x, float y, int32_t button)
{
    Input(CKEM_INPUT_MOUSE, CKEM_INPUT_RELEASED, button, x, y);
}

void InputSender::Click(CKEMUIControl* control)
{
    if (!control)
        return;
    CKEMRect r;
    control->GetScreenRect(r);
    // Centre of the screen rect: left 100, right 200, top 40 and bottom 60 give (150, 50).
    const float x = (r.left + r.right) * 0.5f, y = (r.top + r.bottom) * 0.5f;
    MoveTo(x, y);
    Press(x, y);
    Release(x, y);
}

void InputSender::Key(int32_t scanCode)
{
    Input(CKEM_INPUT_KEYBOARD, CKEM_INPUT_PRESSED, scanCode, 0, 0);
    Input(CKEM_INPUT_KEYBOARD, CKEM_INPUT_RELEASED, scanCode, 0, 0);
}

CKEMUIControl* FindControl(CKEMUIControl* root, const std::string& path)
{
    CKEMUIControl* at = root;
    size_t start = 0;
    // One name per segment: "panel/ok" finds "panel", then "ok" inside it. "" skips the loop and
    // returns root. A missing name makes at null and ends the walk.
    while (at && start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        at = at->FindChild(path.substr(start, end - start).c_str());
        start = end + 1;
    }
    return at;
}

bool FramePicture::Read()
{
    // Cleared first, so a failed read leaves a 0 by 0 picture rather than the last frame.
    pixels_.clear();
    width_ = height_ = 0;
    return D3D7Hook_ReadRenderTarget(&pixels_, &width_, &height_);
}

uint32_t FramePicture::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0xDEADBEEF;
    // Row-major, top row first: at width 640, (2, 1) is index 642.
    return pixels_[(size_t)y * (size_t)width_ + (size_t)x];
}

bool FramePicture::PixelNear(int x, int y, uint32_t rgb, int tolerance) const
{
    return testsupport::ColourNear(Pixel(x, y), rgb, tolerance);
}

void FramePicture::SavePpm(const std::string& path) const
{
    // WritePpm only opens the file, so its folder is made first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    testsupport::WritePpm(path, pixels_, width_, height_);
}

} // namespace harness
