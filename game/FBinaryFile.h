// Little-endian fields of the game's binary files (profiles and their list),
// written and read one by one with no header or padding. The reader knows
// how many bytes the file holds, so a length or count stored in a damaged
// file can be checked against what is left before anything is allocated.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

class FBinaryWriter {
public:
    explicit FBinaryWriter(FILE* file) : file(file) {}

    void PutI32(int32_t value);
    void PutU8(uint8_t value);
    void PutF32(float value);
    void PutBytes(const void* data, size_t size);
    // false once any write fell short (a full disk); later writes are skipped.
    bool IsGood() const { return good; }
    FILE* GetFile() const { return file; }
    void Fail() { good = false; }

private:
    FILE* file;
    bool good = true;
};

class FBinaryReader {
public:
    // Reads from the file's current position to its end.
    explicit FBinaryReader(FILE* file);

    // Each is false, and the reader stops for good, when fewer bytes are left.
    bool GetI32(int32_t* value);
    bool GetU8(uint8_t* value);
    bool GetF32(float* value);
    bool GetBytes(std::string* out, size_t size);
    // A stored count of records of recordSize bytes: false (and stopped) when
    // it is negative or more records than the rest of the file can hold.
    bool GetCount(int32_t* count, size_t recordSize);
    // Bytes taken from the file outside the reader (the statistics block).
    bool Skip(size_t size);

    size_t GetRemaining() const { return remaining; }
    bool IsGood() const { return good; }
    void Stop() { good = false; }
    FILE* GetFile() const { return file; }

private:
    bool Take(void* out, size_t size);

    FILE* file;
    size_t remaining = 0;
    bool good = true;
};

// Writes a file through a writer: first beside it as path + ".new", then
// renamed over it, so a write that fails halfway (a full disk) leaves the
// old file whole. false when anything failed, with errno telling why. path is
// as the game writes it.
bool WriteFileReplacing(const char* path, const std::function<void(FBinaryWriter&)>& write);
