// Board shapes ("form holders"): which columns of the grid belong to a board
// and, for voxel shapes, which cells carry a cube of a fixed colour. The board
// parameters own one holder, the generation strategy clones it, and the shape
// table offers eleven ready-made ones to the arcade set-up.
//
// Three kinds: the rectangle (every column), the plane file (a text picture of
// the footprint, "x" or "#" per column) and the BSV voxel file (a small binary
// block of cells with their colours, which never grows).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FIniFile;

// One cell of a shape, in board coordinates (x and z centred on the middle
// column, y from 0 upward).
struct FFormCell {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t fixedColour = 0; // bool: colour below is the cube's, not drawn at random
    int32_t colour = 0;      // 0..5
};

class FFormHolderBase {
public:
    virtual ~FFormHolderBase() = default;

    // Sizes the shape from the board's width, height and depth.
    virtual void Init(int32_t x, int32_t y, int32_t z) = 0;
    // False for a shape whose board is the fixed arrangement of its file.
    virtual bool CanGrow() const = 0;
    // A new holder of the same kind with the same sizes, cells and names.
    virtual FFormHolderBase* Clone() const = 0;
    // Section "holder" of a board file.
    virtual void SaveParams(FIniFile& ini) const;
    virtual void LoadParams(const FIniFile& ini);

    int32_t GetSizeX() const { return sizeX; }
    int32_t GetSizeY() const { return sizeY; }
    int32_t GetSizeZ() const { return sizeZ; }
    const std::vector<FFormCell>& GetCells() const { return cells; }
    const std::string& GetName() const { return name; }

protected:
    int32_t sizeX = 0;
    int32_t sizeY = 0;
    int32_t sizeZ = 0;
    std::vector<FFormCell> cells; // in creation order
    std::string name;
};

class FRectHolder : public FFormHolderBase {
public:
    FRectHolder();
    void Init(int32_t x, int32_t y, int32_t z) override;
    bool CanGrow() const override { return true; }
    FFormHolderBase* Clone() const override { return new FRectHolder(*this); }
};

// Base of the two holders whose cells come from a file named in the board file.
class FFileHolder : public FFormHolderBase {
public:
    void SaveParams(FIniFile& ini) const override;
    void LoadParams(const FIniFile& ini) override;
    // Replaces sizes and cells with the file's; a missing or empty file
    // leaves a shape without cells.
    void LoadFile(const char* path);
    const std::string& GetFileName() const { return fileName; }

protected:
    virtual void ReadCells(const std::vector<uint8_t>& bytes) = 0;

    std::string fileName;
};

class FPlaneFileHolder : public FFileHolder {
public:
    FPlaneFileHolder();
    // Names the shape and reads its file at once.
    FPlaneFileHolder(const char* fileName, const char* name);
    void Init(int32_t x, int32_t y, int32_t z) override;
    bool CanGrow() const override { return true; }
    FFormHolderBase* Clone() const override { return new FPlaneFileHolder(*this); }

protected:
    void ReadCells(const std::vector<uint8_t>& bytes) override;
};

class FBSVFileHolder : public FFileHolder {
public:
    void Init(int32_t, int32_t, int32_t) override {} // every size comes from the file
    bool CanGrow() const override { return false; }
    FFormHolderBase* Clone() const override { return new FBSVFileHolder(*this); }

protected:
    void ReadCells(const std::vector<uint8_t>& bytes) override;
};

// 0 rectangle, 1 plane file, 2 BSV file; null for any other type.
FFormHolderBase* CreateFormHolder(int32_t type);
