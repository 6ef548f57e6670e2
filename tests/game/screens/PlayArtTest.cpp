// The play screens' pictures are what their script makes, byte for byte.
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(PlayArt, TheScriptMakesTheBundledPicturesAgain)
{
    ScratchFolder folder;
    const std::filesystem::path source = QUILLMERE_SOURCE_DIR;
    const std::filesystem::path made = folder.Path() / "made";
    const std::string command =
        "/usr/bin/python3 " + (source / "tools" / "make-play-art.py").string() + " " + made.string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(made / "media" / "images")) {
        ++count;
        const std::filesystem::path bundled = source / "data" / "media" / "images" / entry.path().filename();
        EXPECT_TRUE(ScratchFolder::Read(bundled.string()) == ScratchFolder::Read(entry.path().string()))
            << bundled << " differs from what tools/make-play-art.py makes: run it again";
    }
    EXPECT_EQ(count, 8);
}

} // namespace
