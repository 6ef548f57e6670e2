// Opening the game's files for reading: only regular files, and only up to a
// size that fits their format. A device such as /dev/zero or a pipe would
// read forever or block, and a huge file would take the memory it is read into.
#pragma once

#include <cstdint>
#include <cstdio>

// The file opened for binary reading (the path goes through NativePath), or
// null when it names no regular file of at most maxBytes.
FILE* OpenRegularFile(const char* path, uint64_t maxBytes);
// True when path names a regular file that opens for reading. Checked
// before anything is opened, so a pipe of that name answers false at once.
bool IsReadableRegularFile(const char* path);
// The present size of an open file.
uint64_t RegularFileSize(FILE* file);

// The whole file into bytes (a std::string or a vector of bytes); false, with
// bytes empty, when OpenRegularFile refuses the file, it grows past maxBytes
// while being read, or a read fails.
template <typename Bytes>
bool ReadRegularFile(const char* path, uint64_t maxBytes, Bytes& bytes)
{
    bytes.clear();
    FILE* file = OpenRegularFile(path, maxBytes);
    if (!file)
        return false;
    // Read by the size the file has now, then on to its end should it have grown since.
    const uint64_t size = RegularFileSize(file);
    bytes.resize(size_t(size < maxBytes ? size : maxBytes));
    bytes.resize(fread(bytes.data(), 1, bytes.size(), file));
    char chunk[4096];
    size_t got;
    bool ok = true;
    while (ok && (got = fread(chunk, 1, sizeof chunk, file)) > 0) {
        ok = bytes.size() + got <= maxBytes;
        if (ok)
            bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ok = ok && !ferror(file);
    fclose(file);
    if (!ok)
        bytes.clear();
    return ok;
}
