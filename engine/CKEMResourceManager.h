// Owns every texture, bitmap font and compound image of the program and hands
// them out by small integer ids. A caller loads a resource by file name and
// keeps the id: the same name always gives the same id, ids are never reused,
// and they stay valid across a lost render device because the manager
// invalidates and restores every texture and compound image in place. Textures, fonts and
// compound images have three separate id spaces; -1 means "none".
//
// Files are looked for relative to the working directory first, then in the
// search folders of their kind (0 images, 1 fonts). The application base
// creates the manager, adds "media\\images\\" and "media\\fonts\\", calls the
// invalidate/restore pair around every reset of the render device and deletes
// it at shutdown, before the render device.
#pragma once

#include "core/CKEMCore.h"
#include "engine/FIniFile.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CKEMGame;
class CKEMTexture;
class CKEMFont;
class CKEMCompoundImage;
class CKEMResourceManager;

// The resource manager of the process: set while one exists.
extern CKEMResourceManager* g_pResourceManager;

class CKEMResourceManager {
public:
    enum : uint32_t { kImageFolders = 0, kFontFolders = 1 };

    // Registers itself in g_pResourceManager and reads the fonts' letter spacing table.
    explicit CKEMResourceManager(CKEMGame* game);
    // Deletes every texture, compound image and font; clears the tables and maps.
    ~CKEMResourceManager();
    CKEMResourceManager(const CKEMResourceManager&) = delete;
    CKEMResourceManager& operator=(const CKEMResourceManager&) = delete;

    // Appends a folder (with or without a trailing "\\" or "/") to the list of
    // kind 0 or 1; a null or empty folder is ignored.
    void AddSearchPath(uint32_t kind, const char* folder);
    // 1 when name opens for reading as given, or in one of the folders of the
    // kind (in the order added); 0 otherwise. outPath is the path that opened,
    // or after a miss the last one tried.
    int32_t FindInFolders(uint32_t kind, const char* name, std::string& outPath);
    // FindInFolders(0, ...) for name, then name + ".jpg", then name + ".png".
    // 1 with the path (and in outName, when given, the name with the suffix that
    // hit); E_FAIL when none is found.
    int32_t FindFile(const char* name, std::string& outPath, std::string* outName);

    // Loads an image as a texture; a separate alpha image "_<file>" beside it
    // gives its alpha channel. 0 also for a name already loaded (a released
    // texture is loaded again into its old id); *outId = the id, or -1 on
    // failure, when nothing is registered.
    int32_t LoadTexture(const char* name, int32_t* outId);
    // For the scene loaders: a known name always gives its id, and on devices
    // with 256 x 256 texture parts a reduced "<file>_256.<ext>" is tried first.
    int32_t LoadSceneTexture(const char* name, int32_t* outId);
    // Null for -1, an unknown id or a released texture.
    CKEMTexture* GetTexture(int32_t id);
    // Deletes the texture; the id stays reserved for a later load of the same name. 0.
    int32_t ReleaseTexture(int32_t id);

    // Loads a bitmap font (a name containing ".fnt") from the working
    // directory or a font folder and gives it the spacing that the spacing
    // table holds for the name. 0 also for a name already loaded; E_FAIL or
    // the font's error otherwise, with *outId = -1 and nothing registered.
    int32_t LoadFont(const char* name, int32_t* outId);
    // Null for -1 or an unknown id.
    CKEMFont* GetFont(int32_t id);

    // Loads an image as a compound image of pieces of at most pieceWidth x
    // pieceHeight. 0 also for a name already loaded; on failure *outId = -1
    // and nothing is registered.
    int32_t LoadCompoundImage(const std::string& name, uint32_t pieceWidth, uint32_t pieceHeight, int32_t* outId);
    // Null for -1 or an unknown id.
    CKEMCompoundImage* GetCompoundImage(int32_t id);

    // Around a reset of the render device. Both stop at the first failing
    // texture and return its result; the textures after it stay as they were.
    // Compound images drop their pieces, and read their files again after the
    // textures are restored.
    int32_t InvalidateDeviceObjects();
    int32_t RestoreDeviceObjects();

private:
    struct TextureEntry {
        CKEMTexture* texture;  // null after a release
        int32_t reserved;      // always 0
    };
    struct FontEntry {
        CKEMFont* font;
        int32_t reserved;
    };
    struct CompoundImageEntry {
        CKEMCompoundImage* image;
        int32_t reserved;
    };

    int32_t LoadTextureEntry(const char* name, int32_t* outId, bool forScene);
    // Creates the texture and loads path into it; the error is logged and returned.
    int32_t CreateAndLoad(const char* name, const std::string& path, bool forScene, CKEMTexture** out);
    // Calls operation on every present texture in id order, stopping at the first failure (returned).
    int32_t ForEachTexture(int (CKEMTexture::*operation)());

    std::vector<std::string> folders[2];
    std::vector<TextureEntry> textures;
    std::vector<FontEntry> fonts;
    std::vector<CompoundImageEntry> compoundImages;
    // Names compared as bytes: letter case matters.
    std::map<std::string, int32_t> textureIds;
    std::map<std::string, int32_t> fontIds;
    std::map<std::string, int32_t> compoundImageIds;
    // "media\\fonts\\spacing.ini": section "spacing", key = font file name, value = pixels.
    FIniFile spacing;
    CKEMGame* game;
};
