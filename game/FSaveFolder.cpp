#include "game/FSaveFolder.h"

#include "platform/win32/Win32.h"

std::string FSaveFolder::Make()
{
    char base[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, base)))
        return ".";
    std::string folder = std::string(base) + "\\";
    for (const char* part : {"KPLW", "Quillmere", "1.0.61"}) {
        folder += part;
        folder += "\\";
        if (folder.size() >= MAX_PATH)
            return ".";
        // A folder that cannot be made would lose every profile saved into
        // it, so any failure but an existing folder falls back too.
        if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return ".";
    }
    return folder;
}
