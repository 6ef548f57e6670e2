// Surfaces: pixels in their own format, attachments, lock and unlock (a
// texture uploads on Unlock), and flip and blit to present a picture.
#include "D3D7Internal.h"

#include "platform/win32/Win32Display.h"
#include "platform/win32/Win32Sdl.h"

#include <algorithm>
#include <cstring>

namespace d3d7 {

// All levels of a texture share this object, so the GL name is deleted only when the last level is
// released, and only while GL is still usable.
GlTexture::~GlTexture()
{
    if (name && GlReady())
        glDeleteTextures(1, &name);
}

// Each surface holds a reference on its DirectDraw and registers with it, so the owner's surface
// list and video memory count see it at once.
Surface::Surface(DirectDraw* o, SurfaceKind k, const DDSURFACEDESC2& d) : kind(k), desc(d), owner(o)
{
    owner->AddRef();
    owner->Adopt(this);
}

// Attached surfaces, the depth buffer and the clipper are released first, then the GL objects. The
// owner is released last because Forget still needs it.
Surface::~Surface()
{
    for (Surface* s : attached)
        s->Release();
    if (depth)
        depth->Release();
    if (clipper)
        clipper->Release();
    if ((framebuffer || colorBuffer || depthBuffer) && GlReady()) {
        if (framebuffer)
            Gl().DeleteFramebuffers(1, &framebuffer);
        if (colorBuffer)
            Gl().DeleteRenderbuffers(1, &colorBuffer);
        if (depthBuffer)
            Gl().DeleteRenderbuffers(1, &depthBuffer);
        GlTargetChanged();
    }
    texture.reset();
    owner->Forget(this);
    owner->Release();
}

void Surface::SetTextureLevel(std::shared_ptr<GlTexture> t, int l)
{
    texture = std::move(t);
    level = l;
}

void Surface::AttachOwned(Surface* child) { attached.push_back(child); }

Surface* Surface::AttachedDepth() const { return depth; }

// Realize returns false when GL storage cannot be made, and every CreateSurface path then releases
// the surface. Levels above 0 create nothing of their own and rely on level 0 having run first,
// which CreateSurface's loop order ensures.
bool Surface::Realize()
{
    const GlFunctions& gl = Gl();
    GlPixelFormat format;
    switch (kind) {
    case SurfaceKind::Primary:
        return true;
    case SurfaceKind::Offscreen:
    case SurfaceKind::Texture: {
        if (!GlFormatOf(desc.ddpfPixelFormat, &format))
            return false;
        // Rows are padded to 4 bytes: 3 pixels at 2 bytes give 6 bytes, and (6 + 3) & ~3 = 8.
        pitch = (LONG)((desc.dwWidth * format.bytesPerPixel + 3) & ~3u);
        if (kind == SurfaceKind::Offscreen) {
            // Only off-screen surfaces keep CPU pixels from the start; a texture level gets them
            // at Lock and frees them at Unlock.
            pixels.assign((size_t)pitch * desc.dwHeight, 0);
            return true;
        }
        if (level == 0) {
            // Every level exists from the start, so the texture is complete before the first upload.
            glGenTextures(1, &texture->name);
            GLint previous = 0;
            // The caller's bound texture is saved and rebound afterwards, so creating a surface
            // leaves the texture binding as it found it.
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
            glBindTexture(GL_TEXTURE_2D, texture->name);
            for (int i = 0; i < texture->levels; ++i)
                glTexImage2D(GL_TEXTURE_2D, i, (GLint)format.internalFormat,
                             (GLsizei)std::max<DWORD>(1, desc.dwWidth >> i),
                             (GLsizei)std::max<DWORD>(1, desc.dwHeight >> i), 0, format.format, format.type, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, texture->levels - 1);
            texture->maxLevel = texture->levels - 1;
            texture->width = (int)desc.dwWidth;
            texture->height = (int)desc.dwHeight;
            glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
            // A top level made for 3D drawing gets a framebuffer with the texture's level 0 as its
            // colour attachment, so it can serve as a render target or attach a z-buffer.
            if (desc.ddsCaps.dwCaps & DDSCAPS_3DDEVICE) {
                gl.GenFramebuffers(1, &framebuffer);
                gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
                gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->name, 0);
                GlTargetChanged();
            }
        }
        return glGetError() == GL_NO_ERROR;
    }
    case SurfaceKind::BackBuffer:
    case SurfaceKind::RenderTarget: {
        gl.GenRenderbuffers(1, &colorBuffer);
        gl.BindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        // The colour renderbuffer has no alpha channel in either depth: 16-bit targets get RGB5
        // and every other depth gets RGB8.
        GLenum internal = desc.ddpfPixelFormat.dwRGBBitCount == 16 ? GL_RGB5 : GL_RGB8;
        gl.RenderbufferStorage(GL_RENDERBUFFER, internal, (GLsizei)desc.dwWidth, (GLsizei)desc.dwHeight);
        gl.GenFramebuffers(1, &framebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
        GlTargetChanged();
        return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR;
    }
    case SurfaceKind::ZBuffer: {
        // A z-buffer has only a renderbuffer and no framebuffer, so it cannot be bound as a
        // target; AddAttachedSurface hooks it onto one.
        gl.GenRenderbuffers(1, &depthBuffer);
        gl.BindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GlDepthFormatOf(desc.ddpfPixelFormat), (GLsizei)desc.dwWidth,
                               (GLsizei)desc.dwHeight);
        return glGetError() == GL_NO_ERROR;
    }
    }
    return false;
}

HRESULT Surface::QueryInterface(REFIID, void** out)
{
    if (out)
        *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT Surface::AddAttachedSurface(LPDIRECTDRAWSURFACE7 surface)
{
    if (HRESULT hr = Fault("AddAttachedSurface"))
        return hr;
    Surface* z = static_cast<Surface*>(surface);
    if (!z || z == this)
        return DDERR_INVALIDPARAMS;
    // Only a z-buffer from the same DirectDraw can be attached, only to a surface that has a
    // framebuffer, and only when both are the same size.
    if (z->owner != owner || z->kind != SurfaceKind::ZBuffer || !framebuffer)
        return DDERR_CANNOTATTACHSURFACE;
    if (depth)
        return DDERR_SURFACEALREADYATTACHED;
    if (z->desc.dwWidth != desc.dwWidth || z->desc.dwHeight != desc.dwHeight)
        return DDERR_CANNOTATTACHSURFACE;
    if (!GlReady())
        return DDERR_GENERIC;
    const GlFunctions& gl = Gl();
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // A format with stencil uses the same renderbuffer as both the depth attachment and the
    // stencil attachment.
    bool stencil = (z->desc.ddpfPixelFormat.dwFlags & DDPF_STENCILBUFFER) != 0;
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, z->depthBuffer);
    if (stencil)
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, z->depthBuffer);
    GlTargetChanged();
    // If the framebuffer is incomplete, both attachments are cleared again, so a failed attach
    // leaves the target as it was.
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        return DDERR_CANNOTATTACHSURFACE;
    }
    // The target keeps one reference on its z-buffer until DeleteAttachedSurface or its own
    // destruction.
    z->AddRef();
    depth = z;
    return DD_OK;
}

HRESULT Surface::DeleteAttachedSurface(DWORD flags, LPDIRECTDRAWSURFACE7 surface)
{
    (void)flags;
    if (HRESULT hr = Fault("DeleteAttachedSurface"))
        return hr;
    Surface* z = static_cast<Surface*>(surface);
    // A null surface detaches whatever depth buffer is attached; a different surface is reported
    // as not attached.
    if (!depth || (z && z != depth))
        return DDERR_SURFACENOTATTACHED;
    if (GlReady()) {
        Gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        Gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        Gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        GlTargetChanged();
    }
    Surface* old = depth;
    depth = nullptr;
    // The pointer is cleared before Release, so nothing run by the release sees a stale depth
    // buffer.
    old->Release();
    return DD_OK;
}

HRESULT Surface::GetAttachedSurface(LPDDSCAPS2 caps, LPDIRECTDRAWSURFACE7* out)
{
    if (HRESULT hr = Fault("GetAttachedSurface"))
        return hr;
    if (!caps || !out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // The owned chain is searched in order and then the depth buffer. The first surface whose caps
    // include every requested bit wins, and zero caps match the first candidate.
    std::vector<Surface*> candidates = attached;
    if (depth)
        candidates.push_back(depth);
    for (Surface* s : candidates) {
        if ((s->desc.ddsCaps.dwCaps & caps->dwCaps) == caps->dwCaps) {
            // The caller receives its own reference and must release it.
            s->AddRef();
            *out = s;
            return DD_OK;
        }
    }
    return DDERR_NOTFOUND;
}

HRESULT Surface::SetClipper(LPDIRECTDRAWCLIPPER c)
{
    if (HRESULT hr = Fault("SetClipper"))
        return hr;
    // The new clipper is AddRef'd before the old one is released, so setting the same clipper
    // again cannot destroy it; null detaches.
    if (c)
        c->AddRef();
    if (clipper)
        clipper->Release();
    clipper = static_cast<Clipper*>(c);
    return DD_OK;
}

HRESULT Surface::GetSurfaceDesc(LPDDSURFACEDESC2 out)
{
    if (HRESULT hr = Fault("GetSurfaceDesc"))
        return hr;
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = desc;
    out->dwSize = sizeof(DDSURFACEDESC2);
    out->lpSurface = nullptr;
    // Only surfaces with CPU-side rows report a pitch; back buffers, render targets and z-buffers
    // have a pitch of 0.
    if (pitch) {
        out->dwFlags |= DDSD_PITCH;
        out->lPitch = pitch;
    }
    return DD_OK;
}

HRESULT Surface::Lock(LPRECT rect, LPDDSURFACEDESC2 out, DWORD flags, HANDLE event)
{
    (void)event;
    if (HRESULT hr = Fault("Surface.Lock"))
        return hr;
    if (!out)
        return DDERR_INVALIDPARAMS;
    if (lost)
        return DDERR_SURFACELOST;
    if (locked)
        return DDERR_SURFACEBUSY;
    // A pitch of 0 marks surfaces with no CPU pixels, so only off-screen and texture surfaces can
    // be locked.
    if (!pitch)
        return DDERR_CANTLOCKSURFACE;
    size_t offset = 0;
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->right > (LONG)desc.dwWidth ||
            rect->bottom > (LONG)desc.dwHeight || rect->left >= rect->right || rect->top >= rect->bottom)
            return DDERR_INVALIDRECT;
        // For a rectangle at top 2, left 3 on a 32-bit surface with a 40-byte pitch, the offset is
        // 2 * 40 + 3 * 4 = 92 bytes.
        offset = (size_t)rect->top * pitch + (size_t)rect->left * (desc.ddpfPixelFormat.dwRGBBitCount / 8);
    }
    Trace("Surface.Lock %ux%u 0x%x", desc.dwWidth, desc.dwHeight, flags);
    // A texture level reads its GL contents back first, so the caller sees what was last uploaded,
    // or zeros before any upload.
    if (kind == SurfaceKind::Texture)
        Download();
    *out = desc;
    out->dwSize = sizeof(DDSURFACEDESC2);
    out->dwFlags |= DDSD_PITCH | DDSD_LPSURFACE;
    out->lPitch = pitch;
    out->lpSurface = pixels.data() + offset;
    locked = true;
    return DD_OK;
}

HRESULT Surface::Unlock(LPRECT rect)
{
    (void)rect;
    if (!locked)
        return DDERR_NOTLOCKED;
    locked = false;
    if (kind == SurfaceKind::Texture) {
        // The whole level is uploaded whatever rectangle was locked.
        Upload();
        // GL has the picture now; a second copy here would only double the texture's memory.
        std::vector<uint8_t>().swap(pixels);
    }
    return DD_OK;
}

void Surface::Download()
{
    // The buffer is zero-filled first, so a level that was never uploaded, or that cannot be read
    // back, locks as all zeros.
    pixels.assign((size_t)pitch * desc.dwHeight, 0);
    GlPixelFormat format;
    if (!uploaded || !texture || !texture->name || !GlReady() || !GlFormatOf(desc.ddpfPixelFormat, &format))
        return;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture->name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL's row length is given in pixels, so the padded pitch is divided by the pixel size, for
    // example 8 / 2 = 4 pixels.
    glPixelStorei(GL_PACK_ROW_LENGTH, pitch / format.bytesPerPixel);
    glGetTexImage(GL_TEXTURE_2D, level, format.format, format.type, pixels.data());
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // The row length is set back to 0 and the alignment back to 4, GL's defaults, so later reads
    // are not affected.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
}

void Surface::Upload()
{
    GlPixelFormat format;
    if (!texture || !texture->name || !GlReady() || !GlFormatOf(desc.ddpfPixelFormat, &format))
        return;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / format.bytesPerPixel);
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, (GLsizei)desc.dwWidth, (GLsizei)desc.dwHeight, format.format,
                    format.type, pixels.data());
    // Once this is set, later locks read the level back from GL instead of handing out zeros.
    uploaded = true;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
}

HRESULT Surface::Flip(LPDIRECTDRAWSURFACE7 target, DWORD flags)
{
    (void)target;
    (void)flags;
    if (HRESULT hr = Fault("Flip"))
        return hr;
    // Only a primary with a back buffer flips. The target and flags are ignored, and the chain is
    // never rotated: every flip presents the first back buffer.
    if (kind != SurfaceKind::Primary || attached.empty())
        return DDERR_NOTFLIPPABLE;
    Surface* back = attached.front();
    if (lost || back->lost)
        return DDERR_SURFACELOST;
    if (!owner->Exclusive())
        return DDERR_NOEXCLUSIVEMODE;
    RECT whole = {0, 0, (LONG)back->desc.dwWidth, (LONG)back->desc.dwHeight};
    // The whole back buffer goes to the window's default present viewport.
    return Present(owner->Window(), back, whole, nullptr);
}

HRESULT Surface::Blt(LPRECT destRect, LPDIRECTDRAWSURFACE7 source, LPRECT sourceRect, DWORD flags, LPVOID effects)
{
    (void)flags;
    (void)effects;
    if (HRESULT hr = Fault("Blt"))
        return hr;
    Surface* src = static_cast<Surface*>(source);
    if (!src)
        return DDERR_INVALIDPARAMS;
    if (lost || src->lost)
        return DDERR_SURFACELOST;
    RECT srcRect = {0, 0, (LONG)src->desc.dwWidth, (LONG)src->desc.dwHeight};
    if (sourceRect)
        srcRect = *sourceRect;
    if (srcRect.left < 0 || srcRect.top < 0 || srcRect.right > (LONG)src->desc.dwWidth ||
        srcRect.bottom > (LONG)src->desc.dwHeight || srcRect.left >= srcRect.right || srcRect.top >= srcRect.bottom)
        return DDERR_INVALIDRECT;
    // Only the primary can be a destination, and only a surface with a framebuffer can be a
    // source, so off-screen surfaces with CPU pixels cannot be blitted.
    if (kind != SurfaceKind::Primary || !src->framebuffer)
        return DDERR_UNSUPPORTED;
    // The clipper's window takes precedence over the cooperative-level window.
    HWND window = clipper ? clipper->window : owner->Window();
    if (!window)
        return DDERR_NOCLIPPERATTACHED;
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    if (destRect) {
        // The target rectangle is given in screen coordinates.
        POINT topLeft = {destRect->left, destRect->top};
        // The rectangle keeps its size and is moved into client coordinates: with the client
        // origin at screen (100,50), a destination of (100,50)-(740,530) becomes (0,0)-(640,480).
        ScreenToClient(window, &topLeft);
        client = {topLeft.x, topLeft.y, topLeft.x + (destRect->right - destRect->left),
                  topLeft.y + (destRect->bottom - destRect->top)};
    }
    return Present(window, src, srcRect, &client);
}

HRESULT Surface::Present(HWND window, Surface* source, const RECT& sourceRect, const RECT* clientRect)
{
    SDL_Window* sdl = Win32_GetSDLWindow(window);
    if (!sdl || !GlBindWindow(sdl))
        return DDERR_GENERIC;
    const GlFunctions& gl = Gl();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(sdl, &dw, &dh);
    // Without a client rectangle, as Flip calls it, the window's own present viewport is used.
    Win32Viewport dst = clientRect ? Win32Viewport{clientRect->left, clientRect->top,
                                                   clientRect->right - clientRect->left,
                                                   clientRect->bottom - clientRect->top}
                                   : Win32_PresentViewport(window);
    int srcW = (int)source->desc.dwWidth, srcH = (int)source->desc.dwHeight;
    int sw = sourceRect.right - sourceRect.left, sh = sourceRect.bottom - sourceRect.top;
    // The whole picture at its own size filling the window: the window's back buffer can hold it.
    const bool whole = sourceRect.left == 0 && sourceRect.top == 0 && sw == srcW && sh == srcH && dst.x == 0 &&
                       dst.y == 0 && dst.width == dw && dst.height == dh && sw == dw && sh == dh;
    // A picture that is one clear, and the clear's values (the target's own may change below).
    const bool oneClear = whole && source->wholeClear.has_value();
    // The clear values are copied here because LeaveWindow and the drawing below may change the
    // source's own state.
    const WholeClear clear = oneClear ? *source->wholeClear : WholeClear{};
    // A picture living in another window, or presented only in part, is first copied back into its
    // own framebuffer, so that what it held is kept.
    if (source->shownIn && (source->shownIn != window || !whole))
        source->LeaveWindow();
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // When the window already holds this exact picture, nothing is copied and only the swap below
    // runs.
    if (source->shownIn != window) {
        glDisable(GL_SCISSOR_TEST);
        // Black is cleared only when the viewport leaves part of the drawable uncovered.
        if (dst.x > 0 || dst.y > 0 || dst.x + dst.width < dw || dst.y + dst.height < dh) {
            // Bars around a letterboxed picture, or a window larger than the picture.
            glViewport(0, 0, dw, dh);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        if (oneClear) {
            // A picture that is one clear is cleared in the window: the same pixels, no copy.
            const WholeClear& c = clear;
            glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_VIEWPORT_BIT);
            glViewport(0, 0, dw, dh);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // The target keeps no alpha: it reads 1 there, as it does after a copy.
            glClear(GlClearValues(c.flags, c.color | 0xFF000000u, c.z, c.stencil));
            glPopAttrib();
        } else {
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, source->framebuffer);
            // Nearest filtering is used at 1:1 scale and linear filtering otherwise.
            GLenum filter = (sw == dst.width && sh == dst.height) ? GL_NEAREST : GL_LINEAR;
            // The off-screen picture's top row comes first; the window's last.
            gl.BlitFramebuffer(sourceRect.left, sourceRect.top, sourceRect.right, sourceRect.bottom, dst.x,
                               dh - dst.y, dst.x + dst.width, dh - (dst.y + dst.height), GL_COLOR_BUFFER_BIT,
                               filter);
            gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            CountPresentCopy();
        }
    }
    CapturePresent(dw, dh);
    TracePresent(dw, dh);
    // The next frame is drawn in the window itself when it holds the picture exactly as the target would.
    source->shownIn = whole && source->WindowMatches() ? window : nullptr;
    // Full screen keeps to the display's refresh as a flip would; a window does not wait.
    static SDL_Window* intervalWindow = nullptr;
    static int interval = -1;
    // The swap interval is changed only when the window or the wanted interval differs from the
    // last present, which avoids an SDL call on every frame.
    int wanted = owner->Exclusive() ? 1 : 0;
    if (intervalWindow != sdl || interval != wanted) {
        SDL_GL_SetSwapInterval(wanted);
        intervalWindow = sdl;
        interval = wanted;
    }
    SDL_GL_SwapWindow(sdl);
    CountPresent();
    GlTargetChanged();
    return DD_OK;
}

bool Surface::WindowMatches() const
{
    // Direct drawing into the window is refused while read-back is wanted, while the surface is
    // lost, for surfaces with no colour renderbuffer, and for textures.
    if (ReadBackWanted() || lost || !colorBuffer || kind == SurfaceKind::Texture)
        return false;
    // Colour: 8 bits a channel without alpha, as the off-screen target holds it (destination alpha reads 1).
    GLint red = 0, green = 0, blue = 0, alpha = 0, depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    // The window's buffer must be 32-bit RGB with 8 bits per channel and no alpha, as the RGB8
    // renderbuffer is.
    if (desc.ddpfPixelFormat.dwRGBBitCount != 32 || red != 8 || green != 8 || blue != 8 || alpha != 0)
        return false;
    // Depth of the same precision, so that the same faces win; stencil when the target has one.
    if (!depth)
        return true;
    const DDPIXELFORMAT& z = depth->desc.ddpfPixelFormat;
    const bool stencil = (z.dwFlags & DDPF_STENCILBUFFER) != 0;
    // A format's total depth includes its stencil bits, so a 32-bit format with 8 stencil bits
    // needs 24 window depth bits and 8 stencil bits.
    const GLint zBits = stencil ? (GLint)(z.dwZBufferBitDepth - z.dwStencilBitDepth) : (GLint)z.dwZBufferBitDepth;
    return depthBits == zBits && (!stencil || stencilBits == (GLint)z.dwStencilBitDepth);
}

void Surface::LeaveWindow()
{
    // shownIn is cleared before anything can fail, so a window that is gone simply drops the
    // picture instead of being used again.
    HWND window = shownIn;
    shownIn = nullptr;
    GlTargetChanged();
    SDL_Window* sdl = IsWindow(window) ? Win32_GetSDLWindow(window) : nullptr;
    if (!sdl || !GlBindWindow(sdl))
        return;
    // What the window holds of the picture: all of it unless the window changed size meanwhile.
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(sdl, &dw, &dh);
    // Only the part both share is copied back, so a window that grew or shrank copies at most the
    // smaller size.
    const int w = std::min(dw, (int)desc.dwWidth), h = std::min(dh, (int)desc.dwHeight);
    const GlFunctions& gl = Gl();
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glReadBuffer(GL_BACK);
    // The window's bottom-up rows are copied into the target top-down, the reverse of the flip in
    // Present.
    gl.BlitFramebuffer(0, dh - h, w, dh, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

HRESULT Surface::IsLost() { return lost ? DDERR_SURFACELOST : DD_OK; }

HRESULT Surface::Restore()
{
    // Restore is refused while minimised or in the wrong mode. Any other state, including another
    // object's exclusive mode, lets it go ahead.
    HRESULT state = owner->TestCooperativeLevel();
    if (state == DDERR_NOEXCLUSIVEMODE || state == DDERR_WRONGMODE)
        return state;
    // Only the lost flags are cleared, on this surface and on the surfaces directly attached to
    // it; pixel contents are not rebuilt here.
    lost = false;
    for (Surface* s : attached)
        s->lost = false;
    return DD_OK;
}

bool Surface::BindAsTarget()
{
    if (!framebuffer)
        return false;
    // Any earlier whole-surface clear is forgotten here, because drawing may follow and would make
    // those values stale.
    wholeClear.reset(); // bound to be drawn in; a clear sets it again
    // A picture shown in its window is drawn there directly through the default framebuffer,
    // provided that window can still be bound.
    if (shownIn) {
        SDL_Window* sdl = IsWindow(shownIn) ? Win32_GetSDLWindow(shownIn) : nullptr;
        if (sdl && GlBindWindow(sdl)) {
            Gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
            return true;
        }
        shownIn = nullptr; // the window is gone, and the picture drawn in it with the window
    }
    Gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return true;
}

} // namespace d3d7
