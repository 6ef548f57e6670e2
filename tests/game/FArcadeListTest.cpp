// The puzzle list: "arcade.ini" entries, their numbering and lookups, and the bundled entries' pictures.
#include "game/FArcadeList.h"

#include "tests/support/ScratchFolder.h"
#include "engine/FIniFile.h"
#include "game/FFormHolderBase.h"
#include "game/FGenerator.h"
#include "game/FLevelSettings.h"
#include "game/FModelParams.h"
#include "game/FQuest.h"

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

TEST(FArcadeList, ReadsTheImagesAndLevelCountEntriesCountingFromZero)
{
    ScratchFolder scratch;
    // level_count=3 limits reading to level0 to level2, although six sections exist. level0 and
    // level2 both name world 1, level 4.
    ScratchFolder::Write("arcade.ini",
                         "[params]\nlevel_count=3\nclose_image=closed\nselection_image=sel\nfocus_image=focus\n"
                         "[level0]\nworld=1\nlevel=4\nimage=p14\n"
                         "[level1]\nworld=2\nlevel=8\nimage=p28\n"
                         "[level2]\nworld=1\nlevel=4\nimage=again\n"
                         "[level3]\nworld=3\nlevel=4\n[level4]\nworld=3\nlevel=8\n[level5]\nworld=4\nlevel=4\n");
    FArcadeList list;
    list.Load("arcade.ini");
    EXPECT_STREQ(list.GetCloseImage(), "closed");
    EXPECT_STREQ(list.GetSelectionImage(), "sel");
    EXPECT_STREQ(list.GetFocusImage(), "focus");
    ASSERT_EQ(list.GetEntries().size(), 3u);
    EXPECT_EQ(list.GetEntries()[0].world, 1);
    EXPECT_EQ(list.GetEntries()[0].level, 4);
    EXPECT_EQ(list.GetEntries()[0].image, "p14");
    EXPECT_EQ(list.GetEntries()[1].image, "p28");

    // The first of two entries for one level wins; sections past the count are not read.
    ASSERT_NE(list.FindEntry(1, 4), nullptr);
    EXPECT_EQ(list.FindEntry(1, 4)->image, "p14");
    // level3 has world 3, level 4, but it lies past the count.
    EXPECT_EQ(list.FindEntry(3, 4), nullptr);
    EXPECT_EQ(list.FindEntry(4, 8), nullptr);
}

TEST(FArcadeList, MissingSectionsGiveEmptyEntriesThatNoRealLevelFinds)
{
    ScratchFolder scratch;
    ScratchFolder::Write("arcade.ini", "[params]\nlevel_count=2\n[level1]\nworld=5\nlevel=8\nimage=p58\n");
    FArcadeList list;
    list.Load("arcade.ini");
    ASSERT_EQ(list.GetEntries().size(), 2u);
    // The absent level0 section gives zeros and an empty image. The absent image keys in params
    // give empty strings.
    EXPECT_EQ(list.GetEntries()[0].world, 0);
    EXPECT_EQ(list.GetEntries()[0].level, 0);
    EXPECT_EQ(list.GetEntries()[0].image, "");
    EXPECT_STREQ(list.GetCloseImage(), "");
    ASSERT_NE(list.FindEntry(5, 8), nullptr);
    EXPECT_EQ(list.FindEntry(5, 8)->image, "p58");
}

TEST(FArcadeList, CountsOfZeroOrLessAndUnreadableFiles)
{
    ScratchFolder scratch;
    FArcadeList list;
    // No file at all leaves an empty list and empty images.
    list.Load("arcade.ini");
    EXPECT_TRUE(list.GetEntries().empty());
    EXPECT_STREQ(list.GetFocusImage(), "");

    ScratchFolder::Write("one.ini", "[params]\nlevel_count=1\nfocus_image=f\n[level0]\nworld=2\nlevel=4\n");
    list.Load("one.ini");
    ASSERT_EQ(list.GetEntries().size(), 1u);
    // An unreadable file changes nothing.
    list.Load("none.ini");
    EXPECT_EQ(list.GetEntries().size(), 1u);
    EXPECT_STREQ(list.GetFocusImage(), "f");

    // A count of zero, below zero, or not a number gives no entries. It also replaces the entry
    // read from one.ini.
    for (const char* count : {"0", "-3", "none"}) {
        ScratchFolder::Write("count.ini", std::string("[params]\nlevel_count=") + count + "\n[level0]\nworld=2\nlevel=4\n");
        list.Load("count.ini");
        EXPECT_TRUE(list.GetEntries().empty()) << count;
        EXPECT_EQ(list.FindEntry(2, 4), nullptr) << count;
    }

    // A damaged count does not exhaust the memory.
    ScratchFolder::Write("huge.ini", "[params]\nlevel_count=2147483647\n[level0]\nworld=2\nlevel=4\n");
    list.Load("huge.ini");
    // Even with the huge count, level0 is still read and found.
    EXPECT_NE(list.FindEntry(2, 4), nullptr);
    EXPECT_LE(list.GetEntries().size(), 10000u);
}

namespace {

// A picture as 0xRRGGBB, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // Row-major: pixel (x, y) sits at y·width + x.
    uint32_t At(int x, int y) const { return pixels[size_t(y * width + x)]; }
};

Picture ReadPicture(const std::string& file)
{
    Picture picture;
    int n = 0;
    // Asking for 3 channels makes stb_image return packed RGB bytes whatever the file holds; n
    // receives the file's own channel count.
    unsigned char* rgb = stbi_load(file.c_str(), &picture.width, &picture.height, &n, 3);
    if (!rgb)
        return {};
    for (int i = 0; i < picture.width * picture.height; ++i)
        picture.pixels.push_back(uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2]);
    stbi_image_free(rgb);
    return picture;
}

// The colour of each of the six cube colours as the board draws them: the middle of its tile.
std::vector<uint32_t> CubeColours()
{
    FIniFile ini;
    EXPECT_TRUE(ini.Load("cubetextures.ini"));
    // The atlas named by the root section's texture key, under media/images.
    const std::string texture = std::string("media/images/") + ini.GetString("root", "texture", "");
    const Picture tiles = ReadPicture(texture);
    std::vector<uint32_t> colours;
    // The loop stops when the atlas could not be read. The result then holds fewer than six
    // colours, and the caller's size check fails.
    for (int c = 0; c < 6 && !tiles.pixels.empty(); ++c) {
        const std::string rect = "rect" + std::to_string(c);
        // The centre of each rectN, e.g. x = 64 and width = 32 give column 80.
        colours.push_back(tiles.At(ini.GetInt(rect.c_str(), "x", 0) + ini.GetInt(rect.c_str(), "width", 0) / 2,
                                   ini.GetInt(rect.c_str(), "y", 0) + ini.GetInt(rect.c_str(), "height", 0) / 2));
    }
    return colours;
}

struct Tile {
    int colour = 0;
    double x = 0, y = 0; // centre
};

// Patches of one cube colour, large enough to be a cube's face (glyph edges are not).
std::vector<Tile> FindTiles(const Picture& picture, const std::vector<uint32_t>& colours)
{
    std::vector<int> colourAt(picture.pixels.size(), -1);
    // Only exact matches count. A pixel matching two entries keeps the later colour; all other
    // pixels stay -1.
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        for (size_t c = 0; c < colours.size(); ++c)
            if (picture.pixels[i] == colours[c])
                colourAt[i] = int(c);
    std::vector<bool> seen(picture.pixels.size(), false);
    std::vector<Tile> tiles;
    // A flood fill with an explicit stack over the four side neighbours. Every pixel of one colour
    // patch is visited exactly once.
    for (size_t start = 0; start < picture.pixels.size(); ++start) {
        if (colourAt[start] < 0 || seen[start])
            continue;
        std::vector<size_t> stack{start};
        // Marked seen when pushed, so no pixel enters the stack twice.
        seen[start] = true;
        double sx = 0, sy = 0;
        int area = 0;
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            const int x = int(i) % picture.width, y = int(i) / picture.width;
            sx += x;
            sy += y;
            ++area;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& p : next) {
                if (p[0] < 0 || p[1] < 0 || p[0] >= picture.width || p[1] >= picture.height)
                    continue;
                const size_t j = size_t(p[1] * picture.width + p[0]);
                if (!seen[j] && colourAt[j] == colourAt[start]) {
                    seen[j] = true;
                    stack.push_back(j);
                }
            }
        }
        // Patches under 40 pixels are dropped. A kept patch's centre is the mean of its pixel
        // coordinates.
        if (area >= 40)
            tiles.push_back({colourAt[start], sx / area, sy / area});
    }
    return tiles;
}

// Positions to grid indices, counted in steps of the smallest distance between two positions apart.
std::vector<int> GridIndices(const std::vector<double>& values)
{
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> distinct;
    // Values within 6 pixels of the last kept value merge into it. E.g. 10, 12, 50, 90 keep 10, 50
    // and 90.
    for (double v : sorted)
        if (distinct.empty() || v - distinct.back() > 6.0)
            distinct.push_back(v);
    double step = 1e9;
    // The grid step is the smallest gap between kept values: 40 in that example, giving indices 0,
    // 0, 1, 2.
    for (size_t i = 1; i < distinct.size(); ++i)
        step = std::min(step, distinct[i] - distinct[i - 1]);
    std::vector<int> out;
    for (double v : values)
        out.push_back(distinct.size() < 2 ? 0 : int(std::lround((v - distinct.front()) / step)));
    return out;
}

} // namespace

// Each entry's picture is its board seen from above: a cube in every column of the footprint of the
// board that the game loads for the entry (its shape's first line at the top), in the colours that
// board's generator deals.
TEST(FArcadeListData, EveryPictureShowsTheBoardItsEntryPlays)
{
    // The game's files are read from its working directory, as the game reads them.
    struct InData {
        // Restores the working directory when the test ends, including when an ASSERT leaves it
        // early.
        std::filesystem::path previous = std::filesystem::current_path();
        InData() { std::filesystem::current_path(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data"); }
        ~InData() { std::filesystem::current_path(previous); }
    } inData;
    FArcadeList list;
    list.Load("arcade.ini");
    FQuest quest;
    ASSERT_TRUE(quest.Load("media\\quest\\1quest.xml"));
    const std::vector<uint32_t> colours = CubeColours();
    ASSERT_EQ(colours.size(), 6u);
    ASSERT_FALSE(list.GetEntries().empty());
    for (const FArcadeEntry& entry : list.GetEntries()) {
        SCOPED_TRACE(entry.image);
        FQuestLevel* level = quest.FindLevel(entry.world, entry.level);
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->GetSettings()->GetModel(0), nullptr);
        // As the level sets its first board up when it starts.
        FModelParams played(*level->GetSettings()->GetModel(0));
        played.FitToFormHolder();
        const FModelParams* board = &played;
        std::set<std::pair<int, int>> columns;
        // Columns are counted from the leftmost x and from the highest z, so the shape's first
        // line becomes row 0, the top of the picture.
        int minX = 1 << 20, maxZ = -(1 << 20);
        for (const FFormCell& cell : board->GetFormHolder()->GetCells()) {
            minX = std::min(minX, cell.x);
            maxZ = std::max(maxZ, cell.z);
        }
        for (const FFormCell& cell : board->GetFormHolder()->GetCells())
            columns.insert({cell.x - minX, maxZ - cell.z});
        FGenerator generator;
        generator.Fill(board);
        // The distinct colours the generator dealt to this board.
        const std::set<int> dealt(std::begin(generator.table), std::end(generator.table));

        const Picture picture = ReadPicture("media/images/" + entry.image + ".png");
        ASSERT_FALSE(picture.pixels.empty());
        const std::vector<Tile> tiles = FindTiles(picture, colours);
        // One face-sized patch per column of the footprint.
        ASSERT_EQ(tiles.size(), columns.size());
        std::vector<double> xs, ys;
        std::set<int> shown;
        for (const Tile& tile : tiles) {
            xs.push_back(tile.x);
            ys.push_back(tile.y);
            shown.insert(tile.colour);
        }
        // Tile centres turned into grid positions, which must form the same set as the footprint's
        // columns.
        const std::vector<int> cx = GridIndices(xs), cy = GridIndices(ys);
        std::set<std::pair<int, int>> drawn;
        for (size_t i = 0; i < tiles.size(); ++i)
            drawn.insert({cx[i], cy[i]});
        EXPECT_EQ(drawn, columns);
        // The picture must show exactly the dealt colours, neither more nor fewer.
        EXPECT_EQ(shown, dealt);
    }
}
