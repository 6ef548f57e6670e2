// The developer program's application keys over the bundled quest and awards.
#include "tests/support/ScratchFolder.h"
#include "tests/devices/ScriptedInputDevice/ScriptedInputDevice.h"
#include "engine/CKEMInput.h"
#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FMeshCache.h"
#include "game/FLevel.h"
#include "game/FProfile.h"
#include "game/FQuest.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUILoader.h"
#include "tests/platform/audiere/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

struct BrevantCheatsTest : ::testing::Test {
    ScratchFolder scratch;
    // It points XDG_DATA_HOME into the scratch folder. It is declared after scratch, which must
    // already exist for its path to be read; members are destroyed in reverse, so scratch goes
    // last.
    audiotest::ScopedEnv dataHome{"XDG_DATA_HOME", (scratch.Path() / "xdg").c_str()};
    ScriptedInputDevice input;
    std::unique_ptr<Brevant> app;
    FProfile* profile = nullptr;

    BrevantCheatsTest()
    {
        g_pInputDevice = &input;
        // Relative data paths are resolved from the source tree's data folder while the
        // application loads and runs.
        std::filesystem::current_path(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data");
        app = std::make_unique<Brevant>(nullptr);
        app->LoadColorGroups();
        app->LoadGameData();
        app->SetGameMode(Brevant::MODE_QUEST);
        profile = app->CreateProfile("Developer");
        // Loaded: the queue is empty, so the first frame ends the loading.
        app->SetLogosCompleted(1);
        // With the logos marked done and nothing queued, one 0.02 s update is enough to finish
        // loading.
        app->Update(0.02f);
        EXPECT_TRUE(app->IsLoaded());
    }
    ~BrevantCheatsTest() override
    {
        // The application goes first, while the input device it reaches through g_pInputDevice
        // still exists. Then the working folder moves to the scratch folder, away from the source
        // tree.
        app.reset();
        std::filesystem::current_path(scratch.Path());
    }
    // TapKey runs the lambda for each frame of the tap. Each frame refreshes the input and gives
    // the application one 0.02 s update.
    void Key(int code)
    {
        input.TapKey(code, [&] {
            input.Update();
            app->Update(0.02f);
        });
    }
};

TEST_F(BrevantCheatsTest, F4JumpsToTheEndOfWorldEight)
{
    // Flag 12 starts at 0, so the -1 read at the end comes from the key.
    profile->SetFlag(12, 0);
    Key(0x3E);
    int32_t world, level, task;
    profile->GetPosition(&world, &level, &task);
    EXPECT_EQ(world, 8);
    EXPECT_EQ(level, 9);
    EXPECT_EQ(task, 1);
    profile->GetMapSelection(&world, &level, &task);
    EXPECT_EQ(world, 8);
    EXPECT_EQ(level, 9);
    EXPECT_EQ(task, 1);
    EXPECT_EQ(app->IsWorldOpened(), 1);
    EXPECT_EQ(app->IsLevelOpened(), 1);
    EXPECT_EQ(app->IsTaskCompleted(), 1);
    EXPECT_EQ(app->IsLevelUpgraded(), 1);
    EXPECT_EQ(app->IsMapQuiet(), 0);
    app->GetOpenedLevel(&world, &level);
    // The opened level is 9-1, one past the 8-9 position the key sets.
    EXPECT_EQ(world, 9);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(profile->GetFlag(12), -1);
}

TEST_F(BrevantCheatsTest, JGrantsEveryAward)
{
    ASSERT_GT(FAchievements::GetAchievementCount(), 0);
    // One award is held already, and the count must still equal the total afterwards, so J adds no
    // duplicates.
    profile->GrantAchievement(1);
    Key(0x24);
    for (int32_t id = 0; id < FAchievements::GetAchievementCount(); ++id)
        EXPECT_TRUE(profile->HasAchievement(id)) << id;
    EXPECT_EQ(profile->GetAchievementCount(), FAchievements::GetAchievementCount());
}

TEST_F(BrevantCheatsTest, AOpensEveryQuestLevelAndWorld)
{
    Key(0x1E);
    for (int32_t w = 1; w <= Brevant::kWorlds; ++w) {
        for (int32_t l = 1; l <= Brevant::kLevels; ++l)
            EXPECT_NE(profile->FindLevelRecord(w, l), nullptr) << w << "-" << l;
        EXPECT_EQ(profile->GetWorldRecord(w - 1)->enabled, 1) << w;
    }
}

TEST_F(BrevantCheatsTest, RStartsANewAttemptAndEndsTheUpdate)
{
    app->StartQuestLevel(0);
    ASSERT_NE(app->GetLevel(), nullptr);
    // A score of 500 that reads 0 after the key shows a new attempt has begun.
    app->GetLevel()->GetStatistics()->AddScore(500);
    app->GetShared().optionsGuard = 1;
    // The key is held through a single update without a release. optionsGuard is set before that
    // update and checked unchanged after it.
    input.SetKey(0x13, true);
    input.Update();
    app->Update(0.02f);
    ASSERT_NE(app->GetLevel(), nullptr);
    EXPECT_EQ(app->GetLevel()->GetStatistics()->GetScore(), 0);
    EXPECT_EQ(app->GetShared().optionsGuard, 1);
}

} // namespace

TEST_F(BrevantCheatsTest, KeyYShowsTheStorysContinueButtonAtOnce)
{
    CKEMUILoader::SetDialogFolder("media\\dialogs\\");
    app->GetUI().ShowFirstDialog("story_dialog.xml");
    // The dialog is shown first and the application updated once before the stack is read.
    app->Update(0.02f);
    CKEMUIDialog* story = app->GetUI().GetStackSize() ? app->GetUI().GetStackDialog(0) : nullptr;
    ASSERT_NE(story, nullptr);
    ASSERT_STREQ(story->GetName(), "StoryDlg");
    EXPECT_FALSE(story->FindChild("continue")->IsVisible());
    Key(0x15);
    EXPECT_TRUE(story->FindChild("continue")->IsVisible());
    CKEMUILoader::SetDialogFolder("");
}
