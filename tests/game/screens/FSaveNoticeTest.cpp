// A save that fails is told where the player looks: a new player typed into a
// full save folder is shown at once, a notice says it could not be saved, and
// the game writes it once the folder has room again. A level in play is never
// covered by the notice: it waits for the attempt to end.
#include "tests/game/screens/FrontScreenKit.h"
#include "tests/game/screens/PlayTestSupport.h"

#include "engine/ui/CKEMUIEditBox.h"
#include "game/FProfile.h"
#include "platform/win32/NativePath.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using fronttest::FrontScreens;

namespace fs = std::filesystem;

namespace {

class FSaveNotice : public FrontScreens {
protected:
    // The next write of each file goes to a full device (the file written beside it is that device).
    void FillUp(const std::vector<const char*>& files)
    {
        const fs::path folder = NativePath(app->GetSaveFolder());
        for (const char* file : files)
            fs::create_symlink("/dev/full", folder / (std::string(file) + ".new"));
    }
};

TEST_F(FSaveNotice, ANewPlayerInAFullFolderIsShownToldAndWrittenOnceThereIsRoom)
{
    app->SetLogosCompleted(1);
    Steps(2);
    ASSERT_TRUE(app->IsLoaded());
    FillUp({"profile0", "profiles"});

    CKEMUIDialog* create = Open("profile_create_dialog.xml");
    auto* name = dynamic_cast<CKEMUIEditBox*>(create->FindChild("profile"));
    ASSERT_NE(name, nullptr);
    for (const char* c = "Ann"; *c; ++c)
        name->TypeChar(*c);
    Press(create, "ok");
    Steps(3);
    ASSERT_NE(app->GetProfile(), nullptr);
    EXPECT_STREQ(app->GetProfile()->GetName(), "Ann");
    EXPECT_EQ(TopName(), "notification_save_failed") << "over the main menu the new player opened";
    const fs::path folder = NativePath(app->GetSaveFolder());
    EXPECT_FALSE(fs::exists(folder / "profile0"));

    Press(Top(), "back");
    Steps(3);
    EXPECT_EQ(TopName(), "MainDlg");
    // The failed writes took their scratch files with them: there is room again, and the next try writes.
    Steps(110);
    EXPECT_FALSE(app->HasUnsavedProfiles());
    FProfile written;
    written.SetPath(app->GetProfile()->GetPath());
    written.Load();
    EXPECT_STREQ(written.GetName(), "Ann");
    EXPECT_TRUE(fs::exists(folder / "profiles"));
    EXPECT_EQ(TopName(), "MainDlg") << "told once";
}

TEST_F(PlayTest, TheNoticeWaitsForTheLevelInPlayToEnd)
{
    FProfile* player = Player(1, 1);
    QuietLevel(3, 6, 3);
    StartUnderGameDialog();
    PlayUntilIdle();
    app->SetLogosCompleted(1);
    app->Update(kStep); // nothing is queued to preload: loaded from here on
    ASSERT_TRUE(app->IsLoaded());

    fs::create_symlink("/dev/full", fs::path(NativePath(player->GetPath()).c_str()).string() + ".new");
    EXPECT_EQ(player->Save(), 0); // a hint shown in play saves the profile
    for (int i = 0; i < 5; ++i) {
        app->Update(kStep);
        Step();
    }
    EXPECT_TRUE(app->HasUnsavedProfiles());
    EXPECT_FALSE(OnStack("notification_save_failed")) << "not over the board in play";

    FillRows(6); // the top layer holds cubes: the attempt is lost
    for (int i = 0; i < 5 && !Level()->IsOver(); ++i)
        Step();
    ASSERT_TRUE(Level()->IsOver());
    app->Update(kStep);
    Step();
    EXPECT_TRUE(OnStack("notification_save_failed"));
}

} // namespace
