// The renderer: plug-in binding, device set-up and the 2D drawing.
//
// Sections: binding and device | state | images | parts of divided images |
// nine-slice frames | filled rectangles | vertex helpers
#include "engine/CKEMRenderer.h"

#include "devices/CKEMTexture.h"
#include "platform/win32/Win32.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Set by LoadRenderDevice and deleted by the renderer's destructor; each draw path tests it for
// null before touching it.
CKEMRenderDevice* g_pRenderDevice = nullptr;
CKEMRenderer* g_pRenderer = nullptr;

namespace {

// The only render plug-ins the engine binds, compared byte for byte.
const char* const kAcceptedPlugIns[] = {"CKEMRenderDeviceD3D7.dll", "CKEMRenderDeviceD3D8.dll"};

// The part size the game's divided textures are addressed with.
const float kPartSize = 256.0f;

// Pre-transformed vertices address pixel centres at integer coordinates.
const float kTexelOffset = 0.5f;

// Exact byte comparison with strcmp, so a path with a directory prefix is refused as well.
bool AcceptedPlugIn(const char* file)
{
    for (const char* name : kAcceptedPlugIns)
        if (strcmp(file, name) == 0)
            return true;
    return false;
}

CKEMRenderDevice* CreateDeviceFrom(const char* file)
{
    if (!file || !AcceptedPlugIn(file))
        return nullptr;
    // The name is passed as given, so the system's library search order decides which file is
    // loaded.
    HMODULE module = LoadLibraryA(file);
    if (!module)
        return nullptr;
    // Through void (*)(): the generic function type that may stand for any other.
    auto create = reinterpret_cast<CKEMCreateRenderDeviceFunc>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "CreateRenderDevice")));
    if (!create)
        return nullptr;
    return create();
}

// 1 / size of a texture's surface; a texture without a surface maps everything to 0.
float Reciprocal(int size) { return size > 0 ? 1.0f / (float)size : 0.0f; }

// One channel of a packed colour times a factor, kept within a byte.
uint32_t ScaleChannel(uint32_t packed, int shift, float factor)
{
    // For example, packed 0x80FF4020 with shift 16 and factor 0.5 gives 0xFF × 0.5 = 127.5,
    // truncated to 0x7F, then shifted back into place.
    const float value = (float)((packed >> shift) & 0xFF) * factor;
    // Written so that a NaN factor gives 0.
    const float kept = value > 255.0f ? 255.0f : (value > 0.0f ? value : 0.0f);
    return (uint32_t)kept << shift;
}

} // namespace

// ---- Binding and device ------------------------------------------------------

CKEMRenderer::CKEMRenderer()
    : texTransform(CKEMMatrix44::one), transform(CKEMMatrix44::one), color(CKEMColorRGBA::one)
{
    // The last renderer constructed takes the pointer; the destructor clears it only if it still
    // points at that renderer, so a newer registration survives.
    g_pRenderer = this;
}

CKEMRenderer::~CKEMRenderer()
{
    // Ties the device's lifetime to the renderer; after this, any draw that checks g_pRenderDevice
    // returns CKEM_NO_3DDEVICE.
    delete g_pRenderDevice;
    g_pRenderDevice = nullptr;
    if (g_pRenderer == this)
        g_pRenderer = nullptr;
}

int32_t CKEMRenderer::LoadRenderDevice(const char* file)
{
    // The new device is created before the old one is deleted, so a failed binding leaves
    // g_pRenderDevice null rather than keeping the previous device.
    CKEMRenderDevice* device = CreateDeviceFrom(file);
    // A second binding replaces the first device instead of losing it.
    delete g_pRenderDevice;
    g_pRenderDevice = device;
    return device ? 0 : CKEM_NO_3DDEVICE;
}

int32_t CKEMRenderer::InitDevice(HWND window, int32_t width, int32_t height, int32_t fullScreen)
{
    if (!g_pRenderDevice)
        return CKEM_NO_3DDEVICE;
    return g_pRenderDevice->Init(window, width, height, fullScreen);
}

int32_t CKEMRenderer::RestoreDevice()
{
    if (!g_pRenderDevice)
        return CKEM_NO_3DDEVICE;
    return g_pRenderDevice->RestoreDeviceObjects();
}

int32_t CKEMRenderer::SetScreenMode(HWND window, int32_t width, int32_t height, int32_t fullScreen)
{
    if (!g_pRenderDevice)
        return CKEM_NO_3DDEVICE;
    // Device objects are released before re-initialising and recreated afterwards; a negative
    // result at any step returns at once without attempting the later steps.
    int32_t hr = g_pRenderDevice->InvalidateDeviceObjects();
    if (hr < 0)
        return hr;
    hr = g_pRenderDevice->Init(window, width, height, fullScreen);
    if (hr < 0)
        return hr;
    hr = g_pRenderDevice->RestoreDeviceObjects();
    // Any non-negative result from the restore step is reported as 0.
    return hr < 0 ? hr : 0;
}

// ---- State --------------------------------------------------------------------

void CKEMRenderer::SetTransform(const CKEMMatrix44& matrix) { transform = matrix; }

void CKEMRenderer::SetTextureTransform(const CKEMMatrix44& matrix) { texTransform = matrix; }

void CKEMRenderer::SetColor(const CKEMColorRGBA& c) { color = c; }

// ---- Images -------------------------------------------------------------------

int32_t CKEMRenderer::DrawImage(CKEMTexture* texture, const float src[4], const float dst[4],
                                const uint32_t colors[4], uint32_t specular)
{
    if (!texture)
        return CKEM_INVALID_ARGS;
    // Parts carry their own textures, so on this path the parent texture itself is never bound.
    if (texture->IsSplit()) {
        DrawTiled(texture, src, dst, colors, specular);
        return 0;
    }
    return DrawQuad(texture, src, dst, colors, specular);
}

int32_t CKEMRenderer::DrawImageColor(CKEMTexture* texture, const float src[4], const float dst[4], uint32_t c,
                                     uint32_t specular)
{
    const uint32_t colors[4] = {c, c, c, c};
    return DrawImage(texture, src, dst, colors, specular);
}

int32_t CKEMRenderer::DrawImageAt(CKEMTexture* texture, float x, float y, uint32_t c, uint32_t specular)
{
    if (!texture)
        return CKEM_INVALID_ARGS;
    // Uses the image size, not the surface size, so src covers exactly the image; DrawQuad then
    // divides by the surface size, so a 200 × 100 image on a 256 × 128 surface ends at u =
    // 200/256.
    const float w = (float)texture->imageWidth, h = (float)texture->imageHeight;
    const float src[4] = {0.0f, 0.0f, w, h};
    const float dst[4] = {x, y, x + w, y + h};
    return DrawImageColor(texture, src, dst, c, specular);
}

int32_t CKEMRenderer::DrawImageDefaultColor(CKEMTexture* texture, const float src[4], const float dst[4])
{
    if (!g_pRenderDevice)
        return CKEM_NO_3DDEVICE;
    // The device must exist here because the default colour is read from it before DrawQuad's own
    // check.
    return DrawImageColor(texture, src, dst, g_pRenderDevice->GetDefaultColor(), 0);
}

int32_t CKEMRenderer::DrawQuad(CKEMTexture* texture, const float src[4], const float dst[4],
                               const uint32_t colors[4], uint32_t specular)
{
    if (!g_pRenderDevice)
        return CKEM_NO_3DDEVICE;
    CKEMScreenVertex quad[4];
    // BuildQuad reads the device size, so it must run after the null check above.
    if (!BuildQuad(dst, colors, specular, quad))
        return 0;

    // Texels become normalised coordinates through the surface size; src x 64 on a 256-wide
    // surface gives u = 0.25. A null texture maps every coordinate to 0.
    const float su = Reciprocal(texture ? texture->GetWidth() : 0);
    const float sv = Reciprocal(texture ? texture->GetHeight() : 0);
    const float u1 = src[0] * su, v1 = src[1] * sv, u2 = src[2] * su, v2 = src[3] * sv;
    // Corner order matches BuildQuad (bottom-left, top-left, bottom-right, top-right), so u1/v2
    // belongs to the bottom-left corner.
    TransformTexCoord(u1, v2, quad[0]);
    TransformTexCoord(u1, v1, quad[1]);
    TransformTexCoord(u2, v2, quad[2]);
    TransformTexCoord(u2, v1, quad[3]);
    // The renderer colour scales each corner's colour, channel by channel, after BuildQuad has set
    // them.
    for (CKEMScreenVertex& v : quad)
        v.diffuse = Tint(v.diffuse);

    // A failed SetTexture is logged, but the quad is still drawn.
    const int32_t set = g_pRenderDevice->SetTexture(0, texture);
    if (set < 0)
        if (CKEMLog* log = GetLog())
            log->PrintLog("1: ERROR FAILED(HR)");
    const int32_t drawn = g_pRenderDevice->Render({CKEM_PT_TRIANGLESTRIP, CKEM_VF_SCREENVERTEX, 4, 0, quad, nullptr});
    if (set < 0 || drawn < 0)
        if (CKEMLog* log = GetLog())
            log->PrintLog("2: ERROR FAILED(HR)");
    // Results are ORed: any negative code keeps the sign bit set, so a failure still shows as
    // negative, though its value may be mixed with the other code.
    return set | drawn;
}

// ---- Parts of divided images ---------------------------------------------------

int32_t CKEMRenderer::FindTexturePart(CKEMTexture* texture, float x, float y)
{
    if (!texture || x < 0.0f || y < 0.0f)
        return -1;
    // Parts are kPartSize squares; the point (300, 40) lies in column 1, row 0.
    const uint32_t column = (uint32_t)std::floor(x / kPartSize);
    const uint32_t row = (uint32_t)std::floor(y / kPartSize);
    if (column >= texture->columns || row >= texture->rows)
        return -1;
    // Parts are stored column by column; with 3 rows, column 1, row 0 is index 3.
    const size_t index = (size_t)texture->rows * column + row;
    // The grid size and the part list both come from the texture but are stored apart, so the
    // index is also checked against the list.
    return index < texture->parts.size() ? (int32_t)index : -1;
}

int32_t CKEMRenderer::DrawTiled(CKEMTexture* texture, const float src[4], const float dst[4],
                                const uint32_t colors[4], uint32_t specular)
{
    const float srcWidth = src[2] - src[0], srcHeight = src[3] - src[1];
    // A zero-width or zero-height source would make the scales below divide by zero.
    if (srcWidth == 0.0f || srcHeight == 0.0f)
        return E_FAIL;
    // Destination pixels per source texel; a source 512 texels wide drawn into 256 pixels gives
    // 0.5.
    const float sx = (dst[2] - dst[0]) / srcWidth, sy = (dst[3] - dst[1]) / srcHeight;

    int32_t result = 0;
    // Rows are walked top to bottom and pieces left to right; each piece ends at whichever is
    // nearer, the part's edge or the source edge.
    for (float y = src[1]; y < src[3];) {
        float rowBottom = src[3];
        for (float x = src[0]; x < src[2];) {
            // The part list comes from the texture: a point outside it, or a part
            // that does not hold the point, ends the walk instead of reading past it.
            const int32_t index = FindTexturePart(texture, x, y);
            if (index < 0)
                return E_FAIL;
            const CKEMTexturePart& part = texture->parts[index];
            const float right = std::min(part.x + part.width, src[2]);
            const float bottom = std::min(part.y + part.height, src[3]);
            if (!part.texture || x < part.x || y < part.y || right <= x || bottom <= y)
                return E_FAIL;

            // Piece coordinates are relative to the part's own texture; x = 300 in a part starting
            // at 256 becomes 44.
            const float pieceSrc[4] = {x - part.x, y - part.y, right - part.x, bottom - part.y};
            const float pieceDst[4] = {dst[0] + (x - src[0]) * sx, dst[1] + (y - src[1]) * sy,
                                       dst[0] + (right - src[0]) * sx, dst[1] + (bottom - src[1]) * sy};
            result |= DrawQuad(part.texture, pieceSrc, pieceDst, colors, specular);
            rowBottom = bottom;
            // The check above guarantees right > x, so x grows on every step and the loop ends;
            // the next row starts at the bottom of the last piece in this row.
            x = right;
        }
        y = rowBottom;
    }
    return result;
}

// ---- Nine-slice frames -----------------------------------------------------------

int32_t CKEMRenderer::DrawNineSlice(CKEMTexture* texture, const float src[4], const float div[4],
                                    const float dst[4], uint32_t c, uint32_t specular)
{
    if (!texture)
        return CKEM_INVALID_ARGS;
    if (!g_pRenderDevice)
        return CKEM_NO_3DDEVICE;

    // Border sizes in texels, used unscaled as pixels. With src {0,0,64,64}, div {16,16,48,48} and
    // a 200-pixel-wide dst starting at 0, the columns fall at 0, 16, 184 and 200.
    const float left = div[0] - src[0], top = div[1] - src[1];
    const float right = src[2] - div[2], bottom = src[3] - div[3];
    const float xs[4] = {dst[0], dst[0] + left, dst[2] - right, dst[2]};
    const float ys[4] = {dst[1], dst[1] + top, dst[3] - bottom, dst[3]};
    // One tinted colour serves all 54 vertices, unlike DrawQuad, which tints each corner's own
    // colour.
    const float su = Reciprocal(texture->GetWidth()), sv = Reciprocal(texture->GetHeight());
    const float us[4] = {src[0] * su, div[0] * su, div[2] * su, src[2] * su};
    const float vs[4] = {src[1] * sv, div[1] * sv, div[3] * sv, src[3] * sv};
    const uint32_t tinted = Tint(c);

    // Nine cells, each drawn as two triangles of three vertices: 9 × 6 = 54.
    CKEMScreenVertex vertices[54];
    CKEMScreenVertex* out = vertices;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            // The cell's corners in strip order; its two triangles wind as the quad's do.
            const int corners[4][2] = {{column, row + 1}, {column, row}, {column + 1, row + 1}, {column + 1, row}};
            const int triangles[6] = {0, 1, 2, 2, 1, 3};
            for (int corner : triangles) {
                const int cx = corners[corner][0], cy = corners[corner][1];
                CKEMScreenVertex& v = *out++;
                TransformPosition(xs[cx] - kTexelOffset, ys[cy] - kTexelOffset, v);
                TransformTexCoord(us[cx], vs[cy], v);
                v.diffuse = tinted;
                v.specular = specular;
            }
        }
    }

    const int32_t set = g_pRenderDevice->SetTexture(0, texture);
    const int32_t drawn = g_pRenderDevice->Render({CKEM_PT_TRIANGLELIST, CKEM_VF_SCREENVERTEX, 54, 0, vertices, nullptr});
    return set | drawn;
}

// ---- Filled rectangles ------------------------------------------------------------

int32_t CKEMRenderer::FillRectColors(const float rect[4], const uint32_t colors[4])
{
    if (!g_pRenderDevice)
        return CKEM_NO_3DDEVICE;
    CKEMScreenVertex quad[4];
    if (!BuildQuad(rect, colors, 0, quad))
        return 0;
    // Texture stage 0 is cleared so that a texture left by an earlier draw does not show through.
    const int32_t set = g_pRenderDevice->SetTexture(0, nullptr);
    const int32_t drawn = g_pRenderDevice->Render({CKEM_PT_TRIANGLESTRIP, CKEM_VF_SCREENVERTEX, 4, 0, quad, nullptr});
    return set | drawn;
}

int32_t CKEMRenderer::FillRect(const float rect[4], uint32_t c)
{
    const uint32_t colors[4] = {c, c, c, c};
    return FillRectColors(rect, colors);
}

// ---- Vertex helpers -----------------------------------------------------------------

bool CKEMRenderer::BuildQuad(const float dst[4], const uint32_t colors[4], uint32_t specular,
                             CKEMScreenVertex quad[4]) const
{
    // The half-texel shift is applied before the transform, so dst x 10 becomes 9.5 and texel
    // centres line up with pixel centres.
    const float x1 = dst[0] - kTexelOffset, y1 = dst[1] - kTexelOffset;
    const float x2 = dst[2] - kTexelOffset, y2 = dst[3] - kTexelOffset;
    TransformPosition(x1, y2, quad[0]);
    TransformPosition(x1, y1, quad[1]);
    TransformPosition(x2, y2, quad[2]);
    TransformPosition(x2, y1, quad[3]);

    // The bounding box is taken over the transformed corners, so a rotated or mirrored transform
    // is still culled by its real extent.
    float left = quad[0].x, right = quad[0].x, top = quad[0].y, bottom = quad[0].y;
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, quad[i].x);
        right = std::max(right, quad[i].x);
        top = std::min(top, quad[i].y);
        bottom = std::max(bottom, quad[i].y);
    }
    // Only quads wholly outside the device's width and height are dropped; a quad that reaches the
    // screen only in part is kept.
    if (right <= 0.0f || bottom <= 0.0f || left >= (float)g_pRenderDevice->GetWidth() ||
        top >= (float)g_pRenderDevice->GetHeight())
        return false;

    for (int i = 0; i < 4; ++i) {
        quad[i].diffuse = colors[i];
        quad[i].specular = specular;
        // Texture coordinates start at zero; DrawQuad overwrites them afterwards, and
        // FillRectColors leaves them at 0.
        quad[i].u0 = quad[i].v0 = quad[i].u1 = quad[i].v1 = 0.0f;
    }
    return true;
}

void CKEMRenderer::TransformPosition(float x, float y, CKEMScreenVertex& v) const
{
    // Only the 2D part of the matrix is used: x and y are weighted by m0/m4 and m1/m5 and offset
    // by m12/m13. z and rhw are fixed at 1 for pre-transformed vertices.
    v.x = x * transform.m0 + y * transform.m4 + transform.m12;
    v.y = x * transform.m1 + y * transform.m5 + transform.m13;
    v.z = 1.0f;
    v.rhw = 1.0f;
}

void CKEMRenderer::TransformTexCoord(float u, float v, CKEMScreenVertex& vertex) const
{
    // A 2D texture transform takes its offset from the third row.
    vertex.u0 = vertex.u1 = u * texTransform.m0 + v * texTransform.m4 + texTransform.m8;
    // Both texture coordinate sets receive the same values.
    vertex.v0 = vertex.v1 = u * texTransform.m1 + v * texTransform.m5 + texTransform.m9;
}

uint32_t CKEMRenderer::Tint(uint32_t packed) const
{
    // Each channel is scaled by the matching component of the renderer colour; with colour (1, 1,
    // 1, 0.5), alpha 0xFF becomes 0x7F while RGB stay unchanged.
    return ScaleChannel(packed, 24, color.a) | ScaleChannel(packed, 16, color.r) | ScaleChannel(packed, 8, color.g) |
           ScaleChannel(packed, 0, color.b);
}
