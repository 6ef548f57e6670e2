// The resource manager: search folders, the texture table with its names, and
// the invalidate/restore pair around device resets.
#include "engine/CKEMResourceManager.h"

#include "devices/CKEMRenderDevice.h"
#include "devices/CKEMTexture.h"
#include "devices/imageloader/CKEMImageLoader.h"
#include "engine/CKEMCompoundImage.h"
#include "engine/CKEMFont.h"
#include "engine/CKEMRenderer.h"
#include "platform/win32/RegularFile.h"

#include <cstdio>
#include <cstring>

CKEMResourceManager* g_pResourceManager = nullptr;

namespace {

// Image names are tried as given, then with these endings.
const char* const kImageSuffixes[] = {"", ".jpg", ".png"};

// The scene loaders' reduced images replace the last "." of the file name with this.
const char* const kReducedMarker = "_256.";
const int kReducedPartSize = 256;

const char* const kSpacingTable = "media\\fonts\\spacing.ini";

// A file counts as found when it is a regular file that opens for reading: a
// folder of that name does not, and a pipe would block the game in the open.
bool Readable(const std::string& path)
{
    return IsReadableRegularFile(path.c_str());
}

// Index of the start of the file name in path (after its last "\\" or "/").
size_t FileNameStart(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? 0 : separator + 1;
}

// "media\\images\\sky.jpg" -> "media\\images\\_sky.jpg": the image's alpha mask.
std::string AlphaName(const std::string& path)
{
    const size_t start = FileNameStart(path);
    return path.substr(0, start) + "_" + path.substr(start);
}

// "media\\models\\wood.jpg" -> "media\\models\\wood_256.jpg"; empty when the file name has no ".".
std::string ReducedName(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < FileNameStart(path))
        return std::string();
    return path.substr(0, dot) + kReducedMarker + path.substr(dot + 1);
}

// *outId = the id of a name loaded before, or -1; true when it was loaded before.
bool Known(const std::map<std::string, int32_t>& ids, const std::string& name, int32_t* outId)
{
    const auto known = ids.find(name);
    if (outId)
        *outId = known == ids.end() ? -1 : known->second;
    return known != ids.end();
}

// Appends a loaded font or compound image to its table and names its id.
template <typename Entry, typename Item>
void Register(std::vector<Entry>& table, std::map<std::string, int32_t>& ids, const std::string& name, Item* item,
              int32_t* outId)
{
    table.push_back({item, 0});
    const int32_t id = int32_t(table.size()) - 1;
    ids[name] = id;
    if (outId)
        *outId = id;
}

} // namespace

CKEMResourceManager::CKEMResourceManager(CKEMGame* game) : game(game)
{
    g_pResourceManager = this;
    // A missing table leaves every font at its own spacing.
    spacing.Load(kSpacingTable);
}

CKEMResourceManager::~CKEMResourceManager()
{
    for (TextureEntry& entry : textures)
        delete entry.texture;
    for (CompoundImageEntry& entry : compoundImages)
        delete entry.image;
    for (FontEntry& entry : fonts)
        delete entry.font;
    textures.clear();
    fonts.clear();
    compoundImages.clear();
    textureIds.clear();
    fontIds.clear();
    compoundImageIds.clear();
    if (g_pResourceManager == this)
        g_pResourceManager = nullptr;
}

void CKEMResourceManager::AddSearchPath(uint32_t kind, const char* folder)
{
    if (kind > kFontFolders || !folder || !*folder)
        return;
    folders[kind].push_back(folder);
}

namespace {

// name as given, then in each folder in turn; outPath the path that opened, or the last one tried.
bool FindIn(const std::vector<std::string>& folders, const char* name, std::string& outPath)
{
    if (!name || !*name)
        return false;
    outPath = name;
    if (Readable(outPath))
        return true;
    for (const std::string& folder : folders) {
        outPath = folder;
        const char last = folder.back();
        if (last != '\\' && last != '/')
            outPath += '\\';
        outPath += name;
        if (Readable(outPath))
            return true;
    }
    return false;
}

bool FindImage(const std::vector<std::string>& folders, const char* name, std::string& outPath, std::string* outName)
{
    if (!name || !*name)
        return false;
    for (const char* suffix : kImageSuffixes) {
        const std::string candidate = std::string(name) + suffix;
        if (FindIn(folders, candidate.c_str(), outPath)) {
            if (outName)
                *outName = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

int32_t CKEMResourceManager::FindInFolders(uint32_t kind, const char* name, std::string& outPath)
{
    if (kind > kFontFolders) {
        static const std::vector<std::string> none;
        return FindIn(none, name, outPath) ? 1 : 0;
    }
    return FindIn(folders[kind], name, outPath) ? 1 : 0;
}

int32_t CKEMResourceManager::FindFile(const char* name, std::string& outPath, std::string* outName)
{
    return FindImage(folders[kImageFolders], name, outPath, outName) ? 1 : E_FAIL;
}

int32_t CKEMResourceManager::LoadTexture(const char* name, int32_t* outId)
{
    return LoadTextureEntry(name, outId, false);
}

int32_t CKEMResourceManager::LoadSceneTexture(const char* name, int32_t* outId)
{
    return LoadTextureEntry(name, outId, true);
}

int32_t CKEMResourceManager::LoadTextureEntry(const char* name, int32_t* outId, bool forScene)
{
    if (outId)
        *outId = -1;
    if (!name || !*name)
        return 0;

    // A name loaded before, also under one of the endings, keeps its id; a
    // released texture is read again into its old entry.
    int32_t reloadId = -1;
    for (const char* suffix : kImageSuffixes) {
        const auto known = textureIds.find(std::string(name) + suffix);
        if (known == textureIds.end())
            continue;
        if (outId)
            *outId = known->second;
        if (forScene || textures[known->second].texture || !outId)
            return 0;
        reloadId = known->second;
        break;
    }

    CKEMLog* log = GetLog();
    if (log)
        log->PrintLog("[RESOURCE MANAGER] Load texture: %s", name);
    std::string path, foundName;
    if (FindFile(name, path, &foundName) != 1) {
        if (log)
            log->PrintLog("[RESOURCE MANAGER] Failed find texture: %s", name);
        if (outId)
            *outId = -1;
        return E_FAIL;
    }

    CKEMTexture* texture = nullptr;
    const int32_t hr = CreateAndLoad(name, path, forScene, &texture);
    if (hr < 0) {
        if (outId)
            *outId = -1;
        return hr;
    }

    int32_t id = reloadId;
    if (id >= 0) {
        textures[id].texture = texture;
    } else {
        textures.push_back({texture, 0});
        id = (int32_t)textures.size() - 1;
        textureIds[foundName] = id;
    }
    if (outId)
        *outId = id;
    return 0;
}

int32_t CKEMResourceManager::CreateAndLoad(const char* name, const std::string& path, bool forScene,
                                           CKEMTexture** out)
{
    CKEMLog* log = GetLog();
    // Without its mask beside it an image simply has no separate alpha.
    std::string alphaPath;
    const bool hasAlpha = FindFile(AlphaName(path).c_str(), alphaPath, nullptr) == 1;

    CKEMTexture* texture = nullptr;
    int32_t hr = g_pRenderDevice ? g_pRenderDevice->CreateTexture(&texture) : CKEM_NO_3DDEVICE;
    if (hr >= 0 && !texture)
        hr = E_OUTOFMEMORY;
    if (hr < 0) {
        delete texture;
        if (log)
            log->PrintLog("[RESOURCE MANAGER] Failed create texture: %s", path.c_str());
        return hr;
    }

    hr = -1;
    if (forScene) {
        int width = 0, height = 0;
        g_pRenderDevice->GetMaxTextureSize(&width, &height);
        const std::string reduced = ReducedName(path);
        if ((width == kReducedPartSize || height == kReducedPartSize) && !reduced.empty())
            hr = texture->Load(reduced.c_str(), nullptr, 1, 0, 2, 1);
    }
    if (hr != 0)
        hr = texture->Load(path.c_str(), hasAlpha ? alphaPath.c_str() : nullptr, 1, 0, 2, 1);
    if (hr != 0) {
        if (log)
            log->PrintError("[ERROR RESOURCE MANAGER] %s", (std::string("Error loading texture: ") + name).c_str());
        delete texture;
        return hr < 0 ? hr : E_FAIL;
    }
    *out = texture;
    return 0;
}

CKEMTexture* CKEMResourceManager::GetTexture(int32_t id)
{
    if (id < 0 || (size_t)id >= textures.size())
        return nullptr;
    return textures[id].texture;
}

int32_t CKEMResourceManager::ReleaseTexture(int32_t id)
{
    if (id < 0 || (size_t)id >= textures.size())
        return 0;
    delete textures[id].texture;
    textures[id].texture = nullptr;
    return 0;
}

int32_t CKEMResourceManager::LoadFont(const char* name, int32_t* outId)
{
    if (!name || !*name)
        return E_FAIL;
    if (Known(fontIds, name, outId))
        return 0;
    CKEMLog* log = GetLog();
    if (!strstr(name, ".fnt")) {
        if (log)
            log->PrintError("[RESOURCE MANAGER] Wrong font file! %s", name);
        return E_FAIL;
    }
    if (log)
        log->PrintLog("[RESOURCE MANAGER] Load font: %s", name);
    std::string path;
    if (!FindInFolders(kFontFolders, name, path))
        return E_FAIL;
    CKEMFont* font = new CKEMFont();
    const int32_t hr = font->Load(path);
    if (hr < 0) {
        if (log)
            log->PrintError("[RESOURCE MANAGER] Load font: %s", name);
        delete font;
        return hr;
    }
    if (spacing.HasKey("spacing", name))
        font->SetSpacing(uint32_t(spacing.GetInt("spacing", name, 0)));
    Register(fonts, fontIds, name, font, outId);
    return 0;
}

int32_t CKEMResourceManager::LoadCompoundImage(const std::string& name, uint32_t pieceWidth, uint32_t pieceHeight,
                                               int32_t* outId)
{
    if (Known(compoundImageIds, name, outId))
        return 0;
    CKEMLog* log = GetLog();
    if (log)
        log->PrintLog("[RESOURCE MANAGER] Load compound image: %s", name.c_str());
    std::string path;
    if (FindFile(name.c_str(), path, nullptr) != 1)
        return E_FAIL;
    CKEMCompoundImage* image = new CKEMCompoundImage();
    const int32_t hr = image->Load(pieceWidth, pieceHeight, path.c_str());
    if (hr < 0) {
        if (log)
            log->PrintLog("[RESOURCE MANAGER] Failed load compound image: %s", name.c_str());
        delete image;
        return hr;
    }
    Register(compoundImages, compoundImageIds, name, image, outId);
    return 0;
}

CKEMFont* CKEMResourceManager::GetFont(int32_t id)
{
    if (id < 0 || (size_t)id >= fonts.size())
        return nullptr;
    return fonts[id].font;
}

CKEMCompoundImage* CKEMResourceManager::GetCompoundImage(int32_t id)
{
    if (id < 0 || (size_t)id >= compoundImages.size())
        return nullptr;
    return compoundImages[id].image;
}

int32_t CKEMResourceManager::InvalidateDeviceObjects()
{
    const int32_t hr = ForEachTexture(&CKEMTexture::InvalidateDeviceObjects);
    if (hr < 0)
        return hr;
    for (CompoundImageEntry& entry : compoundImages)
        entry.image->InvalidateDeviceObjects();
    return 0;
}

int32_t CKEMResourceManager::RestoreDeviceObjects()
{
    int32_t hr = ForEachTexture(&CKEMTexture::RestoreDeviceObjects);
    if (hr < 0)
        return hr;
    // Fonts hold texture ids, so they need nothing; compound images read their files again.
    for (CompoundImageEntry& entry : compoundImages) {
        hr = entry.image->Reload();
        if (hr < 0)
            return hr;
    }
    if (CKEMLog* log = GetLog())
        log->PrintLog("Textures restored!");
    return 0;
}

int32_t CKEMResourceManager::ForEachTexture(int (CKEMTexture::*operation)())
{
    for (TextureEntry& entry : textures) {
        if (!entry.texture)
            continue;
        const int32_t hr = (entry.texture->*operation)();
        if (hr < 0)
            return hr;
    }
    return 0;
}
