// LoadScene's choice of loader, and the .X loader over the DirectX file
// stand-in: frames, matrices, meshes split into triangles, normals, texture
// coordinates, materials and textures, matrix keys, the same model in text
// and binary form, and failures at every step, with every interface released.
#include "engine/CKEMFrame.h"
#include "engine/CKEMMesh.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/CKEMSceneLoaderBase.h"
#include "engine/CKEMSurface.h"
#include "platform/dxfile/DXFile.h"
#include "platform/dxfile/TestHooks.h"
#include "tests/support/ScratchFolder.h"
#include "tests/engine/CKEMRendererTestDevice.h"
#include "tests/platform/dxfile/XBinaryWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using Tree = std::unique_ptr<CKEMFrame>;

// A one-frame text model: an identity transform with translation 10,20,30 in its last row, one
// four-corner face, a single normal shared by every corner, one texture coordinate per vertex, and
// one material naming its texture under a backslash path.
const char kQuad[] =
    "xof 0302txt 0032\n"
    "Frame Quad {\n"
    "  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,20,30,1;; }\n"
    "  Mesh {\n"
    "    4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;\n"
    "    1; 4;0,1,2,3;;\n"
    "    MeshNormals { 1; 0;0;-1;; 1; 4;0,0,0,0;; }\n"
    "    MeshTextureCoords { 4; 0;1;, 1;1;, 1;0;, 0;0;; }\n"
    "    MeshMaterialList { 1; 1; 0;;\n"
    "      Material { 1;0.5;0.25;0.75;; 8; 0.1;0.2;0.3;; 0.4;0.5;0.6;; TextureFilename { \"textures\\\\sky.png\"; } }\n"
    "    }\n"
    "  }\n"
    "}\n";

// Each test resets the DXFile hooks, copies the resource fixtures into the scratch folder,
// installs a recording device as the global render device and adds an image search path; the
// destructor checks that every interface the loader made was released.
class XLoader : public testing::Test {
protected:
    XLoader() : manager(nullptr)
    {
        // Clears queued failures and counts left by an earlier test, so the live-object check in
        // the destructor counts only this test's objects.
        DXFileHook_Reset();
        std::filesystem::copy(std::string(getenv("QUILLMERE_SOURCE_DIR")) + "/tests/data/resources", ".",
                              std::filesystem::copy_options::recursive);
        device = new RecordingDevice;
        g_pRenderDevice = device;  // owned by the renderer
        // The quad's texture is expected to be found through this path by the file part of its
        // name.
        manager.AddSearchPath(CKEMResourceManager::kImageFolders, "media\\images\\");
    }
    ~XLoader() override
    {
        DXFileHook_Reset();
        EXPECT_EQ(DXFileHook_LiveObjects(), 0) << "every interface released";
    }
    // Writes the bytes under name in the scratch folder and wraps LoadScene's result, so the tree
    // is freed when the test ends; a null result is allowed.
    static Tree Load(const std::string& name, const std::string& bytes)
    {
        ScratchFolder::Write(name, bytes);
        return Tree(LoadScene(name.c_str()));
    }
    // Returns the given surface of the given mesh of a frame; at() throws when an index is out of
    // range, and the result is null if the geometry is not a mesh or the surface cast fails.
    static CKEMSurface* Surface(CKEMFrame* frame, size_t mesh = 0, size_t surface = 0)
    {
        auto* m = dynamic_cast<CKEMMesh*>(frame->geometries.at(mesh));
        return m ? dynamic_cast<CKEMSurface*>(m->surfaces.at(surface)) : nullptr;
    }

    ScratchFolder folder;
    CKEMRenderer renderer;
    RecordingDevice* device;
    CKEMResourceManager manager;
};

// The extension alone picks the loader, in any letter case for both .x and .obj. No extension, a
// trailing dot, an unknown extension or a dot only in a folder name loads nothing, and .X text
// under a .obj name fails because it has no group.
TEST_F(XLoader, TheExtensionChoosesTheLoader)
{
    const std::string obj = "g box\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    std::filesystem::create_directories("folder.d");
    struct Case {
        const char* path;
        std::string bytes;
        bool loads;
    };
    const Case cases[] = {
        {"model.X", kQuad, true},          {"model.x", kQuad, true},
        {"model.obj", obj, true},          {"MODEL.OBJ", obj, true},
        {"Model.Obj", obj, true},          {"model", kQuad, false},
        {"model.3ds", kQuad, false},       {"folder.d/model", kQuad, false},
        {"folder.d\\model", kQuad, false}, {"model.", kQuad, false},
        {"model.xx", kQuad, false},        {"model.obj", kQuad, false},  // .X content read as OBJ: no group
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The backslash case is written through its forward-slash form so a file is really there;
        // the load must still fail, showing that the folder's dot is not read as an extension.
        ScratchFolder::Write(std::string(c.path) == "folder.d\\model" ? "folder.d/model" : c.path, c.bytes);
        Tree root(LoadScene(c.path));
        EXPECT_EQ(root != nullptr, c.loads);
    }
    EXPECT_EQ(LoadScene(nullptr), nullptr);
}

TEST_F(XLoader, AQuadBecomesTwoTrianglesWithItsNormalsCoordinatesAndMaterial)
{
    Tree root = Load("quad.x", kQuad);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "Quad");
    EXPECT_EQ(root->matrix.m12, 10.0f);
    EXPECT_EQ(root->matrix.m14, 30.0f);
    CKEMSurface* s = Surface(root.get());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->vertices.size(), 6u);
    EXPECT_TRUE(s->indices.empty());
    // The face 0,1,2,3 is split as a fan into (0,1,2) and (0,2,3). With no indices the surface
    // stores all six corners, and v0 is one minus y because the model's texture coordinates run
    // opposite to y.
    const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};  // (0,1,2) and (0,2,3)
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(s->vertices[i].x, corners[i][0]) << i;
        EXPECT_EQ(s->vertices[i].y, corners[i][1]) << i;
        EXPECT_EQ(s->vertices[i].nz, -1.0f) << i;
        EXPECT_EQ(s->vertices[i].u0, corners[i][0]) << "each corner takes its vertex's coordinates";
        EXPECT_EQ(s->vertices[i].v0, 1.0f - corners[i][1]);
    }
    // The material is read in the order diffuse 1,0.5,0.25,0.75, power 8, specular 0.1,0.2,0.3,
    // emissive 0.4,0.5,0.6; ambient blue is expected to equal diffuse blue, 0.25.
    EXPECT_EQ(s->material.diffuse.g, 0.5f);
    EXPECT_EQ(s->material.diffuse.a, 0.75f);
    EXPECT_EQ(s->material.ambient.b, 0.25f);
    EXPECT_EQ(s->material.specular.g, 0.2f);
    EXPECT_EQ(s->material.emissive.b, 0.6f);
    EXPECT_EQ(s->material.power, 8.0f);
    // Loading "sky.png" through the manager afterwards must give the surface's id, which shows the
    // loader used only the file part of textures\sky.png.
    int32_t sky = -1;
    manager.LoadSceneTexture("sky.png", &sky);
    EXPECT_NE(s->texture, -1) << "the file part of the name, from the image folders";
    EXPECT_EQ(s->texture, sky);
}

// Two materials on a one-face mesh: the mesh stays on the frame but holds no surface.
TEST_F(XLoader, AMeshWithTwoMaterialsIsKeptButDrawsNothing)
{
    const std::string text = "xof 0302txt 0032\nFrame F { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
                             "  MeshMaterialList { 2; 1; 1;;\n"
                             "    Material { 1;0;0;1;; 1; 0;0;0;; 0;0;0;; }\n"
                             "    Material { 0;1;0;1;; 1; 0;0;0;; 0;0;0;; } } } }\n";
    Tree root = Load("two.x", text);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->geometries.size(), 1u);
    EXPECT_TRUE(static_cast<CKEMMesh*>(root->geometries[0])->surfaces.empty());
}

// The Header and the loose Mesh before the first frame are passed over. Second is appended after
// Inner as a child of First, and a file with no frame at all gives null.
TEST_F(XLoader, LaterTopLevelFramesBecomeChildrenOfTheFirst)
{
    const std::string text = "xof 0302txt 0032\nHeader { 1; 0; 1; }\nMesh Loose { 0;; 0;; }\n"
                             "Frame First { Frame Inner { } }\nFrame Second { }\n";
    Tree root = Load("two-frames.x", text);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "First");
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0]->name, "Inner");
    EXPECT_EQ(root->children.back()->name, "Second");
    EXPECT_TRUE(root->geometries.empty()) << "a top-level mesh is not the root's";
    EXPECT_EQ(Load("no-frame.x", "xof 0302txt 0032\nMesh { 0;; 0;; }\n"), nullptr);
}

// The first set comes before any frame and names a frame that does not exist. In the second set
// the type-0 key is passed over and the type-4 key's two matrices go to Arm, while the key for
// Missing is dropped.
TEST_F(XLoader, MatrixKeysGoToTheFrameTheAnimationNames)
{
    const std::string m = "1,0,0,0,0,1,0,0,0,0,1,0,";
    const std::string text =
        "xof 0302txt 0032\n"
        "AnimationSet Early { Animation { { Nowhere } } }\n"
        "Frame Root { Frame Arm { } }\n"
        "AnimationSet {\n"
        "  Animation {\n"
        "    AnimationKey { 0; 1; 0; 4; 1,0,0,0;;; }\n"  // a rotation key: passed over
        "    AnimationKey { 4; 2; 0; 16; " + m + "0,0,0,1;;, 9600; 16; " + m + "5,0,0,1;;; }\n"
        "    { Arm }\n"
        "  }\n"
        "  Animation { AnimationKey { 4; 1; 4800; 16; " + m + "7,0,0,1;;; } { Missing } }\n"
        "}\n";
    Tree root = Load("keys.x", text);
    ASSERT_TRUE(root);
    CKEMFrame* arm = root->FindByName("Arm");
    ASSERT_NE(arm, nullptr);
    ASSERT_EQ(arm->keys.size(), 2u);
    EXPECT_EQ(arm->keys[0].time, 0.0f);
    // 9600 ticks must become time 2.0, so one unit of time is 4800 ticks; the second key's x
    // translation is 5.
    EXPECT_EQ(arm->keys[1].time, 2.0f) << "9600 ticks";
    EXPECT_EQ(arm->keys[1].matrix.m12, 5.0f);
    EXPECT_TRUE(root->keys.empty());
}

// An enumeration that fails after whole frames were read: nothing is returned and nothing leaks.
TEST_F(XLoader, AnErrorMidwayGivesNullAndKeepsNothing)
{
    // The text breaks off inside a second frame's mesh after a complete first frame, so parsing
    // fails midway. The second load queues one failure for the next GetNextDataObject call on an
    // otherwise valid file.
    const std::string text = std::string(kQuad) + "Frame Second { Mesh { 3; 0;0;0;, 1;0;0;;";
    EXPECT_EQ(Load("cut.x", text), nullptr);
    DXFileHook_QueueResult("GetNextDataObject", DXFILEERR_BADVALUE);
    EXPECT_EQ(Load("quad.x", kQuad), nullptr) << "a failure reported by the enumerator";
}

// Each case makes one named call fail. Failures in creating the file object, registering templates
// or making the enumerator give null. A failed frame name or transform drops frame A, so B is the
// root; a failed mesh name keeps A as the root and B as its child without geometry.
TEST_F(XLoader, FailuresOfTheFileInterface)
{
    struct Case {
        const char* call;
        bool loads;
        const char* rootName;  // when it loads
    };
    const std::string text = "xof 0302txt 0032\nFrame A { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } }\n"
                             "Frame B { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }\n";
    const Case cases[] = {
        {"DirectXFileCreate", false, nullptr},
        {"RegisterTemplates", false, nullptr},
        {"CreateEnumObject", false, nullptr},
        {"GetName Frame", true, "B"},                // the first frame is skipped: the second is the root
        {"GetData FrameTransformMatrix", true, "B"}, // the first frame is discarded
        {"GetName Mesh", true, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Resetting per case keeps a queued failure that was never used from reaching the next
        // case.
        DXFileHook_Reset();
        DXFileHook_QueueResult(c.call, DXFILEERR_BADVALUE);
        Tree root = Load("fail.x", text);
        ASSERT_EQ(root != nullptr, c.loads);
        if (!root)
            continue;
        EXPECT_EQ(root->name, c.rootName);
        if (std::string(c.call) == "GetName Mesh") {
            ASSERT_EQ(root->children.size(), 1u);
            EXPECT_TRUE(root->children[0]->geometries.empty()) << "the mesh is dropped";
        }
    }
    // A path under missing-dir must also give null.
    EXPECT_EQ(Load("missing-dir/none.x", ""), nullptr);
}

// Indices beyond the vertex or normal lists leave a corner at zero; nothing is read outside them.
TEST_F(XLoader, IndicesOutsideTheListsAreHarmless)
{
    // The first face uses vertex index 7 of three, the second face has only two corners, and the
    // normal list has one entry while a corner uses normal index 5.
    const std::string text = "xof 0302txt 0032\nFrame F { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 2; 3;0,1,7;, 2;0,1;;\n"
                             "  MeshNormals { 1; 0;1;0;; 1; 3;0,5,0;; } } }\n";
    Tree root = Load("wild.x", text);
    ASSERT_TRUE(root);
    CKEMSurface* s = Surface(root.get());
    ASSERT_EQ(s->vertices.size(), 3u) << "the two-corner face adds nothing";
    // The corner with vertex index 7 stays at the origin, and the corner with normal index 5 keeps
    // ny at zero.
    EXPECT_EQ(s->vertices[2].x, 0.0f);
    EXPECT_EQ(s->vertices[2].y, 0.0f);
    EXPECT_EQ(s->vertices[0].ny, 1.0f);
    EXPECT_EQ(s->vertices[1].ny, 0.0f);
}

// Compares two trees recursively: names, raw matrix bytes, key times and matrices, and for each
// surface its vertex bytes, material bytes and texture id. An ASSERT on the counts returns from
// this call only, so a mismatch stops the comparison below that level.
void ExpectSameTree(const CKEMFrame& a, const CKEMFrame& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(memcmp(&a.matrix, &b.matrix, sizeof(a.matrix)), 0) << a.name;
    ASSERT_EQ(a.children.size(), b.children.size());
    ASSERT_EQ(a.geometries.size(), b.geometries.size());
    ASSERT_EQ(a.keys.size(), b.keys.size());
    for (size_t i = 0; i < a.keys.size(); ++i) {
        EXPECT_EQ(a.keys[i].time, b.keys[i].time);
        EXPECT_EQ(memcmp(&a.keys[i].matrix, &b.keys[i].matrix, sizeof(CKEMMatrix44)), 0);
    }
    for (size_t g = 0; g < a.geometries.size(); ++g) {
        const auto& sa = static_cast<CKEMMesh*>(a.geometries[g])->surfaces;
        const auto& sb = static_cast<CKEMMesh*>(b.geometries[g])->surfaces;
        ASSERT_EQ(sa.size(), sb.size());
        for (size_t s = 0; s < sa.size(); ++s) {
            const auto* x = static_cast<CKEMSurface*>(sa[s]);
            const auto* y = static_cast<CKEMSurface*>(sb[s]);
            ASSERT_EQ(x->vertices.size(), y->vertices.size());
            EXPECT_EQ(memcmp(x->vertices.data(), y->vertices.data(), x->vertices.size() * sizeof(CKEMVertex)), 0);
            EXPECT_EQ(memcmp(&x->material, &y->material, sizeof(CKEMMaterial)), 0);
            EXPECT_EQ(x->texture, y->texture);
        }
    }
    for (size_t i = 0; i < a.children.size(); ++i)
        ExpectSameTree(*a.children[i], *b.children[i]);
}

TEST_F(XLoader, TheSameModelInTextAndInBinaryLoadsToTheSameTree)
{
    const std::string m = "1,0,0,0,0,1,0,0,0,0,1,0,";
    const std::string text =
        "xof 0302txt 0032\n"
        "Frame Root {\n"
        "  FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,2,0,1;; }\n"
        "  Frame Arm {\n"
        "    Mesh { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 1; 4;0,1,2,3;;\n"
        "      MeshNormals { 1; 0;0;-1;; 1; 4;0,0,0,0;; }\n"
        "      MeshTextureCoords { 4; 0;1;, 1;1;, 1;0;, 0;0;; }\n"
        "      MeshMaterialList { 1; 1; 0;; Material { 1;0.5;0.25;1;; 8; 0;0;0;; 0;0;0;; "
        "TextureFilename { \"sky.png\"; } } }\n"
        "    }\n"
        "  }\n"
        "}\n"
        "AnimationSet { Animation { AnimationKey { 4; 2; 0; 16; " + m + "0,0,0,1;;, 4800; 16; " + m +
        "3,0,0,1;;; } { Arm } } }\n";
    // Writes the same model in binary form: Open and Close nest data objects, Ints and Floats
    // append values in the order the text lists them, and Reference names the frame the animation
    // drives.
    const std::vector<float> ident = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    XBinaryWriter w;
    w.Open("Frame", "Root");
    w.Open("FrameTransformMatrix").Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1}).Close();
    w.Open("Frame", "Arm").Open("Mesh");
    w.Ints({4}).Floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}).Ints({1, 4, 0, 1, 2, 3});
    w.Open("MeshNormals").Ints({1}).Floats({0, 0, -1}).Ints({1, 4, 0, 0, 0, 0}).Close();
    w.Open("MeshTextureCoords").Ints({4}).Floats({0, 1, 1, 1, 1, 0, 0, 0}).Close();
    w.Open("MeshMaterialList").Ints({1, 1, 0});
    // The floats follow the text's order: four for diffuse, then power, three for specular and
    // three for emissive.
    w.Open("Material").Floats({1, 0.5f, 0.25f, 1, 8, 0, 0, 0, 0, 0, 0});
    w.Open("TextureFilename").String("sky.png").Close();
    w.Close().Close();  // Material, MeshMaterialList
    w.Close().Close().Close();  // Mesh, Arm, Root
    w.Open("AnimationSet").Open("Animation").Open("AnimationKey").Ints({4, 2, 0, 16});
    std::vector<float> key0 = ident, key1 = ident;
    key0.insert(key0.end(), {0, 0, 0, 1});
    key1.insert(key1.end(), {3, 0, 0, 1});
    // Each key is a time, the count 16, then sixteen floats: three identity rows and a last row
    // with x translation 0 or 3.
    w.Floats(key0).Ints({4800, 16}).Floats(key1).Close();
    w.Reference("Arm").Close().Close();

    Tree fromText = Load("text.x", text);
    Tree fromBinary = Load("binary.x", w.bytes);
    ASSERT_TRUE(fromText);
    ASSERT_TRUE(fromBinary);
    // These checks make sure the text tree really has the arm, its two keys and its texture, so
    // the two trees cannot match only because both lack them.
    ASSERT_EQ(fromText->children.size(), 1u);
    ASSERT_EQ(fromText->children[0]->keys.size(), 2u);
    EXPECT_NE(Surface(fromText->children[0])->texture, -1);
    ExpectSameTree(*fromText, *fromBinary);
}

} // namespace
