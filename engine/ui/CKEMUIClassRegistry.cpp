/*
 * Keeps one list of control class infos that registrar objects fill during static initialisation.
 * Find returns the first entry whose name matches regardless of case. Create calls that entry's
 * factory with the parent, and returns null for an unknown name or a missing factory.
 */
#include "engine/ui/CKEMUIClassRegistry.h"

#include <strings.h>

std::vector<const CKEMUIClassInfo*>& CKEMUIClassRegistry::Get()
{
    // Built on first use: registrars in other files may run before this file's statics.
    static std::vector<const CKEMUIClassInfo*> classes;
    return classes;
}

const CKEMUIClassInfo* CKEMUIClassRegistry::Find(const char* name)
{
    if (!name)
        return nullptr;
    for (const CKEMUIClassInfo* info : Get())
        if (info && info->name && strcasecmp(info->name, name) == 0)
            return info;
    return nullptr;
}

CKEMUIControl* CKEMUIClassRegistry::Create(const char* name, CKEMUIControl* parent)
{
    const CKEMUIClassInfo* info = Find(name);
    if (!info || !info->create)
        return nullptr;
    return info->create(parent);
}

CKEMUIClassRegistrar::CKEMUIClassRegistrar(const CKEMUIClassInfo* info) { CKEMUIClassRegistry::Get().push_back(info); }
