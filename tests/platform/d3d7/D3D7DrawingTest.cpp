// The Direct3D 7 device of the stand-in, checked by reading pixels back:
// states and their defaults, screen-space and transformed drawing, textures,
// lighting, blending and the vertex-buffer rules.
#include "tests/platform/d3d7/D3D7TestKit.h"

#include <cmath>

using namespace d3d7test;

namespace {

class D3D7DrawingDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        D3D7Hook_Reset();
        rig = std::make_unique<Rig>(64, 64);
        ASSERT_TRUE(rig->Ready());
        // dev is set only after Ready passes, so if an assertion in SetUp fails it stays null and
        // TearDown skips EndScene.
        dev = rig->device;
        ASSERT_EQ(dev->BeginScene(), D3D_OK);
    }
    void TearDown() override
    {
        // Closes the scene SetUp opened, or one a test reopened; the result is ignored because a
        // test may already have ended it.
        if (dev)
            dev->EndScene();
        // The rig goes before the hook is reset, so the hook reset is the last step and the next
        // test starts from clean hook state.
        rig.reset();
        D3D7Hook_Reset();
    }

    std::unique_ptr<Rig> rig;
    IDirect3DDevice7* dev = nullptr;
};

D3DMATRIX Identity()
{
    D3DMATRIX m = {};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    return m;
}

// Left-handed perspective, as the render plug-in builds it.
D3DMATRIX Perspective(float fov, float aspect, float zn, float zf)
{
    D3DMATRIX m = {};
    // c is the cotangent of half the field of view; for the tests' π/2 it is 1, so at aspect 1 x
    // and y pass through unscaled.
    float c = std::cos(fov / 2) / std::sin(fov / 2);
    m.m[0][0] = c / aspect;
    m.m[1][1] = c;
    // With zn 1 and zf 10, m22 is 10/9 and m32 is −10/9; m23 copies view z into w, so depth after
    // division is (10/9)(1 − 1/z): 0 at the near plane, 1 at the far one.
    m.m[2][2] = zf / (zf - zn);
    m.m[2][3] = 1.0f;
    m.m[3][2] = -zn * zf / (zf - zn);
    return m;
}

// A square facing the camera (normal -z) at depth z, from -half to +half.
std::vector<Vertex> FacingSquare(float z, float half, DWORD color)
{
    // The corners run top-left, top-right, bottom-left, bottom-right, as a strip needs; with y
    // flipped onto the screen the first triangle winds clockwise, a front face under the default
    // cull mode. Both texture coordinate sets span 0 to 1 over the square.
    return {{-half, half, z, 0, 0, -1, color, 0, 0, 0, 0},
            {half, half, z, 0, 0, -1, color, 1, 0, 1, 0},
            {-half, -half, z, 0, 0, -1, color, 0, 1, 0, 1},
            {half, -half, z, 0, 0, -1, color, 1, 1, 1, 1}};
}

} // namespace

TEST_F(D3D7DrawingDisplay, DefaultStatesAreThoseOfDirect3D7)
{
    struct {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } renderStates[] = {
        {D3DRENDERSTATE_ZENABLE, D3DZB_TRUE},          {D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID},
        {D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD},  {D3DRENDERSTATE_ZWRITEENABLE, TRUE},
        {D3DRENDERSTATE_ALPHATESTENABLE, FALSE},       {D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE},
        {D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO},     {D3DRENDERSTATE_CULLMODE, D3DCULL_CCW},
        {D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL},      {D3DRENDERSTATE_ALPHAREF, 0},
        {D3DRENDERSTATE_ALPHAFUNC, D3DCMP_ALWAYS},     {D3DRENDERSTATE_ALPHABLENDENABLE, FALSE},
        {D3DRENDERSTATE_FOGENABLE, FALSE},             {D3DRENDERSTATE_SPECULARENABLE, FALSE},
        {D3DRENDERSTATE_TEXTUREFACTOR, 0xFFFFFFFF},    {D3DRENDERSTATE_LIGHTING, TRUE},
        {D3DRENDERSTATE_AMBIENT, 0},                   {D3DRENDERSTATE_COLORVERTEX, TRUE},
        {D3DRENDERSTATE_LOCALVIEWER, TRUE},            {D3DRENDERSTATE_NORMALIZENORMALS, FALSE},
        {D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
        {D3DRENDERSTATE_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
        {D3DRENDERSTATE_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
        {D3DRENDERSTATE_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
    };
    for (const auto& rs : renderStates) {
        // Seeding with 0xDEAD makes a Get that returns D3D_OK without writing the value fail,
        // since no listed default is 0xDEAD.
        DWORD value = 0xDEAD;
        ASSERT_EQ(dev->GetRenderState(rs.state, &value), D3D_OK) << rs.state;
        EXPECT_EQ(value, rs.value) << "render state " << rs.state;
    }
    // Stage 3's coordinate index starts at 3, its own stage number, which only a stage above 0 can
    // show.
    struct {
        DWORD stage;
        D3DTEXTURESTAGESTATETYPE state;
        DWORD value;
    } stageStates[] = {
        {0, D3DTSS_COLOROP, D3DTOP_MODULATE},      {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {0, D3DTSS_COLORARG2, D3DTA_CURRENT},      {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},      {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
        {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},       {3, D3DTSS_TEXCOORDINDEX, 3},
        {0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP},    {0, D3DTSS_MAGFILTER, D3DTFG_POINT},
        {0, D3DTSS_MINFILTER, D3DTFN_POINT},       {0, D3DTSS_MIPFILTER, D3DTFP_NONE},
    };
    for (const auto& ts : stageStates) {
        DWORD value = 0xDEAD;
        ASSERT_EQ(dev->GetTextureStageState(ts.stage, ts.state, &value), D3D_OK);
        EXPECT_EQ(value, ts.value) << "stage " << ts.stage << " state " << ts.state;
    }
}

TEST_F(D3D7DrawingDisplay, UnknownStatesAndOutOfRangeValuesAreRejected)
{
    // Unknown enums and out-of-range values for enumerated states come back as DDERR_INVALIDPARAMS
    // and leave the call refused.
    EXPECT_EQ(dev->SetRenderState((D3DRENDERSTATETYPE)0x7FFFFFFF, 1), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dev->SetRenderState(D3DRENDERSTATE_SRCBLEND, 0x7FFFFFFF), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dev->SetRenderState(D3DRENDERSTATE_LIGHTING, 0x7FFFFFFF), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dev->SetRenderState(D3DRENDERSTATE_AMBIENT, 0x7FFFFFFF), D3D_OK); // a colour: any value
    EXPECT_EQ(dev->SetTextureStageState(0, (D3DTEXTURESTAGESTATETYPE)0x7FFFFFFF, 1), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dev->SetTextureStageState(0, D3DTSS_COLOROP, 0x7FFFFFFF), DDERR_INVALIDPARAMS);
    // Stages run 0 to 7, so stage 8 is out of range even with a valid operation.
    EXPECT_EQ(dev->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_MODULATE), DDERR_INVALIDPARAMS);
    // D3DTSS_ADDRESS sets U and V together; reading back V alone shows the pair was written.
    EXPECT_EQ(dev->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP), D3D_OK);
    DWORD v = 0;
    dev->GetTextureStageState(0, D3DTSS_ADDRESSV, &v);
    EXPECT_EQ(v, (DWORD)D3DTADDRESS_CLAMP);
    EXPECT_EQ(dev->SetMaterial(nullptr), DDERR_INVALIDPARAMS);
    D3DLIGHT7 light = {};
    light.dltType = (D3DLIGHTTYPE)0x7FFFFFFF;
    EXPECT_EQ(dev->SetLight(0, &light), DDERR_INVALIDPARAMS);
    D3DMATRIX m = Identity();
    EXPECT_EQ(dev->SetTransform((D3DTRANSFORMSTATETYPE)0x7FFFFFFF, &m), DDERR_INVALIDPARAMS);
    // TEXTURE0 is a valid transform slot, accepted although nothing here draws with it.
    EXPECT_EQ(dev->SetTransform(D3DTRANSFORMSTATE_TEXTURE0, &m), D3D_OK);
}

TEST_F(D3D7DrawingDisplay, ClearFillsTheViewportOnly)
{
    // Blue first over the whole target, then red through the inner viewport: 32×40 at (16, 8)
    // covers columns 16–47 and rows 8–47.
    rig->Clear(0xFF0000FF);
    D3DVIEWPORT7 inner = {16, 8, 32, 40, 0.0f, 1.0f};
    ASSERT_EQ(dev->SetViewport(&inner), D3D_OK);
    rig->Clear(0xFFFF0000);
    auto px = rig->Read();
    // Corners of the viewport read red; one pixel past each side keeps the earlier blue.
    EXPECT_EQ(rig->At(px, 16, 8), 0xFF0000u);
    EXPECT_EQ(rig->At(px, 47, 47), 0xFF0000u);
    EXPECT_EQ(rig->At(px, 15, 8), 0x0000FFu);
    EXPECT_EQ(rig->At(px, 16, 7), 0x0000FFu);
    EXPECT_EQ(rig->At(px, 48, 20), 0x0000FFu);
    EXPECT_EQ(rig->At(px, 20, 48), 0x0000FFu);
    D3DVIEWPORT7 tooBig = {16, 8, 64, 40, 0.0f, 1.0f};
    // 16 + 64 = 80 exceeds the 64-pixel target, so this viewport is refused.
    EXPECT_EQ(dev->SetViewport(&tooBig), DDERR_INVALIDPARAMS);
}

TEST_F(D3D7DrawingDisplay, ScreenQuadsLandOnExactPixels)
{
    rig->Clear(0xFF000000);
    // Pixel centres lie on integers: a quad from 9.5 to 19.5 covers pixels 10 to 19.
    ASSERT_EQ(rig->DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(9.5f, 9.5f, 19.5f, 19.5f, 0xFF00FF00)), D3D_OK);
    auto px = rig->Read();
    // A full row and column through the quad must be green; one pixel past each edge must keep the
    // black clear.
    for (int i = 10; i <= 19; ++i) {
        EXPECT_EQ(rig->At(px, i, 15), 0x00FF00u) << i;
        EXPECT_EQ(rig->At(px, 15, i), 0x00FF00u) << i;
    }
    EXPECT_EQ(rig->At(px, 9, 15), 0u);
    EXPECT_EQ(rig->At(px, 20, 15), 0u);
    EXPECT_EQ(rig->At(px, 15, 9), 0u);
    EXPECT_EQ(rig->At(px, 15, 20), 0u);
}

TEST_F(D3D7DrawingDisplay, OneTexelCheckerboardDrawnOneToOneStaysSharp)
{
    // Texel (x, y) is white when x + y is odd, giving a checker with one-texel squares.
    std::vector<uint32_t> checker(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            checker[(size_t)y * 16 + x] = ((x + y) & 1) ? 0xFFFFFFFF : 0xFF000000;
    IDirectDrawSurface7* tex = rig->Texture(16, 16, Format(32, 0, 0xFF0000, 0xFF00, 0xFF), checker, Pack8888);
    ASSERT_NE(tex, nullptr);
    dev->SetTexture(0, tex);
    // Linear filtering would blur any half-texel error into grey.
    dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    dev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    rig->Clear(0xFF808080);
    // The quad spans 16 pixels each way; pixel 8's centre lies 0.5 in from 7.5, so u = 0.5/16,
    // exactly texel 0's centre, and every pixel samples one texel with no weight from its
    // neighbours.
    ASSERT_EQ(rig->DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(7.5f, 3.5f, 23.5f, 19.5f, 0xFFFFFFFF)), D3D_OK);
    auto px = rig->Read();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(rig->At(px, 8 + x, 4 + y), checker[(size_t)y * 16 + x] & 0xFFFFFF) << x << "," << y;
    dev->SetTexture(0, nullptr);
    tex->Release();
}

TEST_F(D3D7DrawingDisplay, TexturesOfEachFormatReadBackWithinTheirPrecision)
{
    const std::vector<uint32_t> colours = {0xFF123456, 0xFFFEDCBA, 0xFF80FF00, 0xFF0080C0};
    struct Case {
        const char* name;
        DDPIXELFORMAT format;
        uint32_t (*pack)(uint32_t);
        // Tolerance per format: 0 for 8-bit channels; 8 is about 255/31, one step of a 5-bit
        // channel; 17 is 255/15, one step of a 4-bit channel.
        int tolerance;
    } cases[] = {
        {"A8R8G8B8", Format(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF), Pack8888, 0},
        {"X8R8G8B8", Format(32, 0, 0xFF0000, 0xFF00, 0xFF), Pack8888, 0},
        {"R5G6B5", Format(16, 0, 0xF800, 0x07E0, 0x001F), Pack565, 8},
        {"A4R4G4B4", Format(16, 0xF000, 0x0F00, 0x00F0, 0x000F), Pack4444, 17},
    };
    for (const Case& c : cases) {
        // Each 2×2 texture holds the four colours in row order, packed by the case's function.
        IDirectDrawSurface7* tex = rig->Texture(2, 2, c.format, colours, c.pack);
        ASSERT_NE(tex, nullptr) << c.name;
        dev->SetTexture(0, tex);
        rig->Clear(0xFF000000);
        // The quad from −0.5 to 1.5 covers pixels 0 and 1 each way, one texel per pixel, so colour
        // i lands at (i % 2, i / 2); 0xFF80FF00, for example, at (0, 1).
        rig->DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(-0.5f, -0.5f, 1.5f, 1.5f, 0xFFFFFFFF));
        auto px = rig->Read();
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(rig->At(px, i % 2, i / 2), colours[i] & 0xFFFFFF, c.tolerance))
                << c.name << " texel " << i << ": " << std::hex << rig->At(px, i % 2, i / 2);
        // The texture is unbound before Release so the device does not keep drawing from a surface
        // the test has let go.
        dev->SetTexture(0, nullptr);
        tex->Release();
    }
}

TEST_F(D3D7DrawingDisplay, NoTextureReadsWhite)
{
    // Modulating by the missing texture keeps the diffuse colour and alpha, so filled rectangles show.
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // ALPHAOP defaults to the texture's alpha alone; modulating with the diffuse brings the vertex
    // alpha into play.
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    dev->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rig->Clear(0xFF000000);
    // Opaque red on the left stays 0xFF0000; on the right alpha 0x80 over black leaves about 128
    // in red, 0x800000 within 2, because the absent texture multiplies by white.
    rig->DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(-0.5f, -0.5f, 31.5f, 63.5f, 0xFFFF0000));
    rig->DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(31.5f, -0.5f, 63.5f, 63.5f, 0x80FF0000));
    // Selecting the texture alone gives white.
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    // This band overdraws the bottom of both halves; SELECTARG1 takes only the texture argument,
    // so the blue vertex colour is lost and white shows.
    rig->DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(-0.5f, 47.5f, 63.5f, 63.5f, 0xFF0000FF));
    auto px = rig->Read();
    EXPECT_EQ(rig->At(px, 10, 10), 0xFF0000u);
    EXPECT_TRUE(Near(rig->At(px, 40, 10), 0x800000, 2)) << std::hex << rig->At(px, 40, 10);
    EXPECT_EQ(rig->At(px, 10, 50), 0xFFFFFFu);
}

TEST_F(D3D7DrawingDisplay, AlphaBlendingAndAlphaTest)
{
    rig->Clear(0xFFFFFFFF);
    // Without this the alpha would come from the texture argument, white with none bound, and
    // every quad would count as opaque.
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    dev->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // 0x80 red over white: red stays 255, green and blue become (1 − 128/255)·255 ≈ 127, hence
    // 0xFF7F7F within 2.
    rig->DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(-0.5f, -0.5f, 31.5f, 31.5f, 0x80FF0000));
    dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    dev->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, TRUE);
    // GREATER against 0x80 drops the 0x40 quad and keeps the 0xC0 one; with blending off the kept
    // quad writes its green unmixed.
    dev->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER);
    dev->SetRenderState(D3DRENDERSTATE_ALPHAREF, 0x80);
    rig->DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(31.5f, -0.5f, 63.5f, 31.5f, 0x40008000));
    rig->DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(31.5f, 31.5f, 63.5f, 63.5f, 0xC0008000));
    auto px = rig->Read();
    EXPECT_TRUE(Near(rig->At(px, 10, 10), 0xFF7F7F, 2)) << std::hex << rig->At(px, 10, 10);
    EXPECT_EQ(rig->At(px, 40, 10), 0xFFFFFFu); // below the reference: not drawn
    EXPECT_EQ(rig->At(px, 40, 40), 0x008000u);
}

TEST_F(D3D7DrawingDisplay, SpecularIsAddedToScreenVerticesOnlyWhenEnabled)
{
    rig->Clear(0xFF000000);
    // Both quads carry diffuse 0x400000 and specular 0x004000; only the one drawn after
    // SPECULARENABLE reads as their sum, 0x404000.
    rig->DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(-0.5f, -0.5f, 31.5f, 63.5f, 0xFF400000, 0.5f, 1, 1, 0x00004000));
    dev->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, TRUE);
    rig->DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(31.5f, -0.5f, 63.5f, 63.5f, 0xFF400000, 0.5f, 1, 1, 0x00004000));
    auto px = rig->Read();
    EXPECT_EQ(rig->At(px, 10, 10), 0x400000u);
    EXPECT_EQ(rig->At(px, 40, 10), 0x404000u);
}

TEST_F(D3D7DrawingDisplay, DepthTestKeepsTheNearerSurface)
{
    rig->Clear(0xFF000000);
    // Red at depth 0.2 fills the target; green at 0.8 on the left fails LESSEQUAL against 0.2 and
    // is dropped.
    rig->DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFFFF0000, 0.2f));
    rig->DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(-0.5f, -0.5f, 31.5f, 63.5f, 0xFF00FF00, 0.8f));
    // With depth testing off, the blue quad at 0.8 on the right is written over the nearer red.
    dev->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_FALSE);
    rig->DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(31.5f, -0.5f, 63.5f, 63.5f, 0xFF0000FF, 0.8f));
    auto px = rig->Read();
    EXPECT_EQ(rig->At(px, 10, 10), 0xFF0000u);
    EXPECT_EQ(rig->At(px, 40, 10), 0x0000FFu);
}

TEST_F(D3D7DrawingDisplay, CullingFollowsDirect3DWinding)
{
    // On screen (y down) this triangle runs clockwise: a front face.
    std::vector<ScreenVertex> clockwise = {{10, 10, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0, 0, 0},
                                           {50, 10, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0, 0, 0},
                                           {10, 50, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0, 0, 0}};
    // Swapping the last two vertices reverses the winding.
    std::vector<ScreenVertex> counter = {clockwise[0], clockwise[2], clockwise[1]};
    struct {
        DWORD cull;
        bool clockwiseDrawn, counterDrawn;
    } cases[] = {{D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true}};
    for (const auto& c : cases) {
        dev->SetRenderState(D3DRENDERSTATE_CULLMODE, c.cull);
        rig->Clear(0xFF000000);
        rig->DrawScreen(D3DPT_TRIANGLELIST, clockwise);
        // (15, 15) lies inside the triangle, where x, y ≥ 10 and x + y ≤ 60; any non-black pixel
        // counts as drawn.
        EXPECT_EQ(rig->At(rig->Read(), 15, 15) != 0, c.clockwiseDrawn) << "cull " << c.cull;
        rig->Clear(0xFF000000);
        rig->DrawScreen(D3DPT_TRIANGLELIST, counter);
        EXPECT_EQ(rig->At(rig->Read(), 15, 15) != 0, c.counterDrawn) << "cull " << c.cull;
    }
}

TEST_F(D3D7DrawingDisplay, TransformsMapDepthZeroToOneOntoTheDepthBuffer)
{
    // Lighting is off so the vertex colours reach the target unchanged.
    dev->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
    D3DMATRIX world = Identity(), view = Identity();
    D3DMATRIX proj = Perspective(3.14159265f / 2, 1.0f, 1.0f, 10.0f);
    dev->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    dev->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
    dev->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &proj);
    rig->Clear(0xFF000000);
    // At depth 5 a half size of 10 gives x/w = 10/5 = 2, past both edges, so this square fills the
    // whole target.
    ASSERT_EQ(rig->DrawLit(D3DPT_TRIANGLESTRIP, FacingSquare(5.0f, 10.0f, 0xFFFF0000)), D3D_OK);
    auto px = rig->Read();
    EXPECT_EQ(rig->At(px, 32, 32), 0xFF0000u);
    // A square covering half the view at depth 5 spans half of the target around the centre.
    auto half = FacingSquare(5.0f, 2.5f, 0xFF00FF00);
    // Half size 2.5 at depth 5 gives x/w = ±0.5, which on 64 pixels maps to 16 through 48; (12,
    // 12) lies outside and keeps the red.
    rig->DrawLit(D3DPT_TRIANGLESTRIP, half);
    px = rig->Read();
    EXPECT_EQ(rig->At(px, 20, 20), 0x00FF00u);
    EXPECT_EQ(rig->At(px, 12, 12), 0xFF0000u);
    EXPECT_EQ(rig->At(px, 16, 32), 0x00FF00u); // left edge of the half-size square

    // Depth 5 between planes 1 and 10 stores (10/9)(1 - 1/5) = 0.889: a screen quad at 0.85 is in
    // front of it, one at 0.95 behind.
    rig->DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(-0.5f, -0.5f, 31.5f, 63.5f, 0xFF0000FF, 0.85f));
    rig->DrawScreen(D3DPT_TRIANGLESTRIP, Rig::Quad(31.5f, -0.5f, 63.5f, 63.5f, 0xFFFFFFFF, 0.95f));
    px = rig->Read();
    EXPECT_EQ(rig->At(px, 10, 40), 0x0000FFu);
    EXPECT_EQ(rig->At(px, 50, 40), 0xFF0000u);

    // Beyond the far plane and before the near plane nothing is drawn.
    rig->Clear(0xFF000000);
    // At depth 11, (10/9)(1 − 1/11) ≈ 1.01 exceeds 1; at depth 0.5, (10/9)(1 − 2) ≈ −1.11 is below
    // 0; both squares are clipped away and the centre stays black.
    rig->DrawLit(D3DPT_TRIANGLESTRIP, FacingSquare(11.0f, 20.0f, 0xFFFFFFFF));
    rig->DrawLit(D3DPT_TRIANGLESTRIP, FacingSquare(0.5f, 1.0f, 0xFFFFFFFF));
    EXPECT_EQ(rig->At(rig->Read(), 32, 32), 0u);
}

TEST_F(D3D7DrawingDisplay, LightsShineTheWayTheyTravelOnTheMaterialOrVertexColour)
{
    D3DMATRIX world = Identity(), view = Identity();
    D3DMATRIX proj = Perspective(3.14159265f / 2, 1.0f, 1.0f, 10.0f);
    dev->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    dev->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
    dev->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &proj);
    // A white diffuse and ambient material passes the light's colour, or the ambient state's, on
    // unchanged.
    D3DMATERIAL7 material = {};
    material.dcvDiffuse = {1, 1, 1, 1};
    material.dcvAmbient = {1, 1, 1, 1};
    dev->SetMaterial(&material);
    D3DLIGHT7 light = {};
    light.dltType = D3DLIGHT_DIRECTIONAL;
    light.dcvDiffuse = {1, 0, 0, 1};
    light.dvDirection = {0, 0, 1}; // travelling away from the camera, onto the square's front
    dev->SetLight(0, &light);
    dev->LightEnable(0, TRUE);
    // With COLORVERTEX off the diffuse comes from the material even though the diffuse source
    // state names the vertex colour.
    dev->SetRenderState(D3DRENDERSTATE_COLORVERTEX, FALSE);
    auto square = FacingSquare(5.0f, 10.0f, 0xFF00FF00);

    // Per case: white material under red light gives red; direction (0, 0, −1) meets the −z normal
    // from the wrong side, giving no diffuse; with the vertex colour as diffuse, green times the
    // red light leaves no channel, so black; with the light off, ambient 0x404040 times the white
    // material ambient gives 0x404040.
    struct {
        const char* name;
        D3DVECTOR direction;
        BOOL colorVertex;
        DWORD ambient;
        bool lightOn;
        uint32_t expected;
    } cases[] = {
        {"material lit by red", {0, 0, 1}, FALSE, 0, true, 0xFF0000},
        {"light from behind", {0, 0, -1}, FALSE, 0, true, 0x000000},
        {"vertex colour under white", {0, 0, 1}, TRUE, 0, true, 0x000000},
        {"ambient only", {0, 0, 1}, FALSE, 0xFF404040, false, 0x404040},
    };
    for (const auto& c : cases) {
        light.dvDirection = c.direction;
        dev->SetLight(0, &light);
        // Each case sets the light's switch, so the ambient case gets no directional contribution.
        dev->LightEnable(0, c.lightOn);
        dev->SetRenderState(D3DRENDERSTATE_COLORVERTEX, c.colorVertex);
        dev->SetRenderState(D3DRENDERSTATE_AMBIENT, c.ambient);
        rig->Clear(0xFF000000);
        // The square's normal is (0, 0, −1); light travelling along (0, 0, 1) makes N·(−L) = 1,
        // full strength.
        rig->DrawLit(D3DPT_TRIANGLESTRIP, square);
        EXPECT_TRUE(Near(rig->At(rig->Read(), 32, 32), c.expected, 2))
            << c.name << ": " << std::hex << rig->At(rig->Read(), 32, 32);
    }
    // White light on the vertex colour: the vertex colour.
    light.dcvDiffuse = {1, 1, 1, 1};
    light.dvDirection = {0, 0, 1};
    dev->SetLight(0, &light);
    dev->LightEnable(0, TRUE);
    dev->SetRenderState(D3DRENDERSTATE_COLORVERTEX, TRUE);
    // AMBIENT is put back to 0 after the loop left it at 0x404040, so only the white light adds to
    // the green.
    dev->SetRenderState(D3DRENDERSTATE_AMBIENT, 0);
    rig->Clear(0xFF000000);
    rig->DrawLit(D3DPT_TRIANGLESTRIP, square);
    EXPECT_TRUE(Near(rig->At(rig->Read(), 32, 32), 0x00FF00, 2));
}

TEST_F(D3D7DrawingDisplay, VertexBufferAndDrawRules)
{
    D3D7Hook_SetTrace(true);
    auto quad = Rig::Quad(0, 0, 8, 8, 0xFFFFFFFF);
    void* p = nullptr;
    // A second lock before Unlock must fail with D3DERR_VERTEXBUFFERLOCKED, as must a draw from
    // the still-locked buffer.
    ASSERT_EQ(rig->screenVb->Lock(DDLOCK_NOSYSLOCK | DDLOCK_DISCARDCONTENTS, &p, nullptr), D3D_OK);
    EXPECT_EQ(rig->screenVb->Lock(DDLOCK_NOSYSLOCK, &p, nullptr), D3DERR_VERTEXBUFFERLOCKED);
    memcpy(p, quad.data(), quad.size() * sizeof(ScreenVertex));
    EXPECT_EQ(dev->DrawPrimitiveVB(D3DPT_TRIANGLESTRIP, rig->screenVb, 0, 4, 0), D3DERR_VERTEXBUFFERLOCKED);
    rig->screenVb->Unlock();
    EXPECT_EQ(dev->DrawPrimitiveVB(D3DPT_TRIANGLESTRIP, rig->screenVb, 0, 4, 0), D3D_OK);
    // Starting at vertex 998 and drawing 4 runs past what the buffer holds, so the draw is
    // refused.
    EXPECT_EQ(dev->DrawPrimitiveVB(D3DPT_TRIANGLESTRIP, rig->screenVb, 998, 4, 0), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dev->DrawPrimitiveVB((D3DPRIMITIVETYPE)0x7FFFFFFF, rig->screenVb, 0, 4, 0), D3DERR_INVALIDPRIMITIVETYPE);
    WORD outside[] = {0, 1, 4};
    // With 4 vertices counted from 0, index 4 is out of range and the whole indexed draw is
    // refused.
    EXPECT_EQ(dev->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, rig->screenVb, 0, 4, outside, 3, 0), DDERR_INVALIDPARAMS);
    // Two triangles, 0-1-2 and 2-1-3, over the four vertices.
    WORD inside[] = {0, 1, 2, 2, 1, 3};
    EXPECT_EQ(dev->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, rig->screenVb, 0, 4, inside, 6, 0), D3D_OK);
    // Outside a scene both drawing and a second EndScene fail; BeginScene reopens the scene for
    // TearDown to close, and repeating it inside that scene fails.
    dev->EndScene();
    EXPECT_EQ(dev->DrawPrimitiveVB(D3DPT_TRIANGLESTRIP, rig->screenVb, 0, 4, 0), D3DERR_SCENE_NOT_IN_SCENE);
    EXPECT_EQ(dev->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
    dev->BeginScene();
    EXPECT_EQ(dev->BeginScene(), D3DERR_SCENE_IN_SCENE);

    // The trace, on since the test began, must hold the discard lock with its flags and the
    // accepted indexed draw with its arguments.
    auto trace = D3D7Hook_TakeTrace();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "VB.Lock 0x2800"), trace.end());
    EXPECT_NE(std::find(trace.begin(), trace.end(), "DrawIndexedPrimitiveVB 4 0 4 6"), trace.end());

    // Screen-space positions combined with a normal are refused as a vertex format.
    D3DVERTEXBUFFERDESC bad = {sizeof(bad), 0, D3DFVF_XYZRHW | D3DFVF_NORMAL, 10};
    IDirect3DVertexBuffer7* vb = nullptr;
    EXPECT_EQ(rig->d3d->CreateVertexBuffer(&bad, &vb, 0), D3DERR_INVALIDVERTEXFORMAT);
    D3DVERTEXBUFFERDESC big = {sizeof(big), 0, kScreenFvf, 25000};
    ASSERT_EQ(rig->d3d->CreateVertexBuffer(&big, &vb, 0), D3D_OK);
    DWORD size = 0;
    vb->Lock(DDLOCK_WAIT, &p, &size);
    // Lock reports the size as vertex count times 40 bytes per screen vertex: 25000 × 40 =
    // 1,000,000 bytes.
    EXPECT_EQ(size, 25000u * 40);
    vb->Unlock();
    vb->Release();
}

// A draw of window-space vertices that shows its mip-mapped texture texel for pixel samples the
// top level only; every other keeps its mip levels. Either way the picture is the one drawn with
// the mip filter the stage asks for.
TEST_F(D3D7DrawingDisplay, TexturesShownTexelForPixelSampleTheirTopLevelOnlyWithTheSamePicture)
{
    constexpr int kLinear = 0x2601, kLinearMipmapLinear = 0x2703;  // GL's filters
    IDirectDrawSurface7* texture = LevelledTexture(*rig);
    ASSERT_NE(texture, nullptr);
    dev->SetTexture(0, texture);
    dev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    dev->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_LINEAR);
    // Giving vertices 1 and 3 an rhw of 0.5 makes the mapping perspective-correct and non-affine,
    // so texels no longer fall one per pixel.
    auto perspective = [](std::vector<ScreenVertex> q) {
        q[1].rhw = q[3].rhw = 0.5f;
        return q;
    };
    // Mirroring u reverses the direction across the texture yet keeps pixel centres on texel
    // centres.
    auto mirrored = [](std::vector<ScreenVertex> q) {
        for (ScreenVertex& v : q)
            v.u0 = 1.0f - v.u0;
        return q;
    };
    struct Case {
        const char* name;
        std::vector<ScreenVertex> quad;
        // topLevel marks the quads whose pixel centres land on texel centres one to one: a shift
        // by whole pixels keeps that; a half-pixel shift, magnification, shrinking or perspective
        // do not.
        bool topLevel;
    } cases[] = {
        {"1 : 1 on texel centres", Rig::Quad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFFFFFFFF), true},
        {"1 : 1 mirrored", mirrored(Rig::Quad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFFFFFFFF)), true},
        {"1 : 1 a whole pixel over", Rig::Quad(-4.5f, 2.5f, 59.5f, 66.5f, 0xFFFFFFFF), true},
        {"1 : 1 between texel centres", Rig::Quad(0.0f, 0.0f, 64.0f, 64.0f, 0xFFFFFFFF), false},
        {"magnified", Rig::Quad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFFFFFFFF, 0.5f, 0.5f, 0.5f), false},
        {"shrunk", Rig::Quad(-0.5f, -0.5f, 31.5f, 31.5f, 0xFFFFFFFF), false},
        {"in perspective", perspective(Rig::Quad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFFFFFFFF)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Draws the case with top-level sampling on or off, records the draw calls and reports
        // unit 0's minification filter; anything but exactly one recorded draw reports 0, which
        // fails both filter checks.
        auto draw = [&](bool topLevelSampling, int* minFilter) {
            D3D7Hook_SetTopLevelSampling(topLevelSampling);
            D3D7Hook_RecordDraws(true);
            rig->Clear(0xFF000000);
            EXPECT_EQ(rig->DrawScreen(D3DPT_TRIANGLESTRIP, c.quad), D3D_OK);
            D3D7Hook_RecordDraws(false);
            std::vector<D3D7HookDraw> draws = D3D7Hook_TakeDraws();
            *minFilter = draws.size() == 1 ? draws[0].units[0].minFilter : 0;
            return rig->Read();
        };
        int mipped = 0, chosen = 0;
        const std::vector<uint32_t> withMips = draw(false, &mipped);
        const std::vector<uint32_t> picture = draw(true, &chosen);
        // Without top-level sampling the stage's linear mip filter passes through; with it only
        // the one-to-one cases drop to plain linear, and the pixels must match the mip-mapped draw
        // exactly.
        EXPECT_EQ(mipped, kLinearMipmapLinear);
        EXPECT_EQ(chosen, c.topLevel ? kLinear : kLinearMipmapLinear);
        EXPECT_EQ(picture, withMips);
    }
    // The shrunk quad shows the first level below the top, and the checker shows 1 : 1.
    rig->Clear(0xFF000000);
    // cases[5] is the shrunk quad and cases[0] the one-to-one one; both are redrawn with top-level
    // sampling still on from the loop's last draw.
    rig->DrawScreen(D3DPT_TRIANGLESTRIP, cases[5].quad);
    const std::vector<uint32_t> shrunk = rig->Read();
    EXPECT_EQ(rig->At(shrunk, 10, 10), 0x003010u);
    rig->Clear(0xFF000000);
    rig->DrawScreen(D3DPT_TRIANGLESTRIP, cases[0].quad);
    const std::vector<uint32_t> whole = rig->Read();
    EXPECT_EQ(rig->At(whole, 1, 1), 0x2050C0u);
    EXPECT_EQ(rig->At(whole, 5, 1), 0xE0A040u);
    dev->SetTexture(0, nullptr);
    texture->Release();
}

// Between locks only GL holds a texture level: a lock gives back exactly what was written, for
// every format and for a level below the top, and a part written through a rectangle changes that
// part alone. A level never written locks as zeros.
TEST_F(D3D7DrawingDisplay, ALockedTextureLevelGivesBackWhatWasWrittenThoughOnlyGlKeepsItBetweenLocks)
{
    std::vector<uint32_t> texels(8 * 4);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0x10000000u * (uint32_t)(i % 16) + 0x00F1E3D5u - 0x00070B0Du * (uint32_t)i;
    struct Case {
        const char* name;
        DDPIXELFORMAT format;
        uint32_t (*pack)(uint32_t);
    } cases[] = {
        {"A8R8G8B8", Format(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF), Pack8888},
        {"X8R8G8B8", Format(32, 0, 0xFF0000, 0xFF00, 0xFF), Pack8888},
        {"R5G6B5", Format(16, 0, 0xF800, 0x07E0, 0x001F), Pack565},
        {"A4R4G4B4", Format(16, 0xF000, 0x0F00, 0x00F0, 0x000F), Pack4444},
    };
    // The bits a format keeps: an X byte or bit is nobody's.
    auto lockedTexels = [](IDirectDrawSurface7* s, RECT* rect = nullptr) {
        DDSURFACEDESC2 d = {};
        d.dwSize = sizeof(d);
        std::vector<uint32_t> out;
        // A failed lock returns an empty vector, which fails any comparison with the texels
        // written.
        if (FAILED(s->Lock(rect, &d, DDLOCK_WAIT, nullptr)))
            return out;
        // Bytes per texel come from the locked surface's format: 4 or 2 for the cases here.
        const int bytes = (int)d.ddpfPixelFormat.dwRGBBitCount / 8;
        // With a rectangle the lock points at its top-left texel, so only its width and height are
        // walked; rows advance by lPitch, which may exceed width × bytes.
        const DWORD w = rect ? (DWORD)(rect->right - rect->left) : d.dwWidth;
        const DWORD h = rect ? (DWORD)(rect->bottom - rect->top) : d.dwHeight;
        for (DWORD y = 0; y < h; ++y)
            for (DWORD x = 0; x < w; ++x) {
                uint32_t raw = 0;
                memcpy(&raw, (uint8_t*)d.lpSurface + (size_t)y * d.lPitch + (size_t)x * bytes, bytes);
                const DDPIXELFORMAT& f = d.ddpfPixelFormat;
                // Masking with the channel masks drops bits no channel owns: for X8R8G8B8 the
                // alpha mask is 0, so the top byte is ignored whatever the lock holds.
                out.push_back(raw & (f.dwRBitMask | f.dwGBitMask | f.dwBBitMask | f.dwRGBAlphaBitMask));
            }
        s->Unlock(rect);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirectDrawSurface7* top = rig->Texture(8, 4, c.format, texels, c.pack, 2);
        ASSERT_NE(top, nullptr);
        // kept is the same mask lockedTexels applies, so expected and read values drop the same
        // bits.
        const uint32_t kept = c.format.dwRBitMask | c.format.dwGBitMask | c.format.dwBBitMask | c.format.dwRGBAlphaBitMask;
        std::vector<uint32_t> written;
        for (uint32_t t : texels)
            written.push_back(c.pack(t) & kept);
        EXPECT_EQ(lockedTexels(top), written);

        DDSCAPS2 caps = {DDSCAPS_TEXTURE | DDSCAPS_MIPMAP, 0, 0, 0};
        IDirectDrawSurface7* below = nullptr;
        // The level below is reached through the mipmap attachment; its expected size, 4×2, is
        // half the top's each way.
        ASSERT_EQ(top->GetAttachedSurface(&caps, &below), DD_OK);
        EXPECT_EQ(lockedTexels(below), std::vector<uint32_t>(4 * 2, 0u));  // never written

        // One texel through a rectangle, on each level.
        for (IDirectDrawSurface7* level : {top, below}) {
            // {1, 1, 2, 2} is the single texel (1, 1); the lock points at it, so writing one
            // texel's bytes there changes that texel alone.
            RECT one = {1, 1, 2, 2};
            DDSURFACEDESC2 d = {};
            d.dwSize = sizeof(d);
            ASSERT_EQ(level->Lock(&one, &d, DDLOCK_WAIT, nullptr), DD_OK);
            const uint32_t raw = c.pack(0xFF00FF00u);
            memcpy(d.lpSurface, &raw, d.ddpfPixelFormat.dwRGBBitCount / 8);
            level->Unlock(&one);
        }
        // Texel (1, 1) sits at 1·8 + 1 in the 8-wide top and at 1·4 + 1 in the 4-wide level below.
        written[1 * 8 + 1] = c.pack(0xFF00FF00u) & kept;
        EXPECT_EQ(lockedTexels(top), written);
        std::vector<uint32_t> lower(4 * 2, 0u);
        lower[1 * 4 + 1] = c.pack(0xFF00FF00u) & kept;
        EXPECT_EQ(lockedTexels(below), lower);
        // {6, 2, 8, 4} covers columns 6–7 and rows 2–3: indices 2·8 + 6 = 22, 23, 30 and 31, in
        // row order.
        RECT corner = {6, 2, 8, 4};
        EXPECT_EQ(lockedTexels(top, &corner), (std::vector<uint32_t>{written[22], written[23], written[30], written[31]}));
        // GetAttachedSurface returned a counted reference, so the level below is released along
        // with the top.
        below->Release();
        top->Release();
    }
}
