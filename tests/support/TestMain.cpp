// The main of every test program: the environment the tests run in, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Message boxes and the shell never block or run anything in tests; sound goes nowhere
    // unless a test chooses another driver first.
    setenv("CKEM_HEADLESS", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QUILLMERE_SOURCE_DIR", QUILLMERE_SOURCE_DIR, 0);
    setenv("QUILLMERE_BINARY_DIR", QUILLMERE_BINARY_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
