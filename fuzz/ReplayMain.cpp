// The fuzz targets as plain programs: each argument, a file or a folder of
// files, is run once through the target. A crash, or a sanitizer's report in
// the sanitized build, fails the run; the CTest tests replay the seeds so.
#include "FuzzInput.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int RunFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs(argv + 1, argv + argc);
    int runs = 0;
    for (const auto& input : inputs) {
        if (std::filesystem::is_directory(input)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(input))
                if (entry.is_regular_file())
                    runs += RunFile(entry.path());
        } else if (std::filesystem::is_regular_file(input)) {
            runs += RunFile(input);
        } else {
            fprintf(stderr, "no such input: %s\n", input.c_str());
            return 1;
        }
    }
    printf("%d inputs replayed\n", runs);
    return runs > 0 ? 0 : 1;
}
