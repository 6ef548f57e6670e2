// Every file a script under tools/ makes is committed as the script makes it now,
// byte for byte: tools/make-data.sh --check runs every script's check over the
// sources. The check itself is tried on a scratch copy of the repository with
// committed files spoiled: it must name each one, write nothing, and a plain run
// must mend them.
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = QUILLMERE_SOURCE_DIR;

// Runs a command line in the folder; returns its exit code, with what it printed in `output`.
int RunIn(const fs::path& folder, const std::string& command, std::string& output)
{
    const fs::path log = fs::temp_directory_path() / ("data-scripts-" + std::to_string(getpid()) + ".txt");
    const std::string line = "cd '" + folder.string() + "' && " + command + " > '" + log.string() + "' 2>&1";
    const int status = std::system(line.c_str());
    output = ScratchFolder::Read(log.string());
    fs::remove(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string RunnerOf(const std::string& script)
{
    return script.ends_with(".sh") ? "bash tools/" + script : "/usr/bin/python3 tools/" + script;
}

TEST(DataScripts, CommittedDataIsWhatTheScriptsMakeNow)
{
    std::string output;
    EXPECT_EQ(RunIn(kSource, "bash tools/make-data.sh --check", output), 0)
        << output << "run tools/make-data.sh and commit what it writes";
}

enum class Spoil { FlipOneByte, Remove, AddStray };

struct Spoiled {
    const char* path;
    Spoil how;
};

struct CheckCase {
    const char* name;
    const char* script;
    std::vector<Spoiled> spoiled;
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

// A repository of the scripts and the committed data, for a script to check or write.
fs::path ScratchRepository(const ScratchFolder& folder)
{
    const fs::path repo = folder.Path() / "repo";
    fs::create_directories(repo);
    for (const char* part : {"tools", "data"})
        fs::copy(kSource / part, repo / part, fs::copy_options::recursive);
    fs::remove_all(repo / "tools" / "__pycache__");
    return repo;
}

void Apply(const fs::path& repo, const Spoiled& s)
{
    const fs::path file = repo / s.path;
    switch (s.how) {
    case Spoil::FlipOneByte: {
        std::string bytes = ScratchFolder::Read(file.string());
        ASSERT_FALSE(bytes.empty()) << s.path;
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
        ScratchFolder::Write(file.string(), bytes);
        break;
    }
    case Spoil::Remove: ASSERT_TRUE(fs::remove(file)) << s.path; break;
    case Spoil::AddStray: ScratchFolder::Write(file.string(), "left over\n"); break;
    }
}

class DataCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(DataCheck, NamesEveryFileThatWouldChangeWritesNothingAndARunMendsThem)
{
    ScratchFolder folder;
    const fs::path repo = ScratchRepository(folder);
    const CheckCase& c = GetParam();
    for (const Spoiled& s : c.spoiled)
        Apply(repo, s);
    std::vector<std::string> spoiledBytes;
    for (const Spoiled& s : c.spoiled)
        spoiledBytes.push_back(ScratchFolder::Read((repo / s.path).string()));

    std::string output;
    const std::string command = RunnerOf(c.script);
    EXPECT_EQ(RunIn(repo, command + " --check", output), c.spoiled.empty() ? 0 : 1) << output;
    for (size_t i = 0; i < c.spoiled.size(); ++i) {
        EXPECT_NE(output.find(c.spoiled[i].path), std::string::npos) << c.spoiled[i].path << " not named in\n" << output;
        EXPECT_EQ(fs::exists(repo / c.spoiled[i].path), c.spoiled[i].how != Spoil::Remove) << c.spoiled[i].path;
        EXPECT_TRUE(ScratchFolder::Read((repo / c.spoiled[i].path).string()) == spoiledBytes[i])
            << c.spoiled[i].path << " written by the check";
    }

    ASSERT_EQ(RunIn(repo, command, output), 0) << output;
    for (const Spoiled& s : c.spoiled) {
        if (s.how == Spoil::AddStray)
            EXPECT_FALSE(fs::exists(repo / s.path)) << s.path << " left behind";
        else
            EXPECT_TRUE(ScratchFolder::Read((repo / s.path).string()) == ScratchFolder::Read((kSource / s.path).string()))
                << s.path << " not mended";
    }
    EXPECT_EQ(RunIn(repo, command + " --check", output), 0) << output;
}

const CheckCase kCheckCases[] = {
    {"Current", "make-hud.py", {}},
    {"OneByteOfAnImage", "make-hud.py", {{"data/media/images/game_top.png", Spoil::FlipOneByte}}},
    {"AChangedAndAMissingImage",
     "make-hud.py",
     {{"data/media/images/game_top.png", Spoil::FlipOneByte},
      {"data/media/images/progres_bar_fill.png", Spoil::Remove}}},
    {"OneByteOfATextFile", "make-quest.py", {{"data/media/quest/boards/w3l4.ini", Spoil::FlipOneByte}}},
    {"AStrayFileInAFolderTheScriptMakesWhole", "make-models.py", {{"data/media/models/old.x", Spoil::AddStray}}},
    {"OneByteOfAShellScriptsImage", "make-cube-textures.sh", {{"data/media/images/cubes.png", Spoil::FlipOneByte}}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, DataCheck, testing::ValuesIn(kCheckCases),
                         [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// The scripts once took an output folder: such a call now fails rather than write over the repository's data.
TEST(DataScripts, AnArgumentOtherThanCheckIsRefused)
{
    ScratchFolder folder;
    const fs::path repo = ScratchRepository(folder);
    for (const char* script : {"make-hud.py", "make-cube-textures.sh", "make-data.sh"}) {
        std::string output;
        EXPECT_EQ(RunIn(repo, RunnerOf(script) + " made", output), 2) << script << "\n" << output;
        EXPECT_NE(output.find("usage"), std::string::npos) << script << "\n" << output;
        EXPECT_FALSE(fs::exists(repo / "made")) << script;
    }
    for (const char* script : {"make-hud.py", "make-cube-textures.sh"}) {
        std::string output;
        EXPECT_EQ(RunIn(repo, RunnerOf(script) + " --check", output), 0) << script << " changed the data\n" << output;
    }
}

} // namespace
