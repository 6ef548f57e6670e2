// The baseline of the drawing benchmarks: a plain OpenGL window of the game's
// size, with no engine in between. It opens the window and context, uploads a
// mip-mapped texture, begins a frame with the states the render plug-in sets
// for lit, textured, culled triangles, and presents it.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdint>

class PlainGlWindow {
public:
    PlainGlWindow(int width, int height) : width_(width), height_(height)
    {
        // Beside the game's window at the display's left edge where the display is wide enough: a window
        // under another would show (and cost) only its uncovered part at each swap.
        SDL_Rect display = {0, 0, 0, 0};
        const int x = SDL_GetDisplayBounds(0, &display) == 0 && display.w >= 2 * width ? display.w - width : 0;
        window_ = SDL_CreateWindow("plain", x, 0, width, height, SDL_WINDOW_OPENGL);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
        if (!context_)
            return;
        SDL_GL_MakeCurrent(window_, context_);
        SDL_GL_SetSwapInterval(0);
    }
    bool Ready() const { return context_ != nullptr; }
    void MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

    // The GL functions beyond 1.1 that multi-texturing needs, for the current context.
    static void ActiveUnit(int unit) { Functions().activeTexture(GL_TEXTURE0 + unit); }
    static void ClientUnit(int unit) { Functions().clientActiveTexture(GL_TEXTURE0 + unit); }
    static void SecondaryColors(const void* rgba) { Functions().secondaryColorPointer(4, GL_UNSIGNED_BYTE, 0, rgba); }

    // texels: width x height 32-bit texels in the given format (GL_BGRA or GL_RGBA order).
    // Filtered: mip-mapped and linear; else nearest texel without mip maps (the device's default).
    GLuint UploadTexture(int width, int height, GLenum format, GLenum type, const void* texels, bool filtered = true)
    {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, filtered ? GL_TRUE : GL_FALSE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, format, type, texels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtered ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
        return texture;
    }

    // Cleared colour and depth; depth test, clockwise front faces, the texture
    // modulated by the lit vertex colour (colour material on the diffuse).
    void BeginFrame(uint32_t clearRgb, GLuint texture)
    {
        SDL_GL_MakeCurrent(window_, context_);
        glViewport(0, 0, width_, height_);
        glClearColor((clearRgb >> 16 & 0xFF) / 255.0f, (clearRgb >> 8 & 0xFF) / 255.0f, (clearRgb & 0xFF) / 255.0f,
                     1.0f);
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_LIGHTING);
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    }

    // The engine's 44-byte lit vertices as client arrays, starting at base.
    static void PointArraysAt(const void* base, int stride)
    {
        const uint8_t* p = static_cast<const uint8_t*>(base);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, p);
        glNormalPointer(GL_FLOAT, stride, p + 12);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, p + 24);
        glTexCoordPointer(2, GL_FLOAT, stride, p + 28);
    }

    void Present()
    {
        SDL_GL_SwapWindow(window_);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }

private:
    struct MultiTexture {
        void (*activeTexture)(GLenum);
        void (*clientActiveTexture)(GLenum);
        void (*secondaryColorPointer)(GLint, GLenum, GLsizei, const void*);
    };
    static const MultiTexture& Functions()
    {
        static const MultiTexture f = {
            reinterpret_cast<void (*)(GLenum)>(SDL_GL_GetProcAddress("glActiveTexture")),
            reinterpret_cast<void (*)(GLenum)>(SDL_GL_GetProcAddress("glClientActiveTexture")),
            reinterpret_cast<void (*)(GLint, GLenum, GLsizei, const void*)>(
                SDL_GL_GetProcAddress("glSecondaryColorPointer"))};
        return f;
    }

    int width_, height_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};
