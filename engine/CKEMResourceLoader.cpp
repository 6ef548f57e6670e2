/*
 * Queued preload items copy their names when built and, when run, pass them to the resource
 * manager, the dialog loader or the sound manager. The loader runs items in the order they were
 * added, one per LoadNext call, and deletes them all when it is destroyed.
 */
#include "engine/CKEMResourceLoader.h"

#include "engine/CKEMResourceManager.h"
#include "engine/CKEMSoundManagerBase.h"
#include "engine/ui/CKEMUILoader.h"

namespace {

// A null name is stored as an empty string, so a std::string is never built from a null pointer.
std::string Copy(const char* text) { return text ? text : ""; }

} // namespace

CKEMTextureResource::CKEMTextureResource(const char* name, int32_t* idDest) : name(Copy(name)), idDest(idDest) {}

void CKEMTextureResource::Load()
{
    // Without a resource manager the texture is skipped, and idDest keeps whatever it held before.
    if (g_pResourceManager)
        g_pResourceManager->LoadTexture(name.c_str(), idDest);
}

CKEMDlgXMLResource::CKEMDlgXMLResource(const char* name) : name(Copy(name)) {}

void CKEMDlgXMLResource::Load() { CKEMUILoader::GetDocument(name.c_str()); }

CKEMSoundResource::CKEMSoundResource(const char* file, const char* name) : file(Copy(file)), name(Copy(name)) {}

void CKEMSoundResource::Load()
{
    if (CKEMSoundManagerBase* sound = CKEMSoundManagerBase::GetSingletonPtr())
        sound->LoadSound(file.c_str(), name.c_str(), 0);
}

CKEMMusicResource::CKEMMusicResource(const char* file, const char* name) : file(Copy(file)), name(Copy(name)) {}

void CKEMMusicResource::Load()
{
    if (CKEMSoundManagerBase* sound = CKEMSoundManagerBase::GetSingletonPtr())
        sound->LoadMusic(file.c_str(), name.c_str(), 1);
}

CKEMResourceLoader::~CKEMResourceLoader()
{
    for (CKEMResource* item : items)
        delete item;
}

void CKEMResourceLoader::Add(CKEMResource* item)
{
    if (item)
        items.push_back(item);
}

void CKEMResourceLoader::LoadNext()
{
    if (IsDone())
        return;
    // With 4 items, the third call loads items[2] and leaves GetProgress at 3/4 = 0.75.
    CKEMResource* item = items[size_t(next)];
    ++next;
    item->Load();
}

float CKEMResourceLoader::GetProgress() const
{
    if (items.empty())
        return 1.0f;
    return float(next) / float(items.size());
}
