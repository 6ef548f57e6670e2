/*
 * Writes and reads the typed fields over stdio through a 4-byte little-endian buffer, so files
 * match whatever the host's byte order. Both sides clear a good flag at the first failure and then
 * do nothing, so callers can check once at the end. The reader measures the bytes from its
 * starting position to the end of the file at construction and takes every read or skip off that
 * count. WriteFileReplacing puts the writer on a scratch file and renames it into place.
 */
#include "game/FBinaryFile.h"

#include "platform/win32/NativePath.h"

#include <cerrno>
#include <cstring>

namespace {

void ToLE(unsigned char* at, uint32_t value)
{
    // Example: 0x01020304 is stored as the bytes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        at[i] = (unsigned char)(value >> (8 * i));
}

uint32_t FromLE(const unsigned char* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

} // namespace

void FBinaryWriter::PutBytes(const void* data, size_t size)
{
    // Once good is false nothing more is written, and a zero size never touches the file.
    if (good && size > 0 && fwrite(data, 1, size, file) != size)
        good = false;
}

void FBinaryWriter::PutI32(int32_t value)
{
    unsigned char bytes[4];
    ToLE(bytes, uint32_t(value));
    PutBytes(bytes, 4);
}

void FBinaryWriter::PutU8(uint8_t value)
{
    PutBytes(&value, 1);
}

void FBinaryWriter::PutF32(float value)
{
    uint32_t bits;
    // The float's bit pattern is stored unchanged, so NaN and infinity round-trip.
    std::memcpy(&bits, &value, 4);
    PutI32(int32_t(bits));
}

FBinaryReader::FBinaryReader(FILE* file) : file(file)
{
    // A null file, or one whose position or end cannot be found, leaves the reader stopped with
    // nothing remaining.
    long start = file ? ftell(file) : -1;
    if (start < 0 || fseek(file, 0, SEEK_END) != 0) {
        good = false;
        return;
    }
    long end = ftell(file);
    // Seeking back means reading starts where the caller left the file.
    if (end < start || fseek(file, start, SEEK_SET) != 0) {
        good = false;
        return;
    }
    remaining = size_t(end - start);
}

bool FBinaryReader::Take(void* out, size_t size)
{
    // A short read also stops the reader; remaining shrinks only on success.
    if (!good || size > remaining || fread(out, 1, size, file) != size) {
        good = false;
        return false;
    }
    remaining -= size;
    return true;
}

bool FBinaryReader::GetI32(int32_t* value)
{
    unsigned char bytes[4];
    if (!Take(bytes, 4))
        return false;
    *value = int32_t(FromLE(bytes));
    return true;
}

bool FBinaryReader::GetU8(uint8_t* value)
{
    return Take(value, 1);
}

bool FBinaryReader::GetF32(float* value)
{
    int32_t bits;
    if (!GetI32(&bits))
        return false;
    std::memcpy(value, &bits, 4);
    return true;
}

bool FBinaryReader::GetBytes(std::string* out, size_t size)
{
    // Checked before the resize, so a damaged length cannot allocate more than the file holds.
    if (!good || size > remaining) {
        good = false;
        return false;
    }
    out->resize(size);
    return size == 0 || Take(out->data(), size);
}

bool FBinaryReader::GetCount(int32_t* count, size_t recordSize)
{
    if (!GetI32(count))
        return false;
    // Dividing avoids multiplying count by recordSize: with 100 bytes left and records of 8, at
    // most 12 fit, so a stored 13 stops the reader.
    if (*count < 0 || size_t(*count) > remaining / recordSize) {
        good = false;
        return false;
    }
    return true;
}

bool FBinaryReader::Skip(size_t size)
{
    if (!good || size > remaining) {
        good = false;
        return false;
    }
    // Only the count moves; the file position is up to whoever read those bytes.
    remaining -= size;
    return true;
}

bool WriteFileReplacing(const char* path, const std::function<void(FBinaryWriter&)>& write)
{
    if (!path || !*path) {
        errno = EINVAL;
        return false;
    }
    const std::string target = NativePath(path);
    const std::string scratch = target + ".new";
    // Cleared so that a later failure that sets no errno is reported as EIO.
    errno = 0;
    FILE* file = fopen(scratch.c_str(), "wb");
    if (!file)
        return false;
    FBinaryWriter out(file);
    write(out);
    // A full disk may only show when the buffer is flushed or the file closed.
    const bool flushed = fflush(file) == 0;
    const bool closed = fclose(file) == 0;
    // The target is replaced only after every write, the flush and the close all succeeded.
    if (!out.IsGood() || !flushed || !closed || std::rename(scratch.c_str(), target.c_str()) != 0) {
        // The reason outlives the clean-up, for the caller to report.
        const int reason = errno ? errno : EIO;
        // On any failure the scratch file is removed and the target is left as it was.
        std::remove(scratch.c_str());
        errno = reason;
        return false;
    }
    return true;
}
