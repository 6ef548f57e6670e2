// The main of every test program: the environment the tests run in, the listener that
// clears process-wide state after each test, then GoogleTest.
#include "tests/support/ProcessReset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace testsupport {

namespace {

std::vector<ProcessReset>& Resets()
{
    static std::vector<ProcessReset> resets;
    return resets;
}

// Puts back the working directory and the data folder a test may have moved, then runs the
// registered resets.
class ProcessResetListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        workingDirectory = std::filesystem::current_path();
        const char* home = getenv("XDG_DATA_HOME");
        dataHome = home ? std::optional<std::string>(home) : std::nullopt;
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (ProcessReset reset : Resets())
            reset();
        std::error_code ignored;
        std::filesystem::current_path(workingDirectory, ignored);
        if (dataHome)
            setenv("XDG_DATA_HOME", dataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    std::filesystem::path workingDirectory;
    std::optional<std::string> dataHome;
};

} // namespace

RegisterProcessReset::RegisterProcessReset(ProcessReset reset) { Resets().push_back(reset); }

} // namespace testsupport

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::ProcessResetListener());
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return result;
}
