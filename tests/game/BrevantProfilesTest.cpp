// The application's profiles on real files when the save folder misbehaves: a
// folder that is full or read-only, one whose paths are longer than the list
// holds, a damaged list and a list naming a file that is not there. Each ends
// with every readable profile listed, what the player did written once the
// folder takes it again, and no profile file without a name.
#include "tests/support/ScratchFolder.h"

#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FProfile.h"
#include "game/FProfileList.h"
#include "platform/win32/NativePath.h"
#include "tests/platform/audiere/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A folder no write reaches, for root too: its write bits go, and so does the
// capability that lets root write anyway (from this thread's effective set;
// the application runs on this thread).
class UnwritableFolder {
public:
    explicit UnwritableFolder(const fs::path& folder) : folder(folder)
    {
        chmod(folder.c_str(), 0555);
        header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved[0], saved[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        dropped = syscall(SYS_capset, &header, reduced) == 0;
    }
    // Whether a file can be made there now.
    bool Writable() const
    {
        const fs::path probe = folder / "probe";
        FILE* file = fopen(probe.c_str(), "wb");
        if (file) {
            fclose(file);
            fs::remove(probe);
        }
        return file != nullptr;
    }
    ~UnwritableFolder()
    {
        if (dropped)
            syscall(SYS_capset, &header, saved);
        chmod(folder.c_str(), 0755);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

private:
    fs::path folder;
    __user_cap_header_struct header{};
    __user_cap_data_struct saved[2]{};
    bool dropped = false;
};

struct ProfilesTest : ::testing::Test {
    ScratchFolder scratch;
    std::unique_ptr<audiotest::ScopedEnv> dataHome;
    std::unique_ptr<Brevant> app;

    ProfilesTest() { UseDataFolder(scratch.Path() / "xdg"); }
    ~ProfilesTest() override { app.reset(); }

    void UseDataFolder(const fs::path& folder)
    {
        dataHome.reset(); // the value from before first
        dataHome = std::make_unique<audiotest::ScopedEnv>("XDG_DATA_HOME", folder.c_str());
    }
    fs::path SaveFolder() const { return fs::path(getenv("XDG_DATA_HOME")) / "KPLW" / "Quillmere" / "1.0.61"; }

    // A start of the game up to its loaded frames, with its log open.
    void Start()
    {
        app.reset();
        app = std::make_unique<Brevant>(nullptr);
        app->InitLog();
        app->SetLogosCompleted(1);
        app->Update(0.02f); // the data step: the game is loaded from the next frame on
    }
    // Profiles written by a start of the game, as a player makes them; their paths as the game writes them.
    std::vector<std::string> MakeProfiles(const std::vector<const char*>& names)
    {
        Start();
        std::vector<std::string> paths;
        for (const char* name : names)
            paths.push_back(app->CreateProfile(name)->GetPath());
        app.reset();
        return paths;
    }
    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        for (const FProfile* p : app->GetProfiles())
            names.push_back(p->GetName());
        return names;
    }
    std::string CurrentName() const { return app->GetProfile() ? app->GetProfile()->GetName() : "(none)"; }
    static std::string Log() { return ScratchFolder::Read("gamelog.log"); }
};

// Every file of the folder that has the form of a profile file holds a named profile.
void ExpectNoNamelessProfileFile(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("profile", 0) != 0 || name == "profiles")
            continue;
        FProfile read;
        read.SetPath(entry.path().c_str());
        read.Load();
        EXPECT_STRNE(read.GetName(), "") << name << " was written without a name";
    }
}

struct SaveCase {
    const char* name;
    std::function<void(ProfilesTest&)> before; // the save folder as the game finds it
    std::function<void(ProfilesTest&)> play;   // what the player does, and what the game shows of it
    std::vector<std::string> listed;           // the profiles of the next start, in list order
    const char* current;
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

// A write that fails on a full disk: the file written beside the profile is the full device.
void FillUp(const fs::path& folder, const std::vector<const char*>& files)
{
    fs::create_directories(folder);
    for (const char* file : files)
        fs::create_symlink("/dev/full", folder / (std::string(file) + ".new"));
}

std::string LongDataFolder(const ProfilesTest& t)
{
    const std::string base = t.scratch.Path().string() + "/";
    return base + std::string(231 - base.size(), 'd');
}

// The game tells of the failed save, keeps the profiles it has, and writes them at its next try.
void ExpectToldThenWritten(ProfilesTest& t, const char* reason)
{
    t.app->Update(0.02f);
    EXPECT_TRUE(t.app->HasUnsavedProfiles());
    const std::string log = t.Log();
    EXPECT_NE(log.find("[SAVE] Could not write the profile"), std::string::npos) << log;
    EXPECT_NE(log.find(reason), std::string::npos) << log;
    t.app->Update(2.0f);
    EXPECT_TRUE(t.app->HasUnsavedProfiles()) << "tried again only after a few seconds";
}

const SaveCase kSaveCases[] = {
    {"FullFolderAtTheFirstStart",
     [](ProfilesTest& t) { FillUp(t.SaveFolder(), {"profile0", "profiles"}); },
     [](ProfilesTest& t) {
         t.Start();
         t.app->CreateProfile("Ann");
         EXPECT_EQ(t.ListedNames(), std::vector<std::string>{"Ann"}) << "shown while it is not written";
         ExpectToldThenWritten(t, strerror(ENOSPC));
         // The failed writes took their scratch files with them: the disk has room again.
         t.app->Update(3.5f);
         EXPECT_FALSE(t.app->HasUnsavedProfiles());
         EXPECT_NE(t.Log().find("[SAVE] The profiles are written again"), std::string::npos);
     },
     {"Ann"}, "Ann"},
    {"ReadOnlyFolderKeepsTheOldFileAndTakesTheChangesLater",
     [](ProfilesTest& t) { t.MakeProfiles({"Ann"}); },
     [](ProfilesTest& t) {
         t.Start();
         const std::string before = ScratchFolder::Read(NativePath(t.app->GetProfile()->GetPath()));
         {
             UnwritableFolder readOnly(t.SaveFolder());
             ASSERT_FALSE(readOnly.Writable());
             // The options screen's volume change, then a new player.
             t.app->GetProfile()->SetMusicVolume(0.25f);
             EXPECT_EQ(t.app->GetProfile()->Save(), 0);
             t.app->CreateProfile("Bob");
             ExpectToldThenWritten(t, strerror(EACCES));
             EXPECT_EQ(ScratchFolder::Read(NativePath(t.app->GetProfiles()[0]->GetPath())), before);
         }
         t.app->Update(3.5f);
         EXPECT_FALSE(t.app->HasUnsavedProfiles());
         t.app->SelectProfile(0);
         t.Start();
         EXPECT_FLOAT_EQ(t.app->GetProfile()->GetMusicVolume(), 0.25f);
     },
     {"Ann", "Bob"}, "Ann"},
    {"FolderLongerThanTheListsPaths",
     [](ProfilesTest& t) {
         // A data folder of 231 bytes: the save folder is 254, a profile's path 263.
         t.UseDataFolder(LongDataFolder(t));
         t.MakeProfiles({"Ann", "Bob"});
     },
     [](ProfilesTest& t) {
         t.Start();
         ASSERT_GT(std::string(t.app->GetProfiles()[0]->GetPath()).size(), 260u);
         t.app->SelectProfile(0);
         std::vector<std::string> paths;
         int32_t current;
         bool whole;
         ASSERT_TRUE(FProfileList::Read((t.SaveFolder() / "profiles").c_str(), &paths, &current, &whole));
         EXPECT_TRUE(whole);
         EXPECT_EQ(paths, (std::vector<std::string>{"profile0", "profile1"}));
         EXPECT_EQ(current, 0);
     },
     {"Ann", "Bob"}, "Ann"},
    {"LongPathsAnOlderListRecorded",
     [](ProfilesTest& t) {
         t.UseDataFolder(LongDataFolder(t));
         const std::vector<std::string> paths = t.MakeProfiles({"Ann"});
         ASSERT_TRUE(FProfileList::Write((t.SaveFolder() / "profiles").c_str(), paths, 0));
     },
     [](ProfilesTest& t) {
         t.Start();
         EXPECT_NE(t.Log().find("is damaged"), std::string::npos) << t.Log();
     },
     {"Ann"}, "Ann"},
    {"DamagedListBesideIntactProfiles",
     [](ProfilesTest& t) {
         t.MakeProfiles({"Ann", "Bob"});
         ScratchFolder::Write((t.SaveFolder() / "profiles").string(), std::string("\x02\x00\x00\x00\xff\xff", 6));
     },
     [](ProfilesTest& t) {
         t.Start();
         const std::string log = t.Log();
         EXPECT_NE(log.find("is damaged"), std::string::npos) << log;
         EXPECT_NE(log.find("was not in the profile list: listed again"), std::string::npos) << log;
     },
     {"Ann", "Bob"}, "Ann"},
    {"ListNamingAMissingFile",
     [](ProfilesTest& t) {
         // The missing file is the current one.
         const std::vector<std::string> paths = t.MakeProfiles({"Ann", "Bob"});
         ASSERT_TRUE(FProfileList::Write((t.SaveFolder() / "profiles").c_str(), paths, 0));
         fs::remove(t.SaveFolder() / "profile0");
     },
     [](ProfilesTest& t) {
         t.Start();
         EXPECT_NE(t.Log().find("which holds no profile: left out"), std::string::npos) << t.Log();
         // Every save the game makes from here writes named profiles only.
         for (FProfile* p : t.app->GetProfiles())
             p->Save();
         t.app->SaveProfiles();
         EXPECT_FALSE(fs::exists(t.SaveFolder() / "profile0"));
     },
     {"Bob"}, "Bob"},
};

class BrevantProfilesTest : public ProfilesTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(BrevantProfilesTest, EveryReadableProfileStaysListedAndNoneIsWrittenWithoutAName)
{
    const SaveCase& c = GetParam();
    c.before(*this);
    if (HasFatalFailure())
        return;
    c.play(*this);
    if (HasFatalFailure())
        return;
    Start(); // the next start
    EXPECT_EQ(ListedNames(), c.listed);
    EXPECT_EQ(CurrentName(), c.current);
    EXPECT_FALSE(app->HasUnsavedProfiles());
    ExpectNoNamelessProfileFile(SaveFolder());
}

INSTANTIATE_TEST_SUITE_P(Folders, BrevantProfilesTest, testing::ValuesIn(kSaveCases),
                         [](const testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

} // namespace
