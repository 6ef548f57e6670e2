// The model cache over "media\\models\\": one load per name, shared by every
// caller; a missing model is asked for again each time and never remembered.
#include "engine/CKEMFrame.h"
#include "game/FMeshCache.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A small text .x model whose one frame is named Pillar, plus one triangle mesh.
const char kModel[] = "xof 0302txt 0032\nFrame Pillar { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }\n";

class MeshCache : public testing::Test {
protected:
    // Runs after the folder member is built and makes the models directory the tests write into.
    MeshCache() { std::filesystem::create_directories("media/models"); }

    ScratchFolder folder;
};

TEST_F(MeshCache, TheSameNameGivesTheSameFrame)
{
    ScratchFolder::Write("media/models/pillar.x", kModel);
    CKEMFrame* first = GetMesh("pillar.x");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Pillar");
    std::filesystem::remove("media/models/pillar.x");
    // The file is gone, yet the same frame comes back from the cache.
    EXPECT_EQ(GetMesh("pillar.x"), first) << "kept, not read again";
    EXPECT_EQ(GetMesh("Pillar.x"), nullptr) << "names are compared exactly";
}

TEST_F(MeshCache, AMissingModelIsNullEveryTimeAndNotRemembered)
{
    EXPECT_EQ(GetMesh("later.x"), nullptr);
    EXPECT_EQ(GetMesh("later.x"), nullptr);
    ScratchFolder::Write("media/models/later.x", kModel);
    EXPECT_NE(GetMesh("later.x"), nullptr) << "the failure was not cached";
    // A file cut off mid-mesh fails to load and gives null.
    ScratchFolder::Write("media/models/broken.x", "xof 0302txt 0032\nFrame Broken { Mesh { 3; 0;");
    EXPECT_EQ(GetMesh("broken.x"), nullptr);
    EXPECT_EQ(GetMesh(""), nullptr);
    // Empty and null names give null.
    EXPECT_EQ(GetMesh(nullptr), nullptr);
}

TEST_F(MeshCache, DestroyingTheCacheForgetsEveryModel)
{
    ScratchFolder::Write("media/models/pillar.x", kModel);
    ASSERT_NE(GetMesh("pillar.x"), nullptr);
    DestroyMeshCache();
    std::filesystem::remove("media/models/pillar.x");
    // After DestroyMeshCache the name is read from disk again, and with the file removed that
    // gives null.
    EXPECT_EQ(GetMesh("pillar.x"), nullptr);
}

} // namespace
