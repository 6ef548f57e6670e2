// A program linked like the game (the engine's object library and nothing
// that names a class) that prints the class registry as the entry point
// finds it: one "name kind" line per record, in the order of registration.
#include "engine/ui/CKEMUIClassRegistry.h"

#include <cstdio>

int main()
{
    for (const CKEMUIClassInfo* info : CKEMUIClassRegistry::Get())
        printf("%s %d\n", info->name, info->kind);
    return 0;
}
