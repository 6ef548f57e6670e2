// The developer program opens the dialog browser with Z.
#include "tests/support/ScratchFolder.h"
#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"
#include "engine/CKEMInput.h"
#include "engine/ui/CKEMUILoader.h"
#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/screens/FAllDlg.h"
#include "tests/platform/audiere/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

TEST(FAllDlgCheats, ZOpensTheDialogBrowser)
{
    ScratchFolder scratch;
    audiotest::ScopedEnv dataHome{"XDG_DATA_HOME", (scratch.Path() / "xdg").c_str()};
    ScriptedInputDevice input;
    g_pInputDevice = &input;
    std::filesystem::current_path(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data");
    CKEMUILoader::SetDialogFolder("media\\dialogs\\");
    {
        auto app = std::make_unique<Brevant>(nullptr);
        app->SetLogosCompleted(1);
        app->Update(0.02f);
        ASSERT_TRUE(app->IsLoaded());
        const int kZ = 0x2C;
        // Z goes down for one update and comes up for another. One more update follows before the
        // top of the stack, the last index, must be the dialog browser.
        input.SetKey(kZ, true);
        input.Update();
        app->Update(0.02f);
        input.SetKey(kZ, false);
        input.Update();
        app->Update(0.02f);
        app->Update(0.02f);
        CKEMUI& ui = app->GetUI();
        ASSERT_GT(ui.GetStackSize(), 0);
        EXPECT_NE(dynamic_cast<FAllDlg*>(ui.GetStackDialog(ui.GetStackSize() - 1)), nullptr);
    }
    std::filesystem::current_path(scratch.Path());
}
