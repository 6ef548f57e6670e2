// What the front-door screen tests share: the game's application object over a
// scratch copy of the bundled data (its save folder in the scratch folder too),
// no window, run frame by frame through the real main loop (TestBrevantDriver).
// Screens are opened from their real dialog files, their buttons "pressed" by
// the notification a button sends, and keys and mouse moves fed through the
// manager.
#pragma once

#include "devices/CKEMInputDevice.h"
#include "engine/CKEMInput.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUILoader.h"
#include "engine/ui/CKEMUIMessage.h"
#include "game/Brevant.h"
#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestBrevant.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fronttest {

class FrontScreens : public ::testing::Test, public TestBrevantDriver {
protected:
    FrontScreens()
    {
        std::filesystem::copy(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data", ".",
                              std::filesystem::copy_options::recursive);
        setenv("XDG_DATA_HOME", (scratch.Path() / "xdg").c_str(), 1);
        CKEMUILoader::ClearCache();
        CKEMUILoader::SetDialogFolder("media\\dialogs\\");
        g_pInputDevice = &mouse;
        MakeApp();
    }
    ~FrontScreens() override { app.reset(); }

    // A new application: it reads the profiles the last one saved.
    void MakeApp()
    {
        app.reset();
        app = std::make_unique<TestBrevant>(nullptr);
        app->LoadStrings();
        app->ReadyForFrames();
    }
    CKEMUI& UI() { return app->GetUI(); }

    // Opens the file (no owner, no transition) and runs a frame so that it is on the stack.
    CKEMUIDialog* Open(const char* file)
    {
        CKEMUIDialog* dialog = nullptr;
        UI().ShowDialog(file, nullptr, 0, nullptr, &dialog);
        EXPECT_NE(dialog, nullptr) << file;
        Step();
        return dialog;
    }
    void Key(int32_t code, int32_t command = 0)
    {
        CKEMInputEvent down = {CKEM_INPUT_KEYBOARD, CKEM_INPUT_PRESSED, code, 0, 0, command};
        UI().OnInput(&down);
        CKEMInputEvent up = {CKEM_INPUT_KEYBOARD, CKEM_INPUT_RELEASED, code, 0, 0, command};
        UI().OnInput(&up);
    }
    // Where the input device says the mouse is.
    void MouseAt(float x, float y)
    {
        mouse.SetMouse(x, y);
        mouse.Update();
    }

    ScratchFolder scratch;
    ScriptedInputDevice mouse;
};

} // namespace fronttest
