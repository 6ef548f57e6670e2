// The plain OpenGL side of the drawing benchmarks: a frame the render
// plug-in drew, recorded draw by draw (D3D7Hook_RecordDraws), drawn again by a
// plain GL program in a window and context of its own. It draws the same
// triangles from client arrays, with the same textures, matrices, lights and
// GL state, setting only what changes from one draw to the next, and presents
// with a swap: what OpenGL itself costs for the frame, with nothing between.
// Its context is made while the calling thread may use every processor.
#pragma once

#include "platform/d3d7/TestHooks.h"
#include "platform/win32/Win32.h"
// After the Win32 stand-in, whose APIENTRY the GL header then leaves alone.
#include "bench/PlainGlWindow.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

// Replays recorded frames in its own window: Prepare must succeed for a set of draws before Frame
// draws them, because ApplyUnits looks each plug-in texture name up in textures_ and
// std::map::operator[] turns a name it lacks into texture 0. ReadBack then returns the pixels of
// the last Frame.
class PlainGlReplay {
public:
    // width_ and height_ give the full-window viewport that Frame clears and the size that
    // ReadBack reads.
    PlainGlReplay(int width, int height) : gl_(width, height), width_(width), height_(height) {}
    // False when the window or its GL context could not be made.
    bool Ready() const { return gl_.Ready(); }

    // A frame drawn off screen, its top row first, turned the right way up for a window.
    static void TurnUpright(std::vector<D3D7HookDraw>& draws, int height)
    {
        for (D3D7HookDraw& d : draws) {
            // The flag is cleared below, so a draw already turned is left alone if this runs
            // twice.
            if (!d.topRowFirst)
                continue;
            d.topRowFirst = false;
            // glLoadMatrixf reads column-major, so elements 1, 5, 9 and 13 form the matrix's
            // second row; negating it negates clip-space y and mirrors the image vertically.
            for (int i : {1, 5, 9, 13})
                d.projection[i] = -d.projection[i];
            // The viewport's y is re-measured from the bottom edge: with height 600, a box at y
            // 100 that is 200 high moves to 600 - 100 - 200 = 300.
            d.viewport[1] = height - d.viewport[1] - d.viewport[3];
            // Mirroring y reverses the winding of every triangle, so the front face swaps between
            // clockwise and counter-clockwise to keep culling the same faces.
            d.frontFace = d.frontFace == GL_CW ? GL_CCW : GL_CW;
        }
    }

    // Takes the textures of a recorded frame that this context lacks, read from the plug-in's context.
    bool Prepare(const std::vector<D3D7HookDraw>& draws)
    {
        // Each plug-in name is read once, and names already in textures_ are skipped, so calling
        // Prepare again only fetches textures that are new; name 0 means no texture.
        std::map<unsigned, std::vector<Level>> wanted;
        for (const D3D7HookDraw& d : draws)
            for (const D3D7HookUnit& u : d.units)
                if (u.texture && !textures_.count(u.texture) && !wanted.count(u.texture))
                    wanted[u.texture] = ReadTexture(u.texture);
        // All reads are done before this context is made current, and the uploads follow together.
        gl_.MakeCurrent();
        for (auto& [name, levels] : wanted) {
            // An empty level list is a failed read; textures uploaded earlier in this loop stay in
            // textures_, and the map's order puts them below the failing name.
            if (levels.empty())
                return false;
            GLuint texture = 0;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            // Each recorded level becomes mip level i; GL_BGRA with GL_UNSIGNED_INT_8_8_8_8_REV
            // takes each 32-bit texel as 0xAARRGGBB.
            for (size_t i = 0; i < levels.size(); ++i)
                glTexImage2D(GL_TEXTURE_2D, (GLint)i, GL_RGBA8, levels[i].width, levels[i].height, 0, GL_BGRA,
                             GL_UNSIGNED_INT_8_8_8_8_REV, levels[i].texels.data());
            // Capping the level range at the levels uploaded keeps the texture complete when fewer
            // than a full mip chain were recorded: a single level gives a maximum level of 0.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, (GLint)levels.size() - 1);
            textures_[name] = texture;
        }
        return true;
    }

    // One frame: cleared colour and depth, every draw, a swap.
    void Frame(const std::vector<D3D7HookDraw>& draws, uint32_t clearRgb)
    {
        // Made current on every frame, since another context may have been made current on this
        // thread since the last one.
        gl_.MakeCurrent();
        // glClear obeys the scissor test and the depth mask, and the previous frame's last draw
        // may have left either set against a full clear.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width_, height_);
        glDepthMask(GL_TRUE);
        // clearRgb is 0xRRGGBB: 0x203040 gives 32/255, 48/255 and 64/255.
        glClearColor((clearRgb >> 16 & 0xFF) / 255.0f, (clearRgb >> 8 & 0xFF) / 255.0f, (clearRgb & 0xFF) / 255.0f,
                     1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // With no previous draw, Apply sets every piece of recorded state, so nothing left over
        // from the last frame is relied on.
        const D3D7HookDraw* previous = nullptr;
        for (const D3D7HookDraw& d : draws) {
            Apply(d, previous);
            Draw(d);
            previous = &d;
        }
        gl_.Present();
    }

    // The last frame drawn, top row first, each pixel 0xAARRGGBB.
    std::vector<uint32_t> ReadBack()
    {
        gl_.MakeCurrent();
        // One 32-bit pixel for each of width x height.
        std::vector<uint32_t> pixels((size_t)width_ * (size_t)height_);
        glReadBuffer(GL_BACK);
        // Four-byte pixels leave rows tightly packed at this alignment.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        // GL returns the bottom row first, so row y trades places with row height - 1 - y across
        // the top half; for height 600 rows 0..299 swap with 599..300, and an odd height's middle
        // row stays.
        for (int y = 0; y < height_ / 2; ++y)
            std::swap_ranges(pixels.begin() + (ptrdiff_t)y * width_, pixels.begin() + (ptrdiff_t)(y + 1) * width_,
                             pixels.begin() + (ptrdiff_t)(height_ - 1 - y) * width_);
        return pixels;
    }

private:
    // One mip level as read from the plug-in: its size and its texels.
    struct Level {
        int width = 0, height = 0;
        std::vector<uint32_t> texels;
    };

    // count starts at 1 so level 0 is always read; the call may raise it through its last
    // argument, and the loop then reads that many levels. Any failed level discards them all and
    // returns an empty list, which Prepare treats as failure.
    static std::vector<Level> ReadTexture(unsigned name)
    {
        std::vector<Level> levels;
        int count = 1;
        for (int i = 0; i < count; ++i) {
            Level level;
            if (!D3D7Hook_TextureTexels(name, i, &level.texels, &level.width, &level.height, &count))
                return {};
            levels.push_back(std::move(level));
        }
        return levels;
    }

    // Byte comparison of equal-length arrays: floats whose bytes differ but whose values are equal
    // count as a change, which only costs one more state call.
    template <class T, size_t N>
    static bool Same(const T (&a)[N], const T (&b)[N])
    {
        return memcmp(a, b, sizeof(a)) == 0;
    }

    static void Enable(GLenum cap, bool on)
    {
        if (on)
            glEnable(cap);
        else
            glDisable(cap);
    }

    // Sets the state of d that differs from the previous draw's (all of it for the frame's first).
    void Apply(const D3D7HookDraw& d, const D3D7HookDraw* p)
    {
        // The projection goes in under GL_PROJECTION here; the modelview is loaded last because
        // ApplyLighting loads identity into it to place lights.
        if (!p || !Same(d.viewport, p->viewport))
            glViewport(d.viewport[0], d.viewport[1], d.viewport[2], d.viewport[3]);
        if (!p || !Same(d.depthRange, p->depthRange))
            glDepthRange(d.depthRange[0], d.depthRange[1]);
        if (!p || !Same(d.projection, p->projection)) {
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixf(d.projection);
        }
        // enabled is a list, so the same caps in another order also count as a change; each of
        // these thirteen caps is switched on only if listed, and any other listed cap is ignored.
        if (!p || d.enabled != p->enabled) {
            for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_ALPHA_TEST, GL_CULL_FACE, GL_LIGHTING, GL_COLOR_MATERIAL,
                               GL_FOG, GL_COLOR_SUM, GL_NORMALIZE, GL_POLYGON_OFFSET_FILL, GL_STENCIL_TEST, GL_DITHER,
                               GL_SCISSOR_TEST})
                Enable(cap, std::find(d.enabled.begin(), d.enabled.end(), cap) != d.enabled.end());
        }
        if (!p || d.depthFunc != p->depthFunc)
            glDepthFunc((GLenum)d.depthFunc);
        if (!p || d.depthMask != p->depthMask)
            glDepthMask(d.depthMask ? GL_TRUE : GL_FALSE);
        // Source and destination are set together, as one call takes both.
        if (!p || d.blendSrc != p->blendSrc || d.blendDst != p->blendDst)
            glBlendFunc((GLenum)d.blendSrc, (GLenum)d.blendDst);
        if (!p || d.alphaFunc != p->alphaFunc || d.alphaRef != p->alphaRef)
            glAlphaFunc((GLenum)d.alphaFunc, d.alphaRef);
        if (!p || d.frontFace != p->frontFace || d.cullFace != p->cullFace) {
            glFrontFace((GLenum)d.frontFace);
            glCullFace((GLenum)d.cullFace);
        }
        if (!p || d.shadeModel != p->shadeModel)
            glShadeModel((GLenum)d.shadeModel);
        if (!p || d.polygonMode != p->polygonMode)
            glPolygonMode(GL_FRONT_AND_BACK, (GLenum)d.polygonMode);
        // Only the units term is recorded; the slope factor stays 0.
        if (!p || d.polygonOffset != p->polygonOffset)
            glPolygonOffset(0.0f, d.polygonOffset);
        ApplyLighting(d, p);
        // All five fog values are sent again when any one of them changes.
        if (!p || d.fogMode != p->fogMode || !Same(d.fogColor, p->fogColor) || d.fogStart != p->fogStart ||
            d.fogEnd != p->fogEnd || d.fogDensity != p->fogDensity) {
            glFogi(GL_FOG_MODE, d.fogMode);
            glFogfv(GL_FOG_COLOR, d.fogColor);
            glFogf(GL_FOG_START, d.fogStart);
            glFogf(GL_FOG_END, d.fogEnd);
            glFogf(GL_FOG_DENSITY, d.fogDensity);
        }
        ApplyUnits(d, p);
        if (!p || !Same(d.modelview, p->modelview)) {
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(d.modelview);
        }
    }

    // Sets the light model, the material and up to eight lights, each group only when it differs
    // from the previous draw.
    void ApplyLighting(const D3D7HookDraw& d, const D3D7HookDraw* p)
    {
        if (!p || !Same(d.lightModelAmbient, p->lightModelAmbient) || d.localViewer != p->localViewer ||
            d.colorControl != p->colorControl) {
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, d.lightModelAmbient);
            glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, d.localViewer);
            glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, d.colorControl);
        }
        if (!p || !Same(d.materialAmbient, p->materialAmbient) || !Same(d.materialDiffuse, p->materialDiffuse) ||
            !Same(d.materialSpecular, p->materialSpecular) || !Same(d.materialEmission, p->materialEmission) ||
            d.shininess != p->shininess || d.colorMaterial != p->colorMaterial) {
            // Colour material is switched off while the material and its tracked property are set,
            // then restored from the draw's enabled list, so it ends as the cap loop in Apply left
            // it.
            glDisable(GL_COLOR_MATERIAL);
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, d.materialAmbient);
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, d.materialDiffuse);
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, d.materialSpecular);
            glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, d.materialEmission);
            glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, d.shininess);
            glColorMaterial(GL_FRONT_AND_BACK, (GLenum)d.colorMaterial);
            Enable(GL_COLOR_MATERIAL,
                   std::find(d.enabled.begin(), d.enabled.end(), (unsigned)GL_COLOR_MATERIAL) != d.enabled.end());
        }
        // The light lists match when their sizes match and their bytes are identical; two empty
        // lists match.
        const bool sameLights = p && p->lights.size() == d.lights.size() &&
                                (d.lights.empty() ||
                                 memcmp(d.lights.data(), p->lights.data(), d.lights.size() * sizeof(D3D7HookLight)) == 0);
        if (sameLights)
            return;
        // Positions are in eye space already.
        glMatrixMode(GL_MODELVIEW);
        // GL transforms a light's position by the modelview current at the glLightfv call, so
        // identity stores the recorded eye-space positions unchanged.
        glLoadIdentity();
        // Lights past the recorded count are switched off; entries past the eighth are never sent.
        for (int i = 0; i < 8; ++i) {
            const GLenum id = GL_LIGHT0 + i;
            if (i >= (int)d.lights.size()) {
                glDisable(id);
                continue;
            }
            const D3D7HookLight& l = d.lights[(size_t)i];
            glLightfv(id, GL_POSITION, l.position);
            glLightfv(id, GL_DIFFUSE, l.diffuse);
            glLightfv(id, GL_AMBIENT, l.ambient);
            glLightfv(id, GL_SPECULAR, l.specular);
            glLightfv(id, GL_SPOT_DIRECTION, l.spotDirection);
            glLightf(id, GL_SPOT_CUTOFF, l.spotCutoff);
            glLightf(id, GL_SPOT_EXPONENT, l.spotExponent);
            glLightf(id, GL_CONSTANT_ATTENUATION, l.attenuation[0]);
            glLightf(id, GL_LINEAR_ATTENUATION, l.attenuation[1]);
            glLightf(id, GL_QUADRATIC_ATTENUATION, l.attenuation[2]);
            glEnable(id);
        }
        // Restores the draw's modelview so the geometry is transformed by it, not by identity.
        glLoadMatrixf(d.modelview);
    }

    // Each unit is compared with the same unit of the previous draw; a unit the previous draw
    // lacked is always set.
    void ApplyUnits(const D3D7HookDraw& d, const D3D7HookDraw* p)
    {
        for (size_t u = 0; u < d.units.size(); ++u) {
            const D3D7HookUnit& now = d.units[u];
            const D3D7HookUnit* before = p && u < p->units.size() ? &p->units[u] : nullptr;
            // Filters and wrap modes are state of the bound texture object, so they are sent again
            // whenever a texture is bound.
            const bool sameTexture = before && before->texture == now.texture && before->minFilter == now.minFilter &&
                                     before->magFilter == now.magFilter && before->wrapS == now.wrapS &&
                                     before->wrapT == now.wrapT;
            const bool sameEnv = before && Same(before->combine, now.combine) && Same(before->envColor, now.envColor) &&
                                 before->rgbScale == now.rgbScale && before->alphaScale == now.alphaScale;
            if (sameTexture && sameEnv)
                continue;
            PlainGlWindow::ActiveUnit((int)u);
            // An empty unit only turns texturing off; its environment is kept for a later draw.
            if (!now.texture) {
                glDisable(GL_TEXTURE_2D);
                continue;
            }
            glEnable(GL_TEXTURE_2D);
            if (!sameTexture) {
                glBindTexture(GL_TEXTURE_2D, textures_[now.texture]);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, now.minFilter);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, now.magFilter);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, now.wrapS);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, now.wrapT);
            }
            if (!sameEnv) {
                // The name list ends at a zero entry or after sixteen names; each name is set to
                // the same index of combine.
                for (int i = 0; i < 16 && D3D7HookCombineNames[i]; ++i)
                    glTexEnvi(GL_TEXTURE_ENV, D3D7HookCombineNames[i], now.combine[i]);
                glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, now.envColor);
                glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, now.rgbScale);
                glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, now.alphaScale);
            }
        }
        // Unit 0 is made active again, so later texture binds, such as Prepare's uploads, target
        // it.
        PlainGlWindow::ActiveUnit(0);
    }

    static void Array(GLenum array, bool on)
    {
        if (on)
            glEnableClientState(array);
        else
            glDisableClientState(array);
    }

    // Points the client arrays at the draw's own vectors, which GL reads during the draw call, and
    // draws indexed or in order.
    void Draw(const D3D7HookDraw& d)
    {
        glEnableClientState(GL_VERTEX_ARRAY);
        // Positions carry four floats per vertex.
        glVertexPointer(4, GL_FLOAT, 0, d.positions.data());
        Array(GL_NORMAL_ARRAY, !d.normals.empty());
        if (!d.normals.empty())
            glNormalPointer(GL_FLOAT, 0, d.normals.data());
        Array(GL_COLOR_ARRAY, !d.colors.empty());
        if (!d.colors.empty())
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, d.colors.data());
        else
            glColor4f(1, 1, 1, 1);
        Array(GL_SECONDARY_COLOR_ARRAY, !d.secondaryColors.empty());
        if (!d.secondaryColors.empty())
            PlainGlWindow::SecondaryColors(d.secondaryColors.data());
        // Texture coordinates are per unit and chosen by the client-active unit, which is separate
        // from the unit ActiveUnit selects.
        for (size_t u = 0; u < d.units.size(); ++u) {
            PlainGlWindow::ClientUnit((int)u);
            const std::vector<float>& t = d.units[u].texCoords;
            Array(GL_TEXTURE_COORD_ARRAY, !t.empty());
            if (!t.empty())
                glTexCoordPointer(2, GL_FLOAT, 0, t.data());
        }
        PlainGlWindow::ClientUnit(0);
        // Without indices the vertices are drawn in order; with them, 16-bit indices are drawn
        // with 0..vertexCount - 1 as the range of vertices they use.
        if (d.indices.empty())
            glDrawArrays((GLenum)d.mode, 0, d.vertexCount);
        else
            glDrawRangeElements((GLenum)d.mode, 0, (GLuint)d.vertexCount - 1, (GLsizei)d.indices.size(),
                                GL_UNSIGNED_SHORT, d.indices.data());
    }

    PlainGlWindow gl_;
    int width_, height_;
    std::map<unsigned, GLuint> textures_;  // the plug-in's texture names to this context's
};
