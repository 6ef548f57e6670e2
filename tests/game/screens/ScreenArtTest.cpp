// The screens' pictures and the layouts drawn by scripts are what their
// scripts make, byte for byte: a change of look is an edit of the script and a
// run of it, never a hand edit of its output.
#include "tests/core/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The scripts that compare their own output ("--check") with the bundled files.
TEST(ScreenArt, TheCheckingScriptsFindTheirBundledFilesCurrent)
{
    for (const char* script : {"make-front-art.py", "make-ui-skin.py", "make-map-art.py"}) {
        const std::string command =
            "/usr/bin/python3 " + (fs::path(QUILLMERE_SOURCE_DIR) / "tools" / script).string() + " --check";
        EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/" << script << " again";
    }
}

// The lists' script writes into a data folder of its choice, reading the tables it draws from there.
TEST(ScreenArt, TheListsScriptMakesTheBundledPicturesAgain)
{
    ScratchFolder folder;
    const fs::path data = fs::path(QUILLMERE_SOURCE_DIR) / "data";
    const fs::path made = folder.Path() / "made";
    fs::create_directories(made);
    for (const char* table : {"arcade.ini", "achiev.ini"})
        fs::copy_file(data / table, made / table);
    const std::string command =
        "/usr/bin/python3 " + (fs::path(QUILLMERE_SOURCE_DIR) / "tools" / "make-lists-art.py").string() + " " +
        made.string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(made / "media" / "images")) {
        if (!entry.is_regular_file())
            continue;
        ++count;
        const fs::path bundled = data / "media" / "images" / fs::relative(entry.path(), made / "media" / "images");
        EXPECT_TRUE(ScratchFolder::Read(bundled.string()) == ScratchFolder::Read(entry.path().string()))
            << bundled << " differs from what tools/make-lists-art.py makes: run it again";
    }
    EXPECT_GT(count, 40);
}

} // namespace
