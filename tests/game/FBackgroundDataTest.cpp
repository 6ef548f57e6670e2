// The bundled backgrounds and animation files: every background file in the
// folder loads without a message box in and out of the quest, every image and
// animation it names is there, every animation file loads, and those that the
// backgrounds play round and round end where they began. The screenshots draw
// each backdrop as a player sees it, under the build folder.
#include "tests/game/BackgroundTestSupport.h"
#include "tests/game/FramePng.h"
#include "core/CKEMXMLLoader.h"
#include "game/FLevel.h"
#include "game/FLevelSettings.h"
#include "game/FMeshCache.h"
#include "platform/win32/TestHooks.h"
#include "tests/engine/CKEMRendererDisplayKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace backgroundtest;

// One thirtieth of a second for each update step, so 30 steps make one second of play and 30 * 600
// steps make ten minutes.
constexpr float kStep = 1.0f / 30.0f;

// Each fixture below makes this folder the working directory, so relative names such as
// "media\\quest\\w3l4" and bare background names resolve against it.
fs::path Data()
{
    return fs::path(QUILLMERE_SOURCE_DIR) / "data";
}

// Only regular files ending in .xml are kept, and the names are sorted because directory_iterator
// gives no fixed order, so tests run and report in the same order on every machine.
std::vector<std::string> FilesIn(const char* folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Data() / "media" / folder))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// An image name as the resource manager looks it up in the image folder: as it stands, then .jpg, then .png.
bool ImageExists(std::string name)
{
    // Backslashes become forward slashes so that a name written with Windows separators is still
    // found through std::filesystem on any platform.
    for (char& c : name)
        if (c == '\\')
            c = '/';
    const fs::path folder = Data() / "media" / "images";
    // The empty suffix comes first so that a name that already carries its extension matches as it
    // stands; for example "sky" tries "sky", then "sky.jpg", then "sky.png".
    for (const char* suffix : {"", ".jpg", ".png"})
        if (fs::is_regular_file(folder / (name + suffix)))
            return true;
    return false;
}

// What a background file names: images, and animation files with whether they loop.
struct Names {
    // Sets remove names that several layers repeat, and looping holds only the external animations
    // that are not marked to play once.
    std::set<std::string> images, animations, looping;
};

// Load failures and a wrong root only record an EXPECT failure, so the walk still runs and returns
// whatever it found. The walk goes two levels deep: each layer, then each child of a layer. Both
// textures and compound images add their name attribute to images.
Names NamesIn(const std::string& file)
{
    Names names;
    CKEMXMLLoader xml;
    EXPECT_TRUE(xml.Load((Data() / "media" / "backgrounds" / file).string().c_str())) << file;
    // The first child of the loader's root node is the document element, which must be named
    // background.
    const pug::xml_node background = xml.GetRootNode().first_child();
    EXPECT_STREQ(background.name(), "background") << file;
    for (pug::xml_node layer = background.first_child(); !layer.empty(); layer = layer.next_sibling())
        for (pug::xml_node c = layer.first_child(); !c.empty(); c = c.next_sibling()) {
            const std::string kind = c.name();
            if (kind == "texture" || kind == "compound_image")
                names.images.insert(xml.GetAttributeString(c, "name", ""));
            // Only textures are searched for animations; the children of a compound image are
            // never read.
            if (kind != "texture")
                continue;
            for (pug::xml_node a = c.first_child(); !a.empty(); a = a.next_sibling())
                if (std::string(xml.GetAttributeString(a, "type", "")) == "external") {
                    const std::string animation = xml.GetAttributeString(a, "file", "");
                    names.animations.insert(animation);
                    // With the default of 0, an external animation that has no once attribute
                    // counts as looping.
                    if (!xml.GetAttributeBool(a, "once", 0))
                        names.looping.insert(animation);
                }
        }
    return names;
}

// The member initialiser records the old working directory before the constructor body switches to
// the data folder; the destructor restores it.
class BackdropData : public testing::Test {
protected:
    BackdropData() : previous(fs::current_path()) { fs::current_path(Data()); }
    ~BackdropData() override
    {
        // The installed pointer is cleared in the destructor body, before host is destroyed as a
        // member, so no background can reach a host that is gone.
        FBackgroundHost::Install(nullptr);
        fs::current_path(previous);
    }
    // The hook keeps a running count of message boxes, so each test compares a count taken before
    // with one taken after and sees only new boxes.
    static int Boxes() { return Win32Hook_LastMessageBox().count; }

    fs::path previous;
    TestHost host;
};

TEST_F(BackdropData, TheScreensAndEveryWorldHaveTheirBackgrounds)
{
    const std::vector<std::string> files = FilesIn("backgrounds");
    // std::count gives how often the name occurs, and any nonzero count passes as true.
    for (const char* name : {"mainback.xml", "introback.xml", "arcadeback.xml", "creditsback.xml"})
        EXPECT_TRUE(std::count(files.begin(), files.end(), name)) << name;
    for (int w = 1; w <= 8; ++w)
        EXPECT_TRUE(std::count(files.begin(), files.end(), "world" + std::to_string(w) + "back.xml")) << w;
}

TEST_F(BackdropData, EveryImageAndAnimationABackgroundNamesIsThere)
{
    for (const std::string& file : FilesIn("backgrounds")) {
        const Names names = NamesIn(file);
        // A background that names no texture or compound image at all fails here.
        EXPECT_FALSE(names.images.empty()) << file;
        for (const std::string& image : names.images)
            EXPECT_TRUE(ImageExists(image)) << file << ": " << image;
        for (const std::string& animation : names.animations)
            EXPECT_TRUE(fs::is_regular_file(Data() / "media" / "animations" / animation)) << file << ": " << animation;
    }
}

TEST_F(BackdropData, EveryBackgroundLoadsWithoutAMessageBoxInAndOutOfTheQuest)
{
    FBackgroundHost::Install(&host);
    // Each file is loaded 27 times, once for each of 3 modes and 9 quest levels, with a fresh
    // FBackground each time.
    for (const std::string& file : FilesIn("backgrounds"))
        for (int32_t mode : {0, 1, 2})
            for (int32_t level = 1; level <= 9; ++level) {
                host.mode = mode;
                host.questLevel = level;
                // Even levels count as won and odd levels as still running, so both states of
                // every level are exercised.
                host.levelEnded = level % 2 == 0;
                const int before = Boxes();
                FBackground background;
                background.Load(file.c_str());
                EXPECT_FALSE(background.GetLayers().empty()) << file;
                // 40 steps are about 1.3 seconds of play, long enough for animations to start and
                // for a message box they raise to be counted.
                for (int i = 0; i < 40; ++i)
                    background.Update(kStep);
                EXPECT_EQ(Boxes(), before) << file << " in mode " << mode << " at level " << level << ": "
                                           << Win32Hook_LastMessageBox().text;
            }
}

TEST_F(BackdropData, AWorldsPictureGrowsLevelByLevel)
{
    FBackgroundHost::Install(&host);
    host.mode = 1;
    for (int w = 1; w <= 8; ++w) {
        const std::string file = "world" + std::to_string(w) + "back.xml";
        size_t previous = 0;
        // The count of layers must grow beyond those already settled at the level before. For
        // example, if level 2 has 3 layers and 1 of them fades in, previous becomes 2, and level 3
        // must then have more than 2 layers.
        for (int32_t level = 2; level <= 9; ++level) {
            host.questLevel = level;
            FBackground background;
            background.Load(file.c_str());
            size_t revealed = 0;
            for (const FBackground::FLayer* layer : background.GetLayers())
                revealed += layer->fadeIn;
            EXPECT_GT(background.GetLayers().size(), previous) << file << " at level " << level;
            // Every level below 9 must have at least one layer still fading in, and level 9 must
            // have none.
            EXPECT_EQ(revealed > 0, level < 9) << file << ": a layer to come after level " << level;
            previous = background.GetLayers().size() - revealed;
        }
    }
}

TEST_F(BackdropData, ARunningLevelActivatesItsWorldsBackground)
{
    // The cache is emptied first so that the check sees only what constructing the level
    // activates, not a background left over from an earlier test.
    FBackgroundCache::DestroyAll();
    FLevelSettings settings;
    ASSERT_TRUE(settings.Load("media\\quest\\w3l4"));
    EXPECT_STREQ(settings.GetBackground(), "world3back.xml");
    {
        // The level lives only inside this block, so it is destroyed before the caches are torn
        // down below.
        FLevel level(&settings);
        const FBackground* background = FBackgroundCache::GetOrLoad("world3back.xml");
        EXPECT_EQ(background->active, 1);
        EXPECT_FALSE(background->GetLayers().empty());
    }
    FBackgroundCache::DestroyAll();
    DestroyMeshCache();
}

TEST_F(BackdropData, EveryAnimationFileLoads)
{
    for (const std::string& file : FilesIn("animations")) {
        FAnimationSet set;
        const int before = Boxes();
        // A definition loads successfully when it returns an id above 0, and it must do so without
        // raising a new message box.
        EXPECT_GT(set.LoadDefinition(("media\\animations\\" + file).c_str()), 0) << file;
        EXPECT_EQ(Boxes(), before) << file;
    }
}

// A background plays these again and again on the same state: they must add up to nothing.
TEST_F(BackdropData, AnimationsTheBackgroundsLoopEndWhereTheyBegan)
{
    std::set<std::string> looping;
    for (const std::string& file : FilesIn("backgrounds"))
        for (const std::string& animation : NamesIn(file).looping)
            looping.insert(animation);
    // At least one looping animation must exist, or the checks below would pass without testing
    // anything.
    ASSERT_FALSE(looping.empty());
    for (const std::string& file : looping) {
        FAnimationState start;
        // Only the position is set; scale, angle and colour keep FAnimationState's defaults, and
        // those defaults are what the end state is compared against.
        start.x = 100.0f;
        start.y = 200.0f;
        FAnimationState state = start;
        FAnimationSet set; // after the state it may drive
        const int32_t id = set.LoadDefinition(("media\\animations\\" + file).c_str());
        set.PlayOn(&state, id, 0.0f, 1.0f, 1.0f);
        int steps = 0;
        // The cap of 18000 steps stops an animation that never finishes from hanging the test;
        // state.inUse must then read -1 to show that it ended.
        while (state.inUse == 1 && steps < 30 * 600) {
            set.Update(kStep);
            ++steps;
        }
        EXPECT_EQ(state.inUse, -1) << file << " ends";
        EXPECT_NEAR(state.x, start.x, 0.5f) << file;
        EXPECT_NEAR(state.y, start.y, 0.5f) << file;
        EXPECT_NEAR(state.sx, start.sx, 0.002f) << file;
        EXPECT_NEAR(state.sy, start.sy, 0.002f) << file;
        // std::remainder maps the angle difference into the range from -pi to pi, so a net whole
        // turn counts as ending where it began; for example, a difference of 6.2832 gives about 0.
        EXPECT_NEAR(std::remainder(state.angle - start.angle, 6.2831853f), 0.0f, 0.002f) << file;
        for (auto [got, want] : {std::pair{state.r, start.r}, {state.g, start.g}, {state.b, start.b}, {state.a, start.a}})
            EXPECT_NEAR(got, want, 0.5f) << file;
    }
}

// ---- Screenshots ------------------------------------------------------------------------------

class BackdropScreenshotsDisplay : public rendertest::RealDevice, public InstalledHost {
protected:
    void SetUp() override
    {
        // The device is set up first, and only then does the working directory move to the data
        // folder that the backgrounds load from.
        RealDevice::SetUp();
        fs::current_path(Data());
    }
    void TearDown() override
    {
        // The cache is emptied while the device still exists, and the working directory is set
        // back to the fixture's folder before the device is torn down.
        FBackgroundCache::DestroyAll();
        fs::current_path(folder.Path());
        RealDevice::TearDown();
    }

    // The background after seconds of play, drawn, saved and its colours counted.
    size_t Shoot(const std::string& file, float seconds, std::string shot = "")
    {
        if (shot.empty())
            shot = fs::path(file).stem().string();
        const int before = Win32Hook_LastMessageBox().count;
        // The background is updated for about seconds × 30 steps, drawn once with no scroll
        // offset, and then unloaded so the next shot holds only its own background.
        FBackgroundCache::Activate(file.c_str());
        for (float t = 0.0f; t < seconds; t += kStep)
            FBackgroundCache::UpdateAll(kStep);
        Begin();
        FBackgroundCache::DrawAll(0.0f, 0.0f);
        End();
        FBackgroundCache::Unload(file.c_str());
        EXPECT_EQ(Win32Hook_LastMessageBox().count, before) << file;

        const fs::path shots = fs::path(QUILLMERE_BINARY_DIR) / "screenshots";
        fs::create_directories(shots);
        std::vector<uint8_t> rgb;
        // Each pixel holds red, green and blue in its low three bytes; they are written in that
        // order as 3-channel PNG rows, and the top byte is dropped.
        for (uint32_t p : pixels)
            rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        const std::string path = (shots / (shot + ".png")).string();
        EXPECT_NE(stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3), 0) << path;

        std::set<uint32_t> colours;
        for (uint32_t p : pixels)
            colours.insert(p & 0xFFFFFF);
        return colours.size();
    }

    // Star specks in a part of the last picture: points brighter by more than 60 (of 765) than the
    // mean of the four points four pixels away. Skies, clouds and glows change more softly.
    int Specks(int left, int top, int right, int bottom) const
    {
        // The box passed in must lie at least 4 pixels inside the picture, because light reads
        // four pixels to each side without a bounds check. Brightness is the sum of red, green and
        // blue, from 0 to 765.
        auto light = [&](int x, int y) {
            const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
            return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
        };
        int specks = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const int around = (light(x - 4, y) + light(x + 4, y) + light(x, y - 4) + light(x, y + 4)) / 4;
                // For example, a point of 700 whose neighbours average 600 counts as a speck,
                // because 700 > 660; a point of 650 does not.
                specks += light(x, y) > around + 60;
            }
        return specks;
    }
};

TEST_F(BackdropScreenshotsDisplay, TheMainMenuAndEveryWorldShowTheirLayers)
{
    // Every layer of a world: outside the quest nothing is left out.
    std::vector<std::string> files = {"mainback.xml", "introback.xml", "arcadeback.xml", "creditsback.xml"};
    // Twelve backgrounds are checked: the four screens plus world1back.xml to world8back.xml, each
    // after 3 seconds of play.
    for (int w = 1; w <= 8; ++w)
        files.push_back("world" + std::to_string(w) + "back.xml");
    for (const std::string& file : files) {
        const size_t colours = Shoot(file, 3.0f);
        EXPECT_GT(colours, 200u) << file << ": more than a flat fill";
        // No big part of the screen is left as the black it was cleared to.
        size_t black = 0;
        for (uint32_t p : pixels)
            black += (p & 0xFFFFFF) == 0;
        // Fewer than one pixel in twenty may be exact black; for example, 480000 pixels allow at
        // most 23999 black ones.
        EXPECT_LT(black, pixels.size() / 20) << file;
    }
}

// The story's and the credits' texts stand over a clear sky: the stars keep to the sides, while they
// drift, turn and twinkle.
TEST_F(BackdropScreenshotsDisplay, TheStoryAndCreditsTextColumnsStayClearOfStars)
{
    struct Column {
        const char* file;
        int left, top, right, bottom;
    };
    // Each column box is checked after 1, 12 and 30 seconds, and each shot is saved under a name
    // such as "introback-12s".
    for (const Column& c : {Column{"introback.xml", 190, 52, 640, 280}, Column{"creditsback.xml", 184, 4, 616, 596}})
        for (float seconds : {1.0f, 12.0f, 30.0f}) {
            const std::string shot = fs::path(c.file).stem().string() + "-" + std::to_string(int(seconds)) + "s";
            Shoot(c.file, seconds, shot);
            EXPECT_EQ(Specks(c.left, c.top, c.right, c.bottom), 0) << shot;
            // The stars are still there beside the column.
            EXPECT_GT(Specks(4, c.top, c.left - 40, c.bottom) + Specks(c.right + 40, c.top, width - 4, c.bottom), 0)
                << shot;
        }
}

TEST_F(BackdropScreenshotsDisplay, AQuestLevelShowsOnlyThePartOfTheWorldReachedSoFar)
{
    // Mode 1 is the quest, where the level decides how much of the world is drawn.
    host.mode = 1;
    host.questLevel = 2;
    EXPECT_GT(Shoot("world1back.xml", 1.0f, "world1back-quest-level2"), 100u);
    // The level 2 frame is copied because the next Shoot overwrites pixels.
    const std::vector<uint32_t> early = pixels;
    host.questLevel = 9;
    Shoot("world1back.xml", 1.0f, "world1back-quest-level9");
    EXPECT_FALSE(early == pixels) << "the later picture has more in it";
}

} // namespace
