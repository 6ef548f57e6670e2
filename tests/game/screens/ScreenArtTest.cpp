// The screens' pictures and the layouts drawn by scripts are what their
// scripts make, byte for byte: a change of look is an edit of the script and a
// run of it, never a hand edit of its output.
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

} // namespace
