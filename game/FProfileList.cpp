/*
 * Stores the profile list as a 32-bit count, then for each path its length including the zero
 * followed by its bytes, then the current index.
 */
#include "game/FProfileList.h"

#include "game/FBinaryFile.h"
#include "platform/win32/RegularFile.h"

#include <cstdio>
#include <cstring>

namespace {

// Paths of at most 260 bytes: a list of thousands of profiles is still far below this.
constexpr uint64_t kMaxListBytes = 1u << 20;

} // namespace

bool FProfileList::Read(const char* file, std::vector<std::string>* paths, int32_t* current, bool* whole)
{
    *current = -1;
    if (whole)
        *whole = false;
    FILE* f = file ? OpenRegularFile(file, kMaxListBytes) : nullptr;
    if (!f)
        return false;
    FBinaryReader in(f);
    int32_t count;
    // Every entry takes its length and at least its zero.
    if (in.GetCount(&count, 5)) {
        // A count that cannot be read leaves paths empty and whole false, yet the call still
        // returns true.
        for (int32_t i = 0; i < count; ++i) {
            int32_t length;
            std::string path;
            // A length outside 1..kMaxPathBytes, or bytes the file does not hold, ends reading;
            // the paths read so far are kept.
            if (!in.GetI32(&length) || length < 1 || length > kMaxPathBytes || !in.GetBytes(&path, size_t(length))) {
                in.Stop();
                break;
            }
            // Cuts at the first zero byte, so stored bytes "ab\0cd\0" give "ab".
            path.resize(std::strlen(path.c_str()));
            paths->push_back(path);
        }
        // Only a list read through its final index counts as whole.
        if (!in.IsGood() || !in.GetI32(current))
            *current = -1;
        else if (whole)
            *whole = true;
    }
    fclose(f);
    return true;
}

bool FProfileList::Write(const char* file, const std::vector<std::string>& paths, int32_t current)
{
    return WriteFileReplacing(file, [&](FBinaryWriter& out) {
        out.PutI32(int32_t(paths.size()));
        for (const std::string& path : paths) {
            // The length includes the terminating zero: "abcd" is written as 5, then five bytes.
            out.PutI32(int32_t(path.size() + 1));
            out.PutBytes(path.c_str(), path.size() + 1);
        }
        out.PutI32(current);
    });
}
