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

struct FaultEntry {
    HRESULT result;
    int count;     // -1: until cleared
    int skip = 0;  // calls that succeed before the fault begins
};

std::map<std::string, FaultEntry> g_faults;
bool g_faultsFromEnvironment = false;
std::deque<HRESULT> g_cooperativeScript;
bool g_tracing = false;
std::vector<std::string> g_trace;
bool g_capture = false;
std::vector<uint32_t> g_lastPresent;
int g_lastPresentWidth = 0, g_lastPresentHeight = 0;
int g_presents = 0;

// CKEM_D3D7_FAULTS="Name=0x80004005,Other=0x887601C2+2": "+N" lets the first N calls succeed,
// so a program can start before the call fails.
void ReadEnvironmentFaults()
{
    if (g_faultsFromEnvironment)
        return;
    g_faultsFromEnvironment = true;
    const char* text = getenv("CKEM_D3D7_FAULTS");
    if (!text)
        return;
    std::string all = text;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(',', start);
        if (end == std::string::npos)
            end = all.size();
        std::string item = all.substr(start, end - start);
        size_t eq = item.find('=');
        if (eq != std::string::npos) {
            char* end = nullptr;
            const HRESULT result = (HRESULT)strtoul(item.c_str() + eq + 1, &end, 0);
            const int skip = end && *end == '+' ? atoi(end + 1) : 0;
            g_faults[item.substr(0, eq)] = {result, -1, skip > 0 ? skip : 0};
        }
        start = end + 1;
    }
}

std::vector<uint32_t> ReadFramebuffer(int width, int height)
{
    std::vector<uint32_t> pixels((size_t)width * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    // GL rows run bottom-up; callers want the top row first.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + (size_t)y * width, pixels.begin() + (size_t)(y + 1) * width,
                         pixels.begin() + (size_t)(height - 1 - y) * width);
    return pixels;
}

} // namespace

HRESULT Fault(const char* name)
{
    ReadEnvironmentFaults();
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

DisplaySettings& Settings()
{
    static DisplaySettings settings;
    return settings;
}

std::vector<D3D7HookMode> DisplayModes()
{
    if (!Settings().modes.empty())
        return Settings().modes;
    // The usual sizes up to the desktop's, and the desktop's own, each at 16 and 32 bits.
    int desktopW = 1024, desktopH = 768;
    SDL_DisplayMode desktop;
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
    bool read = false;
    std::vector<double> times;
    std::string folder;
    size_t next = 0;
};
FrameShots g_shots;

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
    uint64_t h = 14695981039346656037ull;
    for (uint32_t p : pixels) {
        h ^= p;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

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

void CapturePresent(int drawableWidth, int drawableHeight)
{
    if (!g_capture || drawableWidth <= 0 || drawableHeight <= 0)
        return;
    glReadBuffer(GL_BACK);
    g_lastPresent = ReadFramebuffer(drawableWidth, drawableHeight);
    g_lastPresentWidth = drawableWidth;
    g_lastPresentHeight = drawableHeight;
}

bool Surface::ReadPixels(std::vector<uint32_t>* out, int* width, int* height)
{
    if (!framebuffer || !GlReady())
        return false;
    Gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    *out = ReadFramebuffer((int)desc.dwWidth, (int)desc.dwHeight);
    *width = (int)desc.dwWidth;
    *height = (int)desc.dwHeight;
    GlTargetChanged();
    return true;
}

} // namespace d3d7

using namespace d3d7;

void D3D7Hook_Reset()
{
    g_faults.clear();
    g_cooperativeScript.clear();
    g_tracing = false;
    g_trace.clear();
    g_capture = false;
    g_lastPresent.clear();
    Settings() = DisplaySettings();
}

void D3D7Hook_LoseDevice()
{
    for (DirectDraw* dd : DirectDraw::Live()) {
        dd->LoseSurfaces();
        if (!dd->Exclusive())
            dd->modeChanged = true;
    }
}

void D3D7Hook_QueueCooperativeLevel(HRESULT result) { g_cooperativeScript.push_back(result); }

void D3D7Hook_FailCall(const char* name, HRESULT result, int count)
{
    ReadEnvironmentFaults();
    if (name && count != 0)
        g_faults[name] = {result, count};
}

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

std::vector<std::string> D3D7Hook_TakeTrace()
{
    std::vector<std::string> taken;
    taken.swap(g_trace);
    return taken;
}

bool D3D7Hook_ReadRenderTarget(std::vector<uint32_t>* pixels, int* width, int* height)
{
    Device* device = Device::Latest();
    if (!device || !pixels || !width || !height)
        return false;
    return device->target->ReadPixels(pixels, width, height);
}

void D3D7Hook_CapturePresents(bool on) { g_capture = on; }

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
