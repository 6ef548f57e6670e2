// The play screens' script makes exactly its eight pictures (whether the
// committed ones are current is checked with the rest of the data).
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(PlayArt, TheScriptMakesTheBundledPicturesAgain)
{
    // The script writes into the repository it lies in: a copy of tools/ with no data yet.
    ScratchFolder folder;
    const std::filesystem::path source = QUILLMERE_SOURCE_DIR;
    const std::filesystem::path repo = folder.Path() / "repo";
    std::filesystem::create_directories(repo);
    std::filesystem::copy(source / "tools", repo / "tools", std::filesystem::copy_options::recursive);
    const std::string command = "/usr/bin/python3 " + (repo / "tools" / "make-play-art.py").string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(repo / "data")) {
        if (!entry.is_regular_file())
            continue;
        ++count;
        const std::filesystem::path bundled = source / std::filesystem::relative(entry.path(), repo);
        EXPECT_TRUE(ScratchFolder::Read(bundled.string()) == ScratchFolder::Read(entry.path().string()))
            << bundled << " differs from what tools/make-play-art.py makes: run it again";
    }
    EXPECT_EQ(count, 8);
}

} // namespace
