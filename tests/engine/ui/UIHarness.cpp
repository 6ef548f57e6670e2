/*
 * A test harness built on the game base: the constructor copies the game's data and the test
 * dialogs into the working directory, sets a manual clock, runs the base's start-up and points the
 * dialog loader at the copied folder. It then holds one dialog, loaded by the loader and not shown
 * through the interface manager. As input listener, it turns each keyboard and mouse event into
 * the matching interface message for that dialog. Update passes the base update on and then sends
 * the dialog an update message. Render draws the dialog with a redraw message and reads the frame
 * back.
 */
#include "tests/engine/ui/UIHarness.h"

#include "engine/CKEMInput.h"
#include "engine/CKEMRenderer.h"
#include "engine/ui/CKEMUILoader.h"
#include "platform/win32/TestHooks.h"
#include "tests/engine/CKEMRendererDisplayKit.h"

#include <cstdlib>

UIHarness::UIHarness() : CKEMGame(nullptr)
{
    const std::string source = getenv("QUILLMERE_SOURCE_DIR");
    harness::CopyInto(source + "/data", ".");
    harness::CopyInto(source + "/tests/engine/ui/data", "media/dialogs");
    Win32Hook_SetManualClock(true);
    InitLog();
    // The application base's start-up ends with the interface's default looks.
    startResult = Init();
    // The cache is cleared after Init, so later loads read the files from the copied dialog folder
    // named here.
    CKEMUILoader::ClearCache();
    CKEMUILoader::SetDialogFolder("media\\dialogs\\");
    if (input)
        input->SetListener(this);
    // The window shows itself active; the first frames only settle the clock.
    Step(0.05f);
}

UIHarness::~UIHarness()
{
    // The dialog is released before the listener is removed and Shutdown runs, so it is destroyed
    // while the engine is still up.
    dialog.reset();
    if (input)
        input->SetListener(nullptr);
    Shutdown();
}

CKEMUIControl* UIHarness::Open(const char* file, void* userData)
{
    // The old dialog is destroyed before the new one loads. If loading fails, the harness holds
    // none and returns null.
    dialog.reset();
    CKEMUILoader loader;
    dialog.reset(loader.LoadDialog(file, userData));
    if (dialog)
        dialog->ResetState();
    return dialog.get();
}

CKEMUIControl* UIHarness::Find(const std::string& path) { return harness::FindControl(dialog.get(), path); }

// One message per event, routed to the open dialog, as the interface manager does.
void UIHarness::OnInput(CKEMInputEvent* event)
{
    // Without an open dialog, events are dropped. Other devices and actions produce no message.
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

// Each step is a full frame of the given length on the manual clock: update, render and readback.
void UIHarness::Step(float seconds) { harness::StepFrame(*this, redraw, seconds); }

void UIHarness::Update(float dt)
{
    CKEMGame::Update(dt);
    // The dialog gets its update message after the base update has run.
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
    // The frame is read back even when no dialog is open, so the readback then holds a frame with
    // nothing of the interface drawn.
    frame.Read();
}

