// The real program under Xvfb, driven from outside with its clock stepped by
// frames: the logo timeline and the preloading after it, the screen mode of
// "config.ini" and Alt+Enter writing it back, and the developer keys of the
// two builds.
#include "game/FAchievements.h"
#include "game/FProfile.h"
#include "tests/support/GameDriver.h"
#include "tests/support/ScratchFolder.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;

namespace {

namespace fs = std::filesystem;

// 50 frames a second of the game's time, however slow the machine.
constexpr double kStep = 0.02;

const fs::path kData = fs::path(QUILLMERE_SOURCE_DIR) / "data";

fs::path DataFile(const std::string& relative) { return kData / relative; }

// A bundled image as a picture.
Shot ReadImage(const fs::path& file)
{
    Shot shot;
    int w = 0, h = 0, n = 0;
    unsigned char* rgb = stbi_load(file.c_str(), &w, &h, &n, 3);
    if (!rgb)
        return shot;
    shot.width = w;
    shot.height = h;
    for (int i = 0; i < w * h; ++i)
        shot.pixels.push_back(0xFF000000u | (uint32_t)rgb[i * 3] << 16 | (uint32_t)rgb[i * 3 + 1] << 8 | rgb[i * 3 + 2]);
    stbi_image_free(rgb);
    return shot;
}

// The share of a 20 x 15 grid of points where the frame shows the image (both 800 x 600).
double Likeness(const Shot& frame, const Shot& image)
{
    int alike = 0, points = 0;
    for (int y = 20; y < 600; y += 40)
        for (int x = 20; x < 800; x += 40, ++points)
            alike += frame.Near(x, y, image.At(x, y) & 0xFFFFFF, 24);
    return (double)alike / points;
}

// The first frame from `from` on whose paths name the stem; -1 when none does.
int FirstNaming(const std::vector<TraceFrame>& trace, size_t from, const std::string& stem)
{
    for (size_t i = from; i < trace.size(); ++i)
        for (const std::string& path : trace[i].paths)
            if (FileStem(path) == stem)
                return (int)i;
    return -1;
}

std::string FullScreenLine(const GameDriver& game)
{
    const std::string config = game.ReadWork("config.ini");
    const size_t at = config.find("full_screen=");
    return at == std::string::npos ? "" : config.substr(at, config.find_first_of("\r\n", at) - at);
}

void SetFullScreen(GameDriver& game, const std::string& value)
{
    std::string config = game.ReadWork("config.ini");
    const size_t at = config.find("full_screen=");
    ASSERT_NE(at, std::string::npos);
    config.replace(at, config.find_first_of("\r\n", at) - at, "full_screen=" + value);
    game.WriteFile("config.ini", config);
}

} // namespace

TEST(StartupEndToEndDisplay, LogosThenPreloadingOneItemPerFrameAfterTheLogoSequence)
{
    GameDriver game("Quillmere", "e2e_timeline");
    game.StepClock(kStep);
    game.ShootAt({1.0, 4.0});
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitReady()) << game.Describe();
    const std::vector<std::string> stems = PreloadStems(kData);
    ASSERT_GT(stems.size(), 50u);
    // The logos' 8 s, then the data step and one frame per item.
    ASSERT_TRUE(game.WaitClock(8.0 + kStep * (double)(stems.size() + 20))) << game.Stderr();

    // Logo 1 at 1 s; by 4 s it has faded and logo 2 shows through.
    const Shot logo1 = ReadImage(DataFile("media/images/logo1.png"));
    const Shot logo2 = ReadImage(DataFile("media/images/logo2.png"));
    ASSERT_FALSE(logo1.Empty() || logo2.Empty());
    const Shot at1 = game.FrameShot(0), at4 = game.FrameShot(1);
    GameDriver::Save(at1, "e2e_logo_at_1s");
    GameDriver::Save(at4, "e2e_logo_at_4s");
    EXPECT_GT(Likeness(at1, logo1), 0.95);
    EXPECT_LT(Likeness(at1, logo2), 0.8);
    EXPECT_GT(Likeness(at4, logo2), 0.95);
    EXPECT_LT(Likeness(at4, logo1), 0.8);
    EXPECT_NE(game.Log().find("Logo completed"), std::string::npos) << game.Log();

    // The data step (the quest) comes first, after 8 s; then each item's file is named in its own
    // frame, the i-th item's in the i-th frame after the data step.
    const std::vector<TraceFrame> trace = game.Trace();
    const int dataStep = FirstNaming(trace, 2, "1quest");
    ASSERT_GE(dataStep, 2);
    EXPECT_GT(trace[dataStep].seconds, 8.0);
    const size_t end = dataStep + 1 + stems.size();
    ASSERT_LE(end, trace.size());
    const std::vector<TraceFrame> loading(trace.begin() + dataStep + 1, trace.begin() + end);
    int checked = 0;
    for (size_t i = 0; i < stems.size(); ++i) {
        if (FirstNaming(loading, 0, stems[i]) < 0)
            continue; // loaded before already (a texture the interface or the loading screen uses)
        EXPECT_EQ(FirstNaming({loading[i]}, 0, stems[i]), 0) << stems[i] << " is item " << i;
        ++checked;
    }
    EXPECT_GT(checked, (int)stems.size() / 2);

    ASSERT_TRUE(game.Close());
    EXPECT_EQ(game.WaitForExit(), 0) << game.Stderr();
}

// A hundred frames a second of the game's time, one preload item per frame: the list is
// loaded before the menu's time, so the loading screen fades to white at 9 s and the menu's
// first frame comes at 9.25 s of the loading screen's clock, with every item loaded by then.
TEST(StartupEndToEndDisplay, TheMenuOpensOnItsTimeWithEveryPreloadItemLoaded)
{
    GameDriver game("Quillmere", "e2e_menu_time");
    game.StepClock(0.01);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitReady()) << game.Describe();
    ASSERT_TRUE(game.WaitClock(9.8)) << game.Stderr();

    // Frame 1 is the start-up's empty frame; the loading screen's clock starts with the main loop's first.
    const std::vector<TraceFrame> trace = game.Trace();
    const int dataStep = FirstNaming(trace, 1, "1quest");
    ASSERT_GE(dataStep, 2);
    const std::string white = PlainPicture();
    int firstWhite = -1, menu = -1;
    for (int i = dataStep; i < (int)trace.size() && menu < 0; ++i) {
        if (trace[i].picture == white)
            firstWhite = firstWhite < 0 ? i : firstWhite;
        else if (firstWhite >= 0)
            menu = i;
    }
    ASSERT_GE(menu, 0) << "no picture after the loading screen's white";
    const double start = trace[1].seconds;
    EXPECT_NEAR(trace[menu].seconds - start, 9.25, 0.03);
    // White from about 9.17 s (the fade's end) to the menu: no longer than the fade's own gap.
    EXPECT_LE(trace[menu].seconds - trace[firstWhite].seconds, 0.1);
    for (const std::string& stem : PreloadStems(kData)) {
        const int named = FirstNaming(trace, 0, stem);
        EXPECT_TRUE(named >= 0 && named < menu) << stem << " is loaded in frame " << named << ", the menu's is " << menu;
    }
    GameDriver::Save(game.Grab(), "e2e_menu_on_time");

    ASSERT_TRUE(game.Close());
    EXPECT_EQ(game.WaitForExit(), 0) << game.Stderr();
}

namespace {

struct ScreenModeCase {
    const char* value;
    int width, height; // the window's client size
};

class ConfigEndToEndDisplay : public ::testing::TestWithParam<ScreenModeCase> {};

} // namespace

TEST_P(ConfigEndToEndDisplay, FullScreenSettingChoosesTheStartingMode)
{
    GameDriver game("Quillmere", std::string("e2e_mode_") + GetParam().value);
    SetFullScreen(game, GetParam().value);
    game.StepClock(kStep);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitReady()) << game.Describe();
    const std::pair<int, int> size = WindowSize(game.Window());
    EXPECT_EQ(size.first, GetParam().width);
    EXPECT_EQ(size.second, GetParam().height);
    // Reading the setting writes nothing back.
    EXPECT_EQ(FullScreenLine(game), std::string("full_screen=") + GetParam().value);
    ASSERT_TRUE(game.Close());
    EXPECT_EQ(game.WaitForExit(), 0) << game.Stderr();
}

// Xvfb's screen is 1024 x 768 in the test run.
INSTANTIATE_TEST_SUITE_P(Display, ConfigEndToEndDisplay,
                         ::testing::Values(ScreenModeCase{"TRUE", 1024, 768}, ScreenModeCase{"yes", 800, 600},
                                           ScreenModeCase{"false", 800, 600}),
                         [](const auto& info) { return std::string(info.param.value); });

TEST(ConfigSwitchEndToEndDisplay, AltEnterWritesFullScreenEvenWhenTheSwitchFailsAndTheWindowCloses)
{
    GameDriver game("Quillmere", "e2e_altenter");
    SetFullScreen(game, "false");
    // The start-up makes the primary surface once; the switch's attempt fails.
    game.SetEnv("CKEM_D3D7_FAULTS", "CreateSurface.Primary=0x80004005+1");
    game.StepClock(kStep);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitReady()) << game.Describe();
    game.Key("alt+Return");
    EXPECT_EQ(game.WaitForExit(), 0) << game.Stderr() << game.Log();
    EXPECT_EQ(FullScreenLine(game), "full_screen=true");
}

namespace {

// A profile of the player "Dev" at world 1 level 1, as the program writes one.
std::string DeveloperProfile()
{
    ScratchFolder scratch;
    FProfile profile;
    profile.SetPath("profile0");
    profile.SetName("Dev");
    profile.SetPosition(1, 1, 0);
    profile.Save();
    return ScratchFolder::Read("profile0");
}

struct KeysCase {
    const char* program;
    bool cheats;
};

class DeveloperKeysEndToEndDisplay : public ::testing::TestWithParam<KeysCase> {};

} // namespace

// F4 jumps to world 8 level 9 and J grants every award; A (which opens every world) saves the
// profile, so its file shows all three. The release build ignores the keys: the file stays as it was.
TEST_P(DeveloperKeysEndToEndDisplay, F4AndJChangeTheProfileOnlyInTheCheatsBuild)
{
    GameDriver game(GetParam().program, std::string("e2e_keys_") + GetParam().program);
    const std::string seeded = DeveloperProfile();
    ASSERT_FALSE(seeded.empty());
    game.SeedSave("profile0", seeded);
    game.SeedProfileList({"profile0"}, 0);
    game.StepClock(kStep);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitReady()) << game.Describe();
    // The keys count once loading is done: the logos' 8 s and a frame per queued item.
    ASSERT_TRUE(game.WaitClock(8.0 + kStep * (double)(PreloadStems(kData).size() + 20))) << game.Stderr();

    for (const char* key : {"F4", "j", "a"})
        ASSERT_TRUE(game.Key(key)) << key << "\n" << game.Stderr();
    ASSERT_TRUE(game.WaitFrames(4));
    ASSERT_TRUE(game.Close());
    EXPECT_EQ(game.WaitForExit(), 0) << game.Stderr();

    const std::string after = game.ReadSave("profile0");
    if (!GetParam().cheats) {
        EXPECT_EQ(after, seeded);
        return;
    }
    ScratchFolder scratch;
    ScratchFolder::Write("profile0", after);
    FProfile profile;
    profile.SetPath("profile0");
    profile.Load();
    EXPECT_STREQ(profile.GetName(), "Dev");
    int32_t world = 0, level = 0, task = 0;
    profile.GetPosition(&world, &level, &task);
    // The file keeps the position's world and level.
    EXPECT_EQ(world, 8);
    EXPECT_EQ(level, 9);
    // Every award the bundled table lists.
    fs::current_path(fs::path(QUILLMERE_SOURCE_DIR) / "data");
    FAchievements::Load();
    fs::current_path(scratch.Path());
    ASSERT_GT(FAchievements::GetAchievementCount(), 0);
    for (int32_t id = 0; id < FAchievements::GetAchievementCount(); ++id)
        EXPECT_TRUE(profile.HasAchievement(id)) << id;
    FAchievements::Clear();
}

INSTANTIATE_TEST_SUITE_P(Display, DeveloperKeysEndToEndDisplay,
                         ::testing::Values(KeysCase{"Quillmere_cheats", true}, KeysCase{"Quillmere", false}),
                         [](const auto& info) { return std::string(info.param.cheats ? "Cheats" : "Release"); });
