// The clock and frame-trace hooks that end-to-end tests set through the environment.
#include "platform/win32/FrameTrace.h"
#include "platform/win32/NativePath.h"
#include "platform/win32/TestHooks.h"
#include "platform/win32/Win32.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Sets the clock variables for one test and puts the real clock back afterwards.
class ClockEnvironment : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const char* name : {"CKEM_CLOCK_SCALE", "CKEM_CLOCK_STEP", "CKEM_FRAME_TRACE"})
            unsetenv(name);
        Win32Hook_ReadClockEnvironment();
    }
    static void Use(const char* name, const char* value)
    {
        setenv(name, value, 1);
        Win32Hook_ReadClockEnvironment();
    }
    static double Seconds()
    {
        LARGE_INTEGER c, f;
        QueryPerformanceCounter(&c);
        QueryPerformanceFrequency(&f);
        return (double)c.QuadPart / (double)f.QuadPart;
    }
    // Counter seconds that pass while the real clock moves at least `real` seconds, and the real time.
    static std::pair<double, double> Measure(double real)
    {
        const auto start = std::chrono::steady_clock::now();
        const double before = Seconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(real));
        const double after = Seconds();
        return {after - before, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
    }
};

std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream f(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST_F(ClockEnvironment, AScaledClockRunsThatManyTimesAsFast)
{
    Use("CKEM_CLOCK_SCALE", "40");
    const auto [counted, real] = Measure(0.02);
    EXPECT_GE(counted, 40 * 0.02 * 0.99);
    EXPECT_LE(counted, 40 * real * 1.01);
}

TEST_F(ClockEnvironment, ASteppedClockMovesByFramesAndAMicrosecondPerReading)
{
    Use("CKEM_CLOCK_STEP", "0.25");
    const double first = Seconds();
    const double second = Seconds();
    EXPECT_NEAR(second - first, 1e-6, 1e-9);
    // Real time does not move it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NEAR(Seconds() - second, 1e-6, 1e-9);
    Win32_FramePresented();
    Win32_FramePresented();
    EXPECT_NEAR(Seconds() - second, 0.5 + 2e-6, 1e-9);
    // The frames' seconds and the four readings' microseconds; asking for them is no reading.
    EXPECT_NEAR(Win32_ClockSeconds(), 0.5 + 4e-6, 1e-9);
    EXPECT_NEAR(Win32_ClockSeconds(), 0.5 + 4e-6, 1e-9);
}

TEST_F(ClockEnvironment, TheStepWinsOverTheScale)
{
    Use("CKEM_CLOCK_SCALE", "1000");
    Use("CKEM_CLOCK_STEP", "0.5");
    EXPECT_LT(Measure(0.01).first, 1e-5);
}

TEST_F(ClockEnvironment, TheManualClockWinsOverBoth)
{
    Use("CKEM_CLOCK_STEP", "0.5");
    Win32Hook_SetManualClock(true);
    const double before = Seconds();
    Win32_FramePresented();
    EXPECT_EQ(Seconds(), before);
    Win32Hook_AdvanceClock(0.125);
    EXPECT_NEAR(Seconds() - before, 0.125, 1e-9);
    Win32Hook_SetManualClock(false);
}

// Values that are no positive finite number leave the real clock.
TEST_F(ClockEnvironment, BadValuesLeaveTheRealClock)
{
    for (const char* value : {"", "fast", "-2", "0", "inf", "nan", "3x"}) {
        Use("CKEM_CLOCK_SCALE", value);
        Use("CKEM_CLOCK_STEP", value);
        const auto [counted, real] = Measure(0.01);
        EXPECT_GE(counted, 0.01 * 0.99) << '"' << value << '"';
        EXPECT_LE(counted, real * 1.01) << '"' << value << '"';
        Win32_FramePresented(); // a bad step adds nothing
        EXPECT_LE(Win32_ClockSeconds(), 60.0) << '"' << value << '"';
    }
}

TEST_F(ClockEnvironment, TheTraceWritesALinePerFrameWithThePathsNamedSinceTheLastOne)
{
    ScratchFolder scratch;
    const std::string trace = (scratch.Path() / "trace.txt").string();
    Use("CKEM_CLOCK_STEP", "0.02");
    Use("CKEM_FRAME_TRACE", trace.c_str());
    EXPECT_TRUE(Win32_FrameTraceOn());
    NativePath("media\\images\\logo1.png");
    NativePath("config.ini");
    NativePath("config.ini");
    Win32_FramePresented();
    Win32_FramePicture(0xABC);
    Win32_FramePresented();
    NativePath("media\\sounds\\menu.ogg");
    Win32_FramePresented();

    const std::vector<std::string> lines = Lines(trace);
    ASSERT_EQ(lines.size(), 3u);
    // Tab-separated: frame, seconds, the picture's hash, then each path once, slashes for backslashes.
    EXPECT_EQ(lines[0], "1\t0.0200\t-\tconfig.ini\tmedia/images/logo1.png");
    EXPECT_EQ(lines[1], "2\t0.0400\t0000000000000abc");
    // A hash is for one frame only.
    EXPECT_EQ(lines[2], "3\t0.0600\t-\tmedia/sounds/menu.ogg");
}

// NativePath names a file on whichever thread opens it, while the main thread writes frames (no
// thread of the game's own runs beside the main loop today, but the trace takes none for granted):
// every path reaches exactly one line, and nothing is torn (under the thread sanitizer an unguarded
// set reports here; without it, it may crash inside the set).
TEST_F(ClockEnvironment, PathsNamedOnAnotherThreadWhileFramesArePresentedEachReachOneLine)
{
    ScratchFolder scratch;
    const std::string trace = (scratch.Path() / "trace.txt").string();
    Use("CKEM_FRAME_TRACE", trace.c_str());
    constexpr int kPaths = 3000;
    std::atomic<bool> naming{true};
    std::thread helper([&] {
        for (int i = 0; i < kPaths; ++i)
            NativePath(("media\\other\\" + std::to_string(i) + ".png").c_str());
        naming = false;
    });
    while (naming)
        Win32_FramePresented();
    helper.join();
    Win32_FramePresented();

    std::set<std::string> seen;
    for (const std::string& line : Lines(trace)) {
        std::istringstream fields(line);
        std::string field;
        for (int column = 0; std::getline(fields, field, '\t'); ++column) {
            if (column >= 3) {
                EXPECT_TRUE(seen.insert(field).second) << field << " on two lines";
            }
        }
    }
    EXPECT_EQ(seen.size(), size_t(kPaths));
    EXPECT_EQ(seen.count("media/other/0.png"), 1u);
    EXPECT_EQ(seen.count("media/other/" + std::to_string(kPaths - 1) + ".png"), 1u);
}

TEST_F(ClockEnvironment, AnUnwritableTraceIsNoFault)
{
    Use("CKEM_FRAME_TRACE", "/nonexistent-folder/trace.txt");
    NativePath("config.ini");
    Win32_FramePresented();
    SUCCEED();
}
