// The main of every test program: the environment the tests run in, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

int main(int argc, char** argv)
{
    // Message boxes and the shell never block or run anything in tests; sound goes nowhere
    // unless a test chooses another driver first.
    setenv("CKEM_HEADLESS", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QUILLMERE_SOURCE_DIR", QUILLMERE_SOURCE_DIR, 0);
    setenv("QUILLMERE_BINARY_DIR", QUILLMERE_BINARY_DIR, 0);
    // The save folder and the profiles go to a scratch data folder, never the user's.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("quillmere-data-" + std::to_string(getpid()));
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return result;
}
