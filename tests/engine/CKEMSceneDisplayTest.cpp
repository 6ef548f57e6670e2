// A scene tree drawn through the real render plug-in with a camera whose
// matrices the plug-in built: the model lands where the camera sees it, a
// key moves it, and an alpha blends it at half strength.
#include "engine/CKEMCamera.h"
#include "engine/CKEMFrame.h"
#include "engine/CKEMMesh.h"
#include "engine/CKEMSurface.h"
#include "tests/engine/CKEMRendererDisplayKit.h"

using namespace rendertest;

namespace {

// A square of side 2 facing the camera at the origin, red through its material.
CKEMFrame* RedSquare()
{
    auto* surface = new CKEMSurface;
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};  // clockwise seen from -z
    for (const auto& c : corners) {
        CKEMVertex v{};
        v.x = c[0];
        v.y = c[1];
        v.nz = -1.0f;
        v.diffuse = 0xFFFFFFFF;
        surface->vertices.push_back(v);
    }
    surface->indices = {0, 1, 2, 0, 2, 3};
    surface->material.diffuse = CKEMColorRGBA(1, 0, 0, 1);
    surface->material.ambient = CKEMColorRGB(1, 0, 0);
    auto* mesh = new CKEMMesh;
    mesh->AddSurface(surface);
    auto* frame = new CKEMFrame;
    frame->SetMatrix(CKEMMatrix44::one);
    frame->AddGeometry(mesh);
    return frame;
}

class CKEMSceneDisplay : public RealDevice {
protected:
    void SetUp() override
    {
        RealDevice::SetUp();
        // Ten units in front of the eye, a quarter-turn field of view: the square
        // covers the middle fifth of the height.
        const CKEMVector3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
        camera.SetLookAt(&eye, &at, &up);
        camera.SetProjection(1.5707964f, 800.0f / 600.0f, 1.0f, 100.0f);
        CKEMRenderDevice* d = g_pRenderDevice;
        d->SetViewMatrix(&camera.view);
        d->SetProjectionMatrix(&camera.projection);
        // Unlit: the material's ambient colour under a white ambient light.
        d->SetRenderState(CKEM_RS_LIGHTING, CKEM_RSV_TRUE);
        d->SetRenderStateDword(CKEM_RS_AMBIENT, 0xFFFFFFFF);
        d->SetRenderState(CKEM_RS_CULL_MODE, CKEM_RSV_CULL_CCW);
        d->SetRenderState(CKEM_RS_DEPTH_ENABLE, CKEM_RSV_TRUE);
    }
    CKEMCamera camera;
};

TEST_F(CKEMSceneDisplay, TheCameraSeesTheModelWhereItStands)
{
    std::unique_ptr<CKEMFrame> square(RedSquare());
    Begin();
    square->Render(&CKEMMatrix44::one, nullptr);
    End();
    // Half height at distance 10 is 10 units: the square spans y 270..330 and x 370..430.
    EXPECT_TRUE(Near(At(400, 300), kRed, 8));
    EXPECT_TRUE(Near(At(425, 275), kRed, 8));
    EXPECT_TRUE(Near(At(440, 300), kBlack, 0));
    EXPECT_TRUE(Near(At(400, 340), kBlack, 0));
}

TEST_F(CKEMSceneDisplay, AKeyMovesTheModelAndItsLocalMatrixNoLonger)
{
    std::unique_ptr<CKEMFrame> square(RedSquare());
    CKEMFrame::Key keys[2] = {{0.0f, CKEMMatrix44::one}, {1.0f, CKEMMatrix44::one}};
    keys[1].matrix.Translation(CKEMVector3(5, 0, 0));
    square->SetKeys(keys, 2);
    const float dt = 0.5f;
    square->Animate(&dt);
    Begin();
    square->Render(&CKEMMatrix44::one, nullptr);
    End();
    EXPECT_TRUE(Near(At(400, 300), kBlack, 0));
    EXPECT_TRUE(Near(At(550, 300), kRed, 8));  // 5 units right is 150 pixels
}

TEST_F(CKEMSceneDisplay, HalfAlphaBlendsTheModelHalfWay)
{
    std::unique_ptr<CKEMFrame> square(RedSquare());
    CKEMRenderDevice* d = g_pRenderDevice;
    d->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_TRUE);
    d->SetRenderState(CKEM_RS_SRC_BLEND, CKEM_RSV_BLEND_SRC_ALPHA);
    d->SetRenderState(CKEM_RS_DEST_BLEND, CKEM_RSV_BLEND_INV_SRC_ALPHA);
    d->SetRenderState(CKEM_RS_DIFFUSE_MATERIAL_SOURCE, CKEM_RSV_MCS_MATERIAL);
    const float half = 0.5f;
    Begin();
    square->Render(&CKEMMatrix44::one, &half);
    End();
    EXPECT_TRUE(Near(At(400, 300), 0x800000, 8));
}

} // namespace
