// Test hooks of the DirectDraw/Direct3D 7 stand-in: faults, scripts, the
// display's reports, the call trace and read-back.
#include "D3D7Internal.h"

#include "platform/win32/FrameTrace.h"
#include "platform/win32/Win32Display.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace d3d7 {

namespace {

// One armed failure for a named call. Fault spends skip first, then count: with skip 2 and count
// -1, calls one and two get S_OK and every later call gets result until the entry is cleared.
struct FaultEntry {
    HRESULT result;
    int count;     // -1: until cleared
    int skip = 0;  // calls that succeed before the fault begins
};

// Keyed by the name a caller passes to Fault, with one entry per name, so arming the same name
// again replaces the earlier entry.
std::map<std::string, FaultEntry> g_faults;
// Set once the environment has been read, and also by D3D7Hook_ClearFaults, so environment faults
// are armed at most once. D3D7Hook_Reset leaves this flag as it is.
bool g_faultsFromEnvironment = false;
// Results handed out in queue order by NextScriptedCooperativeLevel. Once the queue is empty, that
// function returns S_OK.
std::deque<HRESULT> g_cooperativeScript;
bool g_tracing = false;
std::vector<std::string> g_trace;
// While set, CapturePresent keeps each presented picture in g_lastPresent together with its size.
bool g_capture = false;
std::vector<uint32_t> g_lastPresent;
int g_lastPresentWidth = 0, g_lastPresentHeight = 0;
// D3D7Hook_Reset leaves both present counts as they are.
int g_presents = 0;
int g_presentCopies = 0;
bool g_topLevelSampling = true;
// Set by Surface::ReadPixels and cleared only by D3D7Hook_Reset.
bool g_readBack = false;
// While set, RecordDraw appends to g_draws until D3D7Hook_TakeDraws empties it. Reset clears
// neither of these.
bool g_recording = false;
std::vector<D3D7HookDraw> g_draws;

// CKEM_D3D7_FAULTS="Name=0x80004005,Other=0x887601C2+2": "+N" lets the first N calls succeed,
// so a program can start before the call fails.
void ReadEnvironmentFaults()
{
    // Runs the parse only once, because every later call sees the flag and returns.
    if (g_faultsFromEnvironment)
        return;
    g_faultsFromEnvironment = true;
    const char* text = getenv("CKEM_D3D7_FAULTS");
    if (!text)
        return;
    // Items are separated by commas. For "A=0x5,B=7+2", A gets result 0x5, count -1 and skip 0,
    // and B gets result 7, count -1 and skip 2. Items without '=' are ignored.
    std::string all = text;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(',', start);
        if (end == std::string::npos)
            end = all.size();
        std::string item = all.substr(start, end - start);
        size_t eq = item.find('=');
        if (eq != std::string::npos) {
            // This char* shadows the outer string position; the advance at the bottom of the loop
            // uses the outer one.
            char* end = nullptr;
            // Base 0 lets strtoul accept a hex value with 0x, an octal value with a leading 0, or
            // a decimal value.
            const HRESULT result = (HRESULT)strtoul(item.c_str() + eq + 1, &end, 0);
            // A "+N" suffix that is missing, or that parses to zero or less, leaves no skip.
            const int skip = end && *end == '+' ? atoi(end + 1) : 0;
            g_faults[item.substr(0, eq)] = {result, -1, skip > 0 ? skip : 0};
        }
        start = end + 1;
    }
}

// topRowFirst: the bound framebuffer holds the picture's top row first (off screen), else last.
std::vector<uint32_t> ReadFramebuffer(int width, int height, bool topRowFirst = false)
{
    // Reads the read buffer that is bound now. BGRA with the 8_8_8_8_REV type packs each pixel as
    // alpha, red, green, blue from the high byte down, on any byte order.
    std::vector<uint32_t> pixels((size_t)width * height);
    // With 4-byte pixels, alignment 4 and row length 0 pack the rows tightly, which matches the
    // width*height vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    // A window's rows run bottom-up; callers want the top row first.
    for (int y = 0; !topRowFirst && y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + (size_t)y * width, pixels.begin() + (size_t)(y + 1) * width,
                         pixels.begin() + (size_t)(height - 1 - y) * width);
    // The flip swaps rows pairwise. With a height of 5, rows 0↔4 and 1↔3 are swapped and row 2
    // stays where it is.
    return pixels;
}

} // namespace

// Reads the environment faults first, so those faults take part even if no hook ran. A call being
// skipped returns S_OK and leaves count alone. A count of -1 is never erased. A positive count is
// decremented on each failing call, so count 2 fails twice and then the entry is removed.
HRESULT Fault(const char* name)
{
    ReadEnvironmentFaults();
    // Fast path for when no fault is armed.
    if (g_faults.empty())
        return S_OK;
    auto found = g_faults.find(name);
    if (found == g_faults.end())
        return S_OK;
    if (found->second.skip > 0) {
        --found->second.skip;
        return S_OK;
    }
    HRESULT result = found->second.result;
    if (found->second.count > 0 && --found->second.count == 0)
        g_faults.erase(found);
    return result;
}

bool Tracing() { return g_tracing; }

// Records nothing while tracing is off. A line is cut to 255 characters by vsnprintf.
void Trace(const char* format, ...)
{
    if (!g_tracing)
        return;
    char line[256];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    g_trace.emplace_back(line);
}

HRESULT NextScriptedCooperativeLevel()
{
    if (g_cooperativeScript.empty())
        return S_OK;
    HRESULT result = g_cooperativeScript.front();
    g_cooperativeScript.pop_front();
    return result;
}

// Built on first use. D3D7Hook_Reset assigns a fresh default value to it.
DisplaySettings& Settings()
{
    static DisplaySettings settings;
    return settings;
}

// With a 1280×800 desktop, only 640×480, 800×600 and 1024×768 fit. Each is listed at 16 and 32
// bits, and then 1280×800 is appended at both depths, giving 8 modes in all.
std::vector<D3D7HookMode> DisplayModes()
{
    if (!Settings().modes.empty())
        return Settings().modes;
    // The usual sizes up to the desktop's, and the desktop's own, each at 16 and 32 bits.
    int desktopW = 1024, desktopH = 768;
    SDL_DisplayMode desktop;
    // If SDL gives no desktop mode, 1024×768 is assumed, and that size is already among the usual
    // ones.
    if (Win32_EnsureVideo() && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        desktopW = desktop.w;
        desktopH = desktop.h;
    }
    static const DWORD sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 960},
                                     {1280, 1024}, {1600, 1200}};
    std::vector<D3D7HookMode> modes;
    bool desktopListed = false;
    for (const auto& s : sizes) {
        if ((int)s[0] > desktopW || (int)s[1] > desktopH)
            continue;
        // Tracks whether the desktop size was met among the usual ones, so it is not listed twice.
        desktopListed = desktopListed || ((int)s[0] == desktopW && (int)s[1] == desktopH);
        modes.push_back({s[0], s[1], 16});
        modes.push_back({s[0], s[1], 32});
    }
    if (!desktopListed) {
        modes.push_back({(DWORD)desktopW, (DWORD)desktopH, 16});
        modes.push_back({(DWORD)desktopW, (DWORD)desktopH, 32});
    }
    return modes;
}

// The hook list wins whenever it is set. Otherwise three formats are offered: 16-bit depth, 24-bit
// depth, and 32 bits with 24 depth bits above 8 stencil bits.
std::vector<DDPIXELFORMAT> ZBufferFormats()
{
    if (!Settings().zFormats.empty())
        return Settings().zFormats;
    auto depth = [](DWORD bits, DWORD zMask, DWORD stencilBits, DWORD stencilMask) {
        DDPIXELFORMAT pf = {};
        pf.dwSize = sizeof(pf);
        pf.dwFlags = DDPF_ZBUFFER | (stencilBits ? DDPF_STENCILBUFFER : 0);
        pf.dwZBufferBitDepth = bits;
        pf.dwStencilBitDepth = stencilBits;
        pf.dwZBitMask = zMask;
        pf.dwStencilBitMask = stencilMask;
        return pf;
    };
    return {depth(16, 0xFFFF, 0, 0), depth(24, 0xFFFFFF, 0, 0), depth(32, 0xFFFFFF00, 8, 0xFF)};
}

void CountPresentCopy() { ++g_presentCopies; }

bool TopLevelSampling() { return g_topLevelSampling; }

// Also tells the Win32 frame trace that a frame went out.
void CountPresent()
{
    ++g_presents;
    Win32_FramePresented();
}

namespace {

// CKEM_FRAME_SHOTS="1,4.5": the first frame presented at or after each of these clock times
// (seconds, FrameTrace.h) is written as "shot-<index>.ppm" into CKEM_FRAME_SHOT_DIR (or the
// working directory); the index counts the times in the order given.
struct FrameShots {
    // The environment is parsed lazily on the first TracePresent.
    bool read = false;
    std::vector<double> times;
    std::string folder;
    // Index of the first time not yet answered. It only moves forward.
    size_t next = 0;
};
FrameShots g_shots;

// Parsing stops at the first text that is not a number. For example, "1,4.5" gives {1, 4.5}. The
// times are taken in the order given: with "5,1" nothing is shot before 5 s, and then the frame at
// 5 s answers both.
void ReadShotTimes()
{
    g_shots.read = true;
    const char* text = getenv("CKEM_FRAME_SHOTS");
    const char* folder = getenv("CKEM_FRAME_SHOT_DIR");
    g_shots.folder = folder && *folder ? folder : ".";
    for (const char* at = text; at && *at;) {
        char* end = nullptr;
        const double t = strtod(at, &end);
        if (end == at)
            break;
        g_shots.times.push_back(t);
        at = *end == ',' ? end + 1 : end;
    }
}

// Writes a binary PPM with the top row first, taking red, green and blue from bits 16, 8 and 0 and
// dropping alpha. If the file cannot be opened, nothing is written and no error is reported.
void WritePpm(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    fprintf(f, "P6\n%d %d\n255\n", width, height);
    std::vector<unsigned char> row((size_t)width * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[(size_t)y * (size_t)width + (size_t)x];
            row[(size_t)x * 3] = (unsigned char)(p >> 16);
            row[(size_t)x * 3 + 1] = (unsigned char)(p >> 8);
            row[(size_t)x * 3 + 2] = (unsigned char)p;
        }
        fwrite(row.data(), 1, row.size(), f);
    }
    fclose(f);
}

// FNV-1a over the pixels: equal pictures, equal hashes.
uint64_t PictureHash(const std::vector<uint32_t>& pixels)
{
    // The hash runs over whole packed pixels, so alpha takes part in it.
    uint64_t h = 14695981039346656037ull;
    for (uint32_t p : pixels) {
        h ^= p;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

// Reads the bound back buffer only when the frame trace is on or a shot is due; otherwise a
// present costs no read-back.
void TracePresent(int drawableWidth, int drawableHeight)
{
    if (!g_shots.read)
        ReadShotTimes();
    const bool tracing = Win32_FrameTraceOn();
    const double now = Win32_ClockSeconds();
    const bool shoot = g_shots.next < g_shots.times.size() && now >= g_shots.times[g_shots.next];
    if ((!tracing && !shoot) || drawableWidth <= 0 || drawableHeight <= 0)
        return;
    glReadBuffer(GL_BACK);
    const std::vector<uint32_t> pixels = ReadFramebuffer(drawableWidth, drawableHeight);
    if (tracing)
        Win32_FramePicture(PictureHash(pixels));
    // Every time already passed is answered by this frame.
    while (shoot && g_shots.next < g_shots.times.size() && now >= g_shots.times[g_shots.next]) {
        WritePpm(g_shots.folder + "/shot-" + std::to_string(g_shots.next) + ".ppm", pixels, drawableWidth,
                 drawableHeight);
        ++g_shots.next;
    }
}

// Keeps a copy of the back buffer with the top row first, replacing the previous copy.
void CapturePresent(int drawableWidth, int drawableHeight)
{
    if (!g_capture || drawableWidth <= 0 || drawableHeight <= 0)
        return;
    glReadBuffer(GL_BACK);
    g_lastPresent = ReadFramebuffer(drawableWidth, drawableHeight);
    g_lastPresentWidth = drawableWidth;
    g_lastPresentHeight = drawableHeight;
}

bool ReadBackWanted() { return g_readBack; }

bool RecordingDraws() { return g_recording; }

namespace {

// Copies `count` vertices of a client array from `first` on, as `size` values of type T each.
template <class T>
std::vector<T> ArrayCopy(GLenum pointerName, GLenum sizeName, GLenum strideName, int size, const std::vector<GLuint>& order)
{
    void* pointer = nullptr;
    glGetPointerv(pointerName, &pointer);
    GLint stride = 0;
    glGetIntegerv(strideName, &stride);
    if (sizeName) {
        GLint given = size;
        glGetIntegerv(sizeName, &given);
        size = given == GL_BGRA ? 4 : given;
    }
    const size_t step = stride ? (size_t)stride : sizeof(T) * (size_t)size;
    std::vector<T> out;
    out.reserve(order.size() * (size_t)size);
    for (GLuint v : order) {
        const T* at = reinterpret_cast<const T*>(static_cast<const uint8_t*>(pointer) + step * v);
        out.insert(out.end(), at, at + size);
    }
    return out;
}

// Colours given as B, G, R, A bytes become R, G, B, A.
std::vector<uint8_t> ColourCopy(GLenum pointerName, GLenum sizeName, GLenum strideName, const std::vector<GLuint>& order)
{
    GLint given = 4;
    glGetIntegerv(sizeName, &given);
    std::vector<uint8_t> c = ArrayCopy<uint8_t>(pointerName, sizeName, strideName, 4, order);
    if (given == GL_BGRA)
        for (size_t i = 0; i + 3 < c.size(); i += 4)
            std::swap(c[i], c[i + 2]);
    return c;
}

} // namespace

// Stores its output in g_draws. The active texture unit, on both the server and client side, is
// left at 0 afterwards, whatever it was before.
void RecordDraw(GLenum mode, GLint first, GLsizei count, const GLushort* indices, GLsizei indexCount,
                bool topRowFirst)
{
    D3D7HookDraw d;
    d.mode = mode;
    d.topRowFirst = topRowFirst;
    // The vertices the draw reads, renumbered from 0 in the order first met.
    std::vector<GLuint> order;
    if (indices) {
        // For example, indices {7,3,7,9} give order {7,3,9} and recorded indices {0,1,0,2}. Only
        // the vertices that are actually used are copied.
        std::map<GLuint, uint16_t> renumber;
        for (GLsizei i = 0; i < indexCount; ++i) {
            auto found = renumber.emplace(indices[i], (uint16_t)order.size());
            if (found.second)
                order.push_back(indices[i]);
            d.indices.push_back(found.first->second);
        }
    } else {
        for (GLsizei i = 0; i < count; ++i)
            order.push_back((GLuint)(first + i));
    }
    d.vertexCount = (int)order.size();

    GLint size = 3;
    glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &size);
    // Because the size name is passed, raw holds GL's size of floats per vertex; the 3 is only a
    // starting value.
    std::vector<float> raw = ArrayCopy<float>(GL_VERTEX_ARRAY_POINTER, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_STRIDE, 3, order);
    for (size_t v = 0; v < order.size(); ++v) {
        const float* p = &raw[v * (size_t)size];
        // Every position is widened to 4 values. A 2-value position gets z = 0, and any position
        // with fewer than 4 values gets w = 1.
        d.positions.insert(d.positions.end(), {p[0], p[1], size > 2 ? p[2] : 0.0f, size > 3 ? p[3] : 1.0f});
    }
    if (glIsEnabled(GL_NORMAL_ARRAY))
        d.normals = ArrayCopy<float>(GL_NORMAL_ARRAY_POINTER, 0, GL_NORMAL_ARRAY_STRIDE, 3, order);
    if (glIsEnabled(GL_COLOR_ARRAY))
        d.colors = ColourCopy(GL_COLOR_ARRAY_POINTER, GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY_STRIDE, order);
    if (glIsEnabled(GL_SECONDARY_COLOR_ARRAY))
        d.secondaryColors = ColourCopy(GL_SECONDARY_COLOR_ARRAY_POINTER, GL_SECONDARY_COLOR_ARRAY_SIZE,
                                       GL_SECONDARY_COLOR_ARRAY_STRIDE, order);

    glGetFloatv(GL_PROJECTION_MATRIX, d.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, d.modelview);
    glGetIntegerv(GL_VIEWPORT, d.viewport);
    glGetFloatv(GL_DEPTH_RANGE, d.depthRange);
    for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_ALPHA_TEST, GL_CULL_FACE, GL_LIGHTING, GL_COLOR_MATERIAL, GL_FOG,
                       GL_COLOR_SUM, GL_NORMALIZE, GL_POLYGON_OFFSET_FILL, GL_STENCIL_TEST, GL_DITHER, GL_SCISSOR_TEST})
        if (glIsEnabled(cap))
            d.enabled.push_back(cap);
    glGetIntegerv(GL_DEPTH_FUNC, &d.depthFunc);
    glGetIntegerv(GL_DEPTH_WRITEMASK, &d.depthMask);
    glGetIntegerv(GL_BLEND_SRC, &d.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &d.blendDst);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &d.alphaFunc);
    glGetFloatv(GL_ALPHA_TEST_REF, &d.alphaRef);
    glGetIntegerv(GL_FRONT_FACE, &d.frontFace);
    glGetIntegerv(GL_CULL_FACE_MODE, &d.cullFace);
    glGetIntegerv(GL_SHADE_MODEL, &d.shadeModel);
    GLint polygonModes[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonModes);
    d.polygonMode = polygonModes[0];
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &d.polygonOffset);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &d.colorMaterial);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, d.lightModelAmbient);
    glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &d.localViewer);
    glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &d.colorControl);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, d.materialAmbient);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, d.materialDiffuse);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, d.materialSpecular);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, d.materialEmission);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &d.shininess);
    // Stops at the first disabled GL light, because the device fills GL lights 0..n-1 in order
    // with the lights it has enabled.
    for (int i = 0; i < kGlLights && glIsEnabled(GL_LIGHT0 + i); ++i) {
        const GLenum id = GL_LIGHT0 + i;
        D3D7HookLight l;
        glGetLightfv(id, GL_POSITION, l.position);
        glGetLightfv(id, GL_DIFFUSE, l.diffuse);
        glGetLightfv(id, GL_AMBIENT, l.ambient);
        glGetLightfv(id, GL_SPECULAR, l.specular);
        glGetLightfv(id, GL_SPOT_DIRECTION, l.spotDirection);
        glGetLightfv(id, GL_SPOT_CUTOFF, &l.spotCutoff);
        glGetLightfv(id, GL_SPOT_EXPONENT, &l.spotExponent);
        glGetLightfv(id, GL_CONSTANT_ATTENUATION, &l.attenuation[0]);
        glGetLightfv(id, GL_LINEAR_ATTENUATION, &l.attenuation[1]);
        glGetLightfv(id, GL_QUADRATIC_ATTENUATION, &l.attenuation[2]);
        d.lights.push_back(l);
    }
    glGetFloatv(GL_FOG_COLOR, d.fogColor);
    glGetIntegerv(GL_FOG_MODE, &d.fogMode);
    glGetFloatv(GL_FOG_START, &d.fogStart);
    glGetFloatv(GL_FOG_END, &d.fogEnd);
    glGetFloatv(GL_FOG_DENSITY, &d.fogDensity);

    const GlFunctions& gl = Gl();
    // Switches both the server and client active unit, so the unit's enable flags, binding and
    // coordinate array are the ones that get queried.
    for (int u = 0; u < gl.textureUnits; ++u) {
        D3D7HookUnit unit;
        gl.ActiveTexture(GL_TEXTURE0 + u);
        gl.ClientActiveTexture(GL_TEXTURE0 + u);
        if (glIsEnabled(GL_TEXTURE_2D)) {
            GLint name = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
            unit.texture = (unsigned)name;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &unit.minFilter);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &unit.magFilter);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &unit.wrapS);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &unit.wrapT);
            // The name table ends at its 0 entry.
            for (int i = 0; i < 16 && D3D7HookCombineNames[i]; ++i)
                glGetTexEnviv(GL_TEXTURE_ENV, D3D7HookCombineNames[i], &unit.combine[i]);
            glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, unit.envColor);
            glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &unit.rgbScale);
            glGetTexEnvfv(GL_TEXTURE_ENV, GL_ALPHA_SCALE, &unit.alphaScale);
            // Always copies 2 floats per vertex, because no size name is passed here.
            if (glIsEnabled(GL_TEXTURE_COORD_ARRAY))
                unit.texCoords = ArrayCopy<float>(GL_TEXTURE_COORD_ARRAY_POINTER, 0, GL_TEXTURE_COORD_ARRAY_STRIDE, 2, order);
        }
        d.units.push_back(std::move(unit));
    }
    gl.ActiveTexture(GL_TEXTURE0);
    gl.ClientActiveTexture(GL_TEXTURE0);
    g_draws.push_back(std::move(d));
}

// Fails for a surface that is not a render target. Afterwards the caller gets GL's current picture
// with the top row first.
bool Surface::ReadPixels(std::vector<uint32_t>* out, int* width, int* height)
{
    if (!framebuffer || !GlReady())
        return false;
    // From the next present on the picture stays off screen; until then it is in the window.
    g_readBack = true;
    BindAsTarget();
    // A target shown in the window holds its picture in the window's back buffer, not in its own
    // framebuffer.
    if (shownIn)
        glReadBuffer(GL_BACK);
    *out = ReadFramebuffer((int)desc.dwWidth, (int)desc.dwHeight, TopRowFirst());
    *width = (int)desc.dwWidth;
    *height = (int)desc.dwHeight;
    // The bound framebuffer may have changed behind the device, so the device re-applies its
    // target, projection and winding on its next draw.
    GlTargetChanged();
    return true;
}

} // namespace d3d7

using namespace d3d7;

// Leaves the recorded draws, the recording flag, the present counts and the frame shots untouched.
void D3D7Hook_Reset()
{
    g_faults.clear();
    g_cooperativeScript.clear();
    g_tracing = false;
    g_trace.clear();
    g_capture = false;
    g_lastPresent.clear();
    g_readBack = false;
    g_topLevelSampling = true;
    Settings() = DisplaySettings();
}

// For windowed DirectDraw objects, the lost device also shows up as a changed display mode.
void D3D7Hook_LoseDevice()
{
    for (DirectDraw* dd : DirectDraw::Live()) {
        dd->LoseSurfaces();
        if (!dd->Exclusive())
            dd->modeChanged = true;
    }
}

void D3D7Hook_QueueCooperativeLevel(HRESULT result) { g_cooperativeScript.push_back(result); }

// Reads the environment first, so a later environment read cannot overwrite this entry. A null
// name or a count of 0 arms nothing. Faults set here have no skip.
void D3D7Hook_FailCall(const char* name, HRESULT result, int count)
{
    ReadEnvironmentFaults();
    if (name && count != 0)
        g_faults[name] = {result, count};
}

// Marks the environment as read, so environment faults do not come back after the clear.
void D3D7Hook_ClearFaults()
{
    g_faultsFromEnvironment = true;
    g_faults.clear();
}

void D3D7Hook_SetAdapters(const std::vector<D3D7HookAdapter>& adapters) { Settings().adapters = adapters; }
void D3D7Hook_SetDisplayModes(const std::vector<D3D7HookMode>& modes) { Settings().modes = modes; }
void D3D7Hook_SetZBufferFormats(const std::vector<DDPIXELFORMAT>& formats) { Settings().zFormats = formats; }
void D3D7Hook_SetWindowedRendering(bool canRenderWindowed) { Settings().canRenderWindowed = canRenderWindowed; }
void D3D7Hook_SetSquareOnlyTextures(bool squareOnly) { Settings().squareOnly = squareOnly; }

void D3D7Hook_SetVideoMemory(DWORD total, DWORD free)
{
    Settings().videoMemorySet = true;
    Settings().videoTotal = total;
    Settings().videoFree = free;
}

void D3D7Hook_SetTrace(bool on) { g_tracing = on; }

// The swap hands over the collected lines and leaves the trace empty.
std::vector<std::string> D3D7Hook_TakeTrace()
{
    std::vector<std::string> taken;
    taken.swap(g_trace);
    return taken;
}

// Reads the render target of the most recently created live device.
bool D3D7Hook_ReadRenderTarget(std::vector<uint32_t>* pixels, int* width, int* height)
{
    Device* device = Device::Latest();
    if (!device || !pixels || !width || !height)
        return false;
    return device->target->ReadPixels(pixels, width, height);
}

void D3D7Hook_CapturePresents(bool on) { g_capture = on; }

// Fails until a present has been captured.
bool D3D7Hook_LastPresent(std::vector<uint32_t>* pixels, int* width, int* height)
{
    if (g_lastPresent.empty() || !pixels || !width || !height)
        return false;
    *pixels = g_lastPresent;
    *width = g_lastPresentWidth;
    *height = g_lastPresentHeight;
    return true;
}

int D3D7Hook_PresentCount() { return g_presents; }

int D3D7Hook_PresentCopyCount() { return g_presentCopies; }

void D3D7Hook_SetTopLevelSampling(bool on) { g_topLevelSampling = on; }

// Holds the 15 texture environment names that RecordDraw reads per unit, ending in a 0 entry.
const unsigned D3D7HookCombineNames[16] = {
    GL_COMBINE_RGB,     GL_COMBINE_ALPHA,   GL_SRC0_RGB,        GL_SRC1_RGB,
    GL_SRC2_RGB,        GL_SRC0_ALPHA,      GL_SRC1_ALPHA,      GL_SRC2_ALPHA,
    GL_OPERAND0_RGB,    GL_OPERAND1_RGB,    GL_OPERAND2_RGB,    GL_OPERAND0_ALPHA,
    GL_OPERAND1_ALPHA,  GL_OPERAND2_ALPHA,  GL_TEXTURE_ENV_MODE, 0};

void D3D7Hook_RecordDraws(bool on) { g_recording = on; }

std::vector<D3D7HookDraw> D3D7Hook_TakeDraws()
{
    std::vector<D3D7HookDraw> taken;
    taken.swap(g_draws);
    return taken;
}

// Returns the given level's texels packed like ReadFramebuffer's, and restores the active unit's
// previous 2D binding whether it succeeds or not.
bool D3D7Hook_TextureTexels(unsigned texture, int level, std::vector<uint32_t>* texels, int* width, int* height,
                            int* levels)
{
    if (!texels || !width || !height || !levels || !GlReady() || !glIsTexture(texture))
        return false;
    GLint previous = 0, maxLevel = 0, w = 0, h = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    // A texture made with every level has max level 1000 until the device sets its own.
    *levels = maxLevel >= 1000 ? 1 : maxLevel + 1;
    // A level that GL reports with a width or height of 0 fails, and so does any level outside the
    // count.
    const bool ok = level >= 0 && level < *levels && w > 0 && h > 0;
    if (ok) {
        texels->resize((size_t)w * (size_t)h);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glGetTexImage(GL_TEXTURE_2D, level, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels->data());
        *width = w;
        *height = h;
    }
    glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
    return ok;
}
