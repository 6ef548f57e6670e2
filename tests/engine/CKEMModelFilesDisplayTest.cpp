// The bundled game-complete scene ("finish_anim.x") drawn by the real render
// plug-in from that screen's camera, lights and states: when its cubes have
// landed they stand at the camera's target. The frames are written as PNG
// files under the build folder for a person to look at.
#include "engine/CKEMCamera.h"
#include "engine/CKEMFrame.h"
#include "engine/CKEMSceneLoaderBase.h"
#include "tests/engine/CKEMRendererDisplayKit.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace rendertest;

namespace {

namespace fs = std::filesystem;

// SetUp copies the bundled models and images into the working folder, so the path given to
// LoadScene resolves there.
class ModelFilesDisplay : public RealDevice {
protected:
    void SetUp() override
    {
        RealDevice::SetUp();
        const fs::path data = fs::path(QUILLMERE_SOURCE_DIR) / "data/media";
        fs::copy(data / "models", "media/models", fs::copy_options::recursive);
        fs::copy(data / "images", "media/images", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // As the game-complete screen draws its scene once the camera has flown in.
    void DrawScene(CKEMFrame* scene, const char* png)
    {
        CKEMRenderDevice* d = g_pRenderDevice;
        Begin();
        // A 45-degree field of view, a 4:3 aspect ratio, and depth from 1 to 1000.
        camera.SetProjection(45.0f, 1.33333f, 1.0f, 1000.0f);
        d->SetProjectionMatrix(&camera.projection);
        d->SetRenderState(CKEM_RS_CULL_MODE, CKEM_RSV_CULL_CCW);
        d->SetRenderState(CKEM_RS_LIGHTING, CKEM_RSV_TRUE);
        d->SetRenderState(CKEM_RS_DEPTH_ENABLE, CKEM_RSV_TRUE);
        d->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_FALSE);
        d->SetRenderStateDword(CKEM_RS_AMBIENT, 0xFF808080);
        d->SetRenderState(CKEM_RS_DIFFUSE_MATERIAL_SOURCE, CKEM_RSV_MCS_MATERIAL);
        d->SetRenderState(CKEM_RS_SPECULAR_MATERIAL_SOURCE, CKEM_RSV_MCS_MATERIAL);
        d->SetRenderState(CKEM_RS_AMBIENT_MATERIAL_SOURCE, CKEM_RSV_MCS_MATERIAL);
        d->SetRenderState(CKEM_RS_NORMALIZE_NORMALS, CKEM_RSV_TRUE);
        // Two white directional lights: (-0.5, -0.5, 1) and (0.5, 0.5, 1), each normalized to
        // about (∓0.41, ∓0.41, 0.82).
        for (int i = 0; i < 2; ++i) {
            CKEMLight light{};
            light.type = CKEM_LIGHT_DIRECTIONAL;
            light.diffuse = CKEMColorRGB(1, 1, 1);
            const float s = i == 0 ? -0.5f : 0.5f;
            light.direction = CKEMVector3(s, s, 1.0f);
            light.direction.Normalize();
            light.range = 1000.0f;
            light.attenuation0 = 1.0f;
            d->SetLight(i, &light);
            d->EnableLight(i, 1);
        }
        // The eye is scaled by 0.9, giving (-95.4, 223.2, -360), and looks at (-13, 114, -35).
        const CKEMVector3 eye = CKEMVector3(-106, 248, -400) * 0.9f, target(-13, 114, -35), up(0, 1, 0);
        camera.SetLookAt(&eye, &target, &up);
        d->SetViewMatrix(&camera.view);
        scene->Render(&CKEMMatrix44::one, nullptr);
        End();
        std::vector<uint8_t> rgb;
        // Each pixel holds red in bits 16–23, green in bits 8–15 and blue in bits 0–7; alpha is
        // dropped, giving 3 bytes per pixel.
        for (uint32_t p : pixels)
            rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        const fs::path folder = fs::path(QUILLMERE_BINARY_DIR) / "test-output";
        fs::create_directories(folder);
        // The row stride is width * 3 bytes, to match the packed buffer.
        stbi_write_png((folder / png).string().c_str(), width, height, 3, rgb.data(), width * 3);
    }
    // Pixels of the middle 80 x 80 that are not the cleared black.
    int LitNearTheMiddle() const
    {
        int lit = 0;
        // An 80 × 80 window spanning x 360–439 and y 260–339, centred on (400, 300). Alpha is
        // ignored when deciding that a pixel is lit.
        for (int y = 260; y < 340; ++y)
            for (int x = 360; x < 440; ++x)
                lit += (At(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
        return lit;
    }

    CKEMCamera camera;
};

TEST_F(ModelFilesDisplay, TheGameCompleteSceneStandsAtItsCameraTarget)
{
    std::unique_ptr<CKEMFrame> scene(LoadScene("media\\models\\finish_anim.x"));
    ASSERT_TRUE(scene);
    // The scene is sampled at 0.01 s, at the start, and at 14 s, after the cubes have landed.
    const float start = 0.01f;
    scene->Animate(&start);
    DrawScene(scene.get(), "finish-anim-start.png");
    const int before = LitNearTheMiddle();
    const float rest = 14.0f;
    scene->Animate(&rest);
    DrawScene(scene.get(), "finish-anim-landed.png");
    const int after = LitNearTheMiddle();
    // The threshold is 80 * 80 * 9 / 10 = 5760 of the 6400 pixels.
    EXPECT_GT(after, 80 * 80 * 9 / 10) << "the stacked cubes and the island fill the middle";
    EXPECT_GT(after, before) << "the cubes arrive";
}

} // namespace
