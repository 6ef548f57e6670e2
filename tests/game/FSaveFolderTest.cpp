// The save folder over the XDG data folder that the platform reports as the
// application-data folder.
#include "tests/support/ScratchFolder.h"
#include "game/FSaveFolder.h"
#include "platform/win32/NativePath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points XDG_DATA_HOME somewhere for one test.
class DataHome {
public:
    explicit DataHome(const std::string& folder)
    {
        const char* old = getenv("XDG_DATA_HOME");
        hadOld = old != nullptr;
        if (old)
            previous = old;
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~DataHome()
    {
        if (hadOld)
            setenv("XDG_DATA_HOME", previous.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

private:
    bool hadOld = false;
    std::string previous;
};

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

TEST(FSaveFolder, IsMadeUnderTheDataFolder)
{
    ScratchFolder scratch;
    const std::string base = (scratch.Path() / "data" / "home").string();
    DataHome home(base);
    const std::string folder = FSaveFolder::Make();
    EXPECT_TRUE(EndsWith(folder, "\\KPLW\\Quillmere\\1.0.61\\")) << folder;
    const std::string native = NativePath(folder);
    EXPECT_TRUE(EndsWith(native, "KPLW/Quillmere/1.0.61/")) << native;
    EXPECT_EQ(native.rfind(base, 0), 0u) << native;
    EXPECT_TRUE(std::filesystem::is_directory(native));

    // Made again over the folders that exist: the same folder, no error.
    EXPECT_EQ(FSaveFolder::Make(), folder);
}

TEST(FSaveFolder, FallsBackToTheWorkingDirectory)
{
    ScratchFolder scratch;
    ScratchFolder::Write("plain_file", "x");
    {
        // A base below a plain file cannot be made.
        DataHome home((scratch.Path() / "plain_file" / "data").string());
        EXPECT_EQ(FSaveFolder::Make(), ".");
    }
    if (geteuid() != 0) {
        // A base where nothing can be made: the profiles would be lost there.
        std::filesystem::create_directory("locked");
        chmod("locked", 0500);
        DataHome home((scratch.Path() / "locked").string());
        EXPECT_EQ(FSaveFolder::Make(), ".");
        chmod("locked", 0700);
    }
}
