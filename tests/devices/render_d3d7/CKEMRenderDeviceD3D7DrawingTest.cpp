// Pictures drawn through the render plug-in's CKEMRenderDevice interface and
// read back: a lit, textured, depth-tested cube; screen quads on exact pixels;
// blending; divided images; 16-bit conversions; device loss and restore.
#include "tests/devices/render_d3d7/D3D7PluginKit.h"

#include "devices/render_d3d7/CKEMDataFormat.h"
#include "devices/render_d3d7/CKEMTextureD3D7.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace d3d7plugin;

namespace {

class CKEMRenderDeviceD3D7DrawingDisplay : public D3D7PluginTest {
protected:
    void Begin(uint32_t clear = 0xFF000000)
    {
        ASSERT_EQ(device->BeginFrame(), 0);
        device->SetClearColor(clear);
        ASSERT_EQ(device->ClearTarget(), 0);
    }
    void End() { ASSERT_EQ(device->EndFrame(), 0); }

    CKEMTexture* LoadTexture(const std::string& path, int mipmaps = 1)
    {
        CKEMTexture* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(&texture), 0);
        EXPECT_EQ(texture->Load(path.c_str(), nullptr, mipmaps, 0, 2, 1), 0);
        return texture;
    }
};

// A unit cube's faces: the outward normal, two edge directions that run clockwise
// when the face is seen from outside, and the face's colour.
struct Face {
    CKEMVector3 normal, right, down;
    uint32_t color;
};
const Face kFaces[] = {
    {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}, 0xFFFF0000},  // front: red
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 0xFF00FF00},   // right: green
    {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}, 0xFFFFFF00}, // left: yellow
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 0xFFFF00FF},   // top: magenta
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 0xFF00FFFF},   // bottom: cyan
    {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, 0xFF0000FF},  // back: blue, drawn last
};

struct Cube {
    std::vector<CKEMVertex> vertices;
    std::vector<uint16_t> indices;
};

Cube MakeCube()
{
    Cube cube;
    for (const Face& f : kFaces) {
        uint16_t base = (uint16_t)cube.vertices.size();
        for (int corner = 0; corner < 4; ++corner) {
            float sx = (corner & 1) ? 1.0f : -1.0f, sy = (corner & 2) ? 1.0f : -1.0f;
            CKEMVector3 p = f.normal + f.right * sx + f.down * sy;
            cube.vertices.push_back({p.x, p.y, p.z, f.normal.x, f.normal.y, f.normal.z, f.color,
                                     (corner & 1) ? 1.0f : 0.0f, (corner & 2) ? 1.0f : 0.0f, 0, 0});
        }
        // Top-left, top-right, bottom-left and then bottom-left, top-right, bottom-right: clockwise.
        for (uint16_t i : {0, 1, 2, 2, 1, 3})
            cube.indices.push_back((uint16_t)(base + i));
    }
    return cube;
}

CKEMPrimitiveDesc Triangles(const Cube& cube)
{
    return {CKEM_PT_TRIANGLELIST, CKEM_VF_VERTEX, (uint32_t)cube.vertices.size(), (uint32_t)cube.indices.size(),
            cube.vertices.data(), cube.indices.data()};
}

uint32_t Checker(int x, int y) { return ((x + y) & 1) ? 0xFFFFFFFF : 0xFF000000; }

// Every pixel of the 600 x 300 picture is its own colour.
uint32_t Picture(int x, int y) { return 0xFF000000u | (uint32_t)(x & 0xFF) << 16 | (uint32_t)(y & 0xFF) << 8 | (uint32_t)((x >> 8) << 4 | (y >> 8)); }

} // namespace

TEST_F(CKEMRenderDeviceD3D7DrawingDisplay, LitTexturedCubeShowsItsNearerFacesOnly)
{
    // Left half of the texture white, right half grey: it modulates the faces' colours.
    CKEMTexture* texture = LoadTexture(WritePng("halves.png", 64, 64, [](int x, int) {
        return x < 32 ? 0xFFFFFFFFu : 0xFF808080u;
    }));
    CKEMMatrix44 view, projection, world = CKEMMatrix44::one;
    CKEMVector3 eye(0, 0, -6), at(0, 0, 0), up(0, 1, 0);
    ASSERT_EQ(device->BuildViewMatrix(&view, &eye, &at, &up), 0);
    ASSERT_EQ(device->BuildProjectionMatrix(&projection, 3.14159265f / 4, 800.0f / 600.0f, 1.0f, 100.0f), 0);
    ASSERT_EQ(device->SetViewMatrix(&view), 0);
    ASSERT_EQ(device->SetProjectionMatrix(&projection), 0);
    ASSERT_EQ(device->SetWorldMatrix(&world), 0);
    EXPECT_EQ(device->viewMatrix.m14, view.m14);
    EXPECT_EQ(device->projectionMatrix.m0, projection.m0);

    CKEMLight light = {};
    light.type = CKEM_LIGHT_DIRECTIONAL;
    light.diffuse = {1, 1, 1};
    light.direction = {0, 0, 1}; // from the camera onto the front face
    ASSERT_EQ(device->SetLight(0, &light), 0);
    ASSERT_EQ(device->EnableLight(0, 1), 0);
    CKEMMaterial material = {{1, 1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 0};
    ASSERT_EQ(device->SetMaterial(&material), 0);
    GameTextureStates();
    ASSERT_EQ(device->SetTexture(0, texture), 0);

    Cube cube = MakeCube();
    struct {
        const char* name;
        CKEMRenderStateValue cull;
        CKEMRenderStateValue depth;
        uint32_t centre;
    } cases[] = {
        {"culled and depth-tested", CKEM_RSV_CULL_CCW, CKEM_RSV_TRUE, 0xFF0000},
        {"depth test alone keeps the front", CKEM_RSV_CULL_NONE, CKEM_RSV_TRUE, 0xFF0000},
        {"culling alone keeps the front", CKEM_RSV_CULL_CCW, CKEM_RSV_FALSE, 0xFF0000},
        {"neither: the back face drawn last wins", CKEM_RSV_CULL_NONE, CKEM_RSV_FALSE, 0x000000},
    };
    for (const auto& c : cases) {
        Begin(0xFF202020);
        ASSERT_EQ(device->SetRenderState(CKEM_RS_CULL_MODE, c.cull), 0);
        ASSERT_EQ(device->SetRenderState(CKEM_RS_DEPTH_ENABLE, c.depth), 0);
        ASSERT_EQ(device->Render(Triangles(cube)), 0);
        End();
        Frame f = ReadFrame();
        // Left of centre the white texel, right of it the grey one; the back face faces away from the light.
        EXPECT_TRUE(Near(f.At(380, 300), c.centre, 3)) << c.name << ": " << std::hex << f.At(380, 300);
        EXPECT_TRUE(Near(f.At(420, 300), (c.centre >> 1) & 0x7F7F7F, 3)) << c.name << ": " << std::hex << f.At(420, 300);
        EXPECT_EQ(f.At(20, 20), 0x202020u);
    }

    // Turned by 30 degrees about y: the front face and the right one show, each lit by the cosine
    // of its angle to the light (0.87 and 0.5 of the white texel).
    world.RotationY(3.14159265f / 6);
    device->SetWorldMatrix(&world);
    device->SetRenderState(CKEM_RS_CULL_MODE, CKEM_RSV_CULL_CCW);
    device->SetRenderState(CKEM_RS_DEPTH_ENABLE, CKEM_RSV_TRUE);
    Begin(0xFF202020);
    device->Render(Triangles(cube));
    End();
    Frame f = ReadFrame();
    EXPECT_TRUE(Near(f.At(280, 300), 0xDD0000, 4)) << std::hex << f.At(280, 300);
    EXPECT_TRUE(Near(f.At(500, 300), 0x008000, 4)) << std::hex << f.At(500, 300);
    delete texture;
}

TEST_F(CKEMRenderDeviceD3D7DrawingDisplay, ScreenQuadsLandOnExactPixelsAndACheckerboardStaysSharp)
{
    CKEMTexture* texture = LoadTexture(WritePng("checker.png", 16, 16, Checker), 0);
    ASSERT_EQ(texture->GetWidth(), 16);
    GameTextureStates(); // linear filtering: any half-texel error would blur into grey
    Begin(0xFF808080);
    ASSERT_EQ(device->SetTexture(0, texture), 0);
    ASSERT_EQ(device->Render(Strip(ImageQuad(40, 30, 56, 46, 1, 1, 0xFFFFFFFF))), 0);
    ASSERT_EQ(device->SetTexture(0, nullptr), 0);
    ASSERT_EQ(device->Render(Strip(ImageQuad(100, 100, 110, 105, 1, 1, 0xFF00FF00))), 0);
    End();
    Frame f = ReadFrame();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(f.At(40 + x, 30 + y), Checker(x, y) & 0xFFFFFF) << x << "," << y;
    EXPECT_EQ(f.At(39, 35), 0x808080u);
    EXPECT_EQ(f.At(56, 35), 0x808080u);
    // The untextured fill covers pixels 100..109 by 100..104 exactly.
    EXPECT_EQ(f.At(100, 100), 0x00FF00u);
    EXPECT_EQ(f.At(109, 104), 0x00FF00u);
    EXPECT_EQ(f.At(99, 102), 0x808080u);
    EXPECT_EQ(f.At(110, 102), 0x808080u);
    EXPECT_EQ(f.At(105, 105), 0x808080u);
    delete texture;
}

TEST_F(CKEMRenderDeviceD3D7DrawingDisplay, AlphaBlendingAndAlphaTest)
{
    GameTextureStates();
    Begin(0xFFFFFFFF);
    device->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_TRUE);
    device->SetRenderState(CKEM_RS_SRC_BLEND, CKEM_RSV_BLEND_SRC_ALPHA);
    device->SetRenderState(CKEM_RS_DEST_BLEND, CKEM_RSV_BLEND_INV_SRC_ALPHA);
    device->Render(Strip(ImageQuad(0, 0, 100, 100, 1, 1, 0x800000FF)));
    device->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_FALSE);
    // Alpha test "greater than 0x80": compare functions share the values' numbers (6 selects GREATER).
    ASSERT_EQ(device->SetRenderState(CKEM_RS_ALPHA_TEST_ENABLE, CKEM_RSV_TRUE), 0);
    ASSERT_EQ(device->SetRenderState(CKEM_RS_ALPHA_FUNC, CKEM_RSV_BLEND_SRC_ALPHA), 0);
    ASSERT_EQ(device->SetRenderStateDword(CKEM_RS_ALPHA_REF, 0x80), 0);
    device->Render(Strip(ImageQuad(100, 0, 200, 100, 1, 1, 0x40FF0000)));
    device->Render(Strip(ImageQuad(200, 0, 300, 100, 1, 1, 0xC0FF0000)));
    End();
    Frame f = ReadFrame();
    EXPECT_TRUE(Near(f.At(50, 50), 0x7F7FFF, 2)) << std::hex << f.At(50, 50);
    EXPECT_EQ(f.At(150, 50), 0xFFFFFFu);
    EXPECT_EQ(f.At(250, 50), 0xFF0000u);
}

TEST_F(CKEMRenderDeviceD3D7DrawingDisplay, ImageOf600x300IsDrawnFromItsPartsWithoutASeam)
{
    CKEMTexture* texture = LoadTexture(WritePng("picture.png", 600, 300, Picture), 0);
    ASSERT_EQ(texture->IsSplit(), 1);
    EXPECT_EQ(texture->columns, 3u);
    EXPECT_EQ(texture->rows, 2u);
    EXPECT_EQ(texture->imageWidth, 600u);
    ASSERT_EQ(texture->parts.size(), 6u);
    EXPECT_EQ(texture->parts[1].y, 256.0f);
    EXPECT_EQ(texture->parts[1].height, 44.0f);
    EXPECT_EQ(texture->parts[4].x, 512.0f);
    EXPECT_EQ(texture->parts[4].width, 88.0f);
    GameTextureStates();
    Begin(0xFF000000);
    // As the renderer draws a divided image: each part through its own texture, in its own place.
    for (const CKEMTexturePart& part : texture->parts) {
        float u = part.width / part.texture->GetWidth(), v = part.height / part.texture->GetHeight();
        ASSERT_EQ(device->SetTexture(0, part.texture), 0);
        ASSERT_EQ(device->Render(Strip(ImageQuad(100 + part.x, 50 + part.y, 100 + part.x + part.width,
                                                 50 + part.y + part.height, u, v, 0xFFFFFFFF))),
                  0);
    }
    End();
    Frame f = ReadFrame();
    int wrong = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 600; ++x)
            wrong += f.At(100 + x, 50 + y) != (Picture(x, y) & 0xFFFFFF);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(f.At(99, 50), 0u);
    EXPECT_EQ(f.At(700, 50), 0u);
    delete texture;
}

TEST_F(CKEMRenderDeviceD3D7DrawingDisplay, SixteenBitConvertersKeepTheirFormatsPrecision)
{
    // No device path asks for 16 bits, so the converters are shown on surfaces of their own formats.
    IDirectDraw7* dd = nullptr;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, (void**)&dd, IID_IDirectDraw7, nullptr), DD_OK);
    const uint32_t colours[] = {0xFF123456, 0x80FEDCBA, 0xC080FF00, 0x400080C0};
    struct {
        const char* name;
        DWORD a, r, g, b;
        int tolerance;
        int alphaTolerance;
    } formats[] = {{"R5G6B5", 0, 0xF800, 0x07E0, 0x001F, 8, 0}, {"A4R4G4B4", 0xF000, 0x0F00, 0x00F0, 0x000F, 17, 17}};
    for (const auto& fmt : formats) {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = 2;
        desc.dwHeight = 2;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
        desc.ddpfPixelFormat = {sizeof(DDPIXELFORMAT), DDPF_RGB | (fmt.a ? (DWORD)DDPF_ALPHAPIXELS : 0u), 0, {16},
                                {fmt.r}, {fmt.g}, {fmt.b}, fmt.a};
        IDirectDrawSurface7* surface = nullptr;
        ASSERT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK) << fmt.name;
        {
            CKEMSurfaceLocker lock(surface);
            ASSERT_TRUE(lock.Locked());
            ASSERT_NE(lock.format, nullptr) << fmt.name;
            for (int i = 0; i < 4; ++i) {
                uint32_t c = colours[i];
                lock.format->SetColor(lock.bits, lock.desc.lPitch, i % 2, i / 2, (uint8_t)(c >> 16), (uint8_t)(c >> 8),
                                      (uint8_t)c, (uint8_t)(c >> 24));
            }
        }
        // Read back through the surface as the display sees it: expand each channel to 8 bits.
        DDSURFACEDESC2 locked = {};
        locked.dwSize = sizeof(locked);
        ASSERT_EQ(surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
        for (int i = 0; i < 4; ++i) {
            uint16_t raw;
            memcpy(&raw, (uint8_t*)locked.lpSurface + (i / 2) * locked.lPitch + (i % 2) * 2, 2);
            auto channel = [&](DWORD mask) {
                if (!mask)
                    return 0xFFu;
                int shift = __builtin_ctz(mask), bits = __builtin_popcount(mask);
                uint32_t v = (raw & mask) >> shift;
                return (uint32_t)(v * 255 / ((1u << bits) - 1));
            };
            uint32_t back = channel(fmt.r) << 16 | channel(fmt.g) << 8 | channel(fmt.b);
            EXPECT_TRUE(Near(back, colours[i] & 0xFFFFFF, fmt.tolerance)) << fmt.name << " " << i;
            if (fmt.a) {
                EXPECT_NEAR((int)channel(fmt.a), (int)(colours[i] >> 24), fmt.alphaTolerance) << fmt.name;
            }
        }
        surface->Unlock(nullptr);
        surface->Release();
    }
    dd->Release();
}

TEST_F(CKEMRenderDeviceD3D7DrawingDisplay, LostDeviceIsRebuiltWithEveryTextureAndTheSamePicture)
{
    CKEMTexture* fromFile = LoadTexture(WritePng("rebuilt.png", 32, 32, Checker), 1);
    CKEMTexture* divided = LoadTexture(WritePng("divided.png", 300, 200, Picture), 0);
    ASSERT_EQ(divided->IsSplit(), 1);
    auto draw = [&]() {
        GameTextureStates();
        Begin(0xFF102030);
        device->SetTexture(0, fromFile);
        device->Render(Strip(ImageQuad(10, 10, 42, 42, 1, 1, 0xFFFFFFFF)));
        for (const CKEMTexturePart& part : divided->parts) {
            device->SetTexture(0, part.texture);
            device->Render(Strip(ImageQuad(100 + part.x, 100 + part.y, 100 + part.x + part.width,
                                           100 + part.y + part.height, part.width / part.texture->GetWidth(),
                                           part.height / part.texture->GetHeight(), 0xFFFFFFFF)));
        }
        End();
        return ReadFrame();
    };
    Frame before = draw();
    EXPECT_EQ(before.At(11, 10), 0xFFFFFFu);
    EXPECT_EQ(before.At(100 + 260, 100 + 10), Picture(260, 10) & 0xFFFFFF);

    D3D7Hook_LoseDevice();
    EXPECT_EQ(device->BeginFrame(), CKEM_3DDEVICE_LOST);
    // A texture restored while the device is lost reports success and waits for the next restore.
    CKEMTexture* meanwhile = nullptr;
    device->CreateTexture(&meanwhile);
    EXPECT_EQ(meanwhile->Load(WritePng("meanwhile.png", 8, 8, Checker).c_str(), nullptr, 0, 0, 2, 1), 0);
    EXPECT_EQ(meanwhile->GetWidth(), 0);

    // What the application does: invalidate, set the mode again, restore.
    ASSERT_EQ(ChangeMode(800, 600, 0, {fromFile, divided, meanwhile}), 0);
    EXPECT_EQ(meanwhile->GetWidth(), 8);
    Frame after = draw();
    ASSERT_EQ(after.pixels.size(), before.pixels.size());
    EXPECT_TRUE(after.pixels == before.pixels);
    delete meanwhile;
    delete divided;
    delete fromFile;
}

TEST_F(CKEMRenderDeviceD3D7DrawingDisplay, TextureSizesMipLevelsAndFailures)
{
    CKEMTexture* small = LoadTexture(WritePng("small.png", 100, 60, [](int, int) { return 0xFF00FF00u; }), 0);
    EXPECT_EQ(small->GetWidth(), 128);
    EXPECT_EQ(small->GetHeight(), 64);
    EXPECT_EQ(small->IsSplit(), 0);
    EXPECT_EQ(small->imageWidth, 100u);
    // Texels beyond the image are transparent black: draw the whole surface over white with blending.
    GameTextureStates();
    device->SetTextureStageState(0, CKEM_TSS_MAG_FILTER, CKEM_TFG_POINT);
    Begin(0xFFFFFFFF);
    device->SetRenderState(CKEM_RS_ALPHA_BLEND_ENABLE, CKEM_RSV_TRUE);
    device->SetRenderState(CKEM_RS_SRC_BLEND, CKEM_RSV_BLEND_SRC_ALPHA);
    device->SetRenderState(CKEM_RS_DEST_BLEND, CKEM_RSV_BLEND_INV_SRC_ALPHA);
    device->SetTexture(0, small);
    device->Render(Strip(ImageQuad(0, 0, 128, 64, 1, 1, 0xFFFFFFFF)));
    End();
    Frame f = ReadFrame();
    EXPECT_EQ(f.At(50, 30), 0x00FF00u);
    EXPECT_EQ(f.At(99, 59), 0x00FF00u);
    EXPECT_EQ(f.At(110, 30), 0xFFFFFFu);
    EXPECT_EQ(f.At(50, 62), 0xFFFFFFu);

    // 256 x 256 is held whole, with mip levels down to 2 x 2 (7 reductions).
    CKEMTexture* mipped = LoadTexture(WritePng("mipped.png", 256, 256, Checker), 1);
    ASSERT_NE(mipped, nullptr);
    EXPECT_EQ(mipped->GetWidth(), 256);
    EXPECT_EQ(mipped->IsSplit(), 0);
    EXPECT_EQ(static_cast<CKEMTextureD3D7*>(mipped)->MipCount(), 7u);

    // 300 x 200: two parts side by side; pixel (260, 10) lies in part 1 * 1 + 0.
    CKEMTexture* wide = LoadTexture(WritePng("wide.png", 300, 200, Picture), 0);
    EXPECT_EQ(wide->columns, 2u);
    EXPECT_EQ(wide->rows, 1u);
    ASSERT_EQ(wide->parts.size(), 2u);
    EXPECT_EQ(wide->parts[1].x, 256.0f);
    EXPECT_EQ(wide->parts[1].width, 44.0f);
    EXPECT_EQ(wide->parts[1].height, 200.0f);
    EXPECT_EQ(wide->parts[1].texture->GetWidth(), 64);
    delete wide;

    CKEMTexture* target = nullptr;
    device->CreateTexture(&target);
    target->CreateRenderTarget(100, 50);
    EXPECT_EQ(target->GetWidth(), 128);
    EXPECT_EQ(target->GetHeight(), 64);
    EXPECT_EQ(target->imageHeight, 50u);
    EXPECT_NE(static_cast<CKEMTextureD3D7*>(target)->Surface(), nullptr);
    delete target;

    CKEMTexture* missing = nullptr;
    device->CreateTexture(&missing);
    EXPECT_EQ(missing->Load("no\\such\\image.png", nullptr, 0, 0, 2, 1), CKEM_FAILED_LOAD_TEXTURE);
    // A missing alpha file leaves the image's own alpha.
    EXPECT_EQ(missing->Load(WritePng("own.png", 4, 4, Checker).c_str(), "no_such_mask.png", 0, 0, 2, 1), 0);
    D3D7Hook_FailCall("CreateSurface.Texture", E_OUTOFMEMORY, 1);
    EXPECT_EQ(missing->RestoreDeviceObjects(), CKEM_FAILED_CREATE_TEXTURE);
    EXPECT_EQ(missing->CopyFromImage(nullptr, 0, 0, 0, 0), E_FAIL);
    delete missing;
    delete mipped;
    delete small;
}

TEST_F(CKEMRenderDeviceD3D7DrawingDisplay, ImagesGivenByTheCallerStayTheCallers)
{
    CKEMImage* image = CKEMCreateImage();
    image->SetSize(10, 10);
    image->Fill(0xFF0000FF);
    CKEMTexture* texture = nullptr;
    device->CreateTexture(&texture);
    // A failed surface leaves the caller's image alone (the caller frees it once, below).
    D3D7Hook_FailCall("CreateSurface.Texture", E_OUTOFMEMORY, 1);
    EXPECT_EQ(texture->LoadFromImage(image, 0, 0, 2, 1), CKEM_FAILED_CREATE_TEXTURE);
    ASSERT_EQ(texture->LoadFromImage(image, 0, 0, 2, 1), 0);
    EXPECT_EQ(texture->GetWidth(), 16);
    CKEMDestroyImage(image);
    // The texture keeps nothing of the image: it draws, and is deleted on its own.
    GameTextureStates();
    Begin();
    device->SetTexture(0, texture);
    device->Render(Strip(ImageQuad(0, 0, 10, 10, 10.0f / 16, 10.0f / 16, 0xFFFFFFFF)));
    End();
    EXPECT_EQ(ReadFrame().At(5, 5), 0x0000FFu);
    delete texture;
}

// The texels each level of a texture holds, read back through a lock (width x height, row by row).
std::vector<uint32_t> Texels(IDirectDrawSurface7* level, uint32_t width, uint32_t height)
{
    std::vector<uint32_t> texels;
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (FAILED(level->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr)))
        return texels;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t t = 0;
            memcpy(&t, static_cast<uint8_t*>(desc.lpSurface) + (size_t)y * desc.lPitch + x * 4, 4);
            texels.push_back(t);
        }
    level->Unlock(nullptr);
    return texels;
}

// Every texel of every level is the image's pixel as the format's converter packs it: alpha kept
// with an alpha channel, opaque without one (whatever the stored alpha byte holds); beyond the
// image black, transparent where there is alpha.
TEST_F(CKEMRenderDeviceD3D7DrawingDisplay, EachLevelHoldsTheImagesPixelsInTheSurfacesFormat)
{
    const auto argb = [](int x, int y) {
        return (uint32_t)(x * 21 + y * 7 + 5) << 24 | (uint32_t)(x * 19) << 16 | (uint32_t)(y * 31) << 8 |
               (uint32_t)(x * y * 3);
    };
    const std::string file = WritePng("texels.png", 12, 8, argb);
    struct Case {
        const char* name;
        int alpha;
    } const cases[] = {{"with alpha (A8R8G8B8)", 1}, {"without alpha (X8R8G8B8)", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKEMImage* image = CKEMLoadImage(file.c_str());
        ASSERT_NE(image, nullptr);
        image->SetAlpha(c.alpha);
        CKEMTexture* texture = nullptr;
        device->CreateTexture(&texture);
        ASSERT_EQ(texture->LoadFromImage(image, 1, 0, 2, 1), 0);
        ASSERT_EQ(texture->GetWidth(), 16);
        ASSERT_EQ(texture->GetHeight(), 8);
        IDirectDrawSurface7* level = static_cast<CKEMTextureD3D7*>(texture)->Surface();
        ASSERT_NE(level, nullptr);
        const uint32_t opaque = c.alpha ? 0 : 0xFF000000u;
        std::vector<uint32_t> want;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                want.push_back((x < 12 ? argb(x, y) : 0u) | opaque);
        EXPECT_EQ(Texels(level, 16, 8), want);
        // The first reduction: each texel the rounded average of its 2 x 2 block, per channel.
        DDSCAPS2 caps = {DDSCAPS_TEXTURE | DDSCAPS_MIPMAP, 0, 0, 0};
        IDirectDrawSurface7* half = nullptr;
        ASSERT_EQ(level->GetAttachedSurface(&caps, &half), DD_OK);
        std::vector<uint32_t> halfWant;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                uint32_t texel = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    uint32_t sum = 0;
                    for (int b = 0; b < 4; ++b)
                        sum += (want[(size_t)(2 * y + b / 2) * 16 + 2 * x + b % 2] >> shift) & 0xFF;
                    texel |= ((sum + 2) / 4) << shift;
                }
                halfWant.push_back(texel | opaque);
            }
        EXPECT_EQ(Texels(half, 8, 4), halfWant);
        half->Release();
        delete texture;
        CKEMDestroyImage(image);
    }
}

TEST_F(CKEMRenderDeviceD3D7DrawingDisplay, StatesMapOrFailWithTheirCodes)
{
    D3D7Hook_SetTrace(true);
    EXPECT_EQ(device->SetRenderState(CKEM_RS_UNUSED45, CKEM_RSV_TRUE), CKEM_FAILED_SET_RENDER_STATE);
    EXPECT_EQ(device->SetRenderState(CKEM_RS_LIGHTING, (CKEMRenderStateValue)21), CKEM_FAILED_SET_RENDER_STATE);
    EXPECT_EQ(device->SetRenderState(CKEM_RS_SRC_BLEND, CKEM_RSV_BLEND_SRC_ALPHA), 0);
    EXPECT_EQ(device->SetRenderStateDword(CKEM_RS_AMBIENT, 0xFF808080), 0);
    EXPECT_EQ(device->SetTextureStageState(0, CKEM_TSS_COLOR_OP, CKEM_TSV_UNUSED24), CKEM_FAILED_SET_TEXTURE_STAGE_STATE);
    EXPECT_EQ(device->SetTextureStageState(0, CKEM_TSS_ADDRESS_U, CKEM_TADDRESS_WRAP), 0);
    CKEMLight odd = {};
    odd.type = 7;
    EXPECT_EQ(device->SetLight(1, &odd), CKEM_FAILED_SET_LIGHT);
    EXPECT_EQ(device->SetMaterial(nullptr), CKEM_FAILED_SET_MATERIAL);
    auto trace = D3D7Hook_TakeTrace();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "SetRenderState 19 5"), trace.end());
    EXPECT_NE(std::find(trace.begin(), trace.end(), "SetRenderState 139 4286611584"), trace.end());
    EXPECT_NE(std::find(trace.begin(), trace.end(), "SetTextureStageState 0 13 1"), trace.end());

    // The same texture on the same stage twice reaches the platform once.
    CKEMTexture* texture = LoadTexture(WritePng("once.png", 4, 4, Checker), 0);
    D3D7Hook_TakeTrace();
    EXPECT_EQ(device->SetTexture(0, texture), 0);
    EXPECT_EQ(device->SetTexture(0, texture), 0);
    EXPECT_EQ(device->SetTexture(1, texture), 0);
    trace = D3D7Hook_TakeTrace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "SetTexture 0 texture"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "SetTexture 1 texture"), 1);
    // Rebuilt after a reset, it must reach the platform again.
    texture->InvalidateDeviceObjects();
    texture->RestoreDeviceObjects();
    D3D7Hook_TakeTrace();
    EXPECT_EQ(device->SetTexture(1, texture), 0);
    EXPECT_EQ(D3D7Hook_TakeTrace(), std::vector<std::string>{"SetTexture 1 texture"});
    delete texture;
}

TEST_F(CKEMRenderDeviceD3D7DrawingDisplay, RenderCopiesIntoTheBuffersAndDrawsWithOrWithoutIndices)
{
    D3D7Hook_SetTrace(true);
    Begin();
    std::vector<CKEMScreenVertex> quad = ImageQuad(0, 0, 8, 8, 1, 1, 0xFFFFFFFF);
    CKEMPrimitiveDesc desc = Strip(quad);
    desc.format = (CKEMVertexFormat)66;
    EXPECT_EQ(device->Render(desc), E_FAIL);

    // Index data without a count, or a count without data, draws without indices.
    uint16_t indices[] = {0, 1, 2};
    desc = Strip(quad);
    desc.indices = indices;
    EXPECT_EQ(device->Render(desc), 0);
    desc.indices = nullptr;
    desc.indexCount = 3;
    EXPECT_EQ(device->Render(desc), 0);
    auto trace = D3D7Hook_TakeTrace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "DrawPrimitiveVB 5 0 4 0"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "DrawPrimitiveVB 5 4 4 0"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "VB.Lock 0x2800"), 1); // the frame's first draw discards
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "VB.Lock 0x1800"), 1);

    // Two draws of 20000 vertices in a frame: the second starts over; 25001 never fits.
    End();
    Begin();
    D3D7Hook_TakeTrace();
    std::vector<CKEMScreenVertex> many(20000, quad[0]);
    CKEMPrimitiveDesc big = {CKEM_PT_POINTLIST, CKEM_VF_SCREENVERTEX, 20000, 0, many.data(), nullptr};
    EXPECT_EQ(device->Render(big), 0);
    EXPECT_EQ(device->Render(big), 0);
    trace = D3D7Hook_TakeTrace();
    EXPECT_EQ(trace, (std::vector<std::string>{"VB.Lock 0x2800", "DrawPrimitiveVB 1 0 20000 0", "VB.Lock 0x2800",
                                               "DrawPrimitiveVB 1 0 20000 0"}));
    many.resize(25001, quad[0]);
    big.vertexCount = 25001;
    big.vertices = many.data();
    EXPECT_EQ(device->Render(big), E_FAIL);
    // A draw the platform refuses fails and is logged.
    D3D7Hook_FailCall("DrawPrimitiveVB", E_FAIL, 1);
    EXPECT_EQ(device->Render(Strip(quad)), E_FAIL);
    End();
}
