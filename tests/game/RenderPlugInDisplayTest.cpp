// The real program and its render plug-in under Xvfb: it binds the plug-in by
// name and draws frames; without a usable plug-in or device it stops with the
// "HARDWARE ERROR" message and exit code 1.
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

const char* const kPlugInFile = "libCKEMRenderDeviceD3D7.so";
const char* const kHardwareError =
    "[HARDWARE ERROR] Your video card does not meet the minimum requirements for this game:\n32MB Video Memory, "
    "DirectX 7\n\nHINT: If you have other programs (like NetMeeting(tm)) or games running, close them and try again.";

std::string GameExe() { return BuiltProgram("Quillmere"); }

// A copy of the program with its libraries beside it, but without the render plug-in;
// `standIn`, when given, takes the plug-in's file name.
std::string CopyWithoutPlugIn(const ScratchDir& dir, const char* standIn)
{
    const fs::path to = dir.Work().parent_path() / "bin";
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(BinaryDir() + "/bin")) {
        const std::string name = entry.path().filename().string();
        const bool library = name.rfind("lib", 0) == 0 && entry.path().extension() == ".so";
        if ((library && name != kPlugInFile) || name == "Quillmere")
            fs::copy_file(entry.path(), to / name);
    }
    if (standIn)
        fs::copy_file(fs::path(BinaryDir()) / "bin" / standIn, to / kPlugInFile);
    return (to / "Quillmere").string();
}

// The colour of one pixel of a window, as 0xRRGGBB (0xFFFFFFFF when it cannot be read).
uint32_t WindowPixel(const std::string& window, int x, int y)
{
    std::string out = Capture("import -window " + window + " -crop 1x1+" + std::to_string(x) + "+" +
                              std::to_string(y) + " -depth 8 txt:- 2>/dev/null");
    // Past the header line, which starts with "#" too.
    const size_t line = out.find('\n');
    const size_t hash = line == std::string::npos ? line : out.find('#', line);
    if (hash == std::string::npos)
        return 0xFFFFFFFF;
    return (uint32_t)strtoul(out.substr(hash + 1, 6).c_str(), nullptr, 16);
}

} // namespace

TEST(RenderPlugInDisplay, TheProgramBindsThePlugInAndDrawsFrames)
{
    ScratchDir dir("plugin_frames");
    Program game(GameExe(), dir);
    ASSERT_TRUE(game.Start());
    std::string window = game.WaitForWindow();
    ASSERT_FALSE(window.empty()) << game.Stderr();

    // Every frame clears to the application's white; the window starts black. The centre and
    // two corners are read until the window has its size and a frame covers it.
    const std::array<uint32_t, 3> white = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    const std::array<uint32_t, 3> seen = ReadUntil(
        [&] {
            return std::array<uint32_t, 3>{WindowPixel(window, 400, 300), WindowPixel(window, 0, 0),
                                           WindowPixel(window, 799, 599)};
        },
        white);
    EXPECT_EQ(seen, white) << "centre, top left, bottom right";
    EXPECT_TRUE(game.Running());

    ASSERT_TRUE(SendCloseRequest(window));
    EXPECT_EQ(game.WaitForExit(), 0) << game.Stderr();
}

TEST(RenderPlugInDisplay, WithoutThePlugInTheProgramStopsWithTheHardwareError)
{
    struct Case {
        const char* what;
        const char* standIn;  // library put in the plug-in's place, or none
    } cases[] = {
        {"no plug-in library", nullptr},
        {"a library without the factory", "libNoFactoryRenderPlugIn.so"},
    };
    for (const Case& c : cases) {
        ScratchDir dir("plugin_missing");
        Program game(CopyWithoutPlugIn(dir, c.standIn), dir);
        ASSERT_TRUE(game.Start()) << c.what;
        EXPECT_EQ(game.WaitForExit(), 1) << c.what << "\n" << game.Stderr();
        EXPECT_NE(game.Stderr().find(kHardwareError), std::string::npos) << c.what << "\n" << game.Stderr();
    }
}

TEST(RenderPlugInDisplay, ADeviceThatCannotStartStopsTheProgramWithTheHardwareError)
{
    ScratchDir dir("plugin_nodevice");
    setenv("CKEM_D3D7_FAULTS", "DirectDrawCreateEx=0x80004005", 1);
    Program game(GameExe(), dir);
    const bool started = game.Start();
    unsetenv("CKEM_D3D7_FAULTS");
    ASSERT_TRUE(started);
    EXPECT_EQ(game.WaitForExit(), 1) << game.Stderr();
    EXPECT_NE(game.Stderr().find(kHardwareError), std::string::npos) << game.Stderr();
}
