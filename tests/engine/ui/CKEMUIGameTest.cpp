// The application base's use of the interface manager: the input manager
// hands it every event, the frame updates it, and an inactive frame tells the
// top dialog that the application lost the focus.
#include "tests/engine/ui/CKEMUIStackKit.h"
#include "engine/CKEMGame.h"
#include "engine/CKEMInput.h"

#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"
#include "platform/win32/TestHooks.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace uitest;

namespace {

class UIGame : public CKEMGame {
public:
    UIGame() : CKEMGame(nullptr) {}
    HICON GetIcon() override { return nullptr; }
    using CKEMGame::active;
    using CKEMGame::redraw;
};

bool Logged(const std::string& entry)
{
    const std::vector<std::string>& journal = Journal();
    return std::find(journal.begin(), journal.end(), entry) != journal.end();
}

} // namespace

TEST(CKEMUIGame, KeysFromTheInputDeviceReachTheTopDialog)
{
    Win32Hook_FailLoadLibrary("CKEMInputDeviceDI7.dll");
    UIGame game;
    game.InitInput();
    Win32Hook_FailLoadLibrary(nullptr);
    ASSERT_EQ(CKEMSingleton<CKEMInput>::GetSingleton().LoadDevice("ScriptedInputDevice.dll"), 0);
    auto* device = static_cast<ScriptedInputDevice*>(g_pInputDevice);

    game.GetUI().SetDialogFolder("dialogs/");
    CKEMUIDialog* shown = nullptr;
    game.GetUI().ShowDialog("plain.xml", nullptr, 0, nullptr, &shown);
    ASSERT_NE(shown, nullptr);
    auto* dialog = static_cast<RecordingDialog*>(shown);
    game.Update(0.02f);
    ASSERT_EQ(game.GetUI().GetStackSize(), 1);

    device->SetKey(57, true);  // Space
    game.Update(0.02f);
    EXPECT_EQ(dialog->keysDown, 1);
    game.Shutdown();
}

TEST(CKEMUIGame, OnlyAnInactiveFrameTellsTheTopDialogItLostTheFocus)
{
    Journal().clear();
    UIGame game;
    game.GetUI().SetDialogFolder("dialogs/");
    game.GetUI().ShowDialog("plain.xml", nullptr, 0, nullptr, nullptr);
    GetGlobalTimer()->Start();

    game.active = 1;
    game.redraw = 1;
    game.Frame();  // the frame's update pushes the dialog
    ASSERT_EQ(game.GetUI().GetStackSize(), 1);
    EXPECT_FALSE(Logged("plain:AppLostFocus"));

    game.active = 0;
    game.Frame();
    EXPECT_TRUE(Logged("plain:AppLostFocus"));
}
