// The real program under Xvfb: one instance, its window, and the ways it ends.
#include "tests/support/GameDriver.h"
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>

#include <optional>

using namespace testsupport;

namespace {

std::string GameExe() { return BuiltProgram("Quillmere"); }

} // namespace

TEST(EntryPointDisplay, OpensItsWindowAndEndsWithZeroOnTheCloseButton)
{
    ScratchDir dir("close");
    Program game(GameExe(), dir);
    ASSERT_TRUE(game.Start());
    std::string window = game.WaitForWindow();
    ASSERT_FALSE(window.empty()) << game.Stderr();
    // The window appears at its frame's size; the render device then gives it the screen's.
    const std::pair<int, int> size = ReadUntil([&] { return WindowSize(window); }, std::pair{800, 600});
    EXPECT_EQ(size.first, 800);
    EXPECT_EQ(size.second, 600);
    EXPECT_EQ(Capture("xdotool getwindowname " + window), "Quillmere");
    EXPECT_NE(Capture("xprop -id " + window + " WM_CLASS").find("CKEMWindowClass"), std::string::npos);

    ASSERT_TRUE(SendCloseRequest(window));
    EXPECT_EQ(game.WaitForExit(), 0) << game.Stderr();

    // The lock went with the process: a new start opens its window.
    Program again(GameExe(), dir);
    ASSERT_TRUE(again.Start());
    window = again.WaitForWindow();
    ASSERT_FALSE(window.empty()) << again.Stderr();
    SendCloseRequest(window);
    EXPECT_EQ(again.WaitForExit(), 0);
}

// Keys go only to a program whose main loop runs, and are held until it has seen them: a key
// sent too early, or pressed and released between two of its frames, tests nothing.
TEST(EntryPointDisplay, AltF4EndsTheGame)
{
    GameDriver game("Quillmere", "altf4");
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitReady()) << game.Describe();
    game.Key("alt+F4");
    EXPECT_EQ(game.WaitForExit(), 0) << game.Describe();
}

TEST(EntryPointDisplay, SecondInstanceIsRefusedAndTheFirstRunsOn)
{
    ScratchDir dir("second");
    Program first(GameExe(), dir);
    ASSERT_TRUE(first.Start());
    std::string window = first.WaitForWindow();
    ASSERT_FALSE(window.empty()) << first.Stderr();

    Program second(GameExe(), dir);
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.WaitForExit(), 0);
    std::string err = second.Stderr();
    EXPECT_NE(err.find("Only one instance of the game may be opened at any time."), std::string::npos) << err;
    EXPECT_NE(err.find("Warning"), std::string::npos) << err;
    EXPECT_TRUE(first.Running());

    SendCloseRequest(window);
    EXPECT_EQ(first.WaitForExit(), 0);
}

TEST(EntryPointDisplay, AKilledGameDoesNotBlockTheNextStart)
{
    ScratchDir dir("killed");
    Program first(GameExe(), dir);
    ASSERT_TRUE(first.Start());
    ASSERT_FALSE(first.WaitForWindow().empty()) << first.Stderr();
    first.Kill();

    Program next(GameExe(), dir);
    ASSERT_TRUE(next.Start());
    std::string window = next.WaitForWindow();
    ASSERT_FALSE(window.empty()) << next.Stderr();
    SendCloseRequest(window);
    EXPECT_EQ(next.WaitForExit(), 0);
}

namespace {

struct NoDisplayCase {
    const char* name;
    std::optional<std::string> display; // nullopt: not set at all
    const char* named;                  // what the message must say about it
};

// Test names carry the case's name, not its bytes.
void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }

class EntryPointNoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

} // namespace

// Each start refused a display must end by itself, say which display, and leave the lock free; the
// next start on the real display then opens its window. The bound is generous: a busy machine can
// take seconds just to start a program, while one that waited for a display would never end.
TEST_P(EntryPointNoDisplay, EndsByItselfNamingTheDisplayAndTheNextStartRuns)
{
    ScratchDir dir(std::string("nodisplay_") + GetParam().name);
    Program game(GameExe(), dir);
    game.SetEnv("DISPLAY", GetParam().display);
    game.SetEnv("WAYLAND_DISPLAY", std::nullopt);
    game.SetEnv("SDL_VIDEODRIVER", std::nullopt);
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(game.WaitForExit(30), 1) << game.Stderr();
    const std::string err = game.Stderr();
    EXPECT_NE(err.find(GetParam().named), std::string::npos) << err;
    EXPECT_NE(err.find("[HARDWARE ERROR]"), std::string::npos) << err;
    EXPECT_EQ(err.find("video card"), std::string::npos) << err;

    Program next(GameExe(), dir);
    ASSERT_TRUE(next.Start());
    std::string window = next.WaitForWindow();
    ASSERT_FALSE(window.empty()) << next.Stderr();
    SendCloseRequest(window);
    EXPECT_EQ(next.WaitForExit(), 0) << next.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Display, EntryPointNoDisplay,
                         ::testing::Values(NoDisplayCase{"Unset", std::nullopt, "DISPLAY is not set"},
                                           NoDisplayCase{"NoServer", ":4711", "\":4711\""},
                                           NoDisplayCase{"Garbage", "garbage", "\"garbage\""}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

class EntryPointSignalDisplay : public ::testing::TestWithParam<int> {};

} // namespace

// A logout, a closed terminal or Ctrl+C closes the window the way its close button does: the game
// returns from its main loop, shuts down and exits with 0 (a killed process would report the signal),
// and the lock is free for the next start.
TEST_P(EntryPointSignalDisplay, EndsThroughTheNormalShutdown)
{
    ScratchDir dir("signal");
    Program game(GameExe(), dir);
    ASSERT_TRUE(game.Start());
    ASSERT_FALSE(game.WaitForWindow().empty()) << game.Stderr();
    game.Signal(GetParam());
    EXPECT_EQ(game.WaitForExit(), 0) << game.Stderr();
    EXPECT_EQ(game.Stderr().find("Only one instance"), std::string::npos) << game.Stderr();

    Program next(GameExe(), dir);
    ASSERT_TRUE(next.Start());
    ASSERT_FALSE(next.WaitForWindow().empty()) << next.Stderr();
    next.Signal(SIGTERM);
    EXPECT_EQ(next.WaitForExit(), 0) << next.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Display, EntryPointSignalDisplay, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// With no sound card the game plays silently: one line says so, and the sound libraries' own
// complaints stay off the terminal.
TEST(EntryPointDisplay, AFailingSoundDriverLeavesOneWithoutSoundLineAndNoLibraryNoise)
{
    GameDriver game("Quillmere", "nosound");
    game.SetEnv("CKEM_HEADLESS", "0");
    game.SetEnv("SDL_AUDIODRIVER", "alsa");
    game.SetEnv("AUDIODEV", "hw:NoSuchCard"); // ALSA reports a missing card at length
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitReady()) << game.Describe();
    // It plays on without sound.
    ASSERT_TRUE(game.WaitFrames(10)) << game.Describe();
    ASSERT_TRUE(game.Close());
    EXPECT_EQ(game.WaitForExit(), 0) << game.Describe();

    const std::string err = game.Stderr();
    size_t lines = 0;
    for (char c : err)
        lines += c == '\n';
    EXPECT_EQ(lines, 1u) << err;
    EXPECT_NE(err.find("the game runs without sound."), std::string::npos) << err;
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
}
