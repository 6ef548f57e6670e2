// Every file a script under tools/ writes is committed as the script makes it
// now, byte for byte. Each script runs in a scratch copy of the repository's
// tools/, data/ and tests/data/ (a script finds its output folders from where
// it lies); what it wrote is compared with the committed files.
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ArtScript {
    const char* name;
    const char* runner;
};

// The scripts without a --check of their own (those are run with it elsewhere).
const ArtScript kScripts[] = {
    {"make-lists-art.py", "/usr/bin/python3"},    {"make-logos.py", "/usr/bin/python3"},
    {"make-models.py", "/usr/bin/python3"},       {"make-quest.py", "/usr/bin/python3"},
    {"make-cube-textures.sh", "bash"},            {"make-sounds.sh", "bash"},
};

// Copies a folder and dates every file far back, so that what a script writes stands out by its time.
void CopyDatedBack(const fs::path& from, const fs::path& to, fs::file_time_type back)
{
    fs::create_directories(to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(to))
        if (entry.is_regular_file())
            fs::last_write_time(entry.path(), back);
}

void PrintTo(const ArtScript& script, std::ostream* out) { *out << script.name; }

class ArtScriptOutputs : public testing::TestWithParam<ArtScript> {};

TEST_P(ArtScriptOutputs, WhatTheScriptWritesIsCommittedAsItIs)
{
    ScratchFolder folder;
    const fs::path source = QUILLMERE_SOURCE_DIR;
    const fs::path copy = folder.Path() / "repo";
    const auto back = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    for (const char* part : {"tools", "data", "tests/data"})
        CopyDatedBack(source / part, copy / part, back);

    const std::string command = std::string(GetParam().runner) + " " + (copy / "tools" / GetParam().name).string() +
                                " > " + (folder.Path() / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << ScratchFolder::Read("out.txt");

    std::vector<fs::path> written;
    for (const char* part : {"data", "tests/data"})
        for (const auto& entry : fs::recursive_directory_iterator(copy / part))
            if (entry.is_regular_file() && fs::last_write_time(entry.path()) != back)
                written.push_back(fs::relative(entry.path(), copy));
    EXPECT_FALSE(written.empty()) << "tools/" << GetParam().name << " wrote nothing under data/ or tests/data/";
    for (const fs::path& file : written) {
        EXPECT_TRUE(fs::exists(source / file)) << file << " is made by tools/" << GetParam().name << " but not committed";
        EXPECT_TRUE(ScratchFolder::Read((source / file).string()) == ScratchFolder::Read((copy / file).string()))
            << file << " differs from what tools/" << GetParam().name << " makes: run it again";
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ArtScriptOutputs, testing::ValuesIn(kScripts),
                         [](const testing::TestParamInfo<ArtScript>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '.'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
