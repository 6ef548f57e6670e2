// The preload queue: things the game needs before its main menu, loaded one
// item per drawn frame so the loading screen keeps moving while files are
// read. An item knows one thing to load and loads it through the engine's
// managers when asked; it keeps nothing of the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CKEMResource {
public:
    CKEMResource() = default;
    CKEMResource(const CKEMResource&) = delete;
    CKEMResource& operator=(const CKEMResource&) = delete;
    virtual ~CKEMResource() = default;
    // Loads through the managers; a failure shows later as a missing resource.
    virtual void Load() {}
};

// A texture kept by the resource manager under its name; idDest (may be null)
// receives its id.
class CKEMTextureResource : public CKEMResource {
public:
    CKEMTextureResource(const char* name, int32_t* idDest);
    void Load() override;

private:
    std::string name;
    int32_t* idDest;
};

// A dialog file parsed into the dialog loader's cache.
class CKEMDlgXMLResource : public CKEMResource {
public:
    explicit CKEMDlgXMLResource(const char* name);
    void Load() override;

private:
    std::string name;
};

// An effect, played later by name.
class CKEMSoundResource : public CKEMResource {
public:
    CKEMSoundResource(const char* file, const char* name);
    void Load() override;

private:
    std::string file;
    std::string name;
};

// Streamed music, played later by name.
class CKEMMusicResource : public CKEMResource {
public:
    CKEMMusicResource(const char* file, const char* name);
    void Load() override;

private:
    std::string file;
    std::string name;
};

class CKEMResourceLoader {
public:
    CKEMResourceLoader() = default;
    CKEMResourceLoader(const CKEMResourceLoader&) = delete;
    CKEMResourceLoader& operator=(const CKEMResourceLoader&) = delete;
    // Deletes every item, loaded or not.
    virtual ~CKEMResourceLoader();

    // Takes ownership; a null item (a failed allocation) is not queued.
    void Add(CKEMResource* item);
    // Loads the next item, if any. The index moves first, so an item is never loaded twice.
    void LoadNext();
    bool IsDone() const { return next >= int32_t(items.size()); }
    // Items loaded over items queued: 0 before the first, 1 when done (and for an empty queue).
    float GetProgress() const;
    int32_t GetCount() const { return int32_t(items.size()); }

private:
    int32_t next = 0;
    std::vector<CKEMResource*> items;
};
