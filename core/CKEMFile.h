// Reads a whole file into memory at once, then serves reads, seeks and
// position queries from that copy, shaped like the C stream functions.
// Reads past the end return fewer bytes; only fopen reports failure.
#pragma once

#include "core/CKEMExport.h"

#include <cstdint>
#include <cstdio>

class CKEM_API CKEMFile {
public:
    CKEMFile();
    ~CKEMFile();
    // One buffer per object: a copy would release it twice.
    CKEMFile(const CKEMFile&) = delete;
    CKEMFile& operator=(const CKEMFile&) = delete;

    // 0, or E_FAIL when the file cannot be opened (the object is then
    // unchanged) and E_OUTOFMEMORY when it does not fit in memory.
    int32_t fopen(const char* path);
    // Copies whole elements up to the end; returns how many whole elements.
    uint32_t fread(void* dst, uint32_t elementSize, uint32_t count);
    // origin 0: from the start, 1: forward from the cursor, 2: back from the
    // end; the cursor stays within the file; other origins do nothing.
    void fseek(uint32_t offset, uint16_t origin);
    uint32_t ftell();
    int IsEOF();
    uint32_t GetFileSize();
    // Copies what is left from the cursor and returns the file's size.
    uint32_t GetFileData(void* dst);
    void fclose();

    uint32_t size;
    uint8_t* cursor;
    uint8_t* buffer; // size + 1 bytes
    FILE* handle;    // open only inside fopen
};
