// Runs a test inside a fresh temporary folder, so files the code under test
// writes into the working directory ("gamelog.log") never land in the sources.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>
#include <unistd.h>

class ScratchFolder {
public:
    ScratchFolder()
    {
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "ckemcore-XXXXXX").string();
        // mkdtemp fills the XXXXXX in pattern's own buffer, so path_ is taken from pattern after
        // the call.
        char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~ScratchFolder()
    {
        // The old directory is restored first, so the folder removed is no longer the current one;
        // removal errors are swallowed, so the destructor never throws.
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Names are relative, so while a ScratchFolder lives, Write and Read work inside the scratch
    // folder; Read returns an empty string for a file that cannot be opened.
    static void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream out(name, std::ios::binary);
        out << bytes;
    }
    static std::string Read(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};
