#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

const std::string& FuzzFolder()
{
    static const std::string folder = [] {
        const char* tmp = getenv("TMPDIR");
        std::filesystem::path path = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
                                     ("quillmere-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzFolder(), ignored);
        });
        return path.string();
    }();
    return folder;
}

std::string FuzzWrite(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = FuzzFolder() + "/" + name;
    if (FILE* f = fopen(path.c_str(), "wb")) {
        if (size > 0)
            fwrite(data, 1, size, f);
        fclose(f);
    }
    return path;
}
