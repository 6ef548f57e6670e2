// Pixel formats, vertex formats and Direct3D 7's state tables.
#include "D3D7Internal.h"

#include <cstring>

namespace d3d7 {

namespace {

// True when the format's red, green and blue masks equal r, g and b, and its alpha matches a. The
// alpha mask is compared only when DDPF_ALPHAPIXELS is set, and the flag must be set exactly when
// a is nonzero. So a format that sets the flag with a zero alpha mask never matches, and neither
// does one without the flag when a is nonzero.
bool Masks(const DDPIXELFORMAT& pf, DWORD a, DWORD r, DWORD g, DWORD b)
{
    bool alpha = (pf.dwFlags & DDPF_ALPHAPIXELS) != 0;
    return pf.dwRBitMask == r && pf.dwGBitMask == g && pf.dwBBitMask == b && (!alpha || pf.dwRGBAlphaBitMask == a) &&
           alpha == (a != 0);
}

// Sets DDPF_ALPHAPIXELS exactly when a is nonzero, the same rule Masks checks, so every format
// built here is matched by the same masks given to Masks.
DDPIXELFORMAT Rgb(DWORD bits, DWORD a, DWORD r, DWORD g, DWORD b)
{
    DDPIXELFORMAT pf = {};
    pf.dwSize = sizeof(pf);
    pf.dwFlags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0);
    pf.dwRGBBitCount = bits;
    pf.dwRBitMask = r;
    pf.dwGBitMask = g;
    pf.dwBBitMask = b;
    pf.dwRGBAlphaBitMask = a;
    return pf;
}

// Float render states travel as DWORDs holding the float's IEEE bit pattern. memcpy copies the
// bits without converting the value, so 1.0f is passed through as its bit pattern, not as 1.
DWORD FloatBits(float f)
{
    DWORD d;
    memcpy(&d, &f, sizeof(d));
    return d;
}

} // namespace

// Maps an RGB DirectDraw format to a GL internal format, upload format and type. The last field
// equals dwRGBBitCount / 8 in every case. Formats without DDPF_RGB and mask sets not listed here
// give false. The two 32-bit cases share colour masks and are told apart only by the alpha rule in
// Masks.
bool GlFormatOf(const DDPIXELFORMAT& pf, GlPixelFormat* out)
{
    if (!(pf.dwFlags & DDPF_RGB))
        return false;
    GlPixelFormat f;
    if (pf.dwRGBBitCount == 32 && Masks(pf, 0xFF000000, 0xFF0000, 0xFF00, 0xFF))
        f = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4};
    else if (pf.dwRGBBitCount == 32 && Masks(pf, 0, 0xFF0000, 0xFF00, 0xFF))
        f = {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4}; // the X byte is dropped: alpha reads 1
    else if (pf.dwRGBBitCount == 16 && Masks(pf, 0, 0xF800, 0x07E0, 0x001F))
        // Six bits of green need more than GL_RGB5, or a lock would read back changed texels.
        f = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2};
    else if (pf.dwRGBBitCount == 16 && Masks(pf, 0xF000, 0x0F00, 0x00F0, 0x000F))
        f = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2};
    else if (pf.dwRGBBitCount == 16 && Masks(pf, 0x8000, 0x7C00, 0x03E0, 0x001F))
        f = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2};
    else if (pf.dwRGBBitCount == 16 && Masks(pf, 0, 0x7C00, 0x03E0, 0x001F))
        f = {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2};
    else
        return false;
    // A null out lets a caller ask whether a format is supported without taking the result.
    if (out)
        *out = f;
    return true;
}

// Only 16 chooses a 16-bit layout: 4444 with alpha, 565 without. Any other bit count, such as 24
// or 8, gets a 32-bit format.
DDPIXELFORMAT RgbFormat(DWORD bits, bool alpha)
{
    if (bits == 16)
        return alpha ? Rgb(16, 0xF000, 0x0F00, 0x00F0, 0x000F) : Rgb(16, 0, 0xF800, 0x07E0, 0x001F);
    return alpha ? Rgb(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF) : Rgb(32, 0, 0xFF0000, 0xFF00, 0xFF);
}

// 0 means no GL depth format fits. Without DDPF_ZBUFFER, or with depths other than 16, 24 or 32,
// the result is 0.
GLenum GlDepthFormatOf(const DDPIXELFORMAT& pf)
{
    if (!(pf.dwFlags & DDPF_ZBUFFER))
        return 0;
    bool stencil = (pf.dwFlags & DDPF_STENCILBUFFER) != 0;
    // With stencil, the depth field counts the stencil bits too. 32 total with 8 stencil is 24
    // depth plus 8 stencil; any other pairing is refused.
    if (stencil)
        return pf.dwZBufferBitDepth == 32 && pf.dwStencilBitDepth == 8 ? GL_DEPTH24_STENCIL8 : 0;
    switch (pf.dwZBufferBitDepth) {
    case 16:
        return GL_DEPTH_COMPONENT16;
    case 24:
        return GL_DEPTH_COMPONENT24;
    case 32:
        return GL_DEPTH_COMPONENT32;
    default:
        return 0;
    }
}

// Lists the six layouts GlFormatOf accepts, one for each of its cases, so every entry offered here
// can be converted.
std::vector<DDPIXELFORMAT> TextureFormats()
{
    return {Rgb(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF), Rgb(32, 0, 0xFF0000, 0xFF00, 0xFF),
            Rgb(16, 0, 0xF800, 0x07E0, 0x001F),          Rgb(16, 0xF000, 0x0F00, 0x00F0, 0x000F),
            Rgb(16, 0x8000, 0x7C00, 0x03E0, 0x001F),     Rgb(16, 0, 0x7C00, 0x03E0, 0x001F)};
}

// Computes byte offsets of each vertex field in the fixed FVF order: position, normal, reserved
// DWORD, diffuse, specular, texture sets. Example: XYZ | NORMAL | DIFFUSE with one texture set
// gives normal at 12, diffuse at 24, tex[0] at 28 and stride 36. out is written only when the
// whole format is accepted.
bool ParseVertexFormat(DWORD fvf, VertexLayout* out)
{
    VertexLayout l;
    l.fvf = fvf;
    DWORD position = fvf & D3DFVF_POSITION_MASK;
    if (position == D3DFVF_XYZ)
        l.stride = 12;
    else if (position == D3DFVF_XYZRHW)
        l.stride = 16, l.transformed = true;
    else
        return false; // no position, or blend weights
    if (fvf & D3DFVF_NORMAL) {
        // Pretransformed XYZRHW vertices with a normal are refused.
        if (l.transformed)
            return false;
        l.normal = l.stride;
        l.stride += 12;
    }
    if (fvf & 0x020) // the reserved DWORD of the old lit vertex
        l.stride += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        l.diffuse = l.stride;
        l.stride += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        l.specular = l.stride;
        l.stride += 4;
    }
    l.texCount = (int)((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    // A format asking for more than eight texture coordinate sets is refused.
    if (l.texCount > 8)
        return false;
    for (int i = 0; i < l.texCount; ++i) {
        // Only two-float coordinate sets are drawn; the size bits of other sizes are refused.
        if ((fvf >> (16 + 2 * i)) & 3)
            return false;
        l.tex[i] = l.stride;
        l.stride += 8;
    }
    if (out)
        *out = l;
    return true;
}

// The value a render state has before the game sets it. Float states such as fog end and density
// return float bits through FloatBits. Z testing starts on only when the device has a depth
// buffer.
DWORD DefaultRenderState(DWORD state, bool hasDepthBuffer)
{
    switch (state) {
    case D3DRENDERSTATE_ZENABLE:
        return hasDepthBuffer ? D3DZB_TRUE : D3DZB_FALSE;
    case D3DRENDERSTATE_FILLMODE:
        return D3DFILL_SOLID;
    case D3DRENDERSTATE_SHADEMODE:
        return D3DSHADE_GOURAUD;
    case D3DRENDERSTATE_ZWRITEENABLE:
    case D3DRENDERSTATE_LASTPIXEL:
    case D3DRENDERSTATE_CLIPPING:
    case D3DRENDERSTATE_LIGHTING:
    case D3DRENDERSTATE_COLORVERTEX:
    case D3DRENDERSTATE_LOCALVIEWER:
        return TRUE;
    case D3DRENDERSTATE_SRCBLEND:
        return D3DBLEND_ONE;
    case D3DRENDERSTATE_DESTBLEND:
        return D3DBLEND_ZERO;
    case D3DRENDERSTATE_CULLMODE:
        return D3DCULL_CCW;
    case D3DRENDERSTATE_ZFUNC:
        return D3DCMP_LESSEQUAL;
    case D3DRENDERSTATE_ALPHAFUNC:
    case D3DRENDERSTATE_STENCILFUNC:
        return D3DCMP_ALWAYS;
    case D3DRENDERSTATE_FOGEND:
    case D3DRENDERSTATE_FOGDENSITY:
        return FloatBits(1.0f);
    case D3DRENDERSTATE_STENCILFAIL:
    case D3DRENDERSTATE_STENCILZFAIL:
    case D3DRENDERSTATE_STENCILPASS:
        return D3DSTENCILOP_KEEP;
    case D3DRENDERSTATE_STENCILMASK:
    case D3DRENDERSTATE_STENCILWRITEMASK:
    case D3DRENDERSTATE_TEXTUREFACTOR:
        return 0xFFFFFFFF;
    case D3DRENDERSTATE_DIFFUSEMATERIALSOURCE:
        return D3DMCS_COLOR1;
    case D3DRENDERSTATE_SPECULARMATERIALSOURCE:
        return D3DMCS_COLOR2;
    default:
        return 0; // every other state starts FALSE, zero or MATERIAL
    }
}

// Stage 0 starts by modulating the texture with the current colour and taking alpha from the
// texture. Every later stage starts disabled. The texture coordinate index equals the stage, so
// stage 2 reads set 2.
DWORD DefaultTextureStageState(DWORD stage, DWORD state)
{
    switch (state) {
    case D3DTSS_COLOROP:
        return stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    case D3DTSS_ALPHAOP:
        return stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    case D3DTSS_COLORARG1:
    case D3DTSS_ALPHAARG1:
        return D3DTA_TEXTURE;
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAARG2:
        return D3DTA_CURRENT;
    case D3DTSS_TEXCOORDINDEX:
        return stage;
    case D3DTSS_ADDRESS:
    case D3DTSS_ADDRESSU:
    case D3DTSS_ADDRESSV:
        return D3DTADDRESS_WRAP;
    case D3DTSS_MAGFILTER:
        return D3DTFG_POINT;
    case D3DTSS_MINFILTER:
        return D3DTFN_POINT;
    case D3DTSS_MIPFILTER:
        return D3DTFP_NONE;
    case D3DTSS_MAXANISOTROPY:
        return 1;
    default:
        return 0;
    }
}

// Checks value against the range of its state's enumeration, for example ZFUNC accepts 1 to 8, so
// 9 is refused. States listed as raw take any value. The eight WRAP states take any value. Every
// other state is refused.
bool ValidRenderState(DWORD state, DWORD value)
{
    auto in = [value](DWORD lo, DWORD hi) { return value >= lo && value <= hi; };
    switch (state) {
    case D3DRENDERSTATE_ZENABLE:
        return in(0, 2);
    case D3DRENDERSTATE_FILLMODE:
    case D3DRENDERSTATE_SHADEMODE:
    case D3DRENDERSTATE_CULLMODE:
        return in(1, 3);
    case D3DRENDERSTATE_ZWRITEENABLE:
    case D3DRENDERSTATE_ALPHATESTENABLE:
    case D3DRENDERSTATE_LASTPIXEL:
    case D3DRENDERSTATE_DITHERENABLE:
    case D3DRENDERSTATE_ALPHABLENDENABLE:
    case D3DRENDERSTATE_FOGENABLE:
    case D3DRENDERSTATE_SPECULARENABLE:
    case D3DRENDERSTATE_COLORKEYENABLE:
    case D3DRENDERSTATE_RANGEFOGENABLE:
    case D3DRENDERSTATE_STENCILENABLE:
    case D3DRENDERSTATE_CLIPPING:
    case D3DRENDERSTATE_LIGHTING:
    case D3DRENDERSTATE_COLORVERTEX:
    case D3DRENDERSTATE_LOCALVIEWER:
    case D3DRENDERSTATE_NORMALIZENORMALS:
    case D3DRENDERSTATE_COLORKEYBLENDENABLE:
        return in(0, 1);
    case D3DRENDERSTATE_SRCBLEND:
    case D3DRENDERSTATE_DESTBLEND:
        return in(1, 13);
    case D3DRENDERSTATE_ZFUNC:
    case D3DRENDERSTATE_ALPHAFUNC:
    case D3DRENDERSTATE_STENCILFUNC:
    case D3DRENDERSTATE_STENCILFAIL:
    case D3DRENDERSTATE_STENCILZFAIL:
    case D3DRENDERSTATE_STENCILPASS:
        return in(1, 8);
    case D3DRENDERSTATE_FOGTABLEMODE:
    case D3DRENDERSTATE_FOGVERTEXMODE:
    case D3DRENDERSTATE_VERTEXBLEND:
        return in(0, 3);
    case D3DRENDERSTATE_ZBIAS:
        return in(0, 16);
    case D3DRENDERSTATE_DIFFUSEMATERIALSOURCE:
    case D3DRENDERSTATE_SPECULARMATERIALSOURCE:
    case D3DRENDERSTATE_AMBIENTMATERIALSOURCE:
    case D3DRENDERSTATE_EMISSIVEMATERIALSOURCE:
        return in(0, 2);
    case D3DRENDERSTATE_ALPHAREF:
    case D3DRENDERSTATE_FOGCOLOR:
    case D3DRENDERSTATE_FOGSTART:
    case D3DRENDERSTATE_FOGEND:
    case D3DRENDERSTATE_FOGDENSITY:
    case D3DRENDERSTATE_STENCILREF:
    case D3DRENDERSTATE_STENCILMASK:
    case D3DRENDERSTATE_STENCILWRITEMASK:
    case D3DRENDERSTATE_TEXTUREFACTOR:
    case D3DRENDERSTATE_AMBIENT:
    case D3DRENDERSTATE_CLIPPLANEENABLE:
        return true; // raw values: colours, references, masks, float bits
    default:
        return state >= D3DRENDERSTATE_WRAP0 && state <= D3DRENDERSTATE_WRAP7;
    }
}

bool ValidTextureStageState(DWORD state, DWORD value)
{
    auto in = [value](DWORD lo, DWORD hi) { return value >= lo && value <= hi; };
    switch (state) {
    case D3DTSS_COLOROP:
    case D3DTSS_ALPHAOP:
        return in(D3DTOP_DISABLE, D3DTOP_DOTPRODUCT3);
    case D3DTSS_COLORARG1:
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAARG1:
    case D3DTSS_ALPHAARG2:
        // With the complement and alpha-replicate modifier bits removed, the selector must be at
        // most D3DTA_SPECULAR. So D3DTA_TEXTURE | D3DTA_COMPLEMENT passes.
        return (value & ~(DWORD)(D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE)) <= D3DTA_SPECULAR;
    case D3DTSS_TEXCOORDINDEX:
        // The low word names the coordinate set, 0 to 7. The high word holds a generation mode, 0
        // to 3.
        return (value & 0xFFFF) < 8 && (value >> 16) <= 3;
    case D3DTSS_ADDRESS:
    case D3DTSS_ADDRESSU:
    case D3DTSS_ADDRESSV:
        return in(D3DTADDRESS_WRAP, D3DTADDRESS_BORDER);
    case D3DTSS_MAGFILTER:
        return in(D3DTFG_POINT, D3DTFG_ANISOTROPIC);
    case D3DTSS_MINFILTER:
        return in(D3DTFN_POINT, D3DTFN_ANISOTROPIC);
    case D3DTSS_MIPFILTER:
        return in(D3DTFP_NONE, D3DTFP_LINEAR);
    case D3DTSS_TEXTURETRANSFORMFLAGS:
        // With the projected flag (256) removed, the rest must be a coordinate count of 0 to 4. So
        // 256 | 3 passes and 5 fails.
        return (value & ~(DWORD)256) <= 4;
    case D3DTSS_BUMPENVMAT00:
    case D3DTSS_BUMPENVMAT01:
    case D3DTSS_BUMPENVMAT10:
    case D3DTSS_BUMPENVMAT11:
    case D3DTSS_BORDERCOLOR:
    case D3DTSS_MIPMAPLODBIAS:
    case D3DTSS_MAXMIPLEVEL:
    case D3DTSS_MAXANISOTROPY:
    case D3DTSS_BUMPENVLSCALE:
    case D3DTSS_BUMPENVLOFFSET:
        return true;
    // Texture stage states not listed above are refused, whatever their value.
    default:
        return false;
    }
}

} // namespace d3d7
