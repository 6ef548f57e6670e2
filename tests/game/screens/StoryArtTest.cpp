// The story's pictures, animations and dialog are what their script makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

TEST(StoryArt, TheScriptMakesTheBundledFilesAgain)
{
    const std::filesystem::path script = std::filesystem::path(QUILLMERE_SOURCE_DIR) / "tools" / "make-story-art.py";
    const std::string command = "/usr/bin/python3 " + script.string() + " --check";
    EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/make-story-art.py again";
}
