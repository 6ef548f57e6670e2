// Reads a Wavefront OBJ file, and the MTL material libraries it names, into
// plain lists: positions, normals, texture coordinates, triangles (faces are
// split as fans), groups with their material ranges, and materials. Only the
// polygonal statements become data the scene loader uses; points, lines and
// parameter vertices are kept but unused, and free-form curve and surface
// statements are reported on the standard error stream and passed over.
// Made on the stack for one load by CKEMOBJSceneLoader.
#pragma once

#include "core/CKEMCore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Obj {

// Nine 0-based indices: the corners' positions, then normals, then texture coordinates.
struct Triangle {
    int32_t position[3];
    int32_t normal[3];
    int32_t texCoord[3];
};

struct MaterialRange {
    uint32_t material;  // index into File::materials
    uint32_t firstTriangle;
    uint32_t endTriangle;  // one past the last; set when the range closes
};

struct Group {
    uint32_t firstTriangle;
    uint32_t endTriangle;  // one past the last; set when the group closes
    std::string name;
    std::vector<MaterialRange> ranges;
};

struct Line {
    std::vector<int32_t> positions;
    std::vector<int32_t> texCoords;
};

struct Material {
    std::string name;
    int32_t illumination = 4;
    CKEMColorRGBA ambient = CKEMColorRGBA(0, 0, 0, 1);
    CKEMColorRGBA diffuse = CKEMColorRGBA(0, 0, 0, 1);
    CKEMColorRGBA specular = CKEMColorRGBA(0, 0, 0, 1);
    CKEMColorRGB transmission = CKEMColorRGB(1, 1, 1);  // its mean is the opacity
    float opticalDensity = 1.0f;
    float specularExponent = 10.0f;
    std::string ambientMap;
    std::string diffuseMap;
    CKEMVector2 mapKdScale = CKEMVector2(1.0f, 1.0f);  // texture coordinates are divided by it
    std::string specularMap;
    std::string bumpMap;
    int32_t ambientHandle = 0;
    int32_t diffuseHandle = 0;
    int32_t specularHandle = 0;
    int32_t bumpHandle = 0;
    float bumpMultiplier = 1.0f;
};

// The text of an open file, read front to back (carriage returns before line ends dropped).
class Input {
public:
    explicit Input(std::string text);
    bool AtEnd() const { return pos >= text.size(); }
    // The next character, or -1 at the end.
    int Get();
    int Peek() const;
    // The next run of characters without white space (line ends and white space before it skipped).
    bool Word(std::string& word);
    // The next word read as a number; 0 when it is none or the input ends.
    float Number();
    int32_t Integer();
    // The rest of the line (its line end consumed), at most `limit` characters
    // kept, leading spaces and tabs removed.
    std::string RestOfLine(size_t limit);
    // Up to and including the next line end.
    void SkipLine();

private:
    std::string text;
    size_t pos = 0;
};

class File {
public:
    File() {}
    // Empties every list.
    virtual ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Reads an OBJ file; false only when it cannot be opened.
    bool Load(const char* path);
    // Reads an MTL file and appends its materials; false when it cannot be
    // opened or a "bump" statement lacks "-bm".
    bool LoadMaterialLibrary(const char* path);
    // Empties positions, normals, texture coordinates, triangles, groups and materials.
    void Clear();

    // Called for every map file an MTL file names; the handle is kept with the material.
    virtual int32_t LoadTexture(const char* file);
    // Called with the open input before the first statement and after the last.
    virtual bool OnBeginRead(Input& input);
    virtual bool OnEndRead(Input& input);
    // A statement word the reader does not know: its line is passed over.
    virtual bool OnUnknownStatement(const std::string& word, Input& input);

    std::vector<CKEMVector3> positions;
    std::vector<CKEMVector3> parameterVertices;
    std::vector<CKEMVector3> normals;
    std::vector<CKEMVector2> texCoords;
    std::vector<uint32_t> points;
    std::vector<Line> lines;
    std::vector<Triangle> triangles;
    std::vector<Group> groups;
    std::vector<Material> materials;

private:
    void Statement(const std::string& word, Input& input, const char* path);
    void Face(Input& input);
    void PointsOrLine(Input& input, bool line);
    void StartGroup(const std::string& name);
    void CloseGroup();
    void UseMaterial(const std::string& name);
    void MaterialLibrary(const std::string& name, const char* objPath);
};

} // namespace Obj
