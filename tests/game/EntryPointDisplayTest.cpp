// The real program under Xvfb: one instance, its window, and the ways it ends.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

std::string GameExe() { return BinaryDir() + "/bin/Quillmere"; }

} // namespace

TEST(EntryPointDisplay, OpensItsWindowAndEndsWithZeroOnTheCloseButton)
{
    ScratchDir dir("close");
    Program game(GameExe(), dir);
    ASSERT_TRUE(game.Start());
    std::string window = game.WaitForWindow();
    ASSERT_FALSE(window.empty()) << game.Stderr();
    // The window appears at its frame's size; the render device then gives it the screen's.
    std::pair<int, int> size = WindowSize(window);
    for (int tries = 0; tries < 50 && size != std::pair{800, 600}; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        size = WindowSize(window);
    }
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

TEST(EntryPointDisplay, AltF4EndsTheGame)
{
    ScratchDir dir("altf4");
    Program game(GameExe(), dir);
    ASSERT_TRUE(game.Start());
    std::string window = game.WaitForWindow();
    ASSERT_FALSE(window.empty()) << game.Stderr();
    Capture("xdotool windowfocus --sync " + window + " key --clearmodifiers alt+F4");
    EXPECT_EQ(game.WaitForExit(), 0) << game.Stderr();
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
