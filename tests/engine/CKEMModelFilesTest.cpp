// Model files as other tools write them and as the game ships them: the
// exporter-shaped fixtures of tests/data/models and the bundled models load
// to the expected trees, and every fixture cut at every seventh byte loads or
// fails without a read outside its data (run under the sanitizers).
#include "engine/CKEMFrame.h"
#include "engine/CKEMMesh.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/CKEMSceneLoaderBase.h"
#include "engine/CKEMSurface.h"
#include "platform/dxfile/TestHooks.h"
#include "tests/support/ScratchFolder.h"
#include "tests/engine/CKEMRendererTestDevice.h"
#include "tests/platform/dxfile/XBinaryWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using Tree = std::unique_ptr<CKEMFrame>;

const fs::path kSource = fs::path(QUILLMERE_SOURCE_DIR);

CKEMSurface* SurfaceAt(CKEMFrame* frame, size_t mesh, size_t surface)
{
    auto* m = static_cast<CKEMMesh*>(frame->geometries.at(mesh));
    return static_cast<CKEMSurface*>(m->surfaces.at(surface));
}

size_t SurfaceCount(CKEMFrame* frame, size_t mesh)
{
    return static_cast<CKEMMesh*>(frame->geometries.at(mesh))->surfaces.size();
}

// A small binary model as an exporter writes it: a frame, a mesh, its material.
std::string BinaryFixture()
{
    XBinaryWriter w;
    w.Open("Header").Ints({1, 0, 0}).Close();
    w.Open("Frame", "Box").Open("FrameTransformMatrix").Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    w.Close().Open("Mesh", "BoxMesh").Ints({4}).Floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}).Ints({1, 4, 0, 1, 2, 3});
    w.Open("MeshMaterialList").Ints({1, 1, 0}).Open("Material").Floats({1, 1, 1, 1, 5, 0, 0, 0, 0, 0, 0});
    w.Open("TextureFilename").String("sky.png").Close().Close().Close().Close().Close();
    return w.bytes;
}

class ModelFiles : public testing::Test {
protected:
    ModelFiles() : manager(nullptr)
    {
        DXFileHook_Reset();
        fs::copy(kSource / "tests/data/resources", ".", fs::copy_options::recursive);
        fs::create_directories("media/models");
        fs::copy(kSource / "tests/data/models", "media/models", fs::copy_options::recursive);
        ScratchFolder::Write("media/models/exporter_binary.x", BinaryFixture());
        // Cut copies of the OBJ fixtures are written to the working directory: their library is there too.
        fs::copy(kSource / "tests/data/models/exporter ngon.mtl", "exporter ngon.mtl");
        device = new RecordingDevice;
        g_pRenderDevice = device;  // owned by the renderer
        manager.AddSearchPath(CKEMResourceManager::kImageFolders, "media\\images\\");
    }
    ~ModelFiles() override { EXPECT_EQ(DXFileHook_LiveObjects(), 0) << "every interface released"; }

    ScratchFolder folder;
    CKEMRenderer renderer;
    RecordingDevice* device;
    CKEMResourceManager manager;
};

TEST_F(ModelFiles, FilesWrittenByOtherToolsLoad)
{
    // N-gons, corners with and without normals, names with spaces, CR LF.
    Tree ngon(LoadScene("media\\models\\exporter_ngon.obj"));
    ASSERT_TRUE(ngon);
    ASSERT_EQ(ngon->geometries.size(), 2u);
    ASSERT_EQ(SurfaceCount(ngon.get(), 0), 2u);
    EXPECT_EQ(SurfaceAt(ngon.get(), 0, 0)->vertices.size(), 12u);
    EXPECT_EQ(SurfaceAt(ngon.get(), 0, 1)->vertices.size(), 24u);
    EXPECT_NE(SurfaceAt(ngon.get(), 0, 0)->texture, -1);
    EXPECT_FLOAT_EQ(SurfaceAt(ngon.get(), 0, 1)->material.diffuse.a, 0.8f);
    ASSERT_EQ(SurfaceCount(ngon.get(), 1), 1u);
    EXPECT_EQ(SurfaceAt(ngon.get(), 1, 0)->vertices.size(), 9u) << "a five-corner cap: three triangles";

    // Its library missing: the model is there, without surfaces.
    Tree bare(LoadScene("media\\models\\exporter_nomtl.obj"));
    ASSERT_TRUE(bare);
    ASSERT_EQ(bare->geometries.size(), 1u);
    EXPECT_EQ(SurfaceCount(bare.get(), 0), 0u);

    // Templates of its own, a header, an unknown object, a shared material, keys of every type.
    Tree scene(LoadScene("media\\models\\exporter_scene.x"));
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->name, "Scene_Root");
    ASSERT_EQ(scene->children.size(), 2u);
    CKEMFrame* body = scene->children[0];
    EXPECT_EQ(body->name, "Body");
    EXPECT_EQ(body->matrix.m13, 5.0f);
    CKEMSurface* s = SurfaceAt(body, 0, 0);
    ASSERT_EQ(s->vertices.size(), 18u);
    EXPECT_NE(s->texture, -1) << "the referenced material's texture";
    EXPECT_EQ(s->material.power, 20.0f);
    EXPECT_EQ(s->vertices[8].y, 2.0f) << "the second face's apex, after the quad's two triangles";
    EXPECT_EQ(s->vertices[8].u0, 0.5f);
    ASSERT_EQ(body->keys.size(), 3u) << "matrix keys only";
    EXPECT_EQ(body->keys[1].time, 0.5f);
    EXPECT_EQ(body->keys[2].matrix.m0, -1.0f);
    EXPECT_EQ(SurfaceAt(scene->children[1], 0, 0)->vertices.size(), 3u);

    Tree binary(LoadScene("media\\models\\exporter_binary.x"));
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->name, "Box");
    EXPECT_EQ(SurfaceAt(binary.get(), 0, 0)->vertices.size(), 6u);
    EXPECT_NE(SurfaceAt(binary.get(), 0, 0)->texture, -1);
}

// Every fixture, the bundled board models and a binary file, cut short at
// every seventh byte: each cut loads or gives null, and leaves nothing behind.
TEST_F(ModelFiles, EveryFixtureCutAtEverySeventhByteEndsCleanly)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator("media/models"))
        files.push_back(entry.path());
    for (const char* bundled : {"base.x", "lamp.x", "trunk.x", "leaf.x"})
        files.push_back(kSource / "data/media/models" / bundled);
    std::sort(files.begin(), files.end());
    int loaded = 0, refused = 0;
    for (const fs::path& file : files) {
        const std::string whole = ScratchFolder::Read(file.string());
        ASSERT_FALSE(whole.empty()) << file;
        const std::string ext = file.extension().string();
        for (size_t cut = 0; cut <= whole.size(); cut += 7) {
            std::string model;
            if (ext == ".mtl") {
                // A cut library under the ngon model.
                ScratchFolder::Write("media/models/exporter ngon.mtl", whole.substr(0, cut));
                model = "media\\models\\exporter_ngon.obj";
            } else {
                model = "cut" + ext;
                ScratchFolder::Write(model, whole.substr(0, cut));
            }
            Tree root(LoadScene(model.c_str()));
            (root ? loaded : refused) += 1;
        }
        if (ext == ".mtl")
            ScratchFolder::Write("media/models/exporter ngon.mtl", whole);
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

TEST_F(ModelFiles, TheBundledBoardModels)
{
    fs::copy(kSource / "data/media/models", "media/models",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy(kSource / "data/media/images", "media/images",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* name : {"base.x", "lamp.x", "trunk.x", "leaf.x"}) {
        SCOPED_TRACE(name);
        Tree root(LoadScene((std::string("media\\models\\") + name).c_str()));
        ASSERT_TRUE(root);
        ASSERT_EQ(root->geometries.size(), 1u);
        ASSERT_EQ(SurfaceCount(root.get(), 0), 1u) << "one material each";
        CKEMSurface* s = SurfaceAt(root.get(), 0, 0);
        EXPECT_GT(s->vertices.size(), 0u);
        EXPECT_NE(s->texture, -1) << "its texture is in media/images";
        float top = -1e9f, bottom = 1e9f;
        for (const CKEMVertex& v : s->vertices) {
            top = std::max(top, v.y);
            bottom = std::min(bottom, v.y);
        }
        if (std::string(name) == "base.x" || std::string(name) == "lamp.x") {
            EXPECT_EQ(top, 0.0f) << "the board's floor, or the lamp's face towards it";
        }
        if (std::string(name) == "trunk.x") {
            EXPECT_EQ(bottom, 0.0f);
        }
    }
}

// A library that names no regular file (nothing, a folder, a device) is
// missing: the model loads without surfaces, nothing is read from it.
TEST_F(ModelFiles, ALibraryThatIsNoRegularFileCountsAsMissing)
{
    for (const char* library : {"", "media", "media/models", "/dev/zero"}) {
        SCOPED_TRACE(library);
        ScratchFolder::Write("odd.obj",
                             std::string("mtllib ") + library + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\ng odd\nusemtl wood\nf 1 2 3\n");
        Tree root(LoadScene("odd.obj"));
        ASSERT_TRUE(root);
        ASSERT_EQ(root->geometries.size(), 1u);
        EXPECT_EQ(SurfaceCount(root.get(), 0), 0u);
    }
}

TEST_F(ModelFiles, TheGameCompleteSceneTurnsAroundItsTargetForFifteenSeconds)
{
    fs::copy(kSource / "data/media/models/finish_anim.x", "media/models/finish_anim.x");
    Tree scene(LoadScene("media\\models\\finish_anim.x"));
    ASSERT_TRUE(scene);
    int animated = 0;
    float last = 0.0f;
    std::vector<CKEMFrame*> open = {scene.get()};
    while (!open.empty()) {
        CKEMFrame* f = open.back();
        open.pop_back();
        open.insert(open.end(), f->children.begin(), f->children.end());
        if (f->keys.empty())
            continue;
        ++animated;
        last = std::max(last, f->keys.back().time);
        EXPECT_TRUE(std::is_sorted(f->keys.begin(), f->keys.end(),
                                   [](const CKEMFrame::Key& a, const CKEMFrame::Key& b) { return a.time < b.time; }));
    }
    EXPECT_GE(animated, 10);
    EXPECT_FLOAT_EQ(last, 15.0f);
    // Every cube ends at rest near the target (-13, 114, -35).
    CKEMFrame* stack = scene->FindByName("Stack");
    ASSERT_NE(stack, nullptr);
    for (CKEMFrame* cube : stack->children) {
        const CKEMMatrix44& rest = cube->keys.back().matrix;
        const CKEMVector3 p(rest.m12 + stack->matrix.m12, rest.m13 + stack->matrix.m13, rest.m14 + stack->matrix.m14);
        EXPECT_LT((p - CKEMVector3(-13, 114, -35)).Length(), 60.0f) << cube->name;
    }
}

} // namespace
