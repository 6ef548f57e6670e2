#include "tests/engine/ui/UIHarness.h"

#include "support/ColourNear.h"

#include "engine/CKEMInput.h"
#include "engine/CKEMRenderer.h"
#include "engine/ui/CKEMUILoader.h"
#include "platform/d3d7/TestHooks.h"
#include "tests/engine/CKEMRendererDisplayKit.h"
#include "platform/win32/TestHooks.h"
#include "platform/win32/Win32.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

void CopyInto(const std::string& from, const std::string& to)
{
    std::filesystem::create_directories(to);
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

} // namespace

UIHarness::UIHarness() : CKEMGame(nullptr)
{
    const std::string source = getenv("QUILLMERE_SOURCE_DIR");
    CopyInto(source + "/data", ".");
    CopyInto(source + "/tests/engine/ui/data", "media/dialogs");
    Win32Hook_SetManualClock(true);
    InitLog();
    // The application base's start-up ends with the interface's default looks.
    startResult = Init();
    CKEMUILoader::ClearCache();
    CKEMUILoader::SetDialogFolder("media\\dialogs\\");
    if (input)
        input->SetListener(this);
    // The window shows itself active; the first frames only settle the clock.
    Step(0.05f);
}

UIHarness::~UIHarness()
{
    dialog.reset();
    if (input)
        input->SetListener(nullptr);
    Shutdown();
    CKEMUILoader::ClearCache();
    CKEMUILoader::SetDialogFolder("");
    Win32Hook_SetManualClock(false);
}

CKEMUIControl* UIHarness::Open(const char* file, void* userData)
{
    dialog.reset();
    CKEMUILoader loader;
    dialog.reset(loader.LoadDialog(file, userData));
    if (dialog)
        dialog->ResetState();
    return dialog.get();
}

CKEMUIControl* UIHarness::Find(const std::string& path)
{
    CKEMUIControl* at = dialog.get();
    size_t start = 0;
    while (at && start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        at = at->FindChild(path.substr(start, end - start).c_str());
        start = end + 1;
    }
    return at;
}

void UIHarness::Input(int32_t device, int32_t action, int32_t code, float x, float y)
{
    CKEMInputEvent event = {device, action, code, x, y, 0};
    if (input)
        input->OnInput(&event);
    else
        OnInput(&event);
}

void UIHarness::MoveTo(float x, float y) { Input(CKEM_INPUT_MOUSE, CKEM_INPUT_MOVED, 0, x, y); }
void UIHarness::Press(float x, float y, int32_t button) { Input(CKEM_INPUT_MOUSE, CKEM_INPUT_PRESSED, button, x, y); }
void UIHarness::Release(float x, float y, int32_t button) { Input(CKEM_INPUT_MOUSE, CKEM_INPUT_RELEASED, button, x, y); }

void UIHarness::Click(CKEMUIControl* control)
{
    if (!control)
        return;
    CKEMRect r;
    control->GetScreenRect(r);
    const float x = (r.left + r.right) * 0.5f, y = (r.top + r.bottom) * 0.5f;
    MoveTo(x, y);
    Press(x, y);
    Release(x, y);
}

void UIHarness::Key(int32_t scanCode)
{
    Input(CKEM_INPUT_KEYBOARD, CKEM_INPUT_PRESSED, scanCode, 0, 0);
    Input(CKEM_INPUT_KEYBOARD, CKEM_INPUT_RELEASED, scanCode, 0, 0);
}

// One message per event, routed to the open dialog, as the interface manager does.
void UIHarness::OnInput(CKEMInputEvent* event)
{
    if (!dialog || !event)
        return;
    if (event->device == CKEM_INPUT_KEYBOARD) {
        if (event->action == CKEM_INPUT_PRESSED) {
            CKEMUIKeyboardKeyDown down(event->code, event->command);
            dialog->HandleMessage(&down);
        } else if (event->action == CKEM_INPUT_RELEASED) {
            CKEMUIKeyboardKeyUp up(event->code, event->command);
            dialog->HandleMessage(&up);
        }
    } else if (event->device == CKEM_INPUT_MOUSE) {
        if (event->action == CKEM_INPUT_PRESSED) {
            CKEMUIMouseKeyDown down(event->x, event->y, event->code, event->command);
            dialog->HandleMessage(&down);
        } else if (event->action == CKEM_INPUT_RELEASED) {
            CKEMUIMouseKeyUp up(event->x, event->y, event->code, event->command);
            dialog->HandleMessage(&up);
        } else if (event->action == CKEM_INPUT_MOVED) {
            CKEMUIMouseMove move(event->x, event->y);
            dialog->HandleMessage(&move);
        }
    }
}

void UIHarness::Step(float seconds)
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    Win32Hook_AdvanceClock(seconds);
    redraw = 1;
    Frame();
}

void UIHarness::Update(float dt)
{
    CKEMGame::Update(dt);
    if (dialog) {
        CKEMUIUpdate update(dt);
        dialog->HandleMessage(&update);
    }
}

void UIHarness::SetDrawingStates()
{
    // The renderer tests' 2D states, with the alpha and depth tests off as the interface draws.
    rendertest::SetDrawingStates();
    g_pRenderDevice->SetRenderState(CKEM_RS_ALPHA_TEST_ENABLE, CKEM_RSV_FALSE);
    g_pRenderDevice->SetRenderState(CKEM_RS_DEPTH_ENABLE, CKEM_RSV_FALSE);
}

void UIHarness::Render(float dt, float)
{
    if (!g_pRenderDevice)
        return;
    if (dialog) {
        SetDrawingStates();
        CKEMUIRedrawMsg redraw(dt);
        dialog->HandleMessage(&redraw);
    }
    pixels.clear();
    D3D7Hook_ReadRenderTarget(&pixels, &width_, &height_);
}

uint32_t UIHarness::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0xDEADBEEF;
    return pixels[(size_t)y * (size_t)width_ + (size_t)x];
}

bool UIHarness::PixelNear(int x, int y, uint32_t rgb, int tolerance) const
{
    return testsupport::ColourNear(Pixel(x, y), rgb, tolerance);
}

void UIHarness::SaveFrame(const std::string& path) const
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    fprintf(f, "P6\n%d %d\n255\n", width_, height_);
    for (uint32_t p : pixels) {
        const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
        fwrite(rgb, 1, 3, f);
    }
    fclose(f);
}
