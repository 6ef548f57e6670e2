/*
 * Gives the process one scratch folder, named by its process id, under TMPDIR (or /tmp when that
 * is unset or empty), and writes each input there by name.
 */
#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

// Removes the folder when the process ends.
struct ScratchFolder {
    std::string path;
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

const std::string& FuzzFolder()
{
    // The local static makes the folder once; its destructor removes it at exit and ignores any
    // errors.
    static const ScratchFolder folder = [] {
        const char* tmp = getenv("TMPDIR");
        std::filesystem::path path = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
                                     ("quillmere-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return ScratchFolder{path.string()};
    }();
    return folder.path;
}

std::string FuzzWrite(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = FuzzFolder() + "/" + name;
    if (FILE* f = fopen(path.c_str(), "wb")) {
        // An empty input still leaves an empty file.
        if (size > 0)
            fwrite(data, 1, size, f);
        fclose(f);
    }
    return path;
}
