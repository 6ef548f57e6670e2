// The render plug-in's plain logic, without a display: set-up choices, the
// value tables, the matrix builders, the vertex-buffer policy and the pixel
// converters.
#include "devices/render_d3d7/CKEMD3D7Matrices.h"
#include "devices/render_d3d7/CKEMD3D7Selection.h"
#include "devices/render_d3d7/CKEMD3D7States.h"
#include "devices/render_d3d7/CKEMDataFormat.h"
#include "devices/render_d3d7/CKEMDynamicVertexBuffer.h"
#include "tests/platform/d3d7/D3D7PixelFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Builds a display-mode description in which only the size, the pixel-format flags and the bit
// count are set. Passing 0 as flags gives a mode that is not RGB.
DDSURFACEDESC2 Mode(DWORD w, DWORD h, DWORD bits, DWORD flags = DDPF_RGB)
{
    DDSURFACEDESC2 d = {};
    d.dwWidth = w;
    d.dwHeight = h;
    d.ddpfPixelFormat.dwFlags = flags;
    d.ddpfPixelFormat.dwRGBBitCount = bits;
    return d;
}

// The stencil flag is set only when a stencil depth is given, so Depth(24) and Depth(24, 0) are
// the same format.
DDPIXELFORMAT Depth(DWORD bits, DWORD stencil = 0)
{
    DDPIXELFORMAT f = {};
    f.dwFlags = DDPF_ZBUFFER | (stencil ? DDPF_STENCILBUFFER : 0);
    f.dwZBufferBitDepth = bits;
    f.dwStencilBitDepth = stencil;
    return f;
}

// The adapter tests look only at the description text, so every other field is left zero.
CKEMD3D7Adapter Adapter(const char* description)
{
    CKEMD3D7Adapter a = {};
    a.description = description;
    return a;
}

} // namespace

// ---- Set-up choices ---------------------------------------------------------------

TEST(CKEMD3D7Selection, AdapterIsTheFirstUnlessALaterOneIsPrimary)
{
    // An empty list gives -1. Index 0 is kept unless a later adapter's description contains
    // "Primary", even in mid-text. The last such adapter wins (3). Lower-case "primary" does not
    // count, so the last case keeps 0.
    EXPECT_EQ(CKEMChooseAdapter({}), -1);
    EXPECT_EQ(CKEMChooseAdapter({Adapter("Primary Display Driver"), Adapter("Second Card")}), 0);
    EXPECT_EQ(CKEMChooseAdapter({Adapter("Primary Display Driver"), Adapter("Card, Primary output")}), 1);
    EXPECT_EQ(CKEMChooseAdapter({Adapter("A"), Adapter("Primary 1"), Adapter("B"), Adapter("Primary 2")}), 3);
    EXPECT_EQ(CKEMChooseAdapter({Adapter("A"), Adapter("primary, lower case")}), 0);
}

TEST(CKEMD3D7Selection, ModeScoresAndChoice)
{
    // These scores fit size distance plus 32 minus the bit count. 640 x 480 x 32 gives 160 + 120 =
    // 280. 1024 x 768 x 32 gives 224 + 168 = 392. 800 x 600 x 16 gives 0 + 16 = 16.
    EXPECT_EQ(CKEMScoreDisplayMode(Mode(640, 480, 32), 800, 600), 280);
    EXPECT_EQ(CKEMScoreDisplayMode(Mode(1024, 768, 32), 800, 600), 392);
    EXPECT_EQ(CKEMScoreDisplayMode(Mode(800, 600, 16), 800, 600), 16);

    // The lowest score wins. Modes of 8 bits and modes without DDPF_RGB are skipped. If nothing is
    // left, the result is -1. In "first of equal scores" every mode scores 8, so index 0 is kept.
    struct {
        const char* name;
        std::vector<DDSURFACEDESC2> modes;
        int expected;
    } cases[] = {
        {"exact 32-bit mode", {Mode(800, 600, 16), Mode(800, 600, 32), Mode(1024, 768, 32)}, 1},
        {"nearest by size", {Mode(640, 480, 32), Mode(1024, 768, 32)}, 0},
        {"first of equal scores", {Mode(800, 600, 24), Mode(808, 600, 32), Mode(800, 608, 32)}, 0},
        {"8 bits and non-RGB ignored",
         {Mode(800, 600, 8), Mode(800, 600, 32, 0), Mode(1024, 768, 16)},
         2},
        {"none usable", {Mode(800, 600, 8)}, -1},
        {"empty", {}, -1},
    };
    // The case name follows a failed check, so the failing row can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(CKEMChooseDisplayMode(c.modes, 800, 600), c.expected) << c.name;
}

TEST(CKEMD3D7Selection, DepthFormatWithTheMostBitsThenTheLeastStencil)
{
    // The table holds only depth-only formats; the enumeration leaves out depth with stencil.
    EXPECT_EQ(CKEMChooseDepthFormat({Depth(16), Depth(24)}), 1);
    // When several formats share the most bits, the first one is kept.
    EXPECT_EQ(CKEMChooseDepthFormat({Depth(24), Depth(16), Depth(24)}), 0);
    // With equal depth bits, the format with less stencil wins, so index 1 beats index 0.
    EXPECT_EQ(CKEMChooseDepthFormat({Depth(32, 8), Depth(32, 0)}), 1);
    EXPECT_EQ(CKEMChooseDepthFormat({}), -1);
}

TEST(CKEMD3D7Selection, WindowStylesAndPlacement)
{
    const DWORD game = 0x90C80000; // popup, visible, caption, system menu
    // Full-screen style strips the border, dialog frame, thick frame and minimize box, but keeps
    // popup and visible.
    DWORD full = CKEMFullScreenStyle(game | WS_THICKFRAME | WS_MINIMIZEBOX);
    EXPECT_EQ(full & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_MINIMIZEBOX), 0u);
    EXPECT_TRUE(full & WS_POPUP);
    EXPECT_TRUE(full & WS_VISIBLE);
    // Going back to windowed drops popup and adds the caption and minimize box, even though the
    // full-screen style had removed them.
    DWORD windowed = CKEMWindowedStyle(full);
    EXPECT_FALSE(windowed & WS_POPUP);
    EXPECT_EQ(windowed & WS_CAPTION, (DWORD)WS_CAPTION);
    EXPECT_TRUE(windowed & WS_MINIMIZEBOX);
    // A thick frame comes back only when the style passed in already has one.
    EXPECT_TRUE(CKEMWindowedStyle(game | WS_THICKFRAME) & WS_THICKFRAME);
    EXPECT_FALSE(CKEMWindowedStyle(game) & WS_THICKFRAME);

    // The work area starts 30 pixels down, as if a bar sits above it.
    RECT work = {0, 30, 1024, 738};
    // The window's top at 10 lies above the work area, so it moves down to 30 while x stays put.
    POINT above = CKEMPlaceInWorkArea({100, 10, 906, 638}, work);
    EXPECT_EQ(above.x, 100);
    EXPECT_EQ(above.y, 30);
    // The left edge at -20 is moved to the work area's left, 0.
    POINT left = CKEMPlaceInWorkArea({-20, 50, 786, 678}, work);
    EXPECT_EQ(left.x, 0);
    EXPECT_EQ(left.y, 50);
    POINT beyond = CKEMPlaceInWorkArea({900, 700, 1706, 1328}, work); // only left and top are corrected
    EXPECT_EQ(beyond.x, 900);
    EXPECT_EQ(beyond.y, 700);
}

// ---- Value tables ---------------------------------------------------------------

TEST(CKEMD3D7States, EveryEngineValueMapsAsTheTablesSay)
{
    // kCKEMUnmapped marks every engine value that has no platform counterpart.
    const DWORD X = kCKEMUnmapped;
    // Primitive types 0 to 5 map to 1 to 6, and 6 has no mapping.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(CKEMMapPrimitiveType(i), (DWORD)i + 1);
    EXPECT_EQ(CKEMMapPrimitiveType(6), X);

    // There is one platform render state per engine index 0 to 52. Entry 45 has no mapping.
    const DWORD states[] = {7,   8,   9,   14,  15,  19,  20,  22,  23,  24,  25,  26,  27,  28,
                            29,  34,  35,  36,  37,  38,  47,  48,  52,  53,  54,  55,  56,  57,
                            58,  59,  60,  128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 139,
                            140, 141, 143, X,   144, 145, 146, 147, 148, 151, 152};
    // Index 53, the first past the table, is checked as unmapped below.
    for (int i = 0; i < 53; ++i)
        EXPECT_EQ(CKEMMapRenderState(i), states[i]) << "render state " << i;

    // Render-state values 0 to 20; the mapping is not one-to-one, since 1, 2, 3 and 0 recur.
    const DWORD values[] = {0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1, 2, 3, 0, 1, 2};
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(CKEMMapRenderStateValue(i), values[i]) << "render state value " << i;

    // Texture stage states 0 to 10 map to 1 to 11, and 11 to 22 map to 13 to 24.
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(CKEMMapTextureStageState(i), (DWORD)i + 1);
    for (int i = 11; i <= 22; ++i)
        EXPECT_EQ(CKEMMapTextureStageState(i), (DWORD)i + 2); // 12 is never produced

    // Values 0 to 23 are the operations, each shifted up by one.
    for (int i = 0; i <= 23; ++i)
        EXPECT_EQ(CKEMMapTextureStageValue(i), (DWORD)i + 1) << "operation " << i;
    // Engine values 24 to 55 map to small numbers reused across groups, and several have no
    // mapping.
    struct {
        int engine;
        DWORD platform;
    } stageValues[] = {{24, X}, {25, X}, {26, 15}, {27, 0},  {28, 1},  {29, 2},  {30, 3},  {31, 4},  {32, X},
                       {33, 16}, {34, 32}, {35, X}, {36, X}, {37, 2},  {38, X},  {39, X},  {40, X},  {41, 1},
                       {42, 2},  {43, 3},  {44, 4}, {45, 1}, {46, 2},  {47, 3},  {48, 1},  {49, 2},  {50, 3},
                       {51, 4},  {52, 5},  {53, 1}, {54, 2}, {55, 3}};
    for (const auto& v : stageValues)
        EXPECT_EQ(CKEMMapTextureStageValue(v.engine), v.platform) << "stage value " << v.engine;

    // Both a negative value and a very large one fall outside the table.
    for (int outside : {-1, 0x7FFFFFFF})
        EXPECT_EQ(CKEMMapRenderStateValue(outside), X);
    // Each table's first index past its end is unmapped.
    EXPECT_EQ(CKEMMapRenderState(53), X);
    EXPECT_EQ(CKEMMapRenderStateValue(21), X);
    EXPECT_EQ(CKEMMapTextureStageState(23), X);
    EXPECT_EQ(CKEMMapTextureStageValue(56), X);
}

// ---- Matrix builders ----------------------------------------------------------------

TEST(CKEMD3D7Matrices, ViewMatrixCases)
{
    CKEMMatrix44 m;
    // The eye sits at z = -10 looking at the origin with y up. The result is the identity except
    // m14 = 10, which moves the origin 10 units ahead.
    ASSERT_EQ(CKEMBuildViewMatrix(&m, {0, 0, -10}, {0, 0, 0}, {0, 1, 0}), 0);
    CKEMMatrix44 expected = CKEMMatrix44::one;
    expected.m14 = 10.0f;
    // The matrix is compared as 16 consecutive floats starting at m0.
    const float* got = &m.m0;
    const float* want = &expected.m0;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6f) << i;

    // Looking straight down with y up falls back to z as the up direction.
    ASSERT_EQ(CKEMBuildViewMatrix(&m, {0, 10, 0}, {0, 0, 0}, {0, 1, 0}), 0);
    CKEMVector3 p = CKEMVector3(0, 0, 0) * m; // the target lies ahead, 10 units away
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, 10.0f, 1e-5f);
    CKEMVector3 north = CKEMVector3(0, 0, 1) * m; // +z on the ground is up on the screen
    EXPECT_GT(north.y, 0.9f);

    // An eye equal to the target gives no direction to look in and is refused. A null output
    // matrix is refused too.
    EXPECT_EQ(CKEMBuildViewMatrix(&m, {1, 2, 3}, {1, 2, 3}, {0, 1, 0}), E_INVALIDARG);
    EXPECT_EQ(CKEMBuildViewMatrix(nullptr, {0, 0, -1}, {0, 0, 0}, {0, 1, 0}), E_INVALIDARG);
}

TEST(CKEMD3D7Matrices, ProjectionMatrixCases)
{
    CKEMMatrix44 m;
    // This uses a field of view of pi/2, aspect 2, near 1 and far 11. m5 = 1/tan(pi/4) = 1, and m0
    // = m5/2 = 0.5. m10 = 11/(11-1) = 1.1, and m14 = -1*11/10 = -1.1.
    ASSERT_EQ(CKEMBuildProjectionMatrix(&m, 3.14159265f / 2, 2.0f, 1.0f, 11.0f), 0);
    EXPECT_NEAR(m.m0, 0.5f, 1e-6f);
    EXPECT_NEAR(m.m5, 1.0f, 1e-6f);
    EXPECT_NEAR(m.m10, 1.1f, 1e-6f);
    EXPECT_EQ(m.m11, 1.0f);
    EXPECT_NEAR(m.m14, -1.1f, 1e-6f);
    EXPECT_EQ(m.m15, 0.0f);
    EXPECT_EQ(m.m1, 0.0f);

    // Near equal to far is refused. A gap of 0.005 is also still too small, and a zero field of
    // view is refused as well.
    EXPECT_EQ(CKEMBuildProjectionMatrix(&m, 1.0f, 1.0f, 5.0f, 5.0f), E_INVALIDARG);
    EXPECT_EQ(CKEMBuildProjectionMatrix(&m, 1.0f, 1.0f, 5.0f, 5.005f), E_INVALIDARG);
    EXPECT_EQ(CKEMBuildProjectionMatrix(&m, 0.0f, 1.0f, 1.0f, 10.0f), E_INVALIDARG);
}

// ---- Vertex-buffer policy ---------------------------------------------------------------

namespace {

// The platform buffer as the policy sees it: it records the lock flags.
class RecordingBuffer final : public IDirect3DVertexBuffer7 {
public:
    // Only Lock, Unlock and reference counting matter to the policy, so the other calls are stubs.
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // References are counted so the test can see that the policy gives back what it was handed.
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    // Each successful lock records its flags, counts one more open lock and hands out the same
    // memory every time.
    HRESULT Lock(DWORD flags, LPVOID* data, LPDWORD size) override
    {
        // A failing lock returns before recording anything.
        if (failLocks)
            return E_FAIL;
        locks.push_back(flags);
        ++lockedNow;
        *data = memory.data();
        // The size out-parameter may be null.
        if (size)
            *size = (DWORD)memory.size();
        return D3D_OK;
    }
    HRESULT Unlock() override
    {
        --lockedNow;
        return D3D_OK;
    }
    HRESULT GetVertexBufferDesc(LPD3DVERTEXBUFFERDESC) override { return D3D_OK; }

    // The memory holds 25000 vertices of 40 bytes, the capacity the policy asks for with a stride
    // of 40.
    std::vector<uint8_t> memory = std::vector<uint8_t>(25000 * 40);
    std::vector<DWORD> locks;
    // This count lets the tests check that no lock is left open.
    int lockedNow = 0;
    // The count starts at 1 for the test's own reference.
    ULONG refs = 1;
    bool failLocks = false;
};

class HandingOutDirect3D final : public IDirect3D7 {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT EnumZBufferFormats(REFCLSID, LPD3DENUMPIXELFORMATSCALLBACK, LPVOID) override { return E_FAIL; }
    HRESULT CreateDevice(REFCLSID, LPDIRECTDRAWSURFACE7, LPDIRECT3DDEVICE7*) override { return E_FAIL; }
    // The request is stored before the failure check, so it is visible even when creation fails.
    HRESULT CreateVertexBuffer(LPD3DVERTEXBUFFERDESC desc, LPDIRECT3DVERTEXBUFFER7* out, DWORD) override
    {
        asked = *desc;
        if (fail)
            return E_OUTOFMEMORY;
        // The extra reference taken here is what the policy's Release gives back, which returns
        // refs to 1.
        buffer.AddRef();
        *out = &buffer;
        return D3D_OK;
    }
    RecordingBuffer buffer;
    D3DVERTEXBUFFERDESC asked = {};
    bool fail = false;
};

// These are the lock flags that throw away the buffer's contents.
constexpr DWORD kDiscard = DDLOCK_NOSYSLOCK | DDLOCK_DISCARDCONTENTS;
// These are the lock flags that promise not to touch vertices already drawn.
constexpr DWORD kAppend = DDLOCK_NOSYSLOCK | DDLOCK_NOOVERWRITE;

} // namespace

TEST(CKEMDynamicVertexBuffer, FillsFrontToBackAndDiscardsWhenFullOrAtANewFrame)
{
    HandingOutDirect3D d3d;
    // The vertex format is 0x2C4 with a stride of 40 bytes.
    CKEMDynamicVertexBuffer vb(0x2C4, 40);
    ASSERT_EQ(vb.Create(&d3d), D3D_OK);
    // 16 is the size of the four-field D3DVERTEXBUFFERDESC. No caps are requested, and the
    // capacity is 25000 vertices.
    EXPECT_EQ(d3d.asked.dwSize, 16u);
    EXPECT_EQ(d3d.asked.dwCaps, 0u);
    EXPECT_EQ(d3d.asked.dwFVF, 0x2C4u);
    EXPECT_EQ(d3d.asked.dwNumVertices, 25000u);
    uint8_t* base = d3d.buffer.memory.data();

    // The first draw discards; later ones append behind it.
    EXPECT_EQ(vb.Lock(4), base);
    vb.Unlock();
    // The second draw starts behind the first 4 vertices: base + 4 * 40 = base + 160 bytes, and
    // Start reports vertex 4.
    EXPECT_EQ(vb.Lock(6), base + 4 * 40);
    EXPECT_EQ(vb.Start(), 4u);
    vb.Unlock();
    EXPECT_EQ(d3d.buffer.locks, (std::vector<DWORD>{kDiscard, kAppend}));

    // Two draws of 20000 in a frame: the second does not fit and starts over at 0.
    vb.MarkDiscard();
    d3d.buffer.locks.clear();
    ASSERT_NE(vb.Lock(20000), nullptr);
    vb.Unlock();
    // 20000 + 20000 exceeds 25000, so the lock discards again and restarts at vertex 0.
    EXPECT_EQ(vb.Lock(20000), base);
    EXPECT_EQ(vb.Start(), 0u);
    vb.Unlock();
    EXPECT_EQ(d3d.buffer.locks, (std::vector<DWORD>{kDiscard, kDiscard}));
    // used counts the vertices since the last discard, which is only the second draw's 20000.
    EXPECT_EQ(vb.used, 20000u);

    // Exactly full still fits; one more vertex than the buffer holds never does.
    d3d.buffer.locks.clear();
    // 20000 + 5000 is exactly 25000, which still fits, so the lock appends.
    ASSERT_NE(vb.Lock(5000), nullptr);
    vb.Unlock();
    EXPECT_EQ(d3d.buffer.locks.back(), kAppend);
    // 25001 cannot fit even after a discard, so no lock is taken and none stays open.
    EXPECT_EQ(vb.Lock(25001), nullptr);
    EXPECT_EQ(d3d.buffer.lockedNow, 0);

    // A platform lock that fails gives a null pointer.
    d3d.buffer.failLocks = true;
    EXPECT_EQ(vb.Lock(1), nullptr);
}

TEST(CKEMDynamicVertexBuffer, WithoutAPlatformBufferNothingLocks)
{
    HandingOutDirect3D d3d;
    d3d.fail = true;
    CKEMDynamicVertexBuffer vb(0x252, 44);
    // The platform's own error is passed back. The buffer stays null, and every later lock gives
    // null.
    EXPECT_EQ(vb.Create(&d3d), E_OUTOFMEMORY);
    EXPECT_EQ(vb.buffer, nullptr);
    EXPECT_EQ(vb.Lock(3), nullptr);

    // Release unlocks a buffer still locked and gives it back.
    HandingOutDirect3D ok;
    CKEMDynamicVertexBuffer held(0x252, 44);
    ASSERT_EQ(held.Create(&ok), D3D_OK);
    ASSERT_NE(held.Lock(3), nullptr);
    // Releasing while locked unlocks first and then drops the policy's reference.
    held.Release();
    EXPECT_EQ(ok.buffer.lockedNow, 0);
    EXPECT_EQ(ok.buffer.refs, 1u);
}

// ---- Pixel converters --------------------------------------------------------------------

TEST(CKEMDataFormat, ConvertersPackAndReadTheirFormats)
{
    // Two rows of four pixels at a pitch of 16 bytes: the pitch, not the width, steps between rows.
    const int32_t pitch = 16;
    const CKEMDataFormat_A4R4G4B4 a4r4g4b4;
    const CKEMDataFormat_R5G6B5 r5g6b5;
    const CKEMDataFormat_A8R8G8B8 a8r8g8b8;
    const CKEMDataFormat_X8R8G8B8 x8r8g8b8;

    // This is two rows of 16 bytes: four 16-bit pixels wide, with 8 bytes unused per row.
    uint8_t small[2 * pitch] = {};
    // Arguments after x and y are red, green, blue and alpha. The top nibbles 7, 1, 3 and 5 give
    // 0x7135.
    a4r4g4b4.SetColor(small, pitch, 1, 1, 0x12, 0x34, 0x56, 0x78);
    EXPECT_EQ(a4r4g4b4.GetPixel(small, pitch, 1, 1), 0x7135u);
    // Pixel (1, 1) starts at byte 16 + 2 = 18 and holds the low byte 0x35 first.
    EXPECT_EQ(small[pitch + 2], 0x35);
    // Red 0xFF becomes 0x1F, green 0x80 becomes 0x20 and blue 0x08 becomes 0x01; alpha has no bits
    // here.
    r5g6b5.SetColor(small, pitch, 3, 0, 0xFF, 0x80, 0x08, 0x00);
    EXPECT_EQ(r5g6b5.GetPixel(small, pitch, 3, 0), (0x1Fu << 11) | (0x20u << 5) | 0x01u);
    // The other converters leave the float operations alone.
    r5g6b5.SetColorF(small, pitch, 3, 0, 0, 0, 0, 0);
    EXPECT_EQ(r5g6b5.GetPixel(small, pitch, 3, 0), (0x1Fu << 11) | (0x20u << 5) | 0x01u);

    uint8_t large[2 * pitch] = {};
    // The 32-bit format stores alpha on top, so the pixel reads 0x78123456.
    a8r8g8b8.SetColor(large, pitch, 0, 1, 0x12, 0x34, 0x56, 0x78);
    EXPECT_EQ(a8r8g8b8.GetPixel(large, pitch, 0, 1), 0x78123456u);
    // The alpha of 0 is ignored, and reading back forces 0xFF.
    x8r8g8b8.SetColor(large, pitch, 1, 0, 0x12, 0x34, 0x56, 0x00);
    EXPECT_EQ(x8r8g8b8.GetPixel(large, pitch, 1, 0), 0xFF123456u);
    float r = 0, g = 0, b = 0, a = 0;
    // Float reads divide each channel by 255. This format always reports alpha 1.
    x8r8g8b8.GetColor(large, pitch, 1, 0, &r, &g, &b, &a);
    EXPECT_FLOAT_EQ(r, 0x12 / 255.0f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    // 1.0 * 255 = 255 gives FF, 0.5 gives 127.5 and so 7F, 0.999 gives 254.7 and so FE, and 0.25
    // gives 63.75 and so 3F.
    a8r8g8b8.SetColorF(large, pitch, 0, 0, 1.0f, 0.5f, 0.999f, 0.25f);
    EXPECT_EQ(a8r8g8b8.GetPixel(large, pitch, 0, 0), 0x3FFF7FFEu); // each channel times 255, truncated
    // Reading back the floats returns the truncated bytes over 255, not the values written.
    a8r8g8b8.GetColorRGBA(large, pitch, 0, 0, &r, &g, &b, &a);
    EXPECT_FLOAT_EQ(a, 0x3F / 255.0f);
    EXPECT_FLOAT_EQ(g, 0x7F / 255.0f);
}

TEST(CKEMDataFormat, ConverterIsChosenByExactMasks)
{
    using d3d7test::Format;
    // Format takes the bit count and then the alpha, red, green and blue masks.
    EXPECT_NE(dynamic_cast<const CKEMDataFormat_A4R4G4B4*>(
                  CKEMDataFormat::For(Format(16, 0xF000, 0x0F00, 0x00F0, 0x000F))),
              nullptr);
    EXPECT_NE(dynamic_cast<const CKEMDataFormat_R5G6B5*>(CKEMDataFormat::For(Format(16, 0, 0xF800, 0x07E0, 0x001F))),
              nullptr);
    EXPECT_NE(dynamic_cast<const CKEMDataFormat_A8R8G8B8*>(
                  CKEMDataFormat::For(Format(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF))),
              nullptr);
    EXPECT_NE(dynamic_cast<const CKEMDataFormat_X8R8G8B8*>(CKEMDataFormat::For(Format(32, 0, 0xFF0000, 0xFF00, 0xFF))),
              nullptr);
    // Masks that differ from the four known layouts give null, even for 16-bit 1555 and 555.
    EXPECT_EQ(CKEMDataFormat::For(Format(16, 0x8000, 0x7C00, 0x03E0, 0x001F)), nullptr); // 1555
    EXPECT_EQ(CKEMDataFormat::For(Format(16, 0, 0x7C00, 0x03E0, 0x001F)), nullptr);      // 555
    // The same channel widths in blue-green-red order are not accepted.
    EXPECT_EQ(CKEMDataFormat::For(Format(32, 0, 0xFF, 0xFF00, 0xFF0000)), nullptr);      // BGR order
}
