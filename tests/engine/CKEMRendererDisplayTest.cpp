// What the renderer's 2D drawing puts on screen through the real render plug-in.
#include "tests/engine/CKEMRendererDisplayKit.h"

using namespace rendertest;

namespace {

using CKEMRendererDisplay = RealDevice;

// quad.png is 64 x 32: left half red, right half blue.
TEST_F(CKEMRendererDisplay, AnImageLandsOnItsPixels)
{
    CKEMTexture* quad = Texture("quad");
    ASSERT_NE(quad, nullptr);
    Begin();
    EXPECT_EQ(renderer.DrawImageAt(quad, 100, 50, 0xFFFFFFFF, 0), 0);
    End();
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    // Drawn at full size from 100, 50, red fills x 100 to 131 and blue x 132 to 163, both over y
    // 50 to 81.
    EXPECT_TRUE(Near(At(100, 50), kRed, 0));
    EXPECT_TRUE(Near(At(131, 81), kRed, 0));
    EXPECT_TRUE(Near(At(132, 50), kBlue, 0));
    EXPECT_TRUE(Near(At(163, 81), kBlue, 0));
    // One pixel beyond each side of the image stays the black of the clear.
    for (auto [x, y] : {std::pair{99, 50}, {100, 49}, {164, 60}, {120, 82}})
        EXPECT_TRUE(Near(At(x, y), kBlack, 0)) << x << ", " << y;
}

TEST_F(CKEMRendererDisplay, ScaledAndFromASourceRectangle)
{
    CKEMTexture* quad = Texture("quad");
    ASSERT_NE(quad, nullptr);
    Begin();
    const float whole[4] = {0, 0, 64, 32};
    // The destination is 128 x 64, twice the image, so red covers x 10 to 73 and blue x 74 to 137.
    const float twice[4] = {10, 10, 138, 74};
    renderer.DrawImageColor(quad, whole, twice, 0xFFFFFFFF, 0);
    // Only the right half of the image, x 32 to 64, stretched to a 32-pixel square.
    const float blueHalf[4] = {32, 0, 64, 32};
    const float square[4] = {200, 100, 232, 132};
    renderer.DrawImageColor(quad, blueHalf, square, 0xFFFFFFFF, 0);
    End();
    EXPECT_TRUE(Near(At(10, 10), kRed, 0));
    EXPECT_TRUE(Near(At(72, 73), kRed, 0));
    EXPECT_TRUE(Near(At(76, 10), kBlue, 0));
    EXPECT_TRUE(Near(At(137, 73), kBlue, 0));
    EXPECT_TRUE(Near(At(138, 40), kBlack, 0));
    EXPECT_TRUE(Near(At(40, 74), kBlack, 0));
    // The source rectangle shows nothing of the red half, not even at its edge.
    for (auto [x, y] : {std::pair{200, 100}, {231, 100}, {200, 131}, {231, 131}, {215, 115}})
        EXPECT_TRUE(Near(At(x, y), kBlue, 0)) << x << ", " << y;
    EXPECT_TRUE(Near(At(199, 115), kBlack, 0));
    EXPECT_TRUE(Near(At(232, 115), kBlack, 0));
}

TEST_F(CKEMRendererDisplay, FourCornerColoursBlendAcrossTheImage)
{
    CKEMTexture* white = Texture("white");
    ASSERT_NE(white, nullptr);
    Begin();
    const float src[4] = {0, 0, 32, 32};
    const float dst[4] = {300, 300, 364, 364};
    // Bottom-left, top-left, bottom-right, top-right.
    const uint32_t corners[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    EXPECT_EQ(renderer.DrawImage(white, src, dst, corners, 0), 0);
    End();
    // The corners are read one pixel in, where interpolation has moved the colour slightly, so
    // each channel may be off by up to 12.
    EXPECT_TRUE(Near(At(300, 363), kRed, 12));
    EXPECT_TRUE(Near(At(300, 300), kGreen, 12));
    EXPECT_TRUE(Near(At(363, 363), kBlue, 12));
    EXPECT_TRUE(Near(At(363, 300), kWhite, 12));
}

TEST_F(CKEMRendererDisplay, TransformAndColourApplyAndHalfAlphaBlendsHalfway)
{
    CKEMTexture* white = Texture("white");
    ASSERT_NE(white, nullptr);
    CKEMMatrix44 move = CKEMMatrix44::one;
    move.m0 = move.m5 = 2.0f;  // twice the size ...
    move.m12 = 400.0f;         // ... at 400, 10
    move.m13 = 10.0f;
    Begin();
    renderer.SetTransform(move);
    renderer.SetColor(CKEMColorRGBA(1, 1, 1, 0.5f));
    // A 32 x 32 image at 0.25, 0.25, doubled and moved, covers 64 x 64 pixels from 400, 10.
    EXPECT_EQ(renderer.DrawImageAt(white, 0.25f, 0.25f, 0xFFFFFFFF, 0), 0);
    renderer.SetTransform(CKEMMatrix44::one);
    renderer.SetColor(CKEMColorRGBA::one);
    End();
    // White at alpha 0x7F over black.
    EXPECT_TRUE(Near(At(400, 10), 0x7F7F7F, 2));
    EXPECT_TRUE(Near(At(463, 73), 0x7F7F7F, 2));
    EXPECT_TRUE(Near(At(399, 40), kBlack, 0));
    EXPECT_TRUE(Near(At(464, 40), kBlack, 0));
    EXPECT_TRUE(Near(At(430, 74), kBlack, 0));
}

// parts.png is 512 x 300: red, green over blue, yellow, one colour per 256 x 256 part.
TEST_F(CKEMRendererDisplay, ALargeImageIsDrawnFromItsParts)
{
    CKEMTexture* parts = Texture("parts");
    ASSERT_NE(parts, nullptr);
    // 512 x 300 is larger than 256 on both sides, so the texture is split into two columns of two
    // parts.
    ASSERT_EQ(parts->IsSplit(), 1);
    ASSERT_EQ(parts->parts.size(), 4u);
    Begin();
    const float src[4] = {0, 0, 512, 300};
    // At half size the part borders fall at x 128 and y 128, where the probes change colour.
    const float half[4] = {0, 0, 256, 150};
    EXPECT_EQ(renderer.DrawImageColor(parts, src, half, 0xFFFFFFFF, 0), 0);
    // At full size from x 260 the borders fall at x 516 and y 256.
    const float whole[4] = {260, 0, 772, 300};
    EXPECT_EQ(renderer.DrawImageColor(parts, src, whole, 0xFFFFFFFF, 0), 0);
    End();
    const Probe probes[] = {
        {2, 2, kRed}, {126, 126, kRed}, {129, 2, kGreen}, {253, 126, kGreen},
        {2, 129, kBlue}, {126, 148, kBlue}, {129, 129, kYellow}, {253, 148, kYellow},
        {256, 10, kBlack}, {10, 150, kBlack},
        // Full size: no seam and no gap at the part borders.
        {515, 0, kRed}, {516, 0, kGreen}, {260, 255, kRed}, {260, 256, kBlue}, {515, 256, kBlue},
        {516, 256, kYellow}, {771, 299, kYellow}, {772, 299, kBlack}, {400, 300, kBlack},
    };
    ExpectProbes(probes);
}

// frame.png is 24 x 24 with 6-pixel borders: magenta corners, red top, blue
// bottom, yellow left, cyan right, green centre.
TEST_F(CKEMRendererDisplay, ANineSliceFrameKeepsItsCornersAndStretchesTheRest)
{
    CKEMTexture* frame = Texture("frame");
    ASSERT_NE(frame, nullptr);
    Begin();
    const float src[4] = {0, 0, 24, 24};
    // The inner rectangle leaves 6-pixel borders: the corners stay 6 x 6 on screen while the edges
    // and centre stretch to fill 200 x 100.
    const float div[4] = {6, 6, 18, 18};
    const float dst[4] = {500, 300, 700, 400};
    EXPECT_EQ(renderer.DrawNineSlice(frame, src, div, dst, 0xFFFFFFFF, 0), 0);
    End();
    const Probe probes[] = {
        {500, 300, kMagenta}, {505, 305, kMagenta}, {694, 300, kMagenta}, {699, 399, kMagenta}, {500, 394, kMagenta},
        {600, 302, kRed}, {600, 397, kBlue}, {502, 350, kYellow}, {697, 350, kCyan}, {600, 350, kGreen},
        {507, 307, kGreen}, {692, 392, kGreen}, {499, 350, kBlack}, {700, 350, kBlack}, {600, 400, kBlack},
    };
    ExpectProbes(probes);
}

TEST_F(CKEMRendererDisplay, AQuadWhollyOffScreenDrawsNothing)
{
    CKEMTexture* white = Texture("white");
    ASSERT_NE(white, nullptr);
    const float src[4] = {0, 0, 32, 32};
    // Just left of, above, right of and below the screen.
    const float away[4][4] = {{-40, 10, 0.5f, 50}, {10, -40, 50, 0.5f}, {800.5f, 10, 840, 50}, {10, 600.5f, 50, 640}};
    Begin();
    for (const auto& dst : away)
        EXPECT_EQ(renderer.DrawImageColor(white, src, dst, 0xFFFFFFFF, 0), 0);
    End();
    // All is false for an empty read-back, so this also checks that the frame was read.
    EXPECT_TRUE(All(kBlack));

    // One pixel on screen is drawn.
    Begin();
    // The quad ends at x 1.5, so only the column x 0 lies on screen.
    const float edge[4] = {-40, 10, 1.5f, 50};
    EXPECT_EQ(renderer.DrawImageColor(white, src, edge, 0xFFFFFFFF, 0), 0);
    End();
    EXPECT_TRUE(Near(At(0, 30), kWhite, 0));
    EXPECT_TRUE(Near(At(1, 30), kBlack, 0));
}

TEST_F(CKEMRendererDisplay, FilledRectanglesIgnoreTheRenderersColour)
{
    Begin();
    // Half alpha is set, yet the rectangle must come out opaque cyan.
    renderer.SetColor(CKEMColorRGBA(1, 1, 1, 0.5f));
    const float rect[4] = {20, 20, 60, 40};
    EXPECT_EQ(renderer.FillRect(rect, 0xFF00FFFF), 0);
    renderer.SetColor(CKEMColorRGBA::one);
    End();
    EXPECT_TRUE(Near(At(20, 20), kCyan, 0));
    EXPECT_TRUE(Near(At(59, 39), kCyan, 0));
    EXPECT_TRUE(Near(At(60, 30), kBlack, 0));
}

TEST(CKEMRendererPlugIn, BindsTheRealPlugInByItsName)
{
    CKEMRenderer renderer;
    EXPECT_EQ(renderer.LoadRenderDevice("CKEMRenderDeviceD3D7.dll"), 0);
    EXPECT_NE(g_pRenderDevice, nullptr);
    // The name must match in case as well; a failed bind returns CKEM_NO_3DDEVICE and clears the
    // device bound before.
    EXPECT_EQ(renderer.LoadRenderDevice("CKEMRenderDeviceD3D7.DLL"), CKEM_NO_3DDEVICE);
    EXPECT_EQ(g_pRenderDevice, nullptr);
}

} // namespace
