// Test hooks of the DirectDraw/Direct3D 7 stand-in. The game never calls
// these; tests (and the CKEM_D3D7_FAULTS environment variable) use them to
// script the display and to read back what was drawn.
#pragma once

#include "D3D.h"

#include <cstdint>
#include <string>
#include <vector>

// Puts every hook back to its default (faults, scripts, enumeration, trace).
void D3D7Hook_Reset();

// ---- Device loss ------------------------------------------------------------
// The display is taken away and given back, as when another program changes
// the mode: every video-memory surface of every live DirectDraw object is
// lost. A windowed object then reports DDERR_WRONGMODE from
// TestCooperativeLevel; a full-screen one reports DD_OK and fails BeginScene,
// Flip and Lock with DDERR_SURFACELOST until the surfaces are restored.
void D3D7Hook_LoseDevice();
// Results for the next TestCooperativeLevel calls, in order (before the real answer).
void D3D7Hook_QueueCooperativeLevel(HRESULT result);

// ---- Faults -----------------------------------------------------------------
// The named call returns `result` for the next `count` calls (-1: until cleared).
// Names: DirectDrawCreateEx, DirectDrawEnumerateExA, GetCaps, GetDeviceIdentifier,
// EnumDisplayModes, QueryInterface, SetCooperativeLevel, SetDisplayMode,
// CreateSurface.Primary, CreateSurface.BackBuffer, CreateSurface.ZBuffer,
// CreateSurface.Texture, GetAttachedSurface, CreateClipper, SetClipper,
// EnumZBufferFormats, AddAttachedSurface, DeleteAttachedSurface,
// CreateDevice.TnLHal, CreateDevice.HAL, CreateDevice.RGB, Device.GetCaps,
// SetViewport, GetViewport, Clear, BeginScene, EndScene, SetRenderState,
// SetTextureStageState, SetTexture, SetMaterial, SetLight, LightEnable,
// SetTransform, CreateVertexBuffer, VertexBuffer.Lock, DrawPrimitiveVB,
// DrawIndexedPrimitiveVB, Surface.Lock, Flip, Blt, GetAvailableVidMem.
// CKEM_D3D7_FAULTS="Name=0x80004005,Other=0x887601C2" sets the same at start; "Name=0x80004005+2"
// lets the first two calls succeed.
void D3D7Hook_FailCall(const char* name, HRESULT result, int count = -1);
void D3D7Hook_ClearFaults();

// ---- What the display reports -------------------------------------------------
struct D3D7HookAdapter {
    std::string description;
    std::string driverName;
};
// The first adapter is the primary display (null GUID); empty restores the default.
void D3D7Hook_SetAdapters(const std::vector<D3D7HookAdapter>& adapters);

struct D3D7HookMode {
    DWORD width, height, bitsPerPixel;
};
// Display modes in enumeration order; empty restores the default list.
void D3D7Hook_SetDisplayModes(const std::vector<D3D7HookMode>& modes);
// Depth formats in enumeration order; empty restores the default (16, 24, 24 + 8 stencil).
void D3D7Hook_SetZBufferFormats(const std::vector<DDPIXELFORMAT>& formats);
void D3D7Hook_SetWindowedRendering(bool canRenderWindowed);
void D3D7Hook_SetSquareOnlyTextures(bool squareOnly);
void D3D7Hook_SetVideoMemory(DWORD total, DWORD free);

// ---- Trace --------------------------------------------------------------------
// While on, the device and vertex buffers record one line per call, e.g.
// "SetRenderState 27 1", "SetTexture 0 tex", "VB.Lock 0x2800", "DrawIndexedPrimitiveVB 4 0 24 36".
void D3D7Hook_SetTrace(bool on);
std::vector<std::string> D3D7Hook_TakeTrace();

// ---- Read-back ----------------------------------------------------------------
// The render target of the most recently created live device, top row first,
// each pixel 0xAARRGGBB. False when there is none.
bool D3D7Hook_ReadRenderTarget(std::vector<uint32_t>* pixels, int* width, int* height);
// While on, every present keeps a copy of the window's picture as shown (full
// screen: scaled into the display); read it with D3D7Hook_LastPresent.
void D3D7Hook_CapturePresents(bool on);
bool D3D7Hook_LastPresent(std::vector<uint32_t>* pixels, int* width, int* height);
// Number of presents (flips and blits to a window) since the start.
int D3D7Hook_PresentCount();
// Number of presents that copied an off-screen picture into the window; a
// back buffer shown whole at its own size is drawn in the window itself from
// the present after that on, and needs no copy.
int D3D7Hook_PresentCopyCount();

// ---- Sampling ---------------------------------------------------------------
// A draw of window-space vertices that shows its mip-mapped textures texel for
// pixel samples their top level only (the same picture, without a level of
// detail to compute). Off: every draw samples as its stage states say. On by
// default.
void D3D7Hook_SetTopLevelSampling(bool on);

// ---- Draw record ----------------------------------------------------------------
// While on, every draw the device sends to GL is kept as a plain GL program
// would give it: its vertices, indices, matrices and the GL state it was drawn
// with. Benchmarks replay the record in a GL context of their own to compare
// the device with plain GL drawing the same triangles the same way. Values
// are GL's enumerants and numbers.
struct D3D7HookLight {
    float position[4];  // eye space, as GL keeps it
    float diffuse[4], ambient[4], specular[4];
    float spotDirection[3];  // eye space
    float spotCutoff, spotExponent;
    float attenuation[3];    // constant, linear, quadratic
};
struct D3D7HookUnit {
    unsigned texture = 0;  // the device's GL texture name; 0 when the unit is off
    int minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
    int combine[16] = {};  // the texture environment's combiner values, in D3D7HookCombineNames order
    float envColor[4] = {};
    float rgbScale = 1, alphaScale = 1;
    std::vector<float> texCoords;  // two a vertex; empty: none
};
// The texture environment values a unit records.
extern const unsigned D3D7HookCombineNames[16];
struct D3D7HookDraw {
    unsigned mode = 0;
    int vertexCount = 0;
    std::vector<float> positions;  // x, y, z, w a vertex
    std::vector<float> normals;    // x, y, z a vertex; empty: none
    std::vector<uint8_t> colors;   // r, g, b, a a vertex; empty: none
    std::vector<uint8_t> secondaryColors;
    std::vector<uint16_t> indices; // into the vertices above; empty: drawn in order
    float projection[16], modelview[16];
    int viewport[4];
    float depthRange[2];
    // Drawn off screen, where the picture's top row comes first: the projection turns y over,
    // the viewport counts from the top and the front face is the other way round.
    bool topRowFirst = false;
    std::vector<unsigned> enabled;  // the capabilities on, each a glEnable enumerant
    int depthFunc = 0, depthMask = 0, blendSrc = 0, blendDst = 0, alphaFunc = 0;
    float alphaRef = 0;
    int frontFace = 0, cullFace = 0, shadeModel = 0, polygonMode = 0, colorMaterial = 0;
    float polygonOffset = 0;
    float lightModelAmbient[4];
    int localViewer = 0, colorControl = 0;
    float materialAmbient[4], materialDiffuse[4], materialSpecular[4], materialEmission[4], shininess = 0;
    std::vector<D3D7HookLight> lights;  // GL_LIGHT0 on, in order
    float fogColor[4];
    int fogMode = 0;
    float fogStart = 0, fogEnd = 0, fogDensity = 0;
    std::vector<D3D7HookUnit> units;  // every texture unit, in order
};
void D3D7Hook_RecordDraws(bool on);
std::vector<D3D7HookDraw> D3D7Hook_TakeDraws();
// The texels of one level of a texture named in a draw record, in upload order,
// each 0xAARRGGBB; the level count of the texture in *levels. False for a
// name the device does not know.
bool D3D7Hook_TextureTexels(unsigned texture, int level, std::vector<uint32_t>* texels, int* width, int* height,
                            int* levels);
