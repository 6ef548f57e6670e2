// The lists, summaries and awards screens over the application: a Brevant
// with the bundled quest, puzzle list and awards, its interface manager
// loading the bundled dialog files, the string table read from the bundled
// texts, profiles written to a scratch save folder, and a running level the
// test scripts. Frames are the real main loop's (TestBrevantDriver).
#pragma once

#include "tests/support/ScratchFolder.h"
#include "tests/game/LevelTestSupport.h"
#include "tests/support/TestBrevant.h"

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

struct ListsTest : LevelTest, TestBrevantDriver {
    ScratchFolder scratch;

    ListsTest()
    {
        setenv("XDG_DATA_HOME", (scratch.Path() / "xdg").c_str(), 1);
        std::filesystem::current_path(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data");
        app = std::make_unique<TestBrevant>();
        app->ReadyForFrames();
        EXPECT_TRUE(LoadQuestListAndAwards(*app));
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
    // The profile as its file holds it now.
    std::unique_ptr<FProfile> Reloaded()
    {
        auto copy = std::make_unique<FProfile>();
        copy->SetPath(Profile()->GetPath());
        copy->Load();
        return copy;
    }
};
