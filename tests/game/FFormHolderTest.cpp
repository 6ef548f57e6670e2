/*
 * Checks the shape holders that give a board its footprint: a rectangle built from sizes, a plane
 * picture read from a text file, and a voxel file read as binary. Each holder reports three sizes
 * and a list of cells centred on the origin. The helpers load fixtures from a folder relative to
 * the working directory and flatten cells into records that compare as a whole. Other tests cover
 * the factory by index, cloning, the ini "holder" section, how model params take a board size from
 * a shape and copy it, and the table of bundled figures.
 */
#include "game/FFormHolderBase.h"
#include "game/FModelParams.h"
#include "game/FShapeTable.h"

#include "engine/FIniFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <typeinfo>
#include <string>
#include <vector>

namespace {

// The path is relative, so these fixtures are found only when the tests run from their own source
// folder.
const std::string kShapes = "../data/shapes/";

std::string Fixture(const char* name) { return kShapes + name; }

// Mirrors the five fields of an FFormCell so that whole cell lists, including their order, compare
// with one == on a vector.
struct Cell {
    int32_t x, y, z, fixedColour, colour;
    bool operator==(const Cell&) const = default;
};

// Keeps the holder's own cell order, so the expectations below check the order as well as the
// contents.
std::vector<Cell> Cells(const FFormHolderBase& h)
{
    std::vector<Cell> out;
    for (const FFormCell& c : h.GetCells())
        out.push_back({c.x, c.y, c.z, c.fixedColour, c.colour});
    return out;
}

// The constructor is given the file and a name and loads at once, so cells are ready on return.
std::unique_ptr<FFormHolderBase> Plane(const char* name)
{
    return std::make_unique<FPlaneFileHolder>(Fixture(name).c_str(), "test");
}

// Returns the derived type, which still converts to a base pointer, as the broken-file cases do
// when they store it in one.
std::unique_ptr<FBSVFileHolder> Voxel(const char* name)
{
    auto h = std::make_unique<FBSVFileHolder>();
    h->LoadFile(Fixture(name).c_str());
    return h;
}

} // namespace

// Indices 0, 1 and 2 give the three kinds, and anything outside them, on either side, gives
// nullptr. Only the voxel holder has an empty name and cannot grow.
TEST(FFormHolder, CreateFormHolderMakesTheThreeKinds)
{
    std::unique_ptr<FFormHolderBase> rect(CreateFormHolder(0));
    std::unique_ptr<FFormHolderBase> plane(CreateFormHolder(1));
    std::unique_ptr<FFormHolderBase> voxel(CreateFormHolder(2));
    ASSERT_NE(dynamic_cast<FRectHolder*>(rect.get()), nullptr);
    ASSERT_NE(dynamic_cast<FPlaneFileHolder*>(plane.get()), nullptr);
    ASSERT_NE(dynamic_cast<FBSVFileHolder*>(voxel.get()), nullptr);
    EXPECT_EQ(rect->GetName(), "Rectangle");
    EXPECT_EQ(plane->GetName(), "PlaneFile");
    EXPECT_EQ(voxel->GetName(), "");
    EXPECT_TRUE(rect->CanGrow());
    EXPECT_TRUE(plane->CanGrow());
    EXPECT_FALSE(voxel->CanGrow());
    EXPECT_EQ(CreateFormHolder(3), nullptr);
    EXPECT_EQ(CreateFormHolder(-1), nullptr);
}

// Init(5, 10, 4) gives one cell per column, 5 * 4 = 20, all at y 0. Each axis runs from -(size /
// 2): x covers -2..2, and z covers -2..1, so an even size puts its extra cell on the negative
// side.
TEST(FFormHolder, RectangleCoversEveryColumnCentred)
{
    FRectHolder rect;
    rect.Init(5, 10, 4);
    EXPECT_EQ(rect.GetSizeX(), 5);
    EXPECT_EQ(rect.GetSizeY(), 10);
    EXPECT_EQ(rect.GetSizeZ(), 4);
    std::vector<Cell> cells = Cells(rect);
    ASSERT_EQ(cells.size(), 20u);
    // x outer, z inner, every cell on the floor and free in colour.
    EXPECT_EQ(cells.front(), (Cell{-2, 0, -2, 0, 0}));
    EXPECT_EQ(cells[1], (Cell{-2, 0, -1, 0, 0}));
    EXPECT_EQ(cells.back(), (Cell{2, 0, 1, 0, 0}));
    // A second Init replaces the earlier cells rather than adding to them: 1, 1, 1 leaves one cell
    // at the origin.
    rect.Init(1, 1, 1);
    EXPECT_EQ(Cells(rect), (std::vector<Cell>{{0, 0, 0, 0, 0}}));
}

// The first text line gets the highest z, which is sizeZ - 1 - sizeZ / 2. For rows3 that is 3 - 1
// - 1 = 1, down to -1. For rows4 it is 4 - 1 - 2 = 1, down to -2.
TEST(FFormHolder, PlanePictureIsCentredWithItsFirstLineFarthest)
{
    auto three = Plane("rows3.txt");
    EXPECT_EQ(three->GetSizeX(), 5);
    EXPECT_EQ(three->GetSizeZ(), 3);
    std::vector<Cell> cells = Cells(*three);
    ASSERT_EQ(cells.size(), 15u);
    EXPECT_EQ(cells.front(), (Cell{-2, 0, 1, 0, 0}));
    EXPECT_EQ(cells.back(), (Cell{2, 0, -1, 0, 0}));

    auto four = Plane("rows4.txt"); // also: no line break after the last line
    EXPECT_EQ(four->GetSizeX(), 2);
    EXPECT_EQ(four->GetSizeZ(), 4);
    cells = Cells(*four);
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells.front(), (Cell{-1, 0, 1, 0, 0}));
    EXPECT_EQ(cells.back(), (Cell{0, 0, -2, 0, 0}));
}

// CRLF line ends must not add a column or a row: the sizes and every cell match the LF file.
TEST(FFormHolder, PlaneWithWindowsLineEndsReadsTheSame)
{
    auto lf = Plane("rows3.txt");
    auto crlf = Plane("rows3_crlf.txt");
    EXPECT_EQ(Cells(*crlf), Cells(*lf));
    EXPECT_EQ(crlf->GetSizeX(), lf->GetSizeX());
    EXPECT_EQ(crlf->GetSizeZ(), lf->GetSizeZ());
}

// A position without a mark gets no cell, so a 2 by 2 footprint holds only three. The top row sits
// at z = 2 - 1 - 1 = 0.
TEST(FFormHolder, PlaneIgnoresStrayBytesAndBlankMargins)
{
    auto h = Plane("stray.txt");
    EXPECT_EQ(h->GetSizeX(), 2);
    EXPECT_EQ(h->GetSizeZ(), 2);
    EXPECT_EQ(Cells(*h), (std::vector<Cell>{{-1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, -1, 0, 0}}));
}

// On a file holder, Init changes only the height. X and Z and the 15 cells still come from the
// file.
TEST(FFormHolder, PlaneInitTakesOnlyTheHeight)
{
    auto h = Plane("rows3.txt");
    h->Init(9, 12, 9);
    EXPECT_EQ(h->GetSizeX(), 5);
    EXPECT_EQ(h->GetSizeY(), 12);
    EXPECT_EQ(h->GetSizeZ(), 3);
    EXPECT_EQ(h->GetCells().size(), 15u);
}

// Voxel cells carry fixedColour 1 and a colour taken from the file. A later Init changes none of
// the sizes taken from the file.
TEST(FFormHolder, VoxelCellsKeepTheirLayerAndColour)
{
    auto h = Voxel("voxel.bsv");
    EXPECT_EQ(h->GetSizeX(), 2);
    EXPECT_EQ(h->GetSizeZ(), 2);
    EXPECT_EQ(h->GetSizeY(), 1);
    EXPECT_EQ(Cells(*h), (std::vector<Cell>{{-1, 0, -1, 1, 0}, {0, 0, -1, 1, 3}}));
    h->Init(50, 50, 50);
    EXPECT_EQ(h->GetSizeX(), 2);
}

// Broken shape files give a shape without the missing cells, never a read
// beyond the file's bytes (checked under the sanitizer build).
TEST(FFormHolder, BrokenShapeFilesGiveWhatTheyHold)
{
    struct Case {
        const char* file;
        bool voxel;
        int32_t sizeX, sizeY, sizeZ;
        std::vector<Cell> cells;
    };
    // Sizes come from what the file gives, even when they are negative or the file holds fewer
    // cells than its sizes promise. Only the cells actually present are returned, and files that
    // are missing, empty or have no marks give zeros.
    const Case cases[] = {
        {"no-such-file.txt", false, 0, 0, 0, {}},
        {"empty.txt", false, 0, 0, 0, {}},
        {"nomarks.txt", false, 0, 0, 0, {}},
        {"no-such-file.bsv", true, 0, 0, 0, {}},
        {"empty.txt", true, 0, 0, 0, {}},
        {"header.bsv", true, 0, 0, 0, {}},
        {"short.bsv", true, 3, 3, 3, {{-1, 0, -1, 1, 1}, {-1, 1, -1, 1, 2}}},
        {"negative.bsv", true, -2, 1, 2, {}},
        {"doubleneg.bsv", true, -2, 1, -2, {}},
        {"huge.bsv", true, 127, 127, 127, {{-63, 0, -63, 1, 4}, {-63, 1, -63, 1, 4}, {-63, 2, -63, 1, 4}}},
        {"colours.bsv", true, 3, 1, 1, {{-1, 0, 0, 1, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<FFormHolderBase> h;
        // "empty.txt" is read once as a picture and once as a voxel file; both ways give an empty
        // shape.
        if (c.voxel)
            h = Voxel(c.file);
        else
            h = Plane(c.file);
        EXPECT_EQ(h->GetSizeX(), c.sizeX);
        EXPECT_EQ(h->GetSizeY(), c.sizeY);
        EXPECT_EQ(h->GetSizeZ(), c.sizeZ);
        EXPECT_EQ(Cells(*h), c.cells);
    }
}

TEST(FFormHolder, CloneCopiesKindSizesCellsAndNames)
{
    FRectHolder rect;
    rect.Init(3, 4, 2);
    auto plane = Plane("rows3.txt");
    auto voxel = Voxel("voxel.bsv");
    const FFormHolderBase* holders[] = {&rect, plane.get(), voxel.get()};
    for (const FFormHolderBase* h : holders) {
        std::unique_ptr<FFormHolderBase> copy(h->Clone());
        // typeid on a dereferenced polymorphic object gives its dynamic type, so a clone must not
        // come back as a base or another holder.
        EXPECT_EQ(typeid(*copy), typeid(*h));
        EXPECT_EQ(copy->GetName(), h->GetName());
        EXPECT_EQ(copy->GetSizeX(), h->GetSizeX());
        EXPECT_EQ(copy->GetSizeY(), h->GetSizeY());
        EXPECT_EQ(copy->GetSizeZ(), h->GetSizeZ());
        EXPECT_EQ(Cells(*copy), Cells(*h));
        EXPECT_EQ(copy->CanGrow(), h->CanGrow());
    }
    // Casting to FFileHolder relies on the plane holder deriving from it. The clone keeps the full
    // path it was loaded from.
    auto planeCopy = std::unique_ptr<FFormHolderBase>(plane->Clone());
    EXPECT_EQ(static_cast<FFileHolder&>(*planeCopy).GetFileName(), Fixture("rows3.txt"));
}

// SaveParams writes the name and base_file keys under "holder". LoadParams on a default plane
// holder reads that file again and gives the same cells. A voxel ini without a name gives an empty
// name but still loads its two cells.
TEST(FFormHolder, HolderSectionRoundTrip)
{
    FIniFile ini;
    FPlaneFileHolder saved(Fixture("rows4.txt").c_str(), "Tower");
    saved.SaveParams(ini);
    EXPECT_STREQ(ini.GetString("holder", "name", ""), "Tower");
    EXPECT_STREQ(ini.GetString("holder", "base_file", ""), Fixture("rows4.txt").c_str());

    FPlaneFileHolder loaded;
    loaded.LoadParams(ini);
    EXPECT_EQ(loaded.GetName(), "Tower");
    EXPECT_EQ(Cells(loaded), Cells(saved));

    FIniFile voxelIni;
    voxelIni.SetString("holder", "base_file", Fixture("voxel.bsv").c_str());
    FBSVFileHolder voxel;
    voxel.LoadParams(voxelIni);
    EXPECT_EQ(voxel.GetName(), "");
    EXPECT_EQ(voxel.GetCells().size(), 2u);

    FRectHolder rect;
    rect.LoadParams(FIniFile());
    EXPECT_EQ(rect.GetName(), "");
}

// Loading params without base_file drops the 15 cells from rows3 and sets the X size back to 0,
// but still takes the name.
TEST(FFormHolder, FileHolderWithoutBaseFileHasNoCells)
{
    FIniFile ini;
    ini.SetString("holder", "name", "Nothing");
    auto h = Plane("rows3.txt");
    h->LoadParams(ini);
    EXPECT_EQ(h->GetName(), "Nothing");
    EXPECT_TRUE(h->GetCells().empty());
    EXPECT_EQ(h->GetSizeX(), 0);
}

// FitToFormHolder takes width from X and depth from Z, within bounds: "wide.txt" is held to 50 and
// an empty shape is raised to 1. The height 10 is not taken from the shape.
TEST(FFormHolder, ParamsTakeTheBoardSizeFromTheShapeWithinBounds)
{
    struct Case {
        const char* file;
        int32_t width, height, depth;
    };
    const Case cases[] = {
        {"rows3.txt", 5, 10, 3},
        {"wide.txt", 50, 10, 1},
        {"empty.txt", 1, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FModelParams params;
        auto shape = Plane(c.file);
        params.SetFormHolder(shape.get());
        params.FitToFormHolder();
        EXPECT_EQ(params.width, c.width);
        EXPECT_EQ(params.height, c.height);
        EXPECT_EQ(params.depth, c.depth);
    }
    // With a plain rectangle, the values already in the params are held to the same bounds: 80
    // falls to 50, 99 to 50 and 0 rises to 1.
    FModelParams params;
    params.width = 80;
    params.depth = 0;
    params.height = 99;
    FRectHolder rect;
    params.SetFormHolder(&rect);
    params.FitToFormHolder();
    EXPECT_EQ(params.width, 50);
    EXPECT_EQ(params.height, 50);
    EXPECT_EQ(params.depth, 1);
}

// Assigning params copies the holder into one of their own, so the two params hold different
// pointers and clearing one leaves the other.
TEST(FFormHolder, ParamsCopyOwnTheirShape)
{
    FModelParams a;
    auto shape = Plane("rows3.txt");
    a.SetFormHolder(shape.get());
    a.colorBalance[2] = 7;
    FModelParams b;
    b = a;
    ASSERT_NE(b.GetFormHolder(), nullptr);
    EXPECT_NE(b.GetFormHolder(), a.GetFormHolder());
    EXPECT_EQ(b.GetFormHolder()->GetCells().size(), 15u);
    EXPECT_EQ(b.colorBalance[2], 7);
    // Passing the holder it already owns must keep all 15 cells.
    a.SetFormHolder(a.GetFormHolder()); // its own shape again
    EXPECT_EQ(a.GetFormHolder()->GetCells().size(), 15u);
    a.SetFormHolder(nullptr);
    EXPECT_EQ(a.GetFormHolder(), nullptr);
    EXPECT_NE(b.GetFormHolder(), nullptr);
}

// Index 0 is the rectangle and indices 1..10 map through the figures list. Index 1 is figure 0,
// index 2 is figure 9, and so on down to index 10, which is figure 1. Each is named "Figure N"
// with file "levelN.bse".
TEST(FShapeTable, HoldsTheRectangleThenTheFiguresInTableOrder)
{
    ASSERT_EQ(FShapeTable::GetCount(), 11);
    EXPECT_NE(dynamic_cast<FRectHolder*>(FShapeTable::Get(0)), nullptr);
    const int figures[] = {0, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    for (int i = 1; i < 11; ++i) {
        SCOPED_TRACE(i);
        auto* h = dynamic_cast<FPlaneFileHolder*>(FShapeTable::Get(i));
        ASSERT_NE(h, nullptr);
        int figure = figures[i - 1];
        EXPECT_EQ(h->GetName(), "Figure " + std::to_string(figure));
        EXPECT_EQ(h->GetFileName(), "level" + std::to_string(figure) + ".bse");
    }
    EXPECT_EQ(FShapeTable::Get(-1), nullptr);
    EXPECT_EQ(FShapeTable::Get(11), nullptr);
}

// The game's own figures: each a usable board footprint.
TEST(FShapeTable, BundledFiguresAreUsableShapes)
{
    // Tests run in their source folder: the repository root is two levels up.
    const char* env = std::getenv("QUILLMERE_SOURCE_DIR");
    // QUILLMERE_SOURCE_DIR overrides the relative root when it is set.
    const std::string source = env ? env : "../..";
    // Each bundled figure needs at least five cells and sizes of 3..50. Every cell lies in [-(size
    // / 2), -(size / 2) + size); for size 5 that is -2..2. The set of (x, z) pairs must be as
    // large as the cell list, so no column holds two cells.
    for (int figure = 0; figure < 10; ++figure) {
        SCOPED_TRACE(figure);
        std::string file = source + "/data/level" + std::to_string(figure) + ".bse";
        FPlaneFileHolder h(file.c_str(), "figure");
        EXPECT_GE(h.GetCells().size(), 5u);
        EXPECT_GE(h.GetSizeX(), 3);
        EXPECT_LE(h.GetSizeX(), 50);
        EXPECT_GE(h.GetSizeZ(), 3);
        EXPECT_LE(h.GetSizeZ(), 50);
        std::set<std::pair<int32_t, int32_t>> columns;
        for (const FFormCell& c : h.GetCells()) {
            EXPECT_GE(c.x, -(h.GetSizeX() / 2));
            EXPECT_LT(c.x, -(h.GetSizeX() / 2) + h.GetSizeX());
            EXPECT_GE(c.z, -(h.GetSizeZ() / 2));
            EXPECT_LT(c.z, -(h.GetSizeZ() / 2) + h.GetSizeZ());
            columns.insert({c.x, c.z});
        }
        EXPECT_EQ(columns.size(), h.GetCells().size());
    }
}
