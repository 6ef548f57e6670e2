// What the front-door screen tests share: the game's application object over a
// scratch copy of the bundled data (its save folder in the scratch folder too),
// no window, and the interface manager driven frame by frame. Screens are opened
// from their real dialog files, their buttons "pressed" by the notification a
// button sends, and keys and mouse moves fed through the manager.
#pragma once

#include "devices/CKEMInputDevice.h"
#include "engine/CKEMInput.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUILoader.h"
#include "engine/ui/CKEMUIMessage.h"
#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FBackgroundCache.h"
#include "game/FMeshCache.h"
#include "tests/core/ScratchFolder.h"
#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fronttest {

// The application with what a test reads of it and the base keeps to itself.
class TestBrevant : public Brevant {
public:
    using Brevant::Brevant;
    int32_t QuitRequested() const { return quit; }
    void LoadStrings() { strings.Load("media\\text\\text.xml"); }
};

class FrontScreens : public ::testing::Test {
protected:
    FrontScreens()
    {
        std::filesystem::copy(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data", ".",
                              std::filesystem::copy_options::recursive);
        previousDataHome = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
        setenv("XDG_DATA_HOME", (scratch.Path() / "xdg").c_str(), 1);
        CKEMUILoader::ClearCache();
        CKEMUILoader::SetDialogFolder("media\\dialogs\\");
        g_pInputDevice = &mouse;
        MakeApp();
    }
    ~FrontScreens() override
    {
        app.reset();
        FAchievements::Clear();
        // The menu's background and the boards' models stay in process-wide caches.
        FBackgroundCache::DestroyAll();
        DestroyMeshCache();
        g_pInputDevice = nullptr;
        CKEMUILoader::ClearCache();
        CKEMUILoader::SetDialogFolder("");
        setenv("XDG_DATA_HOME", previousDataHome.c_str(), 1);
    }

    // A new application: it reads the profiles the last one saved.
    void MakeApp()
    {
        app.reset();
        app = std::make_unique<TestBrevant>(nullptr);
        app->LoadStrings();
    }
    CKEMUI& UI() { return app->GetUI(); }

    // Opens the file (no owner, no transition) and runs a frame so that it is on the stack.
    CKEMUIDialog* Open(const char* file)
    {
        CKEMUIDialog* dialog = nullptr;
        UI().ShowDialog(file, nullptr, 0, nullptr, &dialog);
        EXPECT_NE(dialog, nullptr) << file;
        Frames(1);
        return dialog;
    }
    // Frames of the interface alone.
    void Frames(int n, float dt = 0.05f)
    {
        for (int i = 0; i < n; ++i) {
            UI().Update(dt);
            UI().Draw(dt);
        }
    }
    // Frames of the application: its update (preloading, then the interface) and the interface's drawing.
    void AppFrames(int n, float dt = 0.05f)
    {
        for (int i = 0; i < n; ++i) {
            app->Update(dt);
            UI().Draw(dt);
        }
    }
    CKEMUIDialog* Top()
    {
        const int32_t n = UI().GetStackSize();
        return n > 0 ? UI().GetStackDialog(n - 1) : nullptr;
    }
    std::string TopName()
    {
        CKEMUIDialog* top = Top();
        return top ? top->GetName() : "(none)";
    }
    // What a button tells its dialog when it is pressed and released over it.
    void Press(CKEMUIDialog* dialog, const char* control)
    {
        ASSERT_NE(dialog, nullptr);
        CKEMUIControl* sender = dialog->FindChild(control);
        ASSERT_NE(sender, nullptr) << control;
        CKEMUINotifyPressed pressed(sender);
        dialog->Notify(&pressed);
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

    std::string previousDataHome;
    ScratchFolder scratch;
    ScriptedInputDevice mouse;
    std::unique_ptr<TestBrevant> app;
};

} // namespace fronttest
