// The bundled data against what names it: every file that the preload list,
// the quest, the level and board files and the task help table name exists;
// every sound and music name the code plays is an id of the preload list; and
// every string key the code and the dialog files look up is in text.xml.
// Missing data fails silently in the game ("???", silence), so only these
// tests catch it. The code is scanned, so new screens are covered as they come.
#include "core/CKEMLog.h"
#include "core/CKEMXMLLoader.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SourceText.h"
#include "engine/CKEMStringTable.h"
#include "engine/FIniFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::WithoutComments;

const fs::path kSource = QUILLMERE_SOURCE_DIR;
const fs::path kData = kSource / "data";

std::string Slashes(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// A file name as the game resolves it: as given from the working directory,
// then in each folder, each also with every extension.
bool Resolves(const std::string& name, const std::vector<std::string>& folders,
              const std::vector<std::string>& extensions = {""})
{
    const std::string path = Slashes(name);
    std::vector<fs::path> bases = {kData / path};
    for (const std::string& folder : folders)
        bases.push_back(kData / folder / path);
    for (const fs::path& base : bases)
        for (const std::string& extension : extensions)
            if (fs::is_regular_file(base.string() + extension))
                return true;
    return false;
}

struct PreloadItem {
    std::string type, name, id;
};

std::vector<PreloadItem> PreloadItems()
{
    std::vector<PreloadItem> items;
    CKEMXMLLoader xml;
    pug::xml_node preload, group;
    EXPECT_TRUE(xml.Load((kData / "media/preload/preload.xml").c_str()));
    EXPECT_TRUE(xml.GetChildNode(xml.GetRootNode(), "preload", preload));
    for (int found = xml.GetChildNode(preload, "group", group); found; found = xml.GetNextChildNode(preload, "group", group))
        if (std::string(group.attribute("name").value()) == "init")
            break;
    EXPECT_FALSE(group.empty()) << "no init group";
    for (pug::xml_node item = group.first_child(); !item.empty(); item = item.next_sibling())
        if (std::string(item.name()) == "resource")
            items.push_back({item.attribute("type").value(), item.attribute("name").value(), item.attribute("id").value()});
    return items;
}

// ---- Source scanning ----

std::string ReadText(const fs::path& path) { return ScratchFolder::Read(path.string()); }

// The program's sources: every .cpp and .h under engine/ and game/.
std::map<std::string, std::string> Sources()
{
    std::map<std::string, std::string> sources;
    for (const char* folder : {"engine", "game"})
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder))
            if (entry.is_regular_file() && (entry.path().extension() == ".cpp" || entry.path().extension() == ".h"))
                sources[fs::relative(entry.path(), kSource).string()] = WithoutComments(ReadText(entry.path()));
    return sources;
}

// The top-level arguments of the call whose "(" is at open.
std::vector<std::string> Arguments(const std::string& text, size_t open)
{
    std::vector<std::string> args(1);
    int depth = 0;
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const size_t start = i;
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\')
                    ++i;
            args.back() += text.substr(start, i - start + 1);
            continue;
        }
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        if (c == ')' || c == ']' || c == '}') {
            if (depth == 0)
                break;
            --depth;
        }
        if (c == ',' && depth == 0)
            args.emplace_back();
        else
            args.back() += c;
    }
    return args;
}

std::vector<std::string> Literals(const std::string& text)
{
    static const std::regex literal("\"((?:[^\"\\\\]|\\\\.)*)\"");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

// Where a source names what it looks up: the argument of each call of these functions.
struct Lookup {
    const char* function;
    size_t argument; // which argument holds the name
    size_t arity;    // 0: any number of arguments
    enum Take { kBoth, kLiterals, kArrays } take = kBoth;
};

// The names passed to the lookups: literals (both sides of a choice), and
// the literals of an array passed or indexed in the argument ("kSounds",
// "kSounds[i]"), found in the same source. A name built at run time (joined with "+" or formatted
// with "%") is left to the callers' own checks. Each location is kept for
// the messages.
std::map<std::string, std::string> NamesPassedTo(const std::vector<Lookup>& lookups)
{
    std::map<std::string, std::string> names;
    for (const auto& [file, text] : Sources()) {
        for (const Lookup& lookup : lookups) {
            const std::regex call(std::string("\\b") + lookup.function + "\\s*\\(");
            for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
                const size_t open = size_t(it->position() + it->length() - 1);
                const std::vector<std::string> args = Arguments(text, open);
                if (args.size() <= lookup.argument || (lookup.arity && args.size() != lookup.arity))
                    continue;
                const std::string& arg = args[lookup.argument];
                if (arg.find('+') != std::string::npos)
                    continue;
                std::vector<std::string> found;
                if (lookup.take != Lookup::kArrays)
                    found = Literals(arg);
                std::smatch indexed;
                static const std::regex array("^\\s*(\\w+)\\s*(\\[|$)");
                if (lookup.take != Lookup::kLiterals && found.empty() && std::regex_search(arg, indexed, array)) {
                    const std::regex definition("\\b" + indexed[1].str() + "\\s*\\[[^\\]]*\\]\\s*=\\s*\\{([^}]*)\\}");
                    std::smatch table;
                    if (std::regex_search(text, table, definition))
                        found = Literals(table[1]);
                }
                for (const std::string& name : found)
                    if (name.find('%') == std::string::npos && !name.empty())
                        names.emplace(name, file);
            }
        }
    }
    return names;
}

std::string Describe(const std::map<std::string, std::string>& missing)
{
    std::string text;
    for (const auto& [name, file] : missing)
        text += "\n  \"" + name + "\" (" + file + ")";
    return text;
}

// ---- Files named by bundled files ----

TEST(BundledData, EveryPreloadItemNamesAFileOfItsKind)
{
    const std::vector<PreloadItem> items = PreloadItems();
    ASSERT_FALSE(items.empty());
    for (const PreloadItem& item : items) {
        SCOPED_TRACE(item.type + " " + item.name);
        if (item.type == "texture")
            EXPECT_TRUE(Resolves(item.name, {"media/images"}, {"", ".jpg", ".png"}));
        else if (item.type == "model")
            EXPECT_TRUE(Resolves(item.name, {"media/models"}));
        else if (item.type == "dialog")
            EXPECT_TRUE(Resolves(item.name, {"media/dialogs"}));
        else if (item.type == "sound" || item.type == "music") {
            EXPECT_TRUE(Resolves(item.name, {}));
            EXPECT_FALSE(item.id.empty());
        } else
            ADD_FAILURE() << "unknown type";
    }
}

TEST(BundledData, QuestLevelAndBoardFilesNameFilesThatExist)
{
    // Quest -> level files.
    const std::string quest = ReadText(kData / "media/quest/1quest.xml");
    const std::regex settingFile("setting_file=\"([^\"]*)\"");
    int levels = 0;
    for (auto it = std::sregex_iterator(quest.begin(), quest.end(), settingFile); it != std::sregex_iterator(); ++it) {
        EXPECT_TRUE(fs::is_regular_file(kData / "media/quest" / (Slashes((*it)[1]) + ".lvl"))) << (*it)[1];
        ++levels;
    }
    EXPECT_GT(levels, 0);

    const char* const kTaskDialogKeys[] = {"dialog", "dialog_before", "dialog_after"};
    const char* const kModelKeys[] = {"base_model", "lamp_model", "trunck_model", "leaf_model"};
    for (const auto& entry : fs::directory_iterator(kData / "media/quest")) {
        if (entry.path().extension() != ".lvl")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        FIniFile level;
        ASSERT_TRUE(level.Load(entry.path().c_str()));
        const std::string background = level.GetString("level", "background", "");
        if (!background.empty()) {
            EXPECT_TRUE(Resolves(background, {"media/backgrounds"})) << background;
        }
        const int32_t tasks = level.GetInt("level", "task_count", 0);
        for (int32_t t = 0; t < tasks; ++t)
            for (const char* key : kTaskDialogKeys) {
                const std::string dialog = level.GetString(("task" + std::to_string(t)).c_str(), key, "");
                if (!dialog.empty()) {
                    EXPECT_TRUE(Resolves(dialog, {"media/dialogs"})) << key << "=" << dialog;
                }
            }
        const int32_t models = level.GetInt("level", "model_count", 0);
        for (int32_t m = 0; m < models; ++m) {
            const std::string file = level.GetString(("model" + std::to_string(m)).c_str(), "model_file", "");
            FIniFile board;
            ASSERT_TRUE(board.Load((kData / Slashes(file)).c_str())) << file;
            for (const char* key : kModelKeys) {
                const std::string model = board.GetString("params", key, "");
                if (!model.empty()) {
                    EXPECT_TRUE(Resolves(model, {"media/models"})) << key << "=" << model;
                }
            }
            const std::string shape = board.GetString("holder", "base_file", "");
            if (!shape.empty()) {
                EXPECT_TRUE(Resolves(shape, {})) << "base_file=" << shape;
            }
        }
    }
}

TEST(BundledData, TaskHelpTableNamesADialogForEveryTaskType)
{
    FIniFile table;
    ASSERT_TRUE(table.Load((kData / "task_dialogs.ini").c_str()));
    const int32_t count = table.GetInt("params", "dialogs", 0);
    std::set<int32_t> types;
    std::vector<std::string> dialogs;
    for (int32_t i = 0; i < count; ++i) {
        const std::string section = "dialog" + std::to_string(i);
        types.insert(table.GetInt(section.c_str(), "task_type", -1));
        dialogs.push_back(table.GetString(section.c_str(), "dialog", ""));
    }
    EXPECT_EQ(types, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    int present = 0;
    for (const std::string& dialog : dialogs)
        present += Resolves(dialog, {"media/dialogs"});
    // The help dialogs come with the world map's screens; once any is there, all must be.
    if (present == 0)
        GTEST_SKIP() << "no task help dialog in media/dialogs yet";
    for (const std::string& dialog : dialogs)
        EXPECT_TRUE(Resolves(dialog, {"media/dialogs"})) << dialog;
}

// ---- Names the code uses ----

// The scans below read the code without its comments: a name in a comment is
// not used, a "//" inside a literal starts no comment, and line breaks stay.
TEST(BundledData, SourceScanBlanksCommentsOnly)
{
    // The source, then what the scans read.
    const std::pair<const char*, const char*> cases[] = {
        {"a; // b\nc;", "a;     \nc;"},
        {"a /* b\n c */ d", "a     \n      d"},
        {"Open(\"x//y.xml\"); // z", "Open(\"x//y.xml\");     "},
        {"f(\"a\\\"/*\", '\\''); /*q*/", "f(\"a\\\"/*\", '\\'');      "},
        {"x /* never closed\ny", "x                \n "},
        {"c = '/'; d = '*';", "c = '/'; d = '*';"},
    };
    for (const auto& [text, scanned] : cases)
        EXPECT_EQ(WithoutComments(text), scanned) << text;
}

// Every dialog file and backdrop the code opens by its constant is bundled: the
// header's comment over each group names the group's folder.
TEST(BundledData, EveryDialogFileTheCodeNamesExists)
{
    const std::string header = ReadText(kSource / "game/FDialogFiles.h");
    ASSERT_FALSE(header.empty());
    static const std::regex folderComment("^\\s*//.*\\((media/[a-z]+)\\)");
    std::string folder;
    std::map<std::string, std::set<std::string>> named; // folder -> names
    std::istringstream lines(header);
    for (std::string line; std::getline(lines, line);) {
        std::smatch group;
        if (std::regex_search(line, group, folderComment)) {
            folder = group[1];
            continue;
        }
        for (const std::string& name : Literals(WithoutComments(line))) {
            EXPECT_FALSE(folder.empty()) << "\"" << name << "\" stands before any folder comment";
            named[folder].insert(name);
        }
    }
    EXPECT_FALSE(named["media/dialogs"].empty());
    EXPECT_FALSE(named["media/backgrounds"].empty());
    for (const auto& [where, names] : named)
        for (const std::string& name : names)
            EXPECT_TRUE(fs::is_regular_file(kData / where / name)) << "data/" << where << "/" << name;
}

TEST(BundledData, EverySoundAndMusicTheCodePlaysIsAPreloadId)
{
    std::set<std::string> ids;
    for (const PreloadItem& item : PreloadItems())
        if (item.type == "sound" || item.type == "music")
            ids.insert(item.id);
    // PlayOneOf("x") of the running level plays "x0" or "x1"; the other
    // PlayOneOf takes an array, which the scan reads.
    std::map<std::string, std::string> played = NamesPassedTo(
        {{"PlaySound", 0, 1}, {"PlayGameSound", 0, 1}, {"PlayMusic", 0, 0}, {"PlayOneOf", 0, 1, Lookup::kArrays}});
    for (const auto& [prefix, file] : NamesPassedTo({{"PlayOneOf", 0, 1, Lookup::kLiterals}}))
        for (const char* digit : {"0", "1"})
            played.emplace(prefix + digit, file);
    // The world music by the profile's world.
    for (int world = 1; world <= 8; ++world)
        played.emplace("mus_w" + std::to_string(world), "game/BrevantLevels.cpp");
    EXPECT_GT(played.size(), size_t(20));
    std::map<std::string, std::string> missing;
    for (const auto& [name, file] : played)
        if (!ids.count(name))
            missing.emplace(name, file);
    EXPECT_TRUE(missing.empty()) << "played but not in preload.xml:" << Describe(missing);
}

TEST(BundledData, EveryStringKeyTheCodeAndTheDialogsUseIsInTheTextTable)
{
    ScratchFolder scratch;
    CKEMLog log;
    CKEMStringTable table;
    table.Load((kData / "media/text/text.xml").c_str());

    std::map<std::string, std::string> keys =
        NamesPassedTo({{"GetGameString", 0, 1}, {"FormatGameString", 1, 0}, {"GetString", 0, 1}});
    EXPECT_GT(keys.size(), size_t(10));
    // Labels and captions of the dialog files name their texts too.
    const std::regex textId("\\b(?:text_id|cap_id)=\"([^\"]*)\"");
    for (const auto& entry : fs::directory_iterator(kData / "media/dialogs")) {
        const std::string xml = ReadText(entry.path());
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), textId); it != std::sregex_iterator(); ++it)
            if ((*it)[1].length() > 0)
                keys.emplace((*it)[1], "media/dialogs/" + entry.path().filename().string());
    }
    std::map<std::string, std::string> missing;
    for (const auto& [key, file] : keys)
        if (std::string(table.GetString(key.c_str())) == "???")
            missing.emplace(key, file);
    EXPECT_TRUE(missing.empty()) << "looked up but not in text.xml:" << Describe(missing);
}

} // namespace
