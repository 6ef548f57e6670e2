// The pictures behind the resource manager's ids, drawn by the real render
// plug-in: search order, alpha files, release and reload, failed loads, and a
// lost device rebuilt by the application base with every id and picture
// (textures and a compound image) kept.
#include "engine/CKEMCompoundImage.h"
#include "engine/CKEMGame.h"
#include "tests/engine/CKEMRendererDisplayKit.h"

using namespace rendertest;

namespace {

// Draws the texture of an id as a 16 x 16 square at x, 0.
void Square(CKEMRenderer& renderer, CKEMTexture* texture, float x)
{
    const float src[4] = {0, 0, 8, 8};
    const float dst[4] = {x, 0, x + 16, 16};
    EXPECT_EQ(renderer.DrawImageColor(texture, src, dst, 0xFFFFFFFF, 0), 0);
}

class CKEMResourceManagerDisplay : public RealDevice {
protected:
    // Draws the two ids side by side: sky.jpg is blue, the cloud.png of the working directory white.
    void ExpectSkyAndCloud(int32_t sky, int32_t cloud)
    {
        Begin();
        Square(renderer, manager->GetTexture(sky), 0);
        Square(renderer, manager->GetTexture(cloud), 20);
        End();
        EXPECT_TRUE(Near(At(8, 8), kBlue, 2));
        EXPECT_TRUE(Near(At(28, 8), kWhite, 0));
    }
};

TEST_F(CKEMResourceManagerDisplay, EachIdShowsTheFileTheSearchFound)
{
    const int32_t sky = Load("sky");      // sky.jpg in the image folder before sky.png here
    const int32_t cloud = Load("cloud");  // cloud.png here before the one in the image folder
    EXPECT_EQ(Load("sky.jpg"), sky);
    EXPECT_EQ(Load("cloud.png"), cloud);
    ExpectSkyAndCloud(sky, cloud);
}

TEST_F(CKEMResourceManagerDisplay, AnAlphaFileBesideTheImageGivesItsAlpha)
{
    CKEMTexture* glass = Texture("glass");  // white, with the grey mask _glass.png
    ASSERT_NE(glass, nullptr);
    Begin();
    Square(renderer, glass, 0);
    End();
    EXPECT_TRUE(Near(At(8, 8), 0x808080, 2));
}

TEST_F(CKEMResourceManagerDisplay, ReleaseAndLoadAgainShowTheSamePictureUnderTheSameId)
{
    const int32_t sky = Load("sky");
    const int32_t cloud = Load("cloud");
    EXPECT_EQ(manager->ReleaseTexture(sky), 0);
    EXPECT_EQ(manager->GetTexture(sky), nullptr);
    EXPECT_EQ(Load("sky"), sky);
    ExpectSkyAndCloud(sky, cloud);
}

TEST_F(CKEMResourceManagerDisplay, AFileThatIsNoImageRegistersNothing)
{
    int32_t id = 7;
    EXPECT_EQ(manager->LoadTexture("broken", &id), CKEM_FAILED_LOAD_TEXTURE);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(Load("sky"), 0);
    EXPECT_NE(ScratchFolder::Read("gamelog.log").find("[ERROR RESOURCE MANAGER] Error loading texture: broken"),
              std::string::npos);
}

TEST_F(CKEMResourceManagerDisplay, SceneTexturesTakeTheReducedImageOnThisDevice)
{
    int32_t wood = -1;
    ASSERT_EQ(manager->LoadSceneTexture("wood.jpg", &wood), 0);
    Begin();
    Square(renderer, manager->GetTexture(wood), 0);
    End();
    EXPECT_TRUE(Near(At(8, 8), kCyan, 2)) << "wood_256.jpg is cyan, wood.jpg yellow";
}

// The application base with the real plug-in: its Render draws the textures of
// the ids it was given and reads the frame back.
class PictureGame : public CKEMGame {
public:
    PictureGame() : CKEMGame(nullptr) { clearColor = 0xFF000000; }
    HICON GetIcon() override { return nullptr; }
    void Render(float, float) override
    {
        SetDrawingStates();
        for (size_t i = 0; i < ids.size(); ++i)
            Square(*renderer, resourceManager->GetTexture(ids[i]), 20.0f * i);
        const float src[4] = {0, 0, 512, 300};
        const float dst[4] = {0, 100, 512, 400};
        if (parts >= 0)
            renderer->DrawImageColor(resourceManager->GetTexture(parts), src, dst, 0xFFFFFFFF, 0);
        const float whole[4] = {600, 0, 800, 150};
        if (CKEMCompoundImage* image = resourceManager->GetCompoundImage(compound))
            image->Draw(whole, 0xFFFFFFFF);
        ++drawn;
        pixels.clear();
        D3D7Hook_ReadRenderTarget(&pixels, &width, &height);
    }
    uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }

    using CKEMGame::redraw;

    std::vector<int32_t> ids;
    int32_t parts = -1;
    int32_t compound = -1;
    int drawn = 0;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

TEST(CKEMResourceManagerLostDeviceDisplay, EveryIdAndPictureSurvivesALostDevice)
{
    ScratchFolder folder;
    std::filesystem::copy(std::string(getenv("QUILLMERE_SOURCE_DIR")) + "/tests/data/resources", ".",
                          std::filesystem::copy_options::recursive);
    PictureGame game;
    game.InitLog();
    // Init answers with the interface defaults file, which this folder does not have.
    ASSERT_EQ(game.Init(), CKEM_NO_FILE);
    ASSERT_NE(g_pResourceManager, nullptr);
    ASSERT_NE(g_pRenderDevice, nullptr);

    for (const char* name : {"sky", "cloud", "glass"}) {
        int32_t id = -1;
        ASSERT_EQ(g_pResourceManager->LoadTexture(name, &id), 0) << name;
        game.ids.push_back(id);
    }
    ASSERT_EQ(g_pResourceManager->LoadTexture("parts", &game.parts), 0);
    ASSERT_EQ(g_pResourceManager->LoadCompoundImage("compound", 512, 512, &game.compound), 0);
    const std::vector<CKEMTexture*> before = {g_pResourceManager->GetTexture(game.ids[0]),
                                              g_pResourceManager->GetTexture(game.parts)};

    auto expectPictures = [&](const char* when) {
        ASSERT_FALSE(game.pixels.empty()) << when;
        // Cleared to black by the frame; the squares and the parts on top.
        EXPECT_TRUE(Near(game.At(8, 8), kBlue, 2)) << when;
        EXPECT_TRUE(Near(game.At(28, 8), kWhite, 0)) << when;
        EXPECT_TRUE(Near(game.At(48, 8), 0x808080, 2)) << when << ": the mask is restored too";
        EXPECT_TRUE(Near(game.At(10, 110), kRed, 0)) << when;
        EXPECT_TRUE(Near(game.At(300, 110), kGreen, 0)) << when;
        EXPECT_TRUE(Near(game.At(10, 390), kBlue, 0)) << when;
        EXPECT_TRUE(Near(game.At(300, 390), kYellow, 0)) << when;
        // The compound image's four regions, in 200 x 150.
        EXPECT_TRUE(Near(game.At(610, 10), kRed, 0)) << when;
        EXPECT_TRUE(Near(game.At(610, 140), kGreen, 0)) << when;
        EXPECT_TRUE(Near(game.At(790, 10), kBlue, 0)) << when;
        EXPECT_TRUE(Near(game.At(790, 140), kYellow, 0)) << when;
    };

    game.redraw = 1;
    game.Frame();
    ASSERT_EQ(game.drawn, 1);
    expectPictures("before the loss");

    D3D7Hook_LoseDevice();
    game.redraw = 1;
    game.Frame();
    EXPECT_EQ(game.drawn, 1) << "the frame of the loss draws nothing";

    game.pixels.clear();
    game.redraw = 1;
    game.Frame();
    ASSERT_EQ(game.drawn, 2);
    expectPictures("after the restore");

    // The same ids, the same texture objects, restored in place.
    EXPECT_EQ(g_pResourceManager->GetTexture(game.ids[0]), before[0]);
    EXPECT_EQ(g_pResourceManager->GetTexture(game.parts), before[1]);
    const std::string text = ScratchFolder::Read("gamelog.log");
    EXPECT_NE(text.find("Device lost!"), std::string::npos) << text;
    EXPECT_NE(text.find("Textures restored!"), std::string::npos) << text;
    EXPECT_NE(text.find("Device restored!"), std::string::npos) << text;
    game.Shutdown();
}

} // namespace
