#include "core/CKEMFile.h"

#include "platform/win32/RegularFile.h"
#include "platform/win32/Win32.h"

#include <algorithm>
#include <cstring>
#include <new>

CKEMFile::CKEMFile()
    : size(0)
    , cursor(nullptr)
    , buffer(nullptr)
    , handle(nullptr)
{
}

CKEMFile::~CKEMFile()
{
    fclose();
}

int32_t CKEMFile::fopen(const char* path)
{
    if (!path)
        return E_FAIL;
    // Only regular files: a folder opens on Linux but not on Windows, and a
    // pipe would block in the open. A file too large for the 32-bit size
    // cannot be held.
    handle = OpenRegularFile(path, UINT32_MAX - 1);
    if (!handle)
        return E_FAIL;
    uint32_t length = (uint32_t)std::min<uint64_t>(RegularFileSize(handle), UINT32_MAX - 1);

    uint8_t* data = new (std::nothrow) uint8_t[(size_t)length + 1];
    if (!data) {
        std::fclose(handle);
        handle = nullptr;
        return E_OUTOFMEMORY;
    }
    // A file that shrinks while being read keeps only the bytes that arrived.
    size_t got = std::fread(data, 1, length, handle);
    std::fclose(handle);
    handle = nullptr;
    data[got] = 0; // a text read as a string ends here

    delete[] buffer;
    buffer = data;
    size = (uint32_t)got;
    cursor = buffer;
    return 0;
}

uint32_t CKEMFile::fread(void* dst, uint32_t elementSize, uint32_t count)
{
    uint64_t wanted = (uint64_t)elementSize * count;
    if (wanted == 0)
        return 0;
    uint32_t left = (uint32_t)(buffer + size - cursor);
    uint32_t n = (uint32_t)std::min<uint64_t>({wanted, size, left});
    if (n > 0) {
        std::memcpy(dst, cursor, n);
        cursor += n;
    }
    return n / elementSize;
}

void CKEMFile::fseek(uint32_t offset, uint16_t origin)
{
    switch (origin) {
    case 0:
        cursor = buffer + std::min(offset, size);
        break;
    case 1:
        cursor += std::min(offset, (uint32_t)(buffer + size - cursor));
        break;
    case 2:
        cursor = buffer + size - std::min(offset, size);
        break;
    default:
        break;
    }
}

uint32_t CKEMFile::ftell() { return (uint32_t)(cursor - buffer); }
int CKEMFile::IsEOF() { return cursor == buffer + size; }
uint32_t CKEMFile::GetFileSize() { return size; }

uint32_t CKEMFile::GetFileData(void* dst)
{
    fread(dst, size, 1);
    return size;
}

void CKEMFile::fclose()
{
    size = 0;
    cursor = nullptr;
    delete[] buffer;
    buffer = nullptr;
}
