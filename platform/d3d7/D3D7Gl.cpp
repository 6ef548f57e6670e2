// The one GL context of the stand-in and the GL functions beyond 1.1.
#include "D3D7Internal.h"

#include "platform/host/HostProcessors.h"
#include "platform/win32/Win32Display.h"

#include <algorithm>
#include <cstring>

namespace d3d7 {

Device* g_glOwner = nullptr;

void GlTargetChanged()
{
    if (g_glOwner)
        g_glOwner->TargetChanged();
}

GLbitfield GlClearValues(DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        mask |= GL_COLOR_BUFFER_BIT;
        glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                     (color >> 24) / 255.0f);
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        mask |= GL_DEPTH_BUFFER_BIT;
        glDepthMask(GL_TRUE);
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
    }
    if (flags & D3DCLEAR_STENCIL) {
        mask |= GL_STENCIL_BUFFER_BIT;
        glStencilMask(0xFFFFFFFF);
        glClearStencil((GLint)stencil);
    }
    return mask;
}

namespace {

SDL_Window* g_hidden = nullptr;
SDL_GLContext g_context = nullptr;
bool g_failed = false;
GlFunctions g_gl = {};

template <class F>
bool Load(F* slot, const char* name)
{
    *slot = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return *slot != nullptr;
}

bool HasExtension(const char* name)
{
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all)
        return false;
    size_t n = strlen(name);
    for (const char* p = strstr(all, name); p; p = strstr(p + 1, name))
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0))
            return true;
    return false;
}

bool LoadFunctions()
{
    bool ok = Load(&g_gl.ActiveTexture, "glActiveTexture") && Load(&g_gl.ClientActiveTexture, "glClientActiveTexture") &&
              Load(&g_gl.SecondaryColorPointer, "glSecondaryColorPointer") &&
              Load(&g_gl.GenFramebuffers, "glGenFramebuffers") &&
              Load(&g_gl.DeleteFramebuffers, "glDeleteFramebuffers") &&
              Load(&g_gl.BindFramebuffer, "glBindFramebuffer") &&
              Load(&g_gl.FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
              Load(&g_gl.FramebufferTexture2D, "glFramebufferTexture2D") &&
              Load(&g_gl.CheckFramebufferStatus, "glCheckFramebufferStatus") &&
              Load(&g_gl.GenRenderbuffers, "glGenRenderbuffers") &&
              Load(&g_gl.DeleteRenderbuffers, "glDeleteRenderbuffers") &&
              Load(&g_gl.BindRenderbuffer, "glBindRenderbuffer") &&
              Load(&g_gl.RenderbufferStorage, "glRenderbufferStorage") &&
              Load(&g_gl.BlitFramebuffer, "glBlitFramebuffer");
    if (!ok)
        return false;
    if (!HasExtension("GL_ARB_provoking_vertex") && !HasExtension("GL_EXT_provoking_vertex"))
        g_gl.ProvokingVertex = nullptr;
    else
        Load(&g_gl.ProvokingVertex, "glProvokingVertex");
    g_gl.bgraArrays = HasExtension("GL_ARB_vertex_array_bgra") || HasExtension("GL_EXT_vertex_array_bgra");
    GLint units = 1, size = 256;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    g_gl.textureUnits = units < 1 ? 1 : (units > kStages ? kStages : units);
    g_gl.maxTextureSize = size;
    return true;
}

bool CreateContext()
{
    if (!Win32_EnsureVideo())
        return false;
    // The driver's worker threads start with the context and keep the processors they start with:
    // every processor of the process, not only the one the main loop is pinned to.
    HostProcessors::DriverScope driverThreads;
    // A window of its own keeps the context alive while the game's windows come and go.
    g_hidden = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!g_hidden)
        return false;
    g_context = SDL_GL_CreateContext(g_hidden);
    if (!g_context) {
        SDL_DestroyWindow(g_hidden);
        g_hidden = nullptr;
        return false;
    }
    if (!LoadFunctions()) {
        SDL_GL_DeleteContext(g_context);
        SDL_DestroyWindow(g_hidden);
        g_context = nullptr;
        g_hidden = nullptr;
        return false;
    }
    return true;
}

} // namespace

bool GlReady()
{
    if (!g_context) {
        if (g_failed)
            return false;
        if (!CreateContext()) {
            g_failed = true;
            return false;
        }
    }
    // A destroyed game window takes the context's current binding with it.
    if (SDL_GL_GetCurrentContext() != g_context && SDL_GL_MakeCurrent(g_hidden, g_context) != 0)
        return false;
    return true;
}

const GlFunctions& Gl() { return g_gl; }

bool GlBindWindow(SDL_Window* window)
{
    if (!GlReady() || !window)
        return false;
    // A software driver learns a window's new size when the context is made current on it again;
    // until then it would draw into the buffer of the old size.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    static SDL_Window* boundWindow = nullptr;
    static int boundW = 0, boundH = 0;
    const bool resized = window == boundWindow && (w != boundW || h != boundH);
    boundWindow = window;
    boundW = w;
    boundH = h;
    if (!resized && SDL_GL_GetCurrentWindow() == window && SDL_GL_GetCurrentContext() == g_context)
        return true;
    if (resized)
        SDL_GL_MakeCurrent(g_hidden, g_context);
    return SDL_GL_MakeCurrent(window, g_context) == 0;
}

} // namespace d3d7
