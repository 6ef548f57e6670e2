#include "game/FFormHolderBase.h"

#include "engine/FIniFile.h"
#include "platform/win32/RegularFile.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kHolderSection = "holder";

// The largest shape file the formats can describe: a voxel block of 127 x 127 x
// 127 cells behind its three sizes (a picture of a board is far smaller).
constexpr uint64_t kMaxShapeBytes = 4u << 20;

// The file's bytes; empty when it cannot be opened, is no regular file or is too large.
std::vector<uint8_t> ReadBytes(const char* path)
{
    std::vector<uint8_t> bytes;
    ReadRegularFile(path, kMaxShapeBytes, bytes);
    return bytes;
}

} // namespace

// ---- FFormHolderBase ----

void FFormHolderBase::SaveParams(FIniFile& ini) const
{
    ini.SetString(kHolderSection, "name", name.c_str());
}

void FFormHolderBase::LoadParams(const FIniFile& ini)
{
    name = ini.GetString(kHolderSection, "name", "");
}

// ---- FRectHolder ----

FRectHolder::FRectHolder()
{
    name = "Rectangle";
}

void FRectHolder::Init(int32_t x, int32_t y, int32_t z)
{
    cells.clear();
    sizeX = x;
    sizeY = y;
    sizeZ = z;
    for (int32_t bx = -(x / 2); bx < -(x / 2) + x; ++bx)
        for (int32_t bz = -(z / 2); bz < -(z / 2) + z; ++bz)
            cells.push_back({bx, 0, bz, 0, 0});
}

// ---- FFileHolder ----

void FFileHolder::SaveParams(FIniFile& ini) const
{
    FFormHolderBase::SaveParams(ini);
    ini.SetString(kHolderSection, "base_file", fileName.c_str());
}

void FFileHolder::LoadParams(const FIniFile& ini)
{
    FFormHolderBase::LoadParams(ini);
    const char* file = ini.GetString(kHolderSection, "base_file", nullptr);
    if (file) {
        LoadFile(file);
        return;
    }
    fileName.clear();
    sizeX = sizeY = sizeZ = 0;
    cells.clear();
}

void FFileHolder::LoadFile(const char* path)
{
    fileName = path ? path : "";
    sizeX = sizeY = sizeZ = 0;
    cells.clear();
    std::vector<uint8_t> bytes = ReadBytes(fileName.c_str());
    if (!bytes.empty())
        ReadCells(bytes);
}

// ---- FPlaneFileHolder ----

FPlaneFileHolder::FPlaneFileHolder()
{
    name = "PlaneFile";
}

FPlaneFileHolder::FPlaneFileHolder(const char* file, const char* shapeName)
{
    name = shapeName ? shapeName : "";
    LoadFile(file);
}

void FPlaneFileHolder::Init(int32_t, int32_t y, int32_t)
{
    sizeY = y;
}

void FPlaneFileHolder::ReadCells(const std::vector<uint8_t>& bytes)
{
    struct Mark { int64_t column, row; };
    std::vector<Mark> marks;
    int64_t row = 0;
    int64_t column = 0;
    for (uint8_t b : bytes) {
        if (b == '\n') {
            ++row;
            column = 0;
        } else if (b == '\r') {
            // Windows line ends read like Unix ones.
        } else {
            if (b == 'x' || b == '#')
                marks.push_back({column, row});
            ++column;
        }
    }
    if (marks.empty())
        return;

    int64_t minColumn = marks[0].column, maxColumn = minColumn;
    int64_t minRow = marks[0].row, maxRow = minRow;
    for (const Mark& m : marks) {
        minColumn = std::min(minColumn, m.column);
        maxColumn = std::max(maxColumn, m.column);
        minRow = std::min(minRow, m.row);
        maxRow = std::max(maxRow, m.row);
    }
    sizeX = static_cast<int32_t>(maxColumn - minColumn + 1);
    sizeZ = static_cast<int32_t>(maxRow - minRow + 1);
    // Centred on the middle column; the picture's first line is the far (largest) z.
    int64_t offX = minColumn + sizeX / 2;
    int64_t offZ = minRow + sizeZ / 2;
    for (const Mark& m : marks) {
        int32_t x = static_cast<int32_t>(m.column - offX);
        int32_t z = static_cast<int32_t>(sizeZ % 2 - m.row + offZ - 1);
        cells.push_back({x, 0, z, 0, 0});
    }
}

// ---- FBSVFileHolder ----

void FBSVFileHolder::ReadCells(const std::vector<uint8_t>& bytes)
{
    auto value = [&](size_t i) { return static_cast<int8_t>(bytes[i]); };
    if (bytes.size() < 3)
        return;
    sizeX = value(0);
    sizeZ = value(1);
    sizeY = value(2);
    // A short file ends the block early: the cells it lacks stay empty.
    size_t index = 3;
    for (int32_t x = 0; x < sizeX; ++x)
        for (int32_t z = 0; z < sizeZ; ++z)
            for (int32_t y = 0; y < sizeY; ++y, ++index) {
                if (index >= bytes.size())
                    return;
                int32_t colour = value(index);
                // Negative means empty; beyond the six cube colours there is no colour to draw.
                if (colour < 0 || colour > 5)
                    continue;
                cells.push_back({x - sizeX / 2, y, z - sizeZ / 2, 1, colour});
            }
}

FFormHolderBase* CreateFormHolder(int32_t type)
{
    switch (type) {
    case 0: return new FRectHolder();
    case 1: return new FPlaneFileHolder();
    case 2: return new FBSVFileHolder();
    default: return nullptr;
    }
}
