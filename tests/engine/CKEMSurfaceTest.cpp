// Surfaces and meshes on a recording device: what one draw call carries,
// the alpha that overrides the material for one draw only, and textures by id.
#include "engine/CKEMSurface.h"

#include "engine/CKEMMesh.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "tests/support/ScratchFolder.h"
#include "tests/engine/CKEMSceneTestDevice.h"

#include <gtest/gtest.h>

namespace {

// Builds a heap surface of three white vertices at x, x+1 and x+2, with no indices and no texture;
// the caller owns it, through unique_ptr or by handing it to a mesh.
CKEMSurface* Triangle(float x)
{
    auto* surface = new CKEMSurface;
    for (int i = 0; i < 3; ++i) {
        CKEMVertex v{};
        v.x = x + i;
        v.diffuse = 0xFFFFFFFF;
        surface->vertices.push_back(v);
    }
    return surface;
}

// Adds a scratch folder and a resource manager to the recording-device fixture so textures can be
// loaded and looked up by id.
class SurfaceDrawing : public SceneDeviceTest {
protected:
    SurfaceDrawing() : manager(nullptr) {}
    // Writes a file of a few bytes under name and loads it as a texture, returning its id, or -1
    // when the load fails (the EXPECT records that failure).
    int32_t LoadTexture(const char* name)
    {
        ScratchFolder::Write(name, "texels");
        int32_t id = -1;
        EXPECT_EQ(manager.LoadTexture(name, &id), 0);
        return id;
    }

    ScratchFolder folder;
    CKEMResourceManager manager;
};

TEST_F(SurfaceDrawing, StartsUntexturedWithAWhiteMaterial)
{
    CKEMSurface surface;
    EXPECT_EQ(surface.texture, -1);
    EXPECT_EQ(surface.material.diffuse.r, 1.0f);
    EXPECT_EQ(surface.material.diffuse.a, 1.0f);
    EXPECT_EQ(surface.material.ambient.g, 1.0f);
    EXPECT_EQ(surface.material.specular.b, 0.0f);
    EXPECT_EQ(surface.material.emissive.r, 0.0f);
    EXPECT_EQ(surface.material.power, 0.0f);
}

// The alpha passed in replaces only the diffuse alpha of the recorded draw: red, green and blue
// still come from the material (green stays 0.4), and the surface's own alpha stays 1. A null
// pointer then draws with the material's alpha.
TEST_F(SurfaceDrawing, HalfAlphaReachesTheDeviceButNotTheSurface)
{
    std::unique_ptr<CKEMSurface> surface(Triangle(0));
    surface->material.diffuse = CKEMColorRGBA(0.2f, 0.4f, 0.6f, 1.0f);
    const float half = 0.5f;
    surface->Render(&half);
    ASSERT_EQ(device->drawn.size(), 1u);
    EXPECT_EQ(device->drawn[0].material.diffuse.a, 0.5f);
    EXPECT_EQ(device->drawn[0].material.diffuse.g, 0.4f);
    EXPECT_EQ(surface->material.diffuse.a, 1.0f);

    surface->Render(nullptr);
    EXPECT_EQ(device->drawn[1].material.diffuse.a, 1.0f);
}

// Both surfaces must draw once as a triangle list of CKEM_VF_VERTEX vertices; the index list
// reaches the device unchanged when the surface has one and is empty otherwise.
TEST_F(SurfaceDrawing, OneTriangleListOfLitVerticesWithOrWithoutIndices)
{
    std::unique_ptr<CKEMSurface> plain(Triangle(0));
    plain->Render(nullptr);
    std::unique_ptr<CKEMSurface> indexed(Triangle(0));
    indexed->indices = {0, 1, 2, 2, 1, 0};
    indexed->Render(nullptr);

    ASSERT_EQ(device->drawn.size(), 2u);
    for (const auto& draw : device->drawn) {
        EXPECT_EQ(draw.type, CKEM_PT_TRIANGLELIST);
        EXPECT_EQ(draw.format, CKEM_VF_VERTEX);
        EXPECT_EQ(draw.vertices.size(), 3u);
    }
    EXPECT_TRUE(device->drawn[0].indices.empty());
    EXPECT_EQ(device->drawn[1].indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 0}));
}

// Zero vertices means no draw call at all, not an empty one.
TEST_F(SurfaceDrawing, ASurfaceWithoutVerticesDrawsNothing)
{
    CKEMSurface empty;
    empty.Render(nullptr);
    EXPECT_TRUE(device->drawn.empty());
}

// Exactly two texture calls are expected, the texture before the draw and null after it, so a
// later untextured draw does not inherit the binding.
TEST_F(SurfaceDrawing, ItsTextureIsBoundForTheDrawAndUnboundAfter)
{
    std::unique_ptr<CKEMSurface> surface(Triangle(0));
    surface->texture = LoadTexture("cube.png");
    CKEMTexture* texture = manager.GetTexture(surface->texture);
    ASSERT_NE(texture, nullptr);
    surface->Render(nullptr);
    ASSERT_EQ(device->drawn.size(), 1u);
    EXPECT_EQ(device->drawn[0].texture, texture);
    EXPECT_EQ(device->textureCalls, (std::vector<CKEMTexture*>{texture, nullptr}));
}

// Covers -1, an id never issued (57) and the id of a released texture: each must draw untextured
// with exactly one texture call, which binds null.
TEST_F(SurfaceDrawing, NoTextureOrAnUnknownOrReleasedOneDrawsUntextured)
{
    int32_t released = LoadTexture("gone.png");
    manager.ReleaseTexture(released);
    for (int32_t id : {-1, 57, released}) {
        device->textureCalls.clear();
        device->drawn.clear();
        std::unique_ptr<CKEMSurface> surface(Triangle(0));
        surface->texture = id;
        surface->Render(nullptr);
        ASSERT_EQ(device->drawn.size(), 1u) << id;
        EXPECT_EQ(device->drawn[0].texture, nullptr) << id;
        EXPECT_EQ(device->textureCalls, (std::vector<CKEMTexture*>{nullptr})) << id;
    }
}

// AddSurface ignores null, so three adds give two surfaces; the mesh draws them in the order added
// (first x 0, then 10) and gives each the same alpha.
TEST_F(SurfaceDrawing, AMeshDrawsEverySurfaceInOrderWithTheSameAlpha)
{
    CKEMMesh mesh;
    mesh.AddSurface(Triangle(0));
    mesh.AddSurface(nullptr);
    mesh.AddSurface(Triangle(10));
    ASSERT_EQ(mesh.surfaces.size(), 2u);
    const float alpha = 0.3f;
    mesh.Render(&alpha);
    ASSERT_EQ(device->drawn.size(), 2u);
    EXPECT_EQ(device->drawn[0].vertices[0].x, 0.0f);
    EXPECT_EQ(device->drawn[1].vertices[0].x, 10.0f);
    EXPECT_EQ(device->drawn[1].material.diffuse.a, 0.3f);
}

}  // namespace
