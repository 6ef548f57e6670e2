// The device's drawing: Direct3D 7 fixed-function state carried over to
// OpenGL 2.1 fixed function, applied lazily by the draw calls. The classic
// traps, each handled once here:
//   matrices   D3D row-vector matrices have GL's column-major layout: loaded unchanged;
//   depth      D3D clips z to 0..w, GL to -w..w: the projection is preceded by z' = 2z - w;
//   culling    D3D culls counter-clockwise faces by default: GL front faces are clockwise;
//   XYZRHW     window pixels with y down and pixel centres on integers: an orthographic
//              projection of the viewport, shifted by half a pixel;
//   no texture a stage without a texture reads white.
#include "D3D7Internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace d3d7 {

namespace {

// Creates a 1×1 opaque white texture on first use and returns the same name on every later call.
// Stages without a texture bind it so that a TEXTURE argument reads white. The name lives in a
// function-level static, so one texture serves every device that shares the GL context.
GLuint WhiteTexture()
{
    static GLuint white = 0;
    if (!white) {
        // All four bytes set gives full red, green, blue and alpha, whatever the byte order of the
        // upload.
        const uint32_t texel = 0xFFFFFFFF;
        glGenTextures(1, &white);
        GLint previous = 0;
        // The current binding is saved and restored so that creating the texture leaves the
        // caller's texture unit as it was.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &texel);
        // GL's default minification filter uses mip levels, and this texture has only level 0.
        // Without NEAREST here, GL would treat the texture as incomplete and sampling it would not
        // give white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
    }
    return white;
}

void Enable(GLenum cap, bool on)
{
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// Splits a Direct3D ARGB DWORD into GL's RGBA float order, each byte divided by 255. For example,
// 0x80FF0000 gives (1, 0, 0, 0.502).
void ColorOf(DWORD argb, float out[4])
{
    out[0] = ((argb >> 16) & 0xFF) / 255.0f;
    out[1] = ((argb >> 8) & 0xFF) / 255.0f;
    out[2] = (argb & 0xFF) / 255.0f;
    out[3] = (argb >> 24) / 255.0f;
}

// Direct3D keeps float render states such as fog start and density as raw bits in a DWORD. memcpy
// reinterprets those bits without breaking aliasing rules.
float FloatOf(DWORD bits)
{
    float f;
    memcpy(&f, &bits, sizeof(f));
    return f;
}

GLenum CompareOf(DWORD cmp)
{
    // Indexed by the Direct3D compare value, from NEVER at 1 through ALWAYS at 8. Value 0 and
    // anything above 8 fall back to GL_ALWAYS, so a bad state never rejects every pixel.
    static const GLenum table[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return cmp <= 8 ? table[cmp] : GL_ALWAYS;
}

GLenum BlendOf(DWORD blend)
{
    switch (blend) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        // D3DBLEND_ONE lands here, as do the two BOTH factors, which ApplyBlend replaces
        // afterwards.
        return GL_ONE;
    }
}

GLenum StencilOpOf(DWORD op)
{
    // Indexed by the Direct3D stencil operation, with KEEP at 1. The saturating INCRSAT and
    // DECRSAT map to GL_INCR and GL_DECR, and the wrapping INCR and DECR map to the _WRAP forms.
    // Zero and values above 8 keep the stencil value.
    static const GLenum table[] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR,
                                   GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return op <= 8 ? table[op] : GL_KEEP;
}

GLint AddressOf(DWORD address)
{
    switch (address) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    default:
        // WRAP and any unknown mode repeat.
        return GL_REPEAT;
    }
}

GLenum PrimitiveOf(DWORD type)
{
    // Slot 0 is padding so that the Direct3D primitive type can index the table directly. The
    // index is not checked here: Draw rejects types outside POINTLIST..TRIANGLEFAN before this is
    // reached.
    static const GLenum table[] = {GL_POINTS, GL_POINTS, GL_LINES, GL_LINE_STRIP,
                                   GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
    return table[type];
}

// One GL combiner input: where the value comes from, and whether its colour, its alpha or their
// complements are used.
struct CombineArg {
    GLenum source;
    GLenum operand;
};

// Where a texture argument's value comes from in GL's combiner. A stage
// without a texture has a white one bound, so TEXTURE reads white.
GLenum SourceOf(DWORD selector)
{
    switch (selector) {
    case D3DTA_CURRENT:
        return GL_PREVIOUS; // in the first unit that is the interpolated diffuse colour
    case D3DTA_TEXTURE:
        return GL_TEXTURE;
    case D3DTA_TFACTOR:
        return GL_CONSTANT;
    default:
        // Both D3DTA_DIFFUSE and D3DTA_SPECULAR fall through to here.
        return GL_PRIMARY_COLOR; // diffuse; specular is not readable by GL's combiner
    }
}

// Builds a combiner input from a D3DTA argument. For the alpha channel the alpha operand is always
// used, because GL's alpha combiner accepts only alpha operands. D3DTA_COMPLEMENT selects the 1 -
// x form, so TEXTURE|COMPLEMENT on the colour channel becomes (GL_TEXTURE,
// GL_ONE_MINUS_SRC_COLOR).
CombineArg ArgOf(DWORD arg, bool alpha)
{
    bool complement = (arg & D3DTA_COMPLEMENT) != 0;
    bool replicate = alpha || (arg & D3DTA_ALPHAREPLICATE) != 0;
    GLenum operand = replicate ? (complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA)
                               : (complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR);
    return {SourceOf(arg & D3DTA_SELECTMASK), operand};
}

// Sets one channel (colour or alpha) of a unit's combiner from a Direct3D texture operation.
void SetCombine(bool alpha, DWORD op, CombineArg a1, CombineArg a2)
{
    // Every GL name below comes in an RGB and an ALPHA form, so one routine can serve both
    // channels.
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
    const GLenum source[3] = {alpha ? GLenum(GL_SRC0_ALPHA) : GLenum(GL_SRC0_RGB),
                              alpha ? GLenum(GL_SRC1_ALPHA) : GLenum(GL_SRC1_RGB),
                              alpha ? GLenum(GL_SRC2_ALPHA) : GLenum(GL_SRC2_RGB)};
    const GLenum operand[3] = {alpha ? GLenum(GL_OPERAND0_ALPHA) : GLenum(GL_OPERAND0_RGB),
                               alpha ? GLenum(GL_OPERAND1_ALPHA) : GLenum(GL_OPERAND1_RGB),
                               alpha ? GLenum(GL_OPERAND2_ALPHA) : GLenum(GL_OPERAND2_RGB)};
    // Writes one of the three combiner inputs: argument 0, 1, or the interpolation weight in slot
    // 2.
    auto arg = [&](int i, CombineArg a) {
        glTexEnvi(GL_TEXTURE_ENV, source[i], (GLint)a.source);
        glTexEnvi(GL_TEXTURE_ENV, operand[i], (GLint)a.operand);
    };
    GLint mode = GL_MODULATE;
    float factor = 1.0f;
    // The third input is used only by GL_INTERPOLATE, which computes arg1 × a + arg2 × (1 - a).
    // The default weight is the diffuse alpha, which is what BLENDDIFFUSEALPHA needs.
    CombineArg blendBy = {GL_PRIMARY_COLOR, GL_SRC_ALPHA};
    switch (op) {
    case D3DTOP_DISABLE: // only reached for alpha while colour is on: pass the alpha on
        mode = GL_REPLACE;
        a1 = {GL_PREVIOUS, GL_SRC_ALPHA};
        break;
    case D3DTOP_SELECTARG1:
        mode = GL_REPLACE;
        break;
    case D3DTOP_SELECTARG2:
        mode = GL_REPLACE;
        // REPLACE reads only input 0, so ARG2 is moved there.
        a1 = a2;
        break;
    case D3DTOP_MODULATE2X:
        // GL_RGB_SCALE and GL_ALPHA_SCALE accept only 1, 2 or 4, which covers MODULATE2X and
        // MODULATE4X exactly.
        factor = 2.0f;
        break;
    case D3DTOP_MODULATE4X:
        factor = 4.0f;
        break;
    case D3DTOP_ADD:
    case D3DTOP_ADDSMOOTH: // arg1 + arg2 - arg1 * arg2 has no combiner of its own; ADD is the nearest
        mode = GL_ADD;
        break;
    case D3DTOP_ADDSIGNED:
        mode = GL_ADD_SIGNED;
        break;
    case D3DTOP_ADDSIGNED2X:
        mode = GL_ADD_SIGNED;
        factor = 2.0f;
        break;
    case D3DTOP_SUBTRACT:
        mode = GL_SUBTRACT;
        break;
    case D3DTOP_BLENDDIFFUSEALPHA:
        mode = GL_INTERPOLATE;
        break;
    case D3DTOP_BLENDTEXTUREALPHA:
    // The premultiplied variant is given the same interpolation as BLENDTEXTUREALPHA.
    case D3DTOP_BLENDTEXTUREALPHAPM:
        mode = GL_INTERPOLATE;
        blendBy.source = GL_TEXTURE;
        break;
    case D3DTOP_BLENDFACTORALPHA:
        mode = GL_INTERPOLATE;
        blendBy.source = GL_CONSTANT;
        break;
    case D3DTOP_BLENDCURRENTALPHA:
        mode = GL_INTERPOLATE;
        blendBy.source = GL_PREVIOUS;
        break;
    case D3DTOP_DOTPRODUCT3:
        // GL_DOT3_RGBA is accepted only as an RGB combine mode; it writes the dot product into
        // alpha as well. The alpha channel therefore keeps MODULATE.
        mode = alpha ? GL_MODULATE : GL_DOT3_RGBA;
        break;
    default: // modulate, and the operations GL's combiner cannot express
        break;
    }
    // Each call sets the mode, the scale and all three inputs, so no value from an earlier
    // operation on this unit is left behind.
    glTexEnvi(GL_TEXTURE_ENV, combine, mode);
    glTexEnvf(GL_TEXTURE_ENV, scale, factor);
    arg(0, a1);
    arg(1, a2);
    arg(2, blendBy);
}

} // namespace

// Several devices can share one GL context. When this device was not the last to draw, GL may hold
// another device's state, so everything is marked dirty. The sentinel values for the vertex
// format, the active stage count and the array cache make the next Draw reapply all of them.
void Device::TakeGl()
{
    GlReady();
    if (g_glOwner != this) {
        g_glOwner = this;
        dirty_ = DirtyAll;
        lastFvf_ = 0xFFFFFFFF;
        lastActiveStages_ = -1;
        arraysValid_ = false;
    }
}

void Device::ApplyTarget()
{
    // Called before the raster and projection steps in Draw, because both read topRowFirst_, which
    // is set here.
    target->BindAsTarget();
    topRowFirst_ = target->TopRowFirst();
    int height = (int)target->desc.dwHeight;
    // GL counts viewport y from the bottom. For a target stored bottom row first, the rectangle is
    // mirrored: height 480 with Y = 0 and H = 100 gives GL y = 380. A top-row-first target already
    // matches Direct3D's y-down order.
    glViewport((GLint)viewport_.dwX,
               topRowFirst_ ? (GLint)viewport_.dwY : height - (GLint)(viewport_.dwY + viewport_.dwHeight),
               (GLsizei)viewport_.dwWidth, (GLsizei)viewport_.dwHeight);
    // Direct3D 7 has no scissor state, so a scissor left enabled would only clip draws
    // unexpectedly.
    glDisable(GL_SCISSOR_TEST);
}

void Device::ApplyRaster()
{
    const DWORD* rs = renderStates_;
    switch (rs[D3DRENDERSTATE_CULLMODE]) {
    case D3DCULL_NONE:
        glDisable(GL_CULL_FACE);
        break;
    case D3DCULL_CW:
        // D3DCULL_CW: faces wound clockwise on screen are removed. They are made GL's front faces
        // and the front is culled.
        glEnable(GL_CULL_FACE);
        glFrontFace(topRowFirst_ ? GL_CCW : GL_CW);
        glCullFace(GL_FRONT);
        break;
    default:
        glEnable(GL_CULL_FACE);
        glFrontFace(topRowFirst_ ? GL_CCW : GL_CW); // an upside-down picture turns every winding
        glCullFace(GL_BACK);
        break;
    }
    // Indexed by D3DFILLMODE: POINT is 1, WIREFRAME 2, SOLID 3. Slot 0 and values clamped down to
    // 3 draw solid.
    static const GLenum fill[] = {GL_FILL, GL_POINT, GL_LINE, GL_FILL};
    glPolygonMode(GL_FRONT_AND_BACK, fill[std::min<DWORD>(rs[D3DRENDERSTATE_FILLMODE], 3)]);
    bool flat = rs[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT;
    glShadeModel(flat ? GL_FLAT : GL_SMOOTH);
    // Flat shading takes the first vertex's colour in Direct3D, the last in GL by default.
    if (Gl().ProvokingVertex)
        Gl().ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
}

void Device::ApplyDepth()
{
    const DWORD* rs = renderStates_;
    // Depth testing needs a depth surface attached, whatever ZENABLE says.
    bool test = rs[D3DRENDERSTATE_ZENABLE] != D3DZB_FALSE && depth_;
    Enable(GL_DEPTH_TEST, test);
    glDepthFunc(CompareOf(rs[D3DRENDERSTATE_ZFUNC]));
    glDepthMask(rs[D3DRENDERSTATE_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    DWORD bias = rs[D3DRENDERSTATE_ZBIAS];
    Enable(GL_POLYGON_OFFSET_FILL, bias != 0);
    // Only the constant units term is used, negated so a larger ZBIAS pulls the polygon toward the
    // viewer. For example, ZBIAS 2 gives an offset of -2 units.
    glPolygonOffset(0.0f, -(float)bias);
}

void Device::ApplyBlend()
{
    const DWORD* rs = renderStates_;
    Enable(GL_BLEND, rs[D3DRENDERSTATE_ALPHABLENDENABLE] != 0);
    DWORD src = rs[D3DRENDERSTATE_SRCBLEND], dst = rs[D3DRENDERSTATE_DESTBLEND];
    GLenum glSrc = BlendOf(src), glDst = BlendOf(dst);
    // The two "both" factors set the destination too.
    if (src == D3DBLEND_BOTHSRCALPHA)
        glSrc = GL_SRC_ALPHA, glDst = GL_ONE_MINUS_SRC_ALPHA;
    else if (src == D3DBLEND_BOTHINVSRCALPHA)
        glSrc = GL_ONE_MINUS_SRC_ALPHA, glDst = GL_SRC_ALPHA;
    glBlendFunc(glSrc, glDst);
    Enable(GL_ALPHA_TEST, rs[D3DRENDERSTATE_ALPHATESTENABLE] != 0);
    // ALPHAREF uses its low byte only. For example, 0x80 gives a reference of about 0.502.
    glAlphaFunc(CompareOf(rs[D3DRENDERSTATE_ALPHAFUNC]), (rs[D3DRENDERSTATE_ALPHAREF] & 0xFF) / 255.0f);
    Enable(GL_DITHER, rs[D3DRENDERSTATE_DITHERENABLE] != 0);
}

void Device::ApplyFog()
{
    const DWORD* rs = renderStates_;
    // Table fog takes precedence; vertex fog mode is used only when table fog is off.
    DWORD mode = rs[D3DRENDERSTATE_FOGTABLEMODE] != D3DFOG_NONE ? rs[D3DRENDERSTATE_FOGTABLEMODE]
                                                                 : rs[D3DRENDERSTATE_FOGVERTEXMODE];
    // Fog of pre-transformed vertices comes from their specular alpha, which GL cannot read.
    bool on = rs[D3DRENDERSTATE_FOGENABLE] && mode != D3DFOG_NONE && !lastTransformed_;
    Enable(GL_FOG, on);
    if (!on)
        return;
    // Indexed by D3DFOGMODE: EXP is 1, EXP2 2, LINEAR 3. Slot 0 is never read, because NONE
    // disables fog above.
    static const GLint modes[] = {GL_LINEAR, GL_EXP, GL_EXP2, GL_LINEAR};
    glFogi(GL_FOG_MODE, modes[mode]);
    float color[4];
    ColorOf(rs[D3DRENDERSTATE_FOGCOLOR], color);
    glFogfv(GL_FOG_COLOR, color);
    glFogf(GL_FOG_START, FloatOf(rs[D3DRENDERSTATE_FOGSTART]));
    glFogf(GL_FOG_END, FloatOf(rs[D3DRENDERSTATE_FOGEND]));
    glFogf(GL_FOG_DENSITY, FloatOf(rs[D3DRENDERSTATE_FOGDENSITY]));
}

void Device::ApplyStencil()
{
    const DWORD* rs = renderStates_;
    // The test is enabled only when the depth surface's pixel format declares stencil bits. The
    // remaining state is set regardless, so turning the test on later only needs this call again.
    bool on = rs[D3DRENDERSTATE_STENCILENABLE] && depth_ &&
              (depth_->desc.ddpfPixelFormat.dwFlags & DDPF_STENCILBUFFER);
    Enable(GL_STENCIL_TEST, on);
    glStencilFunc(CompareOf(rs[D3DRENDERSTATE_STENCILFUNC]), (GLint)rs[D3DRENDERSTATE_STENCILREF],
                  rs[D3DRENDERSTATE_STENCILMASK]);
    glStencilOp(StencilOpOf(rs[D3DRENDERSTATE_STENCILFAIL]), StencilOpOf(rs[D3DRENDERSTATE_STENCILZFAIL]),
                StencilOpOf(rs[D3DRENDERSTATE_STENCILPASS]));
    glStencilMask(rs[D3DRENDERSTATE_STENCILWRITEMASK]);
}

void Device::ApplyProjection(const VertexLayout& layout)
{
    glMatrixMode(GL_PROJECTION);
    // Pre-transformed vertices arrive in window pixels. Their projection depends only on the
    // viewport and the target orientation, never on projection_.
    if (layout.transformed) {
        // Window pixels of the viewport to clip space; D3D pixel centres lie on integers, GL's on halves.
        float w = (float)viewport_.dwWidth, h = (float)viewport_.dwHeight;
        // Traced for width 640 at X = 0: x = 0 maps to 2 × 0.5 / 640 - 1, the centre of pixel 0.
        // Direct3D's integer pixel centre therefore lands on GL's half-pixel centre.
        float tx = 2.0f * (0.5f - (float)viewport_.dwX) / w - 1.0f;
        float ty = 1.0f - 2.0f * (0.5f - (float)viewport_.dwY) / h;
        const float flip = topRowFirst_ ? -1.0f : 1.0f;
        // Column-major. Clip z is 2z - w, and SetArrays scales each position by w = 1/rhw, so
        // after the divide z = 0 gives NDC -1 and z = 1 gives NDC +1. flip negates y for
        // top-row-first targets.
        const float ortho[16] = {2.0f / w, 0, 0, 0, 0, flip * -2.0f / h, 0, 0, 0, 0, 2.0f, 0, tx, flip * ty, -1.0f, 1.0f};
        glLoadMatrixf(ortho);
        glDepthRange(0.0, 1.0); // XYZRHW z is the depth value itself
    } else {
        // Column-major, computing z' = 2z - w before projection_ is applied. For example, D3D clip
        // z = 0 becomes -w and z = w stays w, which is GL's -w..w range. The TopFirst variant also
        // negates y.
        static const float depthToGl[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};
        static const float depthToGlTopFirst[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};
        glLoadMatrixf(topRowFirst_ ? depthToGlTopFirst : depthToGl);
        // The Direct3D matrix is multiplied on unchanged. Being row-vector, its memory is already
        // GL's column-major layout, so GL applies projection_ first and the depth remap
        // afterwards.
        glMultMatrixf(&projection_.m[0][0]);
        // The viewport's MinZ..MaxZ depth window maps directly onto glDepthRange.
        glDepthRange(viewport_.dvMinZ, viewport_.dvMaxZ);
    }
    glMatrixMode(GL_MODELVIEW);
}

void Device::ApplyModelview(const VertexLayout& layout)
{
    glMatrixMode(GL_MODELVIEW);
    if (layout.transformed) {
        glLoadIdentity();
        return;
    }
    // Loading view_ first and multiplying world_ after gives view × world in GL's column view.
    // Vertices therefore get world applied first, as in Direct3D's v × World × View.
    glLoadMatrixf(&view_.m[0][0]);
    glMultMatrixf(&world_.m[0][0]);
}

void Device::ApplyLighting(const VertexLayout& layout)
{
    const DWORD* rs = renderStates_;
    // Pre-transformed vertices are never lit, whatever LIGHTING says.
    bool lit = !layout.transformed && rs[D3DRENDERSTATE_LIGHTING];
    bool specular = rs[D3DRENDERSTATE_SPECULARENABLE] != 0;
    if (!lit) {
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
        // Unlit vertices get their specular colour added after texturing, as Direct3D does.
        Enable(GL_COLOR_SUM, specular && layout.specular >= 0);
        return;
    }
    glEnable(GL_LIGHTING);
    glDisable(GL_COLOR_SUM);
    if (dirty_ & (DirtyLighting | DirtyMaterial)) {
        float ambient[4];
        ColorOf(rs[D3DRENDERSTATE_AMBIENT], ambient);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, rs[D3DRENDERSTATE_LOCALVIEWER] ? GL_TRUE : GL_FALSE);
        // With specular on, GL adds the specular term after texturing, as Direct3D does.
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, specular ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
        Enable(GL_NORMALIZE, rs[D3DRENDERSTATE_NORMALIZENORMALS] != 0);

        // A colour source the vertex lacks falls back to the material; GL follows at most one vertex colour.
        auto source = [&](DWORD state) {
            DWORD s = rs[state];
            if (!rs[D3DRENDERSTATE_COLORVERTEX] || s == D3DMCS_COLOR2 || (s == D3DMCS_COLOR1 && layout.diffuse < 0))
                return (DWORD)D3DMCS_MATERIAL;
            return s;
        };
        bool diffuse = source(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE) == D3DMCS_COLOR1;
        bool ambientFromVertex = source(D3DRENDERSTATE_AMBIENTMATERIALSOURCE) == D3DMCS_COLOR1;
        bool emissive = source(D3DRENDERSTATE_EMISSIVEMATERIALSOURCE) == D3DMCS_COLOR1;
        bool specularFromVertex = specular && source(D3DRENDERSTATE_SPECULARMATERIALSOURCE) == D3DMCS_COLOR1;

        // Colour tracking is switched off before the material is loaded, so the glMaterial calls
        // below set every term.
        glDisable(GL_COLOR_MATERIAL);
        const D3DMATERIAL7& m = material_;
        const float black[4] = {0, 0, 0, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.dcvDiffuse.r);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.dcvAmbient.r);
        // Without SPECULARENABLE the material's specular is black, so lit vertices get no
        // highlights.
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular ? &m.dcvSpecular.r : black);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.dcvEmissive.r);
        // GL rejects shininess outside 0..128, so dvPower is clamped into that range.
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.dvPower, 0.0f, 128.0f));
        // GL can follow the vertex colour for only one material term, or for ambient and diffuse
        // together. The first match in this order wins, and the other terms keep their material
        // values. For example, diffuse and emissive both from COLOR1 leaves emissive on the
        // material.
        GLenum track = diffuse && ambientFromVertex ? GL_AMBIENT_AND_DIFFUSE
                       : diffuse                    ? GL_DIFFUSE
                       : ambientFromVertex          ? GL_AMBIENT
                       : emissive                   ? GL_EMISSION
                       : specularFromVertex         ? GL_SPECULAR
                                                    : 0;
        if (track) {
            glColorMaterial(GL_FRONT_AND_BACK, track);
            glEnable(GL_COLOR_MATERIAL);
        }
    }
    if (dirty_ & DirtyLights) {
        // Direct3D lights live in world space; GL takes positions in eye space when they are given.
        glMatrixMode(GL_MODELVIEW);
        // Positions and spot directions are transformed by the modelview matrix current at the
        // glLight call. Loading view_ alone places world-space lights in eye space; the matrix is
        // restored afterwards so ApplyModelview's result stays.
        glPushMatrix();
        glLoadMatrixf(&view_.m[0][0]);
        // Only the first kGlLights entries of enabledLights_ reach GL. Remaining GL lights are
        // switched off, so lights enabled by an earlier call do not stay on.
        for (int i = 0; i < kGlLights; ++i) {
            GLenum id = GL_LIGHT0 + i;
            if (i >= (int)enabledLights_.size()) {
                glDisable(id);
                continue;
            }
            const D3DLIGHT7& l = lights_[enabledLights_[i]];
            glLightfv(id, GL_DIFFUSE, &l.dcvDiffuse.r);
            glLightfv(id, GL_SPECULAR, &l.dcvSpecular.r);
            glLightfv(id, GL_AMBIENT, &l.dcvAmbient.r);
            if (l.dltType == D3DLIGHT_DIRECTIONAL) {
                // Direct3D gives the way the light travels; GL wants the way towards it.
                const float toward[4] = {-l.dvDirection.x, -l.dvDirection.y, -l.dvDirection.z, 0.0f};
                glLightfv(id, GL_POSITION, toward);
                // Cutoff and attenuation are reset because this GL light may previously have held
                // a spot or point light.
                glLightf(id, GL_SPOT_CUTOFF, 180.0f);
                glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
                glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
                glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
            } else {
                const float position[4] = {l.dvPosition.x, l.dvPosition.y, l.dvPosition.z, 1.0f};
                glLightfv(id, GL_POSITION, position);
                float a0 = l.dvAttenuation0, a1 = l.dvAttenuation1, a2 = l.dvAttenuation2;
                // All-zero attenuation would make GL divide the light by zero. A constant of 1
                // gives full, unattenuated strength instead.
                if (a0 == 0.0f && a1 == 0.0f && a2 == 0.0f)
                    a0 = 1.0f;
                glLightf(id, GL_CONSTANT_ATTENUATION, a0);
                glLightf(id, GL_LINEAR_ATTENUATION, a1);
                glLightf(id, GL_QUADRATIC_ATTENUATION, a2);
                if (l.dltType == D3DLIGHT_SPOT) {
                    // GL has one cone: the outer one, with the falloff as its exponent.
                    glLightfv(id, GL_SPOT_DIRECTION, &l.dvDirection.x);
                    // dvPhi is the full outer cone in radians, while GL wants the half angle in
                    // degrees. For example, phi = 1.0 gives 28.6°. GL accepts only 0..90 or 180,
                    // hence the clamp.
                    glLightf(id, GL_SPOT_CUTOFF, std::clamp(l.dvPhi * 0.5f * 57.29578f, 0.0f, 90.0f));
                    // GL's spot exponent must lie in 0..128.
                    glLightf(id, GL_SPOT_EXPONENT, std::clamp(l.dvFalloff, 0.0f, 128.0f));
                } else {
                    glLightf(id, GL_SPOT_CUTOFF, 180.0f);
                }
            }
            glEnable(id);
        }
        glPopMatrix();
    }
}

// Expects the texture to be bound on the active unit, as ApplyStages does. The filter, wrap and
// border values last sent are cached on the texture, and GL is called only when a value changes;
// the texture can be shared by several stages with different settings.
void Device::ApplySampler(int stage, GlTexture* texture)
{
    const DWORD* ss = stageStates_[stage];
    GLint mag = ss[D3DTSS_MAGFILTER] == D3DTFG_POINT ? GL_NEAREST : GL_LINEAR;
    bool linear = ss[D3DTSS_MINFILTER] != D3DTFN_POINT;
    // A texture with a single level gets no mip filter, because a mipmapped minification filter
    // would leave it incomplete.
    DWORD mip = texture->levels > 1 ? ss[D3DTSS_MIPFILTER] : D3DTFP_NONE;
    // Shown texel for pixel, a texture's mip levels cannot show: its top level alone with the
    // magnification filter for both leaves the driver no level of detail to compute.
    if (topLevelOnly_ && mip != D3DTFP_NONE) {
        mip = D3DTFP_NONE;
        linear = mag == GL_LINEAR;
    }
    // Combines the two Direct3D filters into one GL filter. For example, MINFILTER LINEAR with
    // MIPFILTER POINT gives GL_LINEAR_MIPMAP_NEAREST, and no mip filter with POINT gives
    // GL_NEAREST.
    GLint min = mip == D3DTFP_POINT    ? (linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST)
                : mip == D3DTFP_LINEAR ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR)
                                       : (linear ? GL_LINEAR : GL_NEAREST);
    GLint wrapS = AddressOf(ss[D3DTSS_ADDRESSU]), wrapT = AddressOf(ss[D3DTSS_ADDRESSV]);
    if (texture->magFilter != mag)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture->magFilter = mag);
    if (texture->minFilter != min)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture->minFilter = min);
    if (texture->wrapS != wrapS)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, texture->wrapS = wrapS);
    if (texture->wrapT != wrapT)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, texture->wrapT = wrapT);
    // The border colour is uploaded only when a border address mode is in use and the colour
    // differs from the one cached.
    if ((wrapS == GL_CLAMP_TO_BORDER || wrapT == GL_CLAMP_TO_BORDER) && texture->borderColor != ss[D3DTSS_BORDERCOLOR]) {
        float color[4];
        ColorOf(texture->borderColor = ss[D3DTSS_BORDERCOLOR], color);
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, color);
    }
}

// Decides whether a pre-transformed triangle draw maps each texel exactly onto one pixel in every
// stage that samples a mip-mapped texture. Draw then makes ApplySampler sample the top level only,
// so no lower level blurs the picture. Points, lines, untransformed vertices, or
// TopLevelSampling() returning false all answer false at once.
bool Device::TexelsOnPixels(D3DPRIMITIVETYPE type, const VertexLayout& layout, const VertexBuffer* vb, DWORD start,
                            DWORD count, const WORD* indices, DWORD indexCount) const
{
    if (!layout.transformed || type < D3DPT_TRIANGLELIST || !TopLevelSampling())
        return false;
    // The stages that sample a mip-mapped texture with mip filtering, and the coordinates each reads.
    struct Sampled {
        int offset;
        float width, height;
    };
    Sampled sampled[kStages];
    int stages = 0;
    // Scans the same leading run of enabled stages that ApplyStages makes active.
    for (int s = 0; s < Gl().textureUnits && stageStates_[s][D3DTSS_COLOROP] != D3DTOP_DISABLE; ++s) {
        const Surface* t = textures_[s];
        if (!t || !t->texture || t->texture->levels < 2 || stageStates_[s][D3DTSS_MIPFILTER] == D3DTFP_NONE)
            continue;
        const DWORD set = stageStates_[s][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        if ((int)set >= layout.texCount)
            continue; // coordinates (0, 0) everywhere: one texel, never shrunk
        // Records the byte offset of this stage's coordinate set in the vertex and the texture
        // size in texels.
        sampled[stages++] = {layout.tex[set], (float)t->texture->width, (float)t->texture->height};
    }
    if (stages == 0)
        return false;

    const uint8_t* base = vb->data.data();
    const int stride = layout.stride;
    // Raw indices count from the start vertex, like Draw's input before rebasing.
    auto vertex = [&](DWORD i) { return base + (size_t)(start + (indices ? indices[i] : i)) * stride; };
    const DWORD n = indices ? indexCount : count;
    constexpr float kSlack = 1.0f / 65536.0f;
    // The slack of 1/65536 allows for float rounding in texture coordinates that were computed by
    // the application.
    auto near = [&](float value, float wanted) { return std::fabs(value - wanted) <= kSlack; };
    // Pixel centres lie on whole window coordinates; texel centres on halves of texel coordinates.
    auto onCentres = [&](float texel, float step, float at) {
        // Traced for a 1:1 draw: a vertex at x = -0.5 with u = 0 gives 0 + 0.5 - 0.5 = 0, which is
        // whole, so it passes. The same vertex at x = 0 gives -0.5, so texels fall between pixels
        // and it fails.
        const float offset = texel - step * at - 0.5f;
        return near(offset, std::nearbyint(offset));
    };
    auto triangle = [&](DWORD a, DWORD b, DWORD c) {
        float pa[4], pb[4], pc[4];
        // The first four floats of a pre-transformed vertex are x, y, z and rhw.
        memcpy(pa, vertex(a), sizeof(pa));
        memcpy(pb, vertex(b), sizeof(pb));
        memcpy(pc, vertex(c), sizeof(pc));
        // Unequal rhw means perspective, where the texel-to-pixel ratio varies across the
        // triangle.
        if (pa[3] != pb[3] || pa[3] != pc[3])
            return false; // seen in perspective
        const float e1x = pb[0] - pa[0], e1y = pb[1] - pa[1], e2x = pc[0] - pa[0], e2y = pc[1] - pa[1];
        const float det = e1x * e2y - e1y * e2x;
        if (std::fabs(det) < 1e-6f)
            return true; // covers no pixel
        for (int s = 0; s < stages; ++s) {
            float ta[2], tb[2], tc[2];
            memcpy(ta, vertex(a) + sampled[s].offset, sizeof(ta));
            memcpy(tb, vertex(b) + sampled[s].offset, sizeof(tb));
            memcpy(tc, vertex(c) + sampled[s].offset, sizeof(tc));
            const float w = sampled[s].width, h = sampled[s].height;
            const float t1u = (tb[0] - ta[0]) * w, t1v = (tb[1] - ta[1]) * h;
            const float t2u = (tc[0] - ta[0]) * w, t2v = (tc[1] - ta[1]) * h;
            // Solves the screen-space gradients by Cramer's rule from the two edges. For example,
            // a 256-pixel-wide edge spanning u 0..1 on a 256-texel texture gives dudx = 1.
            const float dudx = (t1u * e2y - t2u * e1y) / det, dvdx = (t1v * e2y - t2v * e1y) / det;
            const float dudy = (t2u * e1x - t1u * e2x) / det, dvdy = (t2v * e1x - t1v * e2x) / det;
            // One texel a pixel along each axis (mirrored or not), every pixel on a texel's centre.
            const float su = dudx < 0 ? -1.0f : 1.0f, sv = dvdy < 0 ? -1.0f : 1.0f;
            if (!near(dudx, su) || !near(dvdy, sv) || !near(dudy, 0.0f) || !near(dvdx, 0.0f) ||
                !onCentres(ta[0] * w, su, pa[0]) || !onCentres(ta[1] * h, sv, pa[1]))
                return false;
        }
        return true;
    };
    switch (type) {
    case D3DPT_TRIANGLELIST:
        // Whole triangles only; one or two vertices left over at the end are not checked.
        for (DWORD i = 0; i + 2 < n; i += 3)
            if (!triangle(i, i + 1, i + 2))
                return false;
        return true;
    case D3DPT_TRIANGLESTRIP:
        // Every overlapping triple is checked. Winding order does not matter, because only
        // gradient magnitudes and signs are compared.
        for (DWORD i = 0; i + 2 < n; ++i)
            if (!triangle(i, i + 1, i + 2))
                return false;
        return true;
    case D3DPT_TRIANGLEFAN:
        for (DWORD i = 1; i + 1 < n; ++i)
            if (!triangle(0, i, i + 1))
                return false;
        return true;
    default:
        return false;
    }
}

void Device::ApplyStages()
{
    const GlFunctions& gl = Gl();
    int active = 0;
    // Stages are active up to the first one whose COLOROP is DISABLE, limited by the GL texture
    // units. SetArrays reads this count through lastActiveStages_.
    while (active < gl.textureUnits && stageStates_[active][D3DTSS_COLOROP] != D3DTOP_DISABLE)
        ++active;
    lastActiveStages_ = active;
    float factor[4];
    ColorOf(renderStates_[D3DRENDERSTATE_TEXTUREFACTOR], factor);
    // Every unit is visited, so units beyond the active run are switched off rather than left
    // textured from an earlier draw.
    for (int s = 0; s < gl.textureUnits; ++s) {
        gl.ActiveTexture(GL_TEXTURE0 + s);
        if (s >= active) {
            glDisable(GL_TEXTURE_2D);
            continue;
        }
        Surface* t = textures_[s];
        bool hasTexture = t && t->texture && t->texture->name;
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, hasTexture ? t->texture->name : WhiteTexture());
        if (hasTexture)
            ApplySampler(s, t->texture.get());
        const DWORD* ss = stageStates_[s];
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        // The texture factor is copied to each unit's constant colour, which is what GL_CONSTANT
        // (D3DTA_TFACTOR) reads.
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
        SetCombine(false, ss[D3DTSS_COLOROP], ArgOf(ss[D3DTSS_COLORARG1], false), ArgOf(ss[D3DTSS_COLORARG2], false));
        // An alpha operation of DISABLE is handled by SetCombine as passing the previous alpha
        // through.
        SetCombine(true, ss[D3DTSS_ALPHAOP], ArgOf(ss[D3DTSS_ALPHAARG1], true), ArgOf(ss[D3DTSS_ALPHAARG2], true));
    }
    // Unit 0 is left active, as the rest of the code expects.
    gl.ActiveTexture(GL_TEXTURE0);
}

// Points GL's client arrays at the vertex buffer. The data is converted first when GL cannot read
// it directly: pre-transformed positions, and BGRA colours when GL lacks BGRA arrays. The pointer
// setup is skipped when the cache key matches the previous draw.
void Device::SetArrays(const VertexLayout& layout, VertexBuffer* vb, DWORD start, DWORD count)
{
    const GlFunctions& gl = Gl();
    const int stride = layout.stride;
    const uint8_t* base = vb->data.data();
    // Converted copies are indexed like the buffer, so every array shares the buffer's numbering
    // and the pointers stay put from draw to draw.
    size_t capacity = vb->desc.dwNumVertices;
    // Scratch holds 16 bytes of position (four floats) for each vertex of the buffer, followed by
    // 4 bytes of RGBA colour for each.
    size_t positionBytes = layout.transformed ? capacity * 16 : 0;
    size_t colorBytes = (!gl.bgraArrays && layout.diffuse >= 0) ? capacity * 4 : 0;
    if (scratch_.size() < positionBytes + colorBytes)
        scratch_.resize(positionBytes + colorBytes);
    float* positions = reinterpret_cast<float*>(scratch_.data());
    uint8_t* rgba = scratch_.data() + positionBytes;
    // Only vertices start..start+count-1 are converted; the rest of the scratch copy is left as it
    // was.
    for (DWORD i = start; layout.transformed && i < start + count; ++i) {
        // (x, y, z, 1) / rhw keeps texture interpolation perspective-correct.
        float v[4];
        memcpy(v, base + (size_t)i * stride, sizeof(v));
        // A zero or non-finite rhw is treated as 1. For example, rhw 0.5 gives w = 2 and stores
        // (2x, 2y, 2z, 2), and GL's divide by w restores x, y and z.
        float w = (v[3] != 0.0f && std::isfinite(v[3])) ? 1.0f / v[3] : 1.0f;
        positions[4 * i + 0] = v[0] * w;
        positions[4 * i + 1] = v[1] * w;
        positions[4 * i + 2] = v[2] * w;
        positions[4 * i + 3] = w;
    }
    for (DWORD i = start; colorBytes && i < start + count; ++i) {
        const uint8_t* c = base + (size_t)i * stride + layout.diffuse;
        uint8_t* out = rgba + 4 * (size_t)i;
        // Swaps Direct3D's B, G, R, A byte order to R, G, B, A.
        out[0] = c[2], out[1] = c[1], out[2] = c[0], out[3] = c[3];
    }

    bool secondary = layout.specular >= 0 && gl.bgraArrays && renderStates_[D3DRENDERSTATE_SPECULARENABLE];
    // The scratch pointer is part of the key because resizing may move the converted arrays. The
    // key also covers the buffer, the format, the active stage count and each stage's coordinate
    // set.
    ArrayKey key = {base, scratch_.data(), layout.fvf, lastActiveStages_, 0, secondary};
    for (int s = 0; s < gl.textureUnits; ++s)
        key.texSets |= (stageStates_[s][D3DTSS_TEXCOORDINDEX] & 0xF) << (4 * s);
    // On a match, the pointers already set still point at the same memory, and the conversions
    // above have just refreshed its contents.
    if (arraysValid_ && key == arrays_)
        return;
    arraysValid_ = true;
    arrays_ = key;

    glEnableClientState(GL_VERTEX_ARRAY);
    if (layout.transformed)
        glVertexPointer(4, GL_FLOAT, 0, positions);
    else
        glVertexPointer(3, GL_FLOAT, stride, base);

    if (layout.normal >= 0) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, base + layout.normal);
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
        // A zero normal makes GL's diffuse and specular terms zero.
        glNormal3f(0.0f, 0.0f, 0.0f); // no normal: only ambient and emissive light reach it
    }

    if (layout.diffuse >= 0) {
        glEnableClientState(GL_COLOR_ARRAY);
        if (colorBytes)
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, rgba);
        else
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + layout.diffuse);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f); // a vertex without diffuse colour is opaque white
    }

    if (secondary) {
        glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
        gl.SecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + layout.specular);
    } else {
        glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    }

    for (int s = 0; s < gl.textureUnits; ++s) {
        gl.ClientActiveTexture(GL_TEXTURE0 + s);
        DWORD set = stageStates_[s][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        // Coordinates are bound only for active stages whose set exists in the vertex.
        if (s < lastActiveStages_ && (int)set < layout.texCount) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, stride, base + layout.tex[set]);
        } else {
            // A coordinate set the vertex lacks reads as (0, 0).
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    gl.ClientActiveTexture(GL_TEXTURE0);
}

// Checks arguments in this order: buffer, primitive type, scene, lost target, locked buffer,
// vertex range. Only then does it touch GL, reapplying the dirty state groups, binding the arrays
// and issuing one GL draw.
HRESULT Device::Draw(const char* name, D3DPRIMITIVETYPE type, IDirect3DVertexBuffer7* buffer, DWORD startVertex,
                     DWORD vertexCount, const WORD* indices, DWORD indexCount)
{
    if (HRESULT hr = Fault(name))
        return hr;
    VertexBuffer* vb = static_cast<VertexBuffer*>(buffer);
    if (!vb)
        return DDERR_INVALIDPARAMS;
    if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN)
        return D3DERR_INVALIDPRIMITIVETYPE;
    if (!inScene_)
        return D3DERR_SCENE_NOT_IN_SCENE;
    if (target->lost)
        return DDERR_SURFACELOST;
    if (vb->locked)
        return D3DERR_VERTEXBUFFERLOCKED;
    // The sum is computed in 64 bits so that start + count cannot wrap around and slip past the
    // check.
    if ((uint64_t)startVertex + vertexCount > vb->desc.dwNumVertices)
        return DDERR_INVALIDPARAMS;
    // Every index must name one of the vertices given, or GL would read outside the buffer.
    // Checked while they are rebased: indices count from the start vertex, the arrays from the
    // buffer's first one.
    if (indices) {
        rebased_.resize(indexCount);
        WORD* out = rebased_.data();
        DWORD outside = 0;
        for (DWORD i = 0; i < indexCount; ++i) {
            // Failures are ORed together, and the whole list is rebased before any error is
            // returned.
            outside |= indices[i] >= vertexCount;
            out[i] = (WORD)(indices[i] + startVertex);
        }
        if (outside)
            return DDERR_INVALIDPARAMS;
    }
    Trace("%s %u %u %u %u", name, (unsigned)type, startVertex, vertexCount, indexCount);
    // An empty draw succeeds without touching GL.
    if (vertexCount == 0 || (indices && indexCount == 0))
        return D3D_OK;
    if (!GlReady())
        return D3DERR_INVALID_DEVICE;

    TakeGl();
    const VertexLayout& layout = vb->layout;
    // A new vertex format can change which matrices, lighting and fog apply. Lights are reloaded
    // only when the transformed flag changes, or on the first draw after TakeGl, which leaves the
    // 0xFFFFFFFF sentinel.
    if (layout.fvf != lastFvf_ || layout.transformed != lastTransformed_) {
        dirty_ |= DirtyProjection | DirtyModelview | DirtyLighting | DirtyMaterial | DirtyFog;
        if (layout.transformed != lastTransformed_ || lastFvf_ == 0xFFFFFFFF)
            dirty_ |= DirtyLights;
        lastFvf_ = layout.fvf;
        lastTransformed_ = layout.transformed;
    }
    // A change of answer forces the samplers to be set again, because ApplySampler's filters
    // depend on topLevelOnly_.
    const bool topLevelOnly = TexelsOnPixels(type, layout, vb, startVertex, vertexCount, indices, indexCount);
    if (topLevelOnly != topLevelOnly_) {
        topLevelOnly_ = topLevelOnly;
        dirty_ |= DirtyStages;
    }
    // The target comes first because raster and projection read topRowFirst_, which ApplyTarget
    // sets.
    if (dirty_ & DirtyTarget)
        ApplyTarget();
    if (dirty_ & DirtyRaster)
        ApplyRaster();
    if (dirty_ & DirtyDepth)
        ApplyDepth();
    if (dirty_ & DirtyBlend)
        ApplyBlend();
    if (dirty_ & DirtyFog)
        ApplyFog();
    if (dirty_ & DirtyStencil)
        ApplyStencil();
    if (dirty_ & DirtyProjection)
        ApplyProjection(layout);
    if (dirty_ & DirtyModelview)
        ApplyModelview(layout);
    if (dirty_ & (DirtyLighting | DirtyMaterial | DirtyLights))
        ApplyLighting(layout);
    if (dirty_ & DirtyStages)
        ApplyStages();
    // Every dirty group has now been applied, so the flags are cleared before drawing.
    dirty_ = 0;

    // The arrays are bound after ApplyStages, because SetArrays uses lastActiveStages_.
    SetArrays(layout, vb, startVertex, vertexCount);
    GLenum mode = PrimitiveOf(type);
    if (!indices) {
        if (RecordingDraws())
            RecordDraw(mode, (GLint)startVertex, (GLsizei)vertexCount, nullptr, 0, topRowFirst_);
        glDrawArrays(mode, (GLint)startVertex, (GLsizei)vertexCount);
        return D3D_OK;
    }
    if (RecordingDraws())
        RecordDraw(mode, 0, 0, rebased_.data(), (GLsizei)indexCount, topRowFirst_);
    // The rebased indices all lie in startVertex..startVertex + vertexCount - 1, which is the
    // range given to GL.
    glDrawRangeElements(mode, startVertex, startVertex + vertexCount - 1, (GLsizei)indexCount, GL_UNSIGNED_SHORT,
                        rebased_.data());
    return D3D_OK;
}

} // namespace d3d7
