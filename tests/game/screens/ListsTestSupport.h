// The lists, summaries and awards screens over the application: a Brevant
// with the bundled quest, puzzle list and awards, its interface manager
// loading the bundled dialog files, the string table read from the bundled
// texts, profiles written to a scratch save folder, and a running level the
// test scripts. Frames step the interface manager as the application does.
#pragma once

#include "core/ScratchFolder.h"
#include "tests/game/LevelTestSupport.h"

#include "engine/CKEMStringTable.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUILoader.h"
#include "engine/ui/CKEMUIStatic.h"
#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FArcadeList.h"
#include "game/FBackgroundCache.h"
#include "game/FProfile.h"
#include "game/FQuest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

struct ListsTest : LevelTest {
    std::filesystem::path previous = std::filesystem::current_path();
    std::string previousDataHome = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    ScratchFolder scratch;
    std::unique_ptr<Brevant> app;

    ListsTest()
    {
        setenv("XDG_DATA_HOME", (scratch.Path() / "xdg").c_str(), 1);
        std::filesystem::current_path(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data");
        app = std::make_unique<Brevant>(nullptr);
        auto* quest = new FQuest();
        EXPECT_TRUE(quest->Load("media\\quest\\1quest.xml"));
        app->SetQuest(quest);
        auto* list = new FArcadeList();
        list->Load("arcade.ini");
        app->SetArcadeList(list);
        FAchievements::Load();
        if (CKEMStringTable* table = CKEMStringTable::GetSingletonPtr())
            table->Load("media\\text\\text.xml");
        // Parsed files are kept for the run: other tests may have read stand-ins under the same names.
        CKEMUILoader::ClearCache();
        app->GetUI().SetDialogFolder("media\\dialogs\\");
    }
    ~ListsTest() override
    {
        app->GetUI().DestroyDialogs();
        app.reset();
        FAchievements::Clear();
        CKEMUILoader::ClearCache();
        // The puzzle list's background stays in the process-wide cache, as at the game's exit.
        FBackgroundCache::DestroyAll();
        std::filesystem::current_path(previous);
        setenv("XDG_DATA_HOME", previousDataHome.c_str(), 1);
    }

    CKEMUI& UI() { return app->GetUI(); }
    FProfile* Profile() { return app->GetProfile(); }
    FProfile* MakePlayer(int32_t mode)
    {
        app->SetGameMode(mode);
        return app->CreateProfile("Player");
    }

    // Opens the file's dialog and lets the manager show it; null when it did not load.
    CKEMUIDialog* Show(const char* file, CKEMUIDialog* owner = nullptr, void* userData = nullptr)
    {
        CKEMUIDialog* dialog = nullptr;
        UI().ShowDialog(file, owner, 0, userData, &dialog);
        Step(0.0f);
        return dialog;
    }
    // One drawn frame of the interface: the input device, the manager's update, then its
    // drawing, which runs the transitions (no renderer: nothing reaches a screen).
    void Step(float dt)
    {
        input.Update();
        UI().Update(dt);
        UI().Draw(dt);
    }
    void Steps(int32_t n, float dt)
    {
        for (int32_t i = 0; i < n; ++i)
            Step(dt);
    }
    CKEMUIDialog* Top() { return UI().GetStackSize() ? UI().GetStackDialog(UI().GetStackSize() - 1) : nullptr; }

    static CKEMUIStatic* Label(CKEMUIControl* dialog, const char* name)
    {
        return static_cast<CKEMUIStatic*>(dialog->FindChild(name));
    }
    static std::string Text(CKEMUIControl* dialog, const char* name)
    {
        CKEMUIStatic* label = Label(dialog, name);
        return label ? label->GetText() : "(missing)";
    }
    static bool Visible(CKEMUIControl* dialog, const char* name)
    {
        CKEMUIControl* c = dialog->FindChild(name);
        return c && c->IsVisible();
    }
    static bool Enabled(CKEMUIControl* dialog, const char* name)
    {
        CKEMUIControl* c = dialog->FindChild(name);
        return c && c->IsEnabled();
    }
    // A Pressed notification from the named control, as its release sends it.
    static void Press(CKEMUIControl* dialog, const char* name)
    {
        CKEMUIControl* control = dialog->FindChild(name);
        ASSERT_NE(control, nullptr) << name;
        CKEMUINotifyPressed pressed(control);
        control->GetParent()->Notify(&pressed);
    }
    // The profile as its file holds it now.
    std::unique_ptr<FProfile> Reloaded()
    {
        auto copy = std::make_unique<FProfile>();
        copy->SetPath(Profile()->GetPath());
        copy->Load();
        return copy;
    }
};
