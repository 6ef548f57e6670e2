// The OBJ and MTL reader and the OBJ scene loader, one row per parsing rule:
// each row writes an OBJ file (and MTL files) into media/models/ of a scratch
// working directory, reads it with Obj::File and loads it with the scene
// loader, and checks what both give.
#include "engine/CKEMFrame.h"
#include "engine/CKEMMesh.h"
#include "engine/CKEMOBJSceneLoader.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/CKEMSurface.h"
#include "engine/ObjFile.h"
#include "tests/support/ScratchFolder.h"
#include "tests/engine/CKEMRendererTestDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

// Keeps the corner indices of every triangle in three lists, one per kind, so one EXPECT_EQ
// compares that kind across all triangles in file order.
struct Triangles {
    std::vector<std::array<int32_t, 3>> position, normal, texCoord;
};

// Copies the three corner indices of each Obj::Triangle as the reader stored them, which are
// zero-based: "f 1 2 3" comes back as {0, 1, 2}.
Triangles Of(const Obj::File& f)
{
    Triangles t;
    for (const Obj::Triangle& tri : f.triangles) {
        t.position.push_back({tri.position[0], tri.position[1], tri.position[2]});
        t.normal.push_back({tri.normal[0], tri.normal[1], tri.normal[2]});
        t.texCoord.push_back({tri.texCoord[0], tri.texCoord[1], tri.texCoord[2]});
    }
    return t;
}

using Idx = std::vector<std::array<int32_t, 3>>;

// Surfaces of the root's meshes, in order: (mesh, surface).
std::vector<std::pair<size_t, CKEMSurface*>> Surfaces(CKEMFrame* root)
{
    // The casts take every geometry of the root as a CKEMMesh and every surface as a CKEMSurface;
    // the first member of each pair is the mesh's index, so a row can tell that a surface came
    // from, say, the third group (index 2).
    std::vector<std::pair<size_t, CKEMSurface*>> out;
    for (size_t g = 0; g < root->geometries.size(); ++g)
        for (CKEMBaseSurface* s : static_cast<CKEMMesh*>(root->geometries[g])->surfaces)
            out.push_back({g, static_cast<CKEMSurface*>(s)});
    return out;
}

// Three positions, so "f 1 2 3" and "f -3 -2 -1" both name indices 0, 1 and 2.
const char kThree[] = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
// Red first (diffuse r 1), blue second (diffuse b 1); the rows tell the two apart through
// diffuse.r and diffuse.b.
const char kRedBlue[] = "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n";

// One parsing rule: its name for the trace, the model's text, further files written before the
// model, and a check that gets the parsed file and the loaded root, which may be null.
struct Row {
    const char* rule;
    std::string obj;
    std::vector<std::pair<std::string, std::string>> files;  // more files: path, content
    std::function<void(const Obj::File&, CKEMFrame*)> check;
};

class OBJLoader : public testing::Test {
protected:
    // The members, the scratch folder first, are built before this body runs, so the copy into "."
    // fills the scratch working directory with the image fixtures.
    OBJLoader() : manager(nullptr)
    {
        std::filesystem::copy(std::string(getenv("QUILLMERE_SOURCE_DIR")) + "/tests/data/resources", ".",
                              std::filesystem::copy_options::recursive);
        device = new RecordingDevice;
        g_pRenderDevice = device;  // owned by the renderer
        // With this path the loader finds sky.png for map_Kd; nowhere.png is found at no path, so
        // that surface keeps texture -1.
        manager.AddSearchPath(CKEMResourceManager::kImageFolders, "media\\images\\");
    }

    ScratchFolder folder;
    CKEMRenderer renderer;
    RecordingDevice* device;
    // Declared last, so destroyed first, while the renderer that owns the device still exists.
    CKEMResourceManager manager;
};

TEST_F(OBJLoader, ParsingRules)
{
    // Every row reuses media/models/model.obj and starts from three positions unless it writes its
    // own.
    const Row rows[] = {
        {"a quad is a fan around its first corner", std::string(kThree) + "v 1 1 0\ng q\nf 1 2 3 4\n", {},
         [](const Obj::File& f, CKEMFrame*) { EXPECT_EQ(Of(f).position, (Idx{{0, 1, 2}, {0, 2, 3}})); }},
        {"negative numbers count back from the last read", std::string(kThree) + "g q\nf -3 -2 -1\n", {},
         [](const Obj::File& f, CKEMFrame*) { EXPECT_EQ(Of(f).position, (Idx{{0, 1, 2}})); }},
        {"position//normal", std::string(kThree) + "vn 0 0 1\nvn 0 1 0\nvn 1 0 0\ng q\nf 1//1 2//2 3//3\n", {},
         [](const Obj::File& f, CKEMFrame*) {
             EXPECT_EQ(Of(f).position, (Idx{{0, 1, 2}}));
             EXPECT_EQ(Of(f).normal, (Idx{{0, 1, 2}}));
             EXPECT_EQ(Of(f).texCoord, (Idx{{0, 0, 0}})) << "no number: one past the empty list";
         }},
        {"position/texture/", std::string(kThree) + "vt 0 0\nvt 1 0\nvt 0 1\ng q\nf 1/1/ 2/2/ 3/3/\n", {},
         [](const Obj::File& f, CKEMFrame*) {
             EXPECT_EQ(Of(f).texCoord, (Idx{{0, 1, 2}}));
             EXPECT_EQ(Of(f).normal, (Idx{{0, 0, 0}}));
         }},
        {"position/texture/normal",
         std::string(kThree) + "vt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nvn 0 1 0\nvn 1 0 0\ng q\nf 1/1/3 2/2/2 3/3/1\n", {},
         [](const Obj::File& f, CKEMFrame*) {
             EXPECT_EQ(Of(f).position, (Idx{{0, 1, 2}}));
             EXPECT_EQ(Of(f).texCoord, (Idx{{0, 1, 2}}));
             // The normals are named in reverse, 1/1/3 2/2/2 3/3/1, which shows the third number
             // goes to the normal and the second to the texture coordinate.
             EXPECT_EQ(Of(f).normal, (Idx{{2, 1, 0}}));
         }},
        {"a face of two corners adds nothing", std::string(kThree) + "g q\nf 1 2\nf 1 2 3\n", {},
         [](const Obj::File& f, CKEMFrame*) { EXPECT_EQ(f.triangles.size(), 1u); }},
        {"the last line needs no line end", std::string(kThree) + "g q\nf 1 2 3", {},
         [](const Obj::File& f, CKEMFrame*) { EXPECT_EQ(f.triangles.size(), 1u); }},
        {"a comment as the last line ends the file", std::string(kThree) + "g q\nf 1 2 3\n# the end", {},
         [](const Obj::File& f, CKEMFrame* root) {
             EXPECT_EQ(f.triangles.size(), 1u);
             EXPECT_NE(root, nullptr);
         }},
        {"no group gives null", std::string(kThree) + "f 1 2 3\n", {},
         [](const Obj::File& f, CKEMFrame* root) {
             EXPECT_EQ(f.triangles.size(), 1u);
             EXPECT_EQ(root, nullptr);
         }},
        {"only the group default gives null", std::string(kThree) + "g default\nf 1 2 3\n", {},
         [](const Obj::File& f, CKEMFrame* root) {
             EXPECT_TRUE(f.groups.empty());
             EXPECT_EQ(root, nullptr);
         }},
        {"default continues the open group and range",
         std::string(kThree) + "mtllib lib.mtl\ng a\nusemtl red\nf 1 2 3\ng default\nf 1 2 3\n",
         {{"media/models/lib.mtl", kRedBlue}},
         [](const Obj::File& f, CKEMFrame* root) {
             ASSERT_EQ(f.groups.size(), 1u);
             // "g default" does not close group a, so both triangles fall in it and its end, one
             // past the last triangle, is 2.
             EXPECT_EQ(f.groups[0].endTriangle, 2u);
             ASSERT_EQ(Surfaces(root).size(), 1u);
             // Two triangles of three corners each make 6 vertices; the surface shares no corners
             // between triangles.
             EXPECT_EQ(Surfaces(root)[0].second->vertices.size(), 6u);
         }},
        {"usemtl ranges give one surface each",
         std::string(kThree) + "mtllib lib.mtl\ng a\nusemtl red\nf 1 2 3\nf 1 2 3\nf 1 2 3\nusemtl blue\nf 1 2 3\nf 1 2 3\n",
         {{"media/models/lib.mtl", kRedBlue}},
         [](const Obj::File&, CKEMFrame* root) {
             ASSERT_EQ(root->geometries.size(), 1u);
             const auto s = Surfaces(root);
             ASSERT_EQ(s.size(), 2u);
             // Three red triangles give 9 vertices, two blue ones give 6.
             EXPECT_EQ(s[0].second->vertices.size(), 9u);
             EXPECT_EQ(s[1].second->vertices.size(), 6u);
             EXPECT_EQ(s[0].second->material.diffuse.r, 1.0f);
             EXPECT_EQ(s[1].second->material.diffuse.b, 1.0f);
             // The vertex colour is white whatever the material; with no map_Kd the surface has no
             // texture and draws from its vertex list alone.
             EXPECT_EQ(s[0].second->vertices[0].diffuse, 0xFFFFFFFFu);
             EXPECT_EQ(s[0].second->texture, -1);
             EXPECT_TRUE(s[0].second->indices.empty());
         }},
        {"triangles before a group's first usemtl are not in the model",
         std::string(kThree) + "mtllib lib.mtl\nusemtl red\nf 1 2 3\ng a\nf 1 2 3\nusemtl blue\nf 1 2 3\n",
         {{"media/models/lib.mtl", kRedBlue}},
         [](const Obj::File& f, CKEMFrame* root) {
             // The reader keeps all three triangles, but group a's only range starts at "usemtl
             // blue", so neither the triangle before "g a" nor the one before the group's usemtl
             // is drawn.
             EXPECT_EQ(f.triangles.size(), 3u);
             ASSERT_EQ(f.groups.size(), 1u);
             ASSERT_EQ(f.groups[0].ranges.size(), 1u);
             const auto s = Surfaces(root);
             ASSERT_EQ(s.size(), 1u);
             EXPECT_EQ(s[0].second->vertices.size(), 3u);
             EXPECT_EQ(s[0].second->material.diffuse.b, 1.0f);
         }},
        {"every group is a mesh of its own",
         std::string(kThree) + "mtllib lib.mtl\ng a\nusemtl red\nf 1 2 3\ng b\ng c\nusemtl blue\nf 1 2 3\nf 3 2 1\n",
         {{"media/models/lib.mtl", kRedBlue}},
         [](const Obj::File& f, CKEMFrame* root) {
             ASSERT_EQ(f.groups.size(), 3u);
             // Group b has no faces, so its range of triangles is empty.
             EXPECT_EQ(f.groups[1].firstTriangle, f.groups[1].endTriangle);
             ASSERT_EQ(root->geometries.size(), 3u) << "one triangle or none, each group has its mesh";
             const auto s = Surfaces(root);
             ASSERT_EQ(s.size(), 2u);
             // The blue surface sits in mesh 2, group c, and holds both of its triangles.
             EXPECT_EQ(s[1].first, 2u);
             EXPECT_EQ(s[1].second->vertices.size(), 6u);
         }},
        {"the transmission filter's mean is the diffuse alpha",
         std::string(kThree) + "mtllib lib.mtl\ng a\nusemtl half\nf 1 2 3\nusemtl whole\nf 1 2 3\n",
         {{"media/models/lib.mtl",
           "newmtl half\nKd 0.2 0.4 0.6\nKa 0.1 0.1 0.1\nKs 0.5 0.5 0.5\nNs 20\nTf 0.5 0.5 0.5\nnewmtl whole\n"}},
         [](const Obj::File& f, CKEMFrame* root) {
             const auto s = Surfaces(root);
             ASSERT_EQ(s.size(), 2u);
             const CKEMMaterial& m = s[0].second->material;
             // Tf 0.5 0.5 0.5 has the mean (0.5 + 0.5 + 0.5) / 3 = 0.5, which becomes the diffuse
             // alpha.
             EXPECT_FLOAT_EQ(m.diffuse.a, 0.5f);
             EXPECT_FLOAT_EQ(m.diffuse.g, 0.4f);
             EXPECT_FLOAT_EQ(m.ambient.r, 0.1f);
             EXPECT_FLOAT_EQ(m.specular.g, 0.5f);
             EXPECT_EQ(m.power, 20.0f);
             // With no Ke statement the emissive colour stays 0.
             EXPECT_EQ(m.emissive.r, 0.0f);
             EXPECT_EQ(s[1].second->material.diffuse.a, 1.0f) << "no Tf";
             EXPECT_EQ(s[1].second->material.power, 10.0f) << "a new material's exponent";
             // "whole" has no statements of its own, so its illumination is the reader's value for
             // a new material, 4.
             EXPECT_EQ(f.materials[1].illumination, 4);
         }},
        {"a diffuse map that loads makes the diffuse white",
         std::string(kThree) + "mtllib lib.mtl\ng a\nusemtl tex\nf 1 2 3\nusemtl gone\nf 1 2 3\n",
         {{"media/models/lib.mtl",
           "newmtl tex\nKd 1 0 0\nTf 0.5 0.5 0.5\nmap_Kd sky.png\nnewmtl gone\nKd 0 1 0\nmap_Kd nowhere.png\n"}},
         [](const Obj::File& f, CKEMFrame* root) {
             const auto s = Surfaces(root);
             ASSERT_EQ(s.size(), 2u);
             EXPECT_NE(s[0].second->texture, -1);
             const CKEMColorRGBA& d = s[0].second->material.diffuse;
             // Kd 1 0 0 and Tf 0.5 are both replaced by opaque white once sky.png loads, so the
             // texture's colours show unchanged.
             EXPECT_TRUE(d.r == 1 && d.g == 1 && d.b == 1 && d.a == 1);
             EXPECT_EQ(s[1].second->texture, -1) << "drawn with its colours";
             // Without a loaded map, Kd 0 1 0 stays as the diffuse colour.
             EXPECT_EQ(s[1].second->material.diffuse.g, 1.0f);
             EXPECT_EQ(f.materials[0].diffuseMap, "sky.png");
         }},
        {"-s scales the texture coordinates down",
         std::string(kThree) + "vt 1 2\nvt 3 4\nvt 5 6\nmtllib lib.mtl\ng a\nusemtl s\nf 1/1 2/2 3/3\nusemtl plain\nf 1/1 2/2 3/3\n",
         {{"media/models/lib.mtl", "newmtl s\nmap_Kd -s 2 2 sky.png\nnewmtl plain\n"}},
         [](const Obj::File& f, CKEMFrame* root) {
             EXPECT_EQ(f.materials[0].diffuseMap, "sky.png");
             const auto s = Surfaces(root);
             ASSERT_EQ(s.size(), 2u);
             // The third corner names vt 5 6; with -s 2 2 it becomes 5 / 2 = 2.5 and 6 / 2 = 3.
             EXPECT_EQ(s[0].second->vertices[2].u0, 2.5f);
             EXPECT_EQ(s[0].second->vertices[2].v0, 3.0f);
             EXPECT_EQ(s[1].second->vertices[2].u0, 5.0f);
             EXPECT_EQ(s[1].second->vertices[2].v0, 6.0f) << "v is not flipped";
         }},
        {"the library beside the model comes first",
         std::string(kThree) + "mtllib lib.mtl\ng a\nusemtl red\nf 1 2 3\n",
         {{"media/models/lib.mtl", "newmtl red\nKd 1 0 0\n"}, {"lib.mtl", "newmtl red\nKd 0 0 1\n"}},
         [](const Obj::File&, CKEMFrame* root) {
             ASSERT_EQ(Surfaces(root).size(), 1u);
             EXPECT_EQ(Surfaces(root)[0].second->material.diffuse.r, 1.0f);
         }},
        {"then the library in the working directory", std::string(kThree) + "mtllib wd.mtl\ng a\nusemtl red\nf 1 2 3\n",
         {{"wd.mtl", "newmtl red\nKd 0 0 1\n"}},
         [](const Obj::File&, CKEMFrame* root) {
             ASSERT_EQ(Surfaces(root).size(), 1u);
             EXPECT_EQ(Surfaces(root)[0].second->material.diffuse.b, 1.0f);
         }},
        {"a missing library leaves the model without surfaces",
         std::string(kThree) + "mtllib none.mtl\ng a\nusemtl red\nf 1 2 3\n", {},
         [](const Obj::File& f, CKEMFrame* root) {
             // Group a still makes a mesh, but "usemtl red" names no material, so the mesh gets no
             // surface.
             EXPECT_TRUE(f.materials.empty());
             ASSERT_NE(root, nullptr);
             EXPECT_EQ(root->geometries.size(), 1u);
             EXPECT_TRUE(Surfaces(root).empty());
         }},
        {"names with spaces match between newmtl and usemtl",
         std::string(kThree) + "mtllib lib.mtl\ng a\nusemtl Light Stone  \nf 1 2 3\n",
         {{"media/models/lib.mtl", "newmtl Light Stone\nKd 0.5 0.5 0.5\n"}},
         [](const Obj::File&, CKEMFrame* root) { EXPECT_EQ(Surfaces(root).size(), 1u); }},
        {"MTL statements before newmtl change nothing; a bump without -bm ends the library",
         std::string(kThree) + "mtllib lib.mtl\ng a\nusemtl m\nf 1 2 3\n",
         {{"media/models/lib.mtl",
           "Kd 1 1 1\nnewmtl m\nillum 2\nNi 1.5\nbump rough.png -bm 0.5\nmap_Ka amb.png\nmap_Ks shine.png\n"
           "# Kd 0 1 0\nbump flat.png\nnewmtl later\n"}},
         [](const Obj::File& f, CKEMFrame* root) {
             ASSERT_EQ(f.materials.size(), 1u) << "read up to the bad bump, kept";
             const Obj::Material& m = f.materials[0];
             EXPECT_EQ(m.illumination, 2);
             EXPECT_EQ(m.opticalDensity, 1.5f);
             EXPECT_EQ(m.bumpMap, "rough.png");
             // The -bm value after the file name is still read as the bump multiplier.
             EXPECT_EQ(m.bumpMultiplier, 0.5f);
             EXPECT_EQ(m.ambientMap, "amb.png");
             EXPECT_EQ(m.specularMap, "shine.png");
             EXPECT_EQ(m.diffuse.g, 1.0f) << "MTL files know no comments";
             // "Kd 1 1 1" comes before any newmtl and is dropped, so red stays 0.
             EXPECT_EQ(m.diffuse.r, 0.0f);
             EXPECT_EQ(Surfaces(root).size(), 1u) << "the library failed at both paths, its material stays";
         }},
        {"indices outside their lists leave the triangle out",
         std::string(kThree) + "vn 0 0 1\nmtllib lib.mtl\ng a\nusemtl red\nf 1 2 9\nf 1//1 2//1 3//1\nf 1 2 3\n"
                               "f -7 2 3\nf 1//1 2//5 3//1\n",
         {{"media/models/lib.mtl", kRedBlue}},
         [](const Obj::File& f, CKEMFrame* root) {
             // The reader keeps all five faces: 9 is past the three positions, -7 counts back past
             // the first, and 2//5 names a normal past the single vn; only the loader leaves them
             // out.
             EXPECT_EQ(f.triangles.size(), 5u);
             ASSERT_EQ(Surfaces(root).size(), 1u);
             // Only "1//1 2//1 3//1" names a normal inside the list; "1 2 3" names one past it.
             EXPECT_EQ(Surfaces(root)[0].second->vertices.size(), 3u);
             // The surviving triangle's normal is vn 0 0 1.
             EXPECT_EQ(Surfaces(root)[0].second->vertices[0].nz, 1.0f);
         }},
        {"CR LF line ends", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nmtllib lib.mtl\r\ng a\r\nusemtl red\r\nf 1 2 3\r\n",
         {{"media/models/lib.mtl", "newmtl red\r\nKd 1 0 0\r\n"}},
         [](const Obj::File&, CKEMFrame* root) {
             ASSERT_EQ(Surfaces(root).size(), 1u);
             // Position 1, "v 1 0 0\r", is read as x 1 with the CR line end.
             EXPECT_EQ(Surfaces(root)[0].second->vertices[1].x, 1.0f);
         }},
        {"points, lines, parameter vertices and free-form statements are read past",
         std::string(kThree) + "vp 0.5 0.25\nvp 1 2 3\np 1 -1\nl 1/1 2/2 \\\n 3/3\ncstype bspline\ndeg 3\n"
                               "curv 0 1 1 2 \\\n 3 4\nend\nbzp 1 2\nfoo bar\nv 1 1 1 7\ng a\nf 1 2 4\n",
         {},
         [](const Obj::File& f, CKEMFrame* root) {
             ASSERT_EQ(f.parameterVertices.size(), 2u);
             // "vp 0.5 0.25" gives no third number, so z is 0.
             EXPECT_EQ(f.parameterVertices[0].z, 0.0f);
             EXPECT_EQ(f.parameterVertices[1].z, 3.0f);
             // "p 1 -1" counts -1 back from the three positions read so far, giving index 2.
             EXPECT_EQ(f.points, (std::vector<uint32_t>{0, 2}));
             ASSERT_EQ(f.lines.size(), 1u);
             // The backslash joins " 3/3" onto the l statement, so the line has three corners.
             EXPECT_EQ(f.lines[0].positions, (std::vector<int32_t>{0, 1, 2}));
             EXPECT_EQ(f.positions.size(), 4u) << "the fourth number of a v is its own statement";
             // The face "f 1 2 4" reaches the fourth position, the one from "v 1 1 1 7".
             EXPECT_EQ(Of(f).position, (Idx{{0, 1, 3}}));
             EXPECT_NE(root, nullptr);
         }},
    };
    // The model and the media/models libraries need this folder before any row writes them.
    std::filesystem::create_directories("media/models");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rule);
        // Libraries left by an earlier row are removed so each row finds only its own files;
        // removing a file that is not there is not an error.
        std::filesystem::remove("lib.mtl");
        std::filesystem::remove("wd.mtl");
        std::filesystem::remove("media/models/lib.mtl");
        for (const auto& file : row.files)
            ScratchFolder::Write(file.first, file.second);
        ScratchFolder::Write("media/models/model.obj", row.obj);
        Obj::File f;
        // The reader must load every row; the paths use backslashes as the game's paths do.
        ASSERT_TRUE(f.Load("media\\models\\model.obj"));
        // The loader hands the root over; unique_ptr frees it after the check, and a null root is
        // allowed.
        std::unique_ptr<CKEMFrame> root(CKEMOBJSceneLoader().Load("media\\models\\model.obj"));
        row.check(f, root.get());
    }
    Obj::File none;
    // A model that is not there fails to load.
    EXPECT_FALSE(none.Load("media\\models\\none.obj"));
    // An empty or null name gives no root.
    EXPECT_EQ(CKEMOBJSceneLoader().Load(""), nullptr);
    EXPECT_EQ(CKEMOBJSceneLoader().Load(nullptr), nullptr);
}

} // namespace
