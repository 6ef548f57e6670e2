// The engine's thin layer over the render device: binds the render plug-in and
// keeps its device in g_pRenderDevice, offers the set-up and screen-mode
// switch that the application base uses, and draws 2D images and filled
// rectangles as screen-space quads. A position transform, a texture-coordinate
// transform and a colour apply to every image draw; callers set them, draw,
// and set them back (the renderer never resets them itself).
//
// Rectangles are four floats {x1, y1, x2, y2} (left, top, right, bottom).
// Source rectangles are in texels of the texture's image, destinations in
// screen pixels. Colours are packed 0xAARRGGBB.
#pragma once

#include "core/CKEMCore.h"
#include "devices/CKEMRenderDevice.h"
#include "platform/win32/Win32Types.h"

#include <cstdint>

class CKEMTexture;

// The render device of the process (null until CKEMRenderer::LoadRenderDevice binds one). Owned by the renderer.
extern CKEMRenderDevice* g_pRenderDevice;

class CKEMRenderer;
// The renderer of the process: set while one exists.
extern CKEMRenderer* g_pRenderer;

class CKEMRenderer {
public:
    // Registers itself in g_pRenderer.
    CKEMRenderer();
    // Deletes the render device and clears both process-wide pointers.
    ~CKEMRenderer();
    CKEMRenderer(const CKEMRenderer&) = delete;
    CKEMRenderer& operator=(const CKEMRenderer&) = delete;

    // Binding and device.
    // Binds the plug-in of that exact file name (only the two known render
    // plug-ins are accepted, letter case included) and keeps its device.
    // 0, or CKEM_NO_3DDEVICE when no device was obtained. The library stays loaded.
    int32_t LoadRenderDevice(const char* file);
    int32_t InitDevice(HWND window, int32_t width, int32_t height, int32_t fullScreen);
    int32_t RestoreDevice();
    // Invalidate, Init with the new mode, Restore; the first failure is returned.
    int32_t SetScreenMode(HWND window, int32_t width, int32_t height, int32_t fullScreen);

    // State applied to every image draw.
    void SetTransform(const CKEMMatrix44& matrix);
    void SetTextureTransform(const CKEMMatrix44& matrix);
    void SetColor(const CKEMColorRGBA& color);

    // Drawing. A null texture gives CKEM_INVALID_ARGS; colors[0..3] go to the
    // bottom-left, top-left, bottom-right and top-right corners.
    // A texture held as parts is drawn part by part (result 0 whatever the parts report).
    int32_t DrawImage(CKEMTexture* texture, const float src[4], const float dst[4], const uint32_t colors[4],
                      uint32_t specular);
    int32_t DrawImageColor(CKEMTexture* texture, const float src[4], const float dst[4], uint32_t color,
                           uint32_t specular);
    // The whole image at x, y in its own size.
    int32_t DrawImageAt(CKEMTexture* texture, float x, float y, uint32_t color, uint32_t specular);
    // Corner colours: the device's default colour; no specular.
    int32_t DrawImageDefaultColor(CKEMTexture* texture, const float src[4], const float dst[4]);
    // A frame of nine cells: div is the inner rectangle of src; corners keep
    // their size, edges stretch along one axis, the centre along both. Nothing
    // is clamped, and nothing is culled.
    int32_t DrawNineSlice(CKEMTexture* texture, const float src[4], const float div[4], const float dst[4],
                          uint32_t color, uint32_t specular);
    // Untextured; the colours are used as passed (the renderer's colour does not apply).
    int32_t FillRectColors(const float rect[4], const uint32_t colors[4]);
    int32_t FillRect(const float rect[4], uint32_t color);

    // One textured quad; quads wholly off screen are skipped with 0.
    int32_t DrawQuad(CKEMTexture* texture, const float src[4], const float dst[4], const uint32_t colors[4],
                     uint32_t specular);
    // A texture held as 256 x 256 parts, piece by piece so that no piece crosses a part border.
    int32_t DrawTiled(CKEMTexture* texture, const float src[4], const float dst[4], const uint32_t colors[4],
                      uint32_t specular);
    // Index of the part that holds image point (x, y), or -1 outside the part grid.
    static int32_t FindTexturePart(CKEMTexture* texture, float x, float y);

private:
    // The four corners of dst in strip order, offset, transformed and coloured; false when off screen.
    bool BuildQuad(const float dst[4], const uint32_t colors[4], uint32_t specular, CKEMScreenVertex quad[4]) const;
    void TransformPosition(float x, float y, CKEMScreenVertex& vertex) const;
    void TransformTexCoord(float u, float v, CKEMScreenVertex& vertex) const;
    uint32_t Tint(uint32_t packed) const;

    CKEMMatrix44 texTransform;
    CKEMMatrix44 transform;
    CKEMColorRGBA color;
};
