#include "game/FMeshCache.h"

#include "engine/CKEMFrame.h"
#include "engine/CKEMMesh.h"
#include "engine/CKEMSurface.h"
#include "game/FCubeGeometry.h"

#include <map>
#include <memory>
#include <string>

namespace {

// A box from lo to hi, untextured, in one material colour.
CKEMSurface* Box(const CKEMVector3& lo, const CKEMVector3& hi, const CKEMColorRGBA& colour)
{
    auto* surface = new CKEMSurface;
    surface->vertices.resize(kCubeVertices);
    surface->indices.resize(kCubeIndices);
    WriteCubeVertices(surface->vertices.data(), (lo + hi) * 0.5f, (hi - lo) * 0.5f, 0xFFFFFFFF,
                      CKEMVector4(0, 0, 0, 0));
    WriteCubeIndices(surface->indices.data(), 0);
    surface->material.diffuse = colour;
    surface->material.ambient = CKEMColorRGB(colour.r, colour.g, colour.b);
    return surface;
}

CKEMFrame* Model(CKEMSurface* surface)
{
    auto* mesh = new CKEMMesh;
    mesh->AddSurface(surface);
    auto* frame = new CKEMFrame;
    frame->SetMatrix(CKEMMatrix44::one);
    frame->AddGeometry(mesh);
    return frame;
}

// A stone slab whose top is the board's floor (y = 0), sized for an 8 x 8 board.
CKEMFrame* BuildBase()
{
    CKEMFrame* root = Model(Box(CKEMVector3(-60, -10, -60), CKEMVector3(60, 0, 60), CKEMColorRGBA(0.55f, 0.5f, 0.45f, 1)));
    root->SetName("base");
    return root;
}

// A glass pane under its origin; the board turns it over, so it lies on the
// bottom of the top layer and marks how high the cubes may grow.
CKEMFrame* BuildLamp()
{
    CKEMFrame* root = Model(Box(CKEMVector3(-56, -2, -56), CKEMVector3(56, 0, 56), CKEMColorRGBA(0.6f, 0.8f, 1.0f, 1)));
    root->SetName("lamp");
    return root;
}

} // namespace

CKEMFrame* GetMesh(const char* name)
{
    static std::map<std::string, std::unique_ptr<CKEMFrame>> cache;
    if (!name || !*name)
        return nullptr;
    auto found = cache.find(name);
    if (found != cache.end())
        return found->second.get();
    CKEMFrame* built = nullptr;
    if (std::string(name) == "base.x")
        built = BuildBase();
    else if (std::string(name) == "lamp.x")
        built = BuildLamp();
    if (!built)
        return nullptr;
    cache[name].reset(built);
    return built;
}
