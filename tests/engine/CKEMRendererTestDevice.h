// A render device for the renderer's and the resource manager's logic tests:
// it draws nothing, but keeps every call, every vertex and every texture it
// made, and can be told to fail. Its textures "load" a file when it opens for
// reading, so the search order and the alpha files can be followed by path.
// Pictures are checked with the real plug-in in the Display tests.
#pragma once

#include "devices/CKEMRenderDevice.h"
#include "platform/win32/NativePath.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

class RecordingTexture;

// Destructions of recording devices and textures in order ("device", "texture"), for the shutdown order.
inline std::vector<std::string>& RecordingDeletions()
{
    static std::vector<std::string> deletions;
    return deletions;
}

class RecordingDevice : public CKEMRenderDevice {
public:
    struct Draw {
        CKEMPrimitiveType type;
        CKEMVertexFormat format;
        std::vector<CKEMScreenVertex> vertices;
        CKEMTexture* texture;  // bound to stage 0 when drawn
    };

    ~RecordingDevice() override;

    int Init(HWND w, int width, int height, int full) override
    {
        calls.push_back("Init " + std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(full));
        if (initResult >= 0) {
            window = w;
            fullScreen = full;
        }
        return initResult;
    }
    int InitDevice(HWND w, int width, int height, int full) override { return Init(w, width, height, full); }
    void GetSize(int* w, int* h) override
    {
        *w = width;
        *h = height;
    }
    void Release() override {}
    int RestoreDeviceObjects() override
    {
        calls.push_back("RestoreDeviceObjects");
        return restoreResult;
    }
    int InvalidateDeviceObjects() override
    {
        calls.push_back("InvalidateDeviceObjects");
        return invalidateResult;
    }
    void Reserved7(int, int, int, int) override {}
    void Reserved8() override {}
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    int ClearTarget() override
    {
        calls.push_back("ClearTarget");
        return 0;
    }
    int BeginFrame() override
    {
        calls.push_back("BeginFrame");
        if (beginResults.empty())
            return 0;
        int hr = beginResults.front();
        beginResults.erase(beginResults.begin());
        return hr;
    }
    int EndFrame() override
    {
        calls.push_back("EndFrame");
        return 0;
    }
    int SetViewport(const CKEMViewport*) override { return 0; }
    int GetViewport(CKEMViewport*) override { return 0; }
    void SetClearColor(uint32_t color) override
    {
        calls.push_back("SetClearColor " + Hex(color));
        clearColor = color;
    }
    uint32_t GetClearColor() override { return clearColor; }
    void SetDefaultColor(uint32_t color) override
    {
        calls.push_back("SetDefaultColor " + Hex(color));
        defaultColor = color;
    }
    uint32_t GetDefaultColor() override { return defaultColor; }
    int BuildViewMatrix(CKEMMatrix44*, const CKEMVector3*, const CKEMVector3*, const CKEMVector3*) override { return 0; }
    int SetViewMatrix(const CKEMMatrix44*) override { return 0; }
    int BuildProjectionMatrix(CKEMMatrix44*, float, float, float, float) override { return 0; }
    int SetProjectionMatrix(const CKEMMatrix44*) override { return 0; }
    int SetWorldMatrix(const CKEMMatrix44*) override { return 0; }
    int SetTextureMatrix(const CKEMMatrix44*) override { return 0; }
    int SetRenderState(CKEMRenderStateType state, CKEMRenderStateValue value) override
    {
        calls.push_back("SetRenderState " + std::to_string(state) + " " + std::to_string(value));
        return 0;
    }
    int SetRenderStateDword(CKEMRenderStateType, uint32_t) override { return 0; }
    int SetRenderStateFloat(CKEMRenderStateType, float) override { return 0; }
    int SetTextureStageState(uint32_t, CKEMTextureStageStateType, CKEMTextureStageStateValue) override { return 0; }
    int SetTexture(uint32_t stage, CKEMTexture* texture) override
    {
        if (stage == 0)
            bound = texture;
        ++setTextureCalls;
        return setTextureResult;
    }
    int SetMaterial(const CKEMMaterial*) override { return 0; }
    int Render(CKEMPrimitiveDesc desc) override
    {
        Draw draw{desc.type, desc.format, {}, bound};
        const CKEMScreenVertex* v = static_cast<const CKEMScreenVertex*>(desc.vertices);
        draw.vertices.assign(v, v + desc.vertexCount);
        draws.push_back(draw);
        return renderResult;
    }
    int CreateTexture(CKEMTexture** out) override;
    void DestroyTexture(CKEMTexture* texture) override { delete texture; }
    void GetMaxTextureSize(int* w, int* h) override
    {
        *w = partSize;
        *h = partSize;
    }
    void Reserved39() override {}

    static std::string Hex(uint32_t value)
    {
        char text[16];
        snprintf(text, sizeof text, "%08X", value);
        return text;
    }

    // What the device was asked to do.
    std::vector<std::string> calls;
    std::vector<Draw> draws;
    int setTextureCalls = 0;
    CKEMTexture* bound = nullptr;
    // Every texture made and not yet deleted.
    std::set<RecordingTexture*> liveTextures;

    // How it answers.
    int width = 800, height = 600, partSize = 256;
    int initResult = 0, restoreResult = 0, invalidateResult = 0;
    int setTextureResult = 0, renderResult = 0;
    std::vector<int> beginResults;  // the next BeginFrame results, then 0
    bool createNothing = false;     // CreateTexture hands out null
    // Restoring a texture loaded from a file whose name ends in one of these fails.
    std::set<std::string> failingFiles;
    // Texture events in order: "load <file> alpha <alpha>", "invalidate <file>", "restore <file>".
    std::vector<std::string> textureEvents;

    uint32_t clearColor = 0, defaultColor = 0xFFFFFFFF;
};

// A texture with a settable surface and part list; loading a file only checks that it opens.
class RecordingTexture : public CKEMTexture {
public:
    explicit RecordingTexture(RecordingDevice* device = nullptr, int surfaceWidth = 64, int surfaceHeight = 64)
        : device(device), surfaceWidth(surfaceWidth), surfaceHeight(surfaceHeight)
    {
        if (device)
            device->liveTextures.insert(this);
    }
    ~RecordingTexture() override
    {
        for (CKEMTexturePart& part : parts)
            delete part.texture;
        RecordingDeletions().push_back("texture");
        if (device)
            device->liveTextures.erase(this);
    }

    int Load(const char* f, const char* alpha, int mipmaps, int, int, int) override
    {
        file = f ? f : "";
        alphaFile = alpha ? alpha : "";
        mipFlag = mipmaps;
        if (device)
            device->textureEvents.push_back("load " + file + " alpha " + alphaFile);
        return RestoreDeviceObjects();
    }
    int LoadFromImage(CKEMImage*, int, int, int, int) override { return E_FAIL; }
    int Reserved3(int, int, int, int, int, int) override { return E_FAIL; }
    int CopyFromImage(CKEMImage*, int, int, int, int) override { return E_FAIL; }
    int GetWidth() override { return surfaceWidth; }
    int GetHeight() override { return surfaceHeight; }
    int InvalidateDeviceObjects() override
    {
        if (device)
            device->textureEvents.push_back("invalidate " + file);
        hasSurface = false;
        return 0;
    }
    int RestoreDeviceObjects() override
    {
        if (device)
            device->textureEvents.push_back("restore " + file);
        FILE* f = fopen(NativePath(file).c_str(), "rb");
        if (!f)
            return CKEM_FAILED_LOAD_TEXTURE;
        fclose(f);
        if (device)
            for (const std::string& failing : device->failingFiles)
                if (file.size() >= failing.size() && file.compare(file.size() - failing.size(), failing.size(), failing) == 0)
                    return CKEM_FAILED_CREATE_TEXTURE;
        hasSurface = true;
        return 0;
    }
    int IsSplit() override { return split; }
    void CreateRenderTarget(int, int) override {}

    RecordingDevice* device;
    int surfaceWidth, surfaceHeight;
    int split = 0;
    bool hasSurface = false;
    std::string file, alphaFile;
    int mipFlag = -1;
};

inline RecordingDevice::~RecordingDevice()
{
    RecordingDeletions().push_back("device");
    // Textures that outlive the device must not report to it.
    for (RecordingTexture* texture : liveTextures)
        texture->device = nullptr;
}

inline int RecordingDevice::CreateTexture(CKEMTexture** out)
{
    *out = createNothing ? nullptr : new RecordingTexture(this);
    return 0;
}
