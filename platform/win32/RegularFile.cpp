#include "RegularFile.h"

#include "NativePath.h"

#include <sys/stat.h>

FILE* OpenRegularFile(const char* path, uint64_t maxBytes)
{
    if (!path)
        return nullptr;
    const std::string native = NativePath(path);
    // Checked before opening, since opening a pipe blocks until a writer comes;
    // and again on the open file, which may have been replaced in between.
    struct stat info;
    if (stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || uint64_t(info.st_size) > maxBytes)
        return nullptr;
    FILE* file = fopen(native.c_str(), "rb");
    if (!file)
        return nullptr;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || uint64_t(info.st_size) > maxBytes) {
        fclose(file);
        return nullptr;
    }
    return file;
}

bool IsReadableRegularFile(const char* path)
{
    FILE* file = OpenRegularFile(path, UINT64_MAX);
    if (!file)
        return false;
    fclose(file);
    return true;
}

uint64_t RegularFileSize(FILE* file)
{
    struct stat info;
    return fstat(fileno(file), &info) == 0 ? uint64_t(info.st_size) : 0;
}
